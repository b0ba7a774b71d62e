// The records of the player's survivor that are neither inventory nor
// progress: the vital needs, the body left at the last death with the items
// to recover, and the moment from which the survivor counts as alive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "needs/NeedsTypes.h"
#include "platform/math/Vector3.h"
#include "save/ISerialize.h"
#include "save/SerializableItemData.h"

namespace game {

class Inventory;

class VitalStateData : public ISerialize {
public:
    VitalStateData() = default;
    VitalStateData(VitalStateTypes type, float value) : m_vitalStateTypes(type), m_value(value) {}

    VitalStateTypes VitalStateType() const { return m_vitalStateTypes; }
    float Value() const { return m_value; }

    // The type as a byte, the value as a Single.
    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    VitalStateTypes m_vitalStateTypes = VitalStateTypes::None;
    float m_value = 0.0f;
};

class VitalStatesData : public ISerialize {
public:
    VitalStatesData() { m_vitalStateData.reserve(10); }

    const std::vector<VitalStateData>& States() const { return m_vitalStateData; }
    std::vector<VitalStateData>& States() { return m_vitalStateData; }

    // Int32 count, then each entry.
    void Serialize(platform::BinaryWriter& writer) const override;
    // Replaces the entries. A count the remaining bytes cannot hold fails
    // the reader with no entries.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    std::vector<VitalStateData> m_vitalStateData;
};

class PlayerDeadBodyData : public ISerialize {
public:
    // The mission id of a body whose items the player gets back in the city.
    static constexpr std::string_view CITY_MISSION_ID = "CITY";

    // No mission, empty inventories, at the origin.
    PlayerDeadBodyData();

    const std::string& MissionId() const { return m_missionId; }
    void SetMissionId(std::string missionId) { m_missionId = std::move(missionId); }
    const ItemListPtr& Equipment() const { return m_equipment; }
    void SetEquipment(ItemListPtr equipment) { m_equipment = std::move(equipment); }
    const ItemListPtr& RecoveryItems() const { return m_recoveryItems; }
    void SetRecoveryItems(ItemListPtr items) { m_recoveryItems = std::move(items); }
    const platform::Vector3& Position() const { return m_position; }
    void SetPosition(const platform::Vector3& position) { m_position = position; }

    // The recovery inventory exists and holds something.
    bool ThereIsDeadBody() const;
    // A body lies in that mission (ids compared ignoring case).
    bool ThereIsDeadBodyInMission(std::string_view missionId) const;
    // The body waits in the city.
    bool ShouldBeRecoveredInCity() const;
    // The body's items are to be taken back in the city from now on.
    void RecoverInCity() { m_missionId = std::string(CITY_MISSION_ID); }
    // No mission, both inventories emptied, at the origin.
    void ClearDeadBody();
    // The body a player leaves at its final death: the mission, a slot-by-slot
    // copy of the equipment, everything worn and carried in the bag as the
    // recovery items, and the survivor's position. A missing inventory
    // counts as empty.
    void GenerateFromPlayer(const Inventory* equipment, const Inventory* bag,
                            const platform::Vector3& position, std::string missionId);
    // Copies the other record, its item lists as records of their own; a
    // record without a body (no recovery items) clears this one.
    void Override(const PlayerDeadBodyData& other);

    // The mission id, x as Int16 (truncated, low 16 bits; not finite gives
    // 0), y as Single, z like x, then the equipment and the recovery items,
    // each as a record list of item records.
    void Serialize(platform::BinaryWriter& writer) const override;
    // An inventory that cannot be read becomes null, with an error log.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    std::string m_missionId;
    ItemListPtr m_equipment;
    ItemListPtr m_recoveryItems;
    platform::Vector3 m_position;
};

class PlayerExtraData : public ISerialize {
public:
    // The first format version that holds the start-alive ticks.
    static constexpr int START_ALIVE_VERSION = 6;

    int64_t StartAliveDateTicks() const { return m_startAliveDateTicks; }
    // Logs the new value.
    void SetStartAliveDateTicks(int64_t ticks);
    // Starts the current life now (server time) and asks for a forced save,
    // when no start is set yet; nothing otherwise, nor without a time manager.
    void UpdateExtraData();

    // The ticks as Int64.
    void Serialize(platform::BinaryWriter& writer) const override;
    // Files of format version 5 and older have no ticks: the field keeps -1.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    // -1 until set: date-time ticks of the server clock.
    int64_t m_startAliveDateTicks = -1;
};

}  // namespace game
