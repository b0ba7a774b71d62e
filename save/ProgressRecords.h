// The save records of the player's progress through the world: missions with
// the state of their levels, the opened world-map connections, the node
// unlocks with the repairs in progress, and the quests and finished stories.
// Counts wider than their fields are cut to the most the field holds, with
// the later entries left out, so the sections that follow stay readable.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/inventory/Inventory.h"
#include "platform/io/BinaryStream.h"
#include "save/ISerialize.h"

namespace game {

class LevelConfigData;

class MissionData : public ISerialize {
public:
    // The most level records the one-byte count holds.
    static constexpr size_t kMaxLevels = 255;

    MissionData() = default;

    // A record without a mission id belongs to no mission.
    bool IsValid() const { return !m_missionId.empty(); }
    // The state of level `index`. Beyond the list, with createNewIfNotExist,
    // new records marked new fill the list up to it; otherwise (and for a
    // negative index) an error is logged and false returned.
    bool GetOrCreateLevelConfigData(int index, bool createNewIfNotExist,
                                    std::shared_ptr<LevelConfigData>& levelConfigData);

    const std::string& MissionId() const { return m_missionId; }
    void SetMissionId(std::string id) { m_missionId = std::move(id); }
    int CurrentLevelIndex() const { return m_currentLevelIndex; }
    void SetCurrentLevelIndex(int index) { m_currentLevelIndex = index; }
    // One record per level index; the records are shared with the level
    // that stores its entities in them.
    std::vector<std::shared_ptr<LevelConfigData>>& LevelsData() { return m_levelsData; }
    const std::vector<std::shared_ptr<LevelConfigData>>& LevelsData() const { return m_levelsData; }
    bool DevMission() const { return m_devMission; }
    void SetDevMission(bool dev) { m_devMission = dev; }
    const std::string& SceneName() const { return m_sceneName; }
    void SetSceneName(std::string name) { m_sceneName = std::move(name); }
    const std::string& MissionUuid() const { return m_missionUuid; }
    void SetMissionUuid(std::string uuid) { m_missionUuid = std::move(uuid); }
    std::map<std::string, int>& MissionMetrics() { return m_missionMetrics; }
    // Set once the mission was read from another device's match-creation data.
    bool RemoteMissionData() const { return m_remoteMissionData; }
    void SetRemoteMissionData(bool remote) { m_remoteMissionData = remote; }
    bool MatchCreationMode() const { return m_matchCreationMode; }
    void SetMatchCreationMode(bool on) { m_matchCreationMode = on; }

    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;
    // The form a private match's configuration carries: the current level
    // only, in its shortened form with its day flag.
    void SerializeForMatchCreation(platform::BinaryWriter& writer);
    void DeserializeForMatchCreation(platform::BinaryReader& reader);

private:
    std::string m_missionId = "NullMission";
    int m_currentLevelIndex = 0;
    std::vector<std::shared_ptr<LevelConfigData>> m_levelsData;
    bool m_devMission = false;
    std::string m_sceneName;
    std::string m_missionUuid;
    std::map<std::string, int> m_missionMetrics;
    bool m_matchCreationMode = false;
    bool m_remoteMissionData = false;
};

class UserMissionsData : public ISerialize {
public:
    static constexpr size_t kMaxMissions = 65535;

    std::vector<std::shared_ptr<MissionData>>& Missions() { return m_missions; }
    const std::vector<std::shared_ptr<MissionData>>& Missions() const { return m_missions; }
    // Empty when no mission was played.
    const std::string& LastPlayedMissionId() const { return m_lastPlayedMissionId; }
    void SetLastPlayedMissionId(std::string id) { m_lastPlayedMissionId = std::move(id); }
    int LastPlayedLevelIndex() const { return m_lastPlayedLevelIndex; }
    void SetLastPlayedLevelIndex(int index) { m_lastPlayedLevelIndex = index; }
    bool HasLastPlayedMissionId() const { return !m_lastPlayedMissionId.empty(); }

    // The preference that tells the next level which connection the player
    // enters by.
    static constexpr std::string_view LAST_PLAYED_LEVEL_INDEX_KEY = "LastPlayedLevelIndex";
    // Removes the records whose mission has no definition in the mission
    // directory and every campaign mission's record other than
    // currentMissionId's; in that one, every level state other than
    // currentLevelIndex's is dropped (its place stays, a new state is made
    // when the level is next entered). Before the directory is initialised
    // nothing is removed (logged): no definition is known to be missing.
    void ClearAllCampaignMissions(std::string_view currentMissionId, int currentLevelIndex);
    // Once the tutorial is completed: stores the last played mission and
    // level and writes LAST_PLAYED_LEVEL_INDEX_KEY, the mission id's last
    // character as a digit (0 when it is none, as for "City"). Before that,
    // nothing.
    void SetLastMissionData(std::string_view missionId, int levelIndex, bool ftueCompleted);
    // No last played mission: id empty, index -1.
    void ResetLastMissionData() {
        m_lastPlayedMissionId.clear();
        m_lastPlayedLevelIndex = -1;
    }

