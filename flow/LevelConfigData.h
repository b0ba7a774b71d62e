// The saved state of one mission level: the seed of its random spawn points
// and the records of its networked world objects that changed, so that a
// reloaded level does not make again what was already made, taken or used up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "platform/io/BinaryStream.h"
#include "realtime/ILocalEntityStorage.h"
#include "save/ISerialize.h"

namespace game {

class LevelConfigData : public ILocalEntityStorage, public ISerialize {
public:
    // The most entity records the count field can carry; later ones are left
    // out of the bytes so that the rest of the save stays aligned.
    static constexpr size_t kMaxSavedEntities = 65535;

    // A record without a local id, or of type None, is refused with an error.
    void CreateOrUpdateEntity(const MatchEntityData& entity) override;
    bool GetEntity(std::string_view localId, MatchEntityData& entity) const override;
    void RemoveEntity(std::string_view localId) override;
    bool EntityDataExist(const MatchEntityData& entity) const;

    // At most one record per local id, in the order first stored.
    const std::vector<MatchEntityData>& Entities() const {
        DecodeEntities();
        return m_entities;
    }

    int RandomSeed() const { return m_randomSeed; }
    void SetRandomSeed(int seed) { m_randomSeed = seed; }
    bool IsNew() const { return m_isNew; }
    void SetIsNew(bool isNew) { m_isNew = isNew; }
    bool IsDay() const { return m_isDay; }
    void SetIsDay(bool isDay) { m_isDay = isDay; }
    int LevelIndex() const { return m_levelIndex; }
    void SetLevelIndex(int index) { m_levelIndex = index; }
    const std::string& MissionId() const { return m_missionId; }
    void SetMissionId(std::string missionId) { m_missionId = std::move(missionId); }

    // While set, Serialize and Deserialize use the shortened form that the
    // match-creation data carries (ending with the day flag).
    bool MatchCreationMode() const { return m_matchCreationMode; }
    void SetMatchCreationMode(bool on) { m_matchCreationMode = on; }

    // The body kind an entity of this type is written with.
    static ItemCategories TypeToCategory(ItemIds type);

    void Serialize(platform::BinaryWriter& writer) const override;
    // The versions are not used: the layout has not changed.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;
    // The match-creation form with the day flag as IsDay() holds it.
    void SerializeForMatchCreation(platform::BinaryWriter& writer);
    void DeserializeForMatchCreation(platform::BinaryReader& reader);

private:
    // Makes the records of the bytes kept by Deserialize, once.
    void DecodeEntities() const {
        if (m_entitiesPending)
            DecodePendingEntities();
    }
    void DecodePendingEntities() const;

    int m_randomSeed = -1;
    bool m_isNew = false;
    bool m_isDay = true;
    int m_levelIndex = -1;
    std::string m_missionId;
    // A save holds the state of every level played, and a run enters one
    // at a time: reading checks the records' bytes and keeps them as they
    // are, and the records are made when the level's state is first used.
    // Until then the bytes are written back unchanged, as the records
    // would write them.
    mutable std::vector<MatchEntityData> m_entities;
    mutable std::vector<uint8_t> m_pendingEntityBytes;
    mutable uint16_t m_pendingEntityCount = 0;
    mutable bool m_entitiesPending = false;
    bool m_matchCreationMode = false;
};

}  // namespace game
