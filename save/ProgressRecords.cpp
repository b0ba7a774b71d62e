#include "save/ProgressRecords.h"

#include <algorithm>

#include "flow/LevelConfigData.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/prefs/PlayerPrefs.h"
#include "save/SaveFormat.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {

namespace {

// How many of `size` entries a count field of `limit` can carry; more is
// logged, and the rest are left out of the bytes.
size_t SavedCount(size_t size, size_t limit, std::string_view what) {
    if (size <= limit)
        return size;
    platform::Debug::LogError(platform::Format(
        "[ERROR] Too many {0} to save: {1}; only the first {2} are written", what, size, limit));
    return limit;
}

}  // namespace

// ---- MissionData ----

bool MissionData::GetOrCreateLevelConfigData(int index, bool createNewIfNotExist,
                                             std::shared_ptr<LevelConfigData>& levelConfigData) {
    levelConfigData = nullptr;
    const bool inList = index >= 0 && static_cast<size_t>(index) < m_levelsData.size();
    if (inList && m_levelsData[static_cast<size_t>(index)] != nullptr) {
        levelConfigData = m_levelsData[static_cast<size_t>(index)];
        return true;
    }
    if (index < 0 || !createNewIfNotExist || static_cast<size_t>(index) >= kMaxLevels) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't get Level Config Data at index {0}. Max: {1} for "
                             "mission {2}",
                             index, m_levelsData.size(), m_missionId));
        return false;
    }
    if (m_levelsData.size() <= static_cast<size_t>(index))
        m_levelsData.resize(static_cast<size_t>(index) + 1);
    for (size_t i = 0; i < m_levelsData.size(); ++i) {
        if (m_levelsData[i] != nullptr)
            continue;
        auto level = std::make_shared<LevelConfigData>();
        level->SetIsNew(true);
        level->SetLevelIndex(static_cast<int>(i));
        level->SetMissionId(m_missionId);
        m_levelsData[i] = std::move(level);
    }
    levelConfigData = m_levelsData[static_cast<size_t>(index)];
    return true;
}

void MissionData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(std::string_view(m_missionId));
    writer.Write(static_cast<uint8_t>(m_currentLevelIndex));
    if (m_matchCreationMode) {
        writer.Write(m_devMission);
        writer.Write(std::string_view(m_sceneName));
        const bool hasLevel = m_currentLevelIndex >= 0 &&
                              static_cast<size_t>(m_currentLevelIndex) < m_levelsData.size() &&
                              m_levelsData[static_cast<size_t>(m_currentLevelIndex)] != nullptr;
        writer.Write(hasLevel);
        if (hasLevel)
            m_levelsData[static_cast<size_t>(m_currentLevelIndex)]->SerializeForMatchCreation(
                writer);
        return;
    }
    const size_t count = SavedCount(m_levelsData.size(), kMaxLevels, "level records");
    writer.Write(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        if (m_levelsData[i] != nullptr) {
            m_levelsData[i]->Serialize(writer);
        } else {
            LevelConfigData{}.Serialize(writer);
        }
    }
}

void MissionData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                              int applicationSaveGameVersion) {
    m_missionId = reader.ReadString();
    m_currentLevelIndex = reader.ReadByte();
    if (m_matchCreationMode) {
        m_devMission = reader.ReadBoolean();
        m_sceneName = reader.ReadString();
        if (reader.ReadBoolean() && reader.Ok()) {
            m_levelsData.clear();
            for (int i = 0; i <= m_currentLevelIndex; ++i)
                m_levelsData.push_back(std::make_shared<LevelConfigData>());
            m_levelsData.back()->DeserializeForMatchCreation(reader);
        }
        return;
    }
    const uint8_t count = reader.ReadByte();
    m_levelsData.clear();
    for (int i = 0; i < count && reader.Ok(); ++i) {
        auto level = std::make_shared<LevelConfigData>();
        level->Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
        level->SetMissionId(m_missionId);
        level->SetLevelIndex(i);
        m_levelsData.push_back(std::move(level));
    }
}

void MissionData::SerializeForMatchCreation(platform::BinaryWriter& writer) {
    m_matchCreationMode = true;
    Serialize(writer);
    m_matchCreationMode = false;
}

void MissionData::DeserializeForMatchCreation(platform::BinaryReader& reader) {
    m_matchCreationMode = true;
    Deserialize(reader, 0, 0);
    m_matchCreationMode = false;
    m_remoteMissionData = true;
}