    // The player's record of a mission; with `create`, a missing one is made
    // (with a new GUID as its uuid) and added. An empty id is logged and,
    // when creating, gives a record with the id "NullOrEmptyId".
    bool GetOrCreateMissionData(std::string_view id, std::shared_ptr<MissionData>& data,
                                bool create);

    // Takes a copy of each of the other's missions and its last-played pair;
    // the level state records stay shared with the levels that store their
    // entities in them.
    void OverrideMissions(const UserMissionsData& other);

    void Serialize(platform::BinaryWriter& writer) const override;
    // The last-played pair is in blocks of format version 7 and later.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    std::vector<std::shared_ptr<MissionData>> m_missions;
    std::string m_lastPlayedMissionId;
    int m_lastPlayedLevelIndex = -1;
};

// An opened world-map connection between two nodes; each id is saved as one
// byte, so saved node ids lie in 0..255.
class ConnectionData : public ISerialize {
public:
    ConnectionData() = default;
    ConnectionData(uint16_t connection1, uint16_t connection2)
        : m_connection1(connection1), m_connection2(connection2) {}

    uint16_t Connection1() const { return m_connection1; }
    uint16_t Connection2() const { return m_connection2; }
    // Not saved.
    bool IsNew() const { return m_isNew; }
    void SetIsNew(bool isNew) { m_isNew = isNew; }

    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    uint16_t m_connection1 = 0;
    uint16_t m_connection2 = 0;
    bool m_isNew = false;
};

class UserMissionConnectionData : public ISerialize {
public:
    static constexpr size_t kMaxConnections = 255;

    std::vector<ConnectionData>& ConnectionsId() { return m_connectionsId; }
    const std::vector<ConnectionData>& ConnectionsId() const { return m_connectionsId; }
    void OverrideMissions(const UserMissionConnectionData& other) {
        m_connectionsId = other.m_connectionsId;
    }
    // False, adding nothing, when a connection between the same two nodes
    // (in either order) is already open; a new one is marked new when asked.
    bool AddConnection(const ConnectionData& connection, bool markAsNew);
    // The world-map node is unlocked: an opened connection ends at it.
    bool GetConnectionsMissionUnlocked(int missionConnectionIndex) const {
        for (const ConnectionData& connection : m_connectionsId)
            if (connection.Connection1() == missionConnectionIndex ||
                connection.Connection2() == missionConnectionIndex)
                return true;
        return false;
    }

    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    std::vector<ConnectionData> m_connectionsId;
};

enum class MissionUnlockTypes : uint8_t {
    None = 0,
    BridgeKeyLock = 1,
    GenericRepair = 2,
    Open1 = 3,
    Open2 = 4,
    OpenHideout = 5,
    HelpSurvivor = 6,
    Shortcut1 = 7,
    Shortcut2 = 8,
    Shortcut3 = 9,
    Shortcut4 = 10,
    MilitaryBlock = 11,
};

// A repair of a world-map lock with the materials already handed in.
class InProgressRepairKeyLockData : public ISerialize {
public:
    InProgressRepairKeyLockData();
    explicit InProgressRepairKeyLockData(MissionUnlockTypes unlockType);

    MissionUnlockTypes UnlockType() const { return m_unlockType; }
    // Null after bytes that did not read as an inventory.
    Inventory* GetInventory() const { return m_inventory.get(); }
    void SetInventory(std::unique_ptr<Inventory> inventory) { m_inventory = std::move(inventory); }
    // The other's unlock type and a copy of its materials: new slots holding
    // stacks of their own, so neither record changes with the other.
    void Override(const InProgressRepairKeyLockData& other);

    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    MissionUnlockTypes m_unlockType = MissionUnlockTypes::None;
    std::unique_ptr<Inventory> m_inventory;
};

class MissionUnlockData : public ISerialize {
public:
    // The most entries each one-byte count holds.
    static constexpr size_t kMaxEntries = 255;

    MissionUnlockData() = default;
    // A negative index is logged and kept.
    explicit MissionUnlockData(int missionNodeIndex);

