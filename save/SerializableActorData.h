// The records of the player's survivor that are neither inventory nor
// progress: the vital needs, the body left at the last death with the items
// to recover, and the moment from which the survivor counts as alive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "needs/NeedsTypes.h"
#include "platform/math/Vector3.h"
#include "save/ISerialize.h"
#include "save/SaveFormat.h"
#include "save/SerializableItemData.h"

namespace game {

class Inventory;

class VitalStateData : public ISerialize {
public:
    VitalStateData() = default;
    VitalStateData(VitalStateTypes type, float value) : m_vitalStateTypes(type), m_value(value) {}

    VitalStateTypes VitalStateType() const { return m_vitalStateTypes; }
    float Value() const { return m_value; }
    void SetValue(float value) { m_value = value; }
    void SetVitalStateType(VitalStateTypes type) { m_vitalStateTypes = type; }
    // Copies the type and the value.
    void Override(const VitalStateData& other) { *this = other; }

    // The type as a byte, the value as a Single.
    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    VitalStateTypes m_vitalStateTypes = VitalStateTypes::None;
    float m_value = 0.0f;
};

// The needs of an actor, at most one entry per need type. The entry list is
// one shared object: a needs controller bound to the record reads and writes
// its entries, so the saved values are the live values. Copying a record
// copies the entries into the target's own list, which keeps such a binding.
class VitalStatesData : public ISerialize {
public:
    static constexpr size_t CAPACITY = 10;

    VitalStatesData();
    VitalStatesData(const VitalStatesData& other);
    VitalStatesData& operator=(const VitalStatesData& other);
    VitalStatesData(VitalStatesData&& other) : VitalStatesData(std::as_const(other)) {}
    VitalStatesData& operator=(VitalStatesData&& other) { return *this = std::as_const(other); }

    const std::vector<game::VitalStateData>& States() const { return *m_vitalStateData; }
    std::vector<game::VitalStateData>& States() { return *m_vitalStateData; }
    // The list object itself, for needs bound to its entries.
    const std::shared_ptr<std::vector<game::VitalStateData>>& SharedStates() const {
        return m_vitalStateData;
    }

    // The first entry of the type.
    bool TryGetVitalStateData(VitalStateTypes type, game::VitalStateData& record) const;
    // Appends; an entry of a type already present is refused with the error
    // "[ERROR] VitalState data already exist into list.".
    void AddVitalStateData(const game::VitalStateData& record);
    // Takes the other record's list object itself: both then share it.
    void Override(const VitalStatesData& other) { m_vitalStateData = other.m_vitalStateData; }

    // Int32 count, then each entry.
    void Serialize(platform::BinaryWriter& writer) const override;
    // Replaces the entries (duplicates are kept; a count of 0 or less leaves
    // none). A count the remaining bytes cannot hold fails the reader with
    // no entries, so only this section is lost.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    std::shared_ptr<std::vector<game::VitalStateData>> m_vitalStateData;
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
    static constexpr int START_ALIVE_VERSION = SaveFormat::START_ALIVE_VERSION;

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