// ---- UserMissionsData ----

void UserMissionsData::Serialize(platform::BinaryWriter& writer) const {
    const size_t count = SavedCount(m_missions.size(), kMaxMissions, "missions");
    writer.Write(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        if (m_missions[i] != nullptr) {
            m_missions[i]->Serialize(writer);
        } else {
            MissionData{}.Serialize(writer);
        }
    }
    const bool hasLastPlayed = !m_lastPlayedMissionId.empty();
    writer.Write(hasLastPlayed);
    if (hasLastPlayed) {
        writer.Write(std::string_view(m_lastPlayedMissionId));
        writer.Write(static_cast<int8_t>(m_lastPlayedLevelIndex));
    }
}

bool UserMissionsData::GetOrCreateMissionData(std::string_view id,
                                              std::shared_ptr<MissionData>& data, bool create) {
    data = nullptr;
    std::string missionId(id);
    if (missionId.empty()) {
        platform::Debug::LogError("[ERROR] We shouldn't use null or empty mission ids.");
        missionId = "NullOrEmptyId";
    }
    for (const std::shared_ptr<MissionData>& mission : m_missions) {
        if (mission != nullptr && mission->MissionId() == missionId) {
            data = mission;
            return true;
        }
    }
    if (!create)
        return false;
    auto mission = std::make_shared<MissionData>();
    mission->SetMissionId(missionId);
    mission->SetMissionUuid(platform::Guid::NewGuid().ToString());
    m_missions.push_back(mission);
    data = std::move(mission);
    return true;
}

void UserMissionsData::ClearAllCampaignMissions(std::string_view currentMissionId,
                                                int currentLevelIndex) {
    if (!MissionDirectory::IsInitialized()) {
        platform::Debug::LogError(
            "[ERROR] Mission Directory should be initialized. No mission record was cleared.");
        return;
    }
    std::erase_if(m_missions, [currentMissionId](const std::shared_ptr<MissionData>& mission) {
        if (mission == nullptr)
            return true;
        const MissionConfig* config = nullptr;
        if (!MissionDirectory::GetMissionConfig(mission->MissionId(), config) || config == nullptr)
            return true;
        return config->m_missionType == MissionTypes::CampaignMission &&
               mission->MissionId() != currentMissionId;
    });
    for (const std::shared_ptr<MissionData>& mission : m_missions) {
        if (mission->MissionId() != currentMissionId)
            continue;
        auto& levels = mission->LevelsData();
        for (size_t i = 0; i < levels.size(); ++i)
            if (static_cast<int>(i) != currentLevelIndex)
                levels[i] = nullptr;
    }
}

void UserMissionsData::SetLastMissionData(std::string_view missionId, int levelIndex,
                                          bool ftueCompleted) {
    if (!ftueCompleted)
        return;
    m_lastPlayedMissionId = std::string(missionId);
    m_lastPlayedLevelIndex = levelIndex;
    const int connection = !missionId.empty() && missionId.back() >= '0' && missionId.back() <= '9'
                               ? missionId.back() - '0'
                               : 0;
    platform::PlayerPrefs::SetInt(LAST_PLAYED_LEVEL_INDEX_KEY, connection);
}

void UserMissionsData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                   int applicationSaveGameVersion) {
    m_missions.clear();
    const uint16_t count = reader.ReadUInt16();
    for (int i = 0; i < count && reader.Ok(); ++i) {
        auto mission = std::make_shared<MissionData>();
        mission->Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
        m_missions.push_back(std::move(mission));
    }
    if (saveGameVersion >= SaveFormat::LAST_PLAYED_MISSION_VERSION && reader.ReadBoolean()) {
        m_lastPlayedMissionId = reader.ReadString();
        m_lastPlayedLevelIndex = reader.ReadSByte();
    }
}

// ---- Connections ----

void ConnectionData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<uint8_t>(m_connection1 & 0xFF));
    writer.Write(static_cast<uint8_t>(m_connection2 & 0xFF));
}

void ConnectionData::Deserialize(platform::BinaryReader& reader, int, int) {
    m_connection1 = reader.ReadByte();
    m_connection2 = reader.ReadByte();
}

void UserMissionConnectionData::Serialize(platform::BinaryWriter& writer) const {
    const size_t count = SavedCount(m_connectionsId.size(), kMaxConnections, "connections");
    writer.Write(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i)
        m_connectionsId[i].Serialize(writer);
}