    int MissionNodeIndex() const { return m_missionNodeIndex; }
    std::vector<MissionUnlockTypes>& MissionUnlockTypesList() { return m_missionUnlockTypes; }
    const std::vector<MissionUnlockTypes>& MissionUnlockTypesList() const {
        return m_missionUnlockTypes;
    }
    std::vector<InProgressRepairKeyLockData>& InProgressRepairKeyLocks() {
        return m_inProgressRepairKeyLocks;
    }
    const std::vector<InProgressRepairKeyLockData>& InProgressRepairKeyLocks() const {
        return m_inProgressRepairKeyLocks;
    }
    // Everything of the other, its repairs copied.
    void Override(const MissionUnlockData& other);

    bool HasUnlock(MissionUnlockTypes type) const;
    // The repair in progress of that unlock type, or null.
    InProgressRepairKeyLockData* FindRepair(MissionUnlockTypes type);

    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    int m_missionNodeIndex = 0;
    std::vector<MissionUnlockTypes> m_missionUnlockTypes;
    std::vector<InProgressRepairKeyLockData> m_inProgressRepairKeyLocks;
};

class UserUnlockData : public ISerialize {
public:
    static constexpr size_t kMaxEntries = 255;

    std::vector<MissionUnlockData>& MissionUnlocks() { return m_missionUnlockData; }
    const std::vector<MissionUnlockData>& MissionUnlocks() const { return m_missionUnlockData; }
    // Replaces the entries with copies of the other's.
    void Override(const UserUnlockData& other);
    void Clear() { m_missionUnlockData.clear(); }

    // The node's record holds the unlock type.
    bool PlayerHasUnlockInLevel(int missionNodeIndex, MissionUnlockTypes type) const;
    // Adds the unlock type to the node's record, created when missing. A
    // second identical unlock is logged and not added; a negative node, which
    // the one-byte field cannot hold, is logged and refused.
    void AddUnlockInLevel(int missionNodeIndex, MissionUnlockTypes type);
    // The materials of the node's repair in progress of that unlock type;
    // false, with `inventory` null, when there is none. The inventory stays
    // the record's: copy it to keep it.
    bool GetMaterialsFromRepairKeyLock(int missionNodeIndex, MissionUnlockTypes type,
                                       Inventory*& inventory);
    // Stores a copy of `inventory` (slots with stacks of their own) as the
    // node's repair in progress of that unlock type, record and entry created
    // when missing, so later changes to the key lock's inventory need another
    // call. A negative node is logged and refused.
    void MaterialsAddedToRepairKeyLock(int missionNodeIndex, MissionUnlockTypes type,
                                       const Inventory& inventory);
    // The repair is done: its materials are dropped and the unlock added.
    void CompleteRepairKeyLock(int missionNodeIndex, MissionUnlockTypes type);

    void Serialize(platform::BinaryWriter& writer) const override;
    // Appends the entries read.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    // The node's record; created when asked and missing, else null.
    MissionUnlockData* FindNode(int missionNodeIndex, bool create);

    std::vector<MissionUnlockData> m_missionUnlockData;
};

enum class StoryIds : uint16_t {
    None = 0,
    Story1ANewHome = 1,
    Story2RepairTheMustang = 2,
    Story3SurvivorsHideouts = 3,
    Story4ExploringTheForest = 4,
    Story5GoodSamaritan = 5,
    Test = 6,
};

// Quest identifiers by value (0..38); the quest content names them.
enum class QuestIds : int32_t {};

// One quest's progress; written by the quests record that holds it.
class QuestData {
public:
    QuestData() = default;
    explicit QuestData(QuestIds questId) : m_questId(questId) {}

    QuestIds QuestId() const { return m_questId; }
    int Quantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }
    bool IsRewardClaimed() const { return m_isRewardClaimed; }
    void SetIsRewardClaimed(bool claimed) { m_isRewardClaimed = claimed; }

    // A flag byte (bit 7 reward claimed, 6 wide id, 5 progress follows,
    // 4 wide progress), the id, then the progress when above 0.
    void Serialize(platform::BinaryWriter& writer) const;
    // Without progress in the bytes the quantity keeps its value.
    void Deserialize(platform::BinaryReader& reader);

private:
    QuestIds m_questId{};
    int m_quantity = 0;
    bool m_isRewardClaimed = false;
};

class PlayerQuestsData : public ISerialize {
public:
    static constexpr size_t kMaxEntries = 65535;

    std::vector<StoryIds>& CompletedStories() { return m_completedStories; }
    const std::vector<StoryIds>& CompletedStories() const { return m_completedStories; }
    std::vector<QuestData>& Quests() { return m_quests; }
    const std::vector<QuestData>& Quests() const { return m_quests; }
    void Override(const PlayerQuestsData& other) {
        m_completedStories = other.m_completedStories;
        m_quests = other.m_quests;
    }

    void Serialize(platform::BinaryWriter& writer) const override;
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    std::vector<StoryIds> m_completedStories;
    std::vector<QuestData> m_quests;
};

}  // namespace game