void UserMissionConnectionData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                            int applicationSaveGameVersion) {
    m_connectionsId.clear();
    const uint8_t count = reader.ReadByte();
    for (int i = 0; i < count && reader.Ok(); ++i) {
        ConnectionData connection;
        connection.Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
        if (reader.Ok())
            m_connectionsId.push_back(connection);
    }
}

// ---- Unlocks ----

void UserMissionsData::OverrideMissions(const UserMissionsData& other) {
    if (&other == this)
        return;
    m_missions.clear();
    m_missions.reserve(other.m_missions.size());
    for (const auto& mission : other.m_missions)
        m_missions.push_back(mission != nullptr ? std::make_shared<MissionData>(*mission)
                                                : nullptr);
    m_lastPlayedMissionId = other.m_lastPlayedMissionId;
    m_lastPlayedLevelIndex = other.m_lastPlayedLevelIndex;
}

namespace {

// New slots holding stacks of their own, so neither inventory changes with
// the other. Slots of a key lock keep their item at quantity 0, so every
// slot's stack is copied, empty or not.
std::unique_ptr<Inventory> CopyMaterials(const Inventory& source) {
    auto copy = std::make_unique<Inventory>(source.InventoryType(), source.SlotCount(),
                                            source.InventoryName(), source.ColorIndex());
    for (int i = 0; i < source.SlotCount(); ++i) {
        const InventorySlot& slot = *source.GetSlot(i);
        if (slot.InventoryItemData() != nullptr)
            copy->GetSlot(i)->CreateSlotAndCopyInfoFrom(slot, true);
    }
    return copy;
}

}  // namespace

bool UserMissionConnectionData::AddConnection(const ConnectionData& connection, bool markAsNew) {
    for (const ConnectionData& open : m_connectionsId) {
        const bool same = open.Connection1() == connection.Connection1() &&
                          open.Connection2() == connection.Connection2();
        const bool swapped = open.Connection1() == connection.Connection2() &&
                             open.Connection2() == connection.Connection1();
        if (same || swapped)
            return false;
    }
    ConnectionData& added = m_connectionsId.emplace_back(connection);
    added.SetIsNew(markAsNew);
    return true;
}

void InProgressRepairKeyLockData::Override(const InProgressRepairKeyLockData& other) {
    if (&other == this)
        return;
    m_unlockType = other.m_unlockType;
    m_inventory.reset();
    if (other.m_inventory != nullptr)
        m_inventory = CopyMaterials(*other.m_inventory);
}

void MissionUnlockData::Override(const MissionUnlockData& other) {
    if (&other == this)
        return;
    m_missionNodeIndex = other.m_missionNodeIndex;
    m_missionUnlockTypes = other.m_missionUnlockTypes;
    m_inProgressRepairKeyLocks.clear();
    m_inProgressRepairKeyLocks.reserve(other.m_inProgressRepairKeyLocks.size());
    for (const InProgressRepairKeyLockData& repair : other.m_inProgressRepairKeyLocks)
        m_inProgressRepairKeyLocks.emplace_back().Override(repair);
}

bool MissionUnlockData::HasUnlock(MissionUnlockTypes type) const {
    return std::find(m_missionUnlockTypes.begin(), m_missionUnlockTypes.end(), type) !=
           m_missionUnlockTypes.end();
}

InProgressRepairKeyLockData* MissionUnlockData::FindRepair(MissionUnlockTypes type) {
    for (InProgressRepairKeyLockData& repair : m_inProgressRepairKeyLocks)
        if (repair.UnlockType() == type)
            return &repair;
    return nullptr;
}

MissionUnlockData* UserUnlockData::FindNode(int missionNodeIndex, bool create) {
    for (MissionUnlockData& unlock : m_missionUnlockData)
        if (unlock.MissionNodeIndex() == missionNodeIndex)
            return &unlock;
    if (!create)
        return nullptr;
    return &m_missionUnlockData.emplace_back(missionNodeIndex);
}

bool UserUnlockData::PlayerHasUnlockInLevel(int missionNodeIndex, MissionUnlockTypes type) const {
    for (const MissionUnlockData& unlock : m_missionUnlockData)
        if (unlock.MissionNodeIndex() == missionNodeIndex && unlock.HasUnlock(type))
            return true;
    return false;
}

void UserUnlockData::AddUnlockInLevel(int missionNodeIndex, MissionUnlockTypes type) {
    if (missionNodeIndex < 0) {
        platform::Debug::LogError("[ERROR] Unsupported negative mission node index.");
        return;
    }
    MissionUnlockData& unlock = *FindNode(missionNodeIndex, true);
    if (unlock.HasUnlock(type)) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't add the same unlock twice to the mission: {0}", missionNodeIndex));
        return;
    }
    unlock.MissionUnlockTypesList().push_back(type);
}

bool UserUnlockData::GetMaterialsFromRepairKeyLock(int missionNodeIndex, MissionUnlockTypes type,
                                                   Inventory*& inventory) {
    inventory = nullptr;
    if (missionNodeIndex < 0) {
        platform::Debug::LogError("[ERROR] Unsupported negative mission node index.");
        return false;
    }
    MissionUnlockData* unlock = FindNode(missionNodeIndex, false);
    InProgressRepairKeyLockData* repair = unlock != nullptr ? unlock->FindRepair(type) : nullptr;
    if (repair == nullptr || repair->GetInventory() == nullptr)
        return false;
    inventory = repair->GetInventory();
    return true;
}

void UserUnlockData::MaterialsAddedToRepairKeyLock(int missionNodeIndex, MissionUnlockTypes type,
                                                   const Inventory& inventory) {
    if (missionNodeIndex < 0) {
        platform::Debug::LogError("[ERROR] Unsupported negative mission node index.");
        return;
    }
    MissionUnlockData& unlock = *FindNode(missionNodeIndex, true);
    InProgressRepairKeyLockData* repair = unlock.FindRepair(type);
    if (repair == nullptr)
        repair = &unlock.InProgressRepairKeyLocks().emplace_back(type);
    if (repair->GetInventory() != &inventory)
        repair->SetInventory(CopyMaterials(inventory));
}

void UserUnlockData::CompleteRepairKeyLock(int missionNodeIndex, MissionUnlockTypes type) {
    if (MissionUnlockData* unlock = FindNode(missionNodeIndex, false)) {
        auto& repairs = unlock->InProgressRepairKeyLocks();
        repairs.erase(std::remove_if(repairs.begin(), repairs.end(),
                                     [type](const InProgressRepairKeyLockData& repair) {
                                         return repair.UnlockType() == type;
                                     }),
                      repairs.end());
    }
    AddUnlockInLevel(missionNodeIndex, type);
}

void UserUnlockData::Override(const UserUnlockData& other) {
    if (&other == this)
        return;
    m_missionUnlockData.clear();
    m_missionUnlockData.reserve(other.m_missionUnlockData.size());
    for (const MissionUnlockData& unlock : other.m_missionUnlockData)
        m_missionUnlockData.emplace_back().Override(unlock);
}

InProgressRepairKeyLockData::InProgressRepairKeyLockData()
    : m_inventory(std::make_unique<Inventory>()) {}

InProgressRepairKeyLockData::InProgressRepairKeyLockData(MissionUnlockTypes unlockType)
    : m_unlockType(unlockType), m_inventory(std::make_unique<Inventory>()) {}

void InProgressRepairKeyLockData::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<uint8_t>(m_unlockType));
    Inventory::WriteInventory(m_inventory.get(), writer);
}

void InProgressRepairKeyLockData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                              int applicationSaveGameVersion) {
    m_unlockType = static_cast<MissionUnlockTypes>(reader.ReadByte());
    Inventory::ReadInventory(reader, m_inventory, saveGameVersion, applicationSaveGameVersion);
}

MissionUnlockData::MissionUnlockData(int missionNodeIndex) : m_missionNodeIndex(missionNodeIndex) {
    if (missionNodeIndex < 0)
        platform::Debug::LogError(
            "[ERROR] Can't create a MissionUnlockData with a negative mission node index.");
}

void MissionUnlockData::Serialize(platform::BinaryWriter& writer) const {
    if (m_missionNodeIndex > 254)
        platform::Debug::LogError(
            "[ERROR] We need to change the data type to serialize: m_missionNodeIndex");
    writer.Write(static_cast<uint8_t>(m_missionNodeIndex));
    const size_t types = SavedCount(m_missionUnlockTypes.size(), kMaxEntries, "unlock types");
    writer.Write(static_cast<uint8_t>(types));
    for (size_t i = 0; i < types; ++i)
        writer.Write(static_cast<uint8_t>(m_missionUnlockTypes[i]));
    const size_t repairs =
        SavedCount(m_inProgressRepairKeyLocks.size(), kMaxEntries, "repairs in progress");
    writer.Write(static_cast<uint8_t>(repairs));
    for (size_t i = 0; i < repairs; ++i)
        m_inProgressRepairKeyLocks[i].Serialize(writer);
}

void MissionUnlockData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                    int applicationSaveGameVersion) {
    m_missionNodeIndex = reader.ReadByte();
    const uint8_t types = reader.ReadByte();
    for (int i = 0; i < types && reader.Ok(); ++i) {
        const auto type = static_cast<MissionUnlockTypes>(reader.ReadByte());
        if (reader.Ok())
            m_missionUnlockTypes.push_back(type);
    }
    const uint8_t repairs = reader.ReadByte();
    for (int i = 0; i < repairs && reader.Ok(); ++i) {
        InProgressRepairKeyLockData repair;
        repair.Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
        m_inProgressRepairKeyLocks.push_back(std::move(repair));
    }
}

void UserUnlockData::Serialize(platform::BinaryWriter& writer) const {
    if (m_missionUnlockData.size() > 254)
        platform::Debug::LogError(
            "[ERROR] We have to change the data type to save and read more than 255 missions");
    const size_t count = std::min(m_missionUnlockData.size(), kMaxEntries);
    writer.Write(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i)
        m_missionUnlockData[i].Serialize(writer);
}

void UserUnlockData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                 int applicationSaveGameVersion) {
    const uint8_t count = reader.ReadByte();
    for (int i = 0; i < count && reader.Ok(); ++i) {
        MissionUnlockData entry;
        entry.Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
        m_missionUnlockData.push_back(std::move(entry));
    }
}

// ---- Quests ----

void QuestData::Serialize(platform::BinaryWriter& writer) const {
    const int id = static_cast<int>(m_questId);
    const bool wideId = id > 255;
    const bool hasQuantity = m_quantity > 0;
    const bool wideQuantity = m_quantity > 255;
    const uint8_t flags =
        static_cast<uint8_t>((m_isRewardClaimed ? 0x80 : 0) | (wideId ? 0x40 : 0) |
                             (hasQuantity ? 0x20 : 0) | (wideQuantity ? 0x10 : 0));
    writer.Write(flags);
    if (wideId) {
        writer.Write(static_cast<uint16_t>(id));
    } else {
        writer.Write(static_cast<uint8_t>(id));
    }
    if (hasQuantity) {
        if (wideQuantity) {
            writer.Write(static_cast<int32_t>(m_quantity));
        } else {
            writer.Write(static_cast<uint8_t>(m_quantity));
        }
    }
}

void QuestData::Deserialize(platform::BinaryReader& reader) {
    const uint8_t flags = reader.ReadByte();
    m_isRewardClaimed = (flags & 0x80) != 0;
    m_questId =
        static_cast<QuestIds>((flags & 0x40) != 0 ? reader.ReadUInt16() : reader.ReadByte());
    if ((flags & 0x20) != 0)
        m_quantity = (flags & 0x10) != 0 ? reader.ReadInt32() : reader.ReadByte();
}

void PlayerQuestsData::Serialize(platform::BinaryWriter& writer) const {
    const size_t stories = SavedCount(m_completedStories.size(), kMaxEntries, "completed stories");
    writer.Write(static_cast<uint16_t>(stories));
    for (size_t i = 0; i < stories; ++i)
        writer.Write(static_cast<uint16_t>(m_completedStories[i]));
    const size_t quests = SavedCount(m_quests.size(), kMaxEntries, "quests");
    writer.Write(static_cast<uint16_t>(quests));
    for (size_t i = 0; i < quests; ++i)
        m_quests[i].Serialize(writer);
}

void PlayerQuestsData::Deserialize(platform::BinaryReader& reader, int, int) {
    m_completedStories.clear();
    m_quests.clear();
    const uint16_t stories = reader.ReadUInt16();
    for (int i = 0; i < stories && reader.Ok(); ++i) {
        const auto story = static_cast<StoryIds>(reader.ReadUInt16());
        if (reader.Ok())
            m_completedStories.push_back(story);
    }
    const uint16_t quests = reader.ReadUInt16();
    for (int i = 0; i < quests && reader.Ok(); ++i) {
        QuestData quest;
        quest.Deserialize(reader);
        if (reader.Ok())
            m_quests.push_back(quest);
    }
}

}  // namespace game
