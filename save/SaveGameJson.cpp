#include "save/SaveGameJson.h"

#include <functional>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "actors/boosters/BoosterData.h"
#include "flow/LevelConfigData.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySerialization.h"
#include "items/shop/InProgressShopTransactionData.h"
#include "items/tasks/TaskData.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/time/DateTime.h"
#include "save/OptionsData.h"
#include "save/ProgressRecords.h"
#include "save/SerializableActorData.h"
#include "save/SerializableCityData.h"
#include "save/SerializableCityItemData.h"
#include "save/SerializableGameData.h"
#include "save/SerializableLootData.h"
#include "save/SerializablePlayerData.h"
#include "save/SerializableSurvivorData.h"
#include "save/SerializationExt.h"

namespace game {

using json = nlohmann::ordered_json;

namespace {

json EnumJson(ItemIds id) {
    const std::string_view name = ItemIdsName(id);
    if (name.empty())
        return static_cast<int>(id);
    return std::string(name);
}

template <class E>
json EnumJson(E value) {
    if constexpr (requires { EnumNames(value); }) {
        for (const auto& [name, candidate] : EnumNames(value)) {
            if (candidate == value)
                return std::string(name);
        }
    }
    return static_cast<std::underlying_type_t<E>>(value);
}

template <class E>
json EnumsJson(const std::vector<E>& values) {
    json array = json::array();
    for (E value : values)
        array.push_back(EnumJson(value));
    return array;
}

// Record lists keep null entries, and a list may itself be null.
template <class T>
json RecordsJson(const RecordList<T>* records) {
    if (records == nullptr)
        return nullptr;
    json array = json::array();
    for (const auto& record : *records) {
        if (record == nullptr)
            array.push_back(nullptr);
        else
            array.push_back(ToJson(*record));
    }
    return array;
}

json RecordsJson(const RecordList<ISerialize>* records) {
    if (records == nullptr)
        return nullptr;
    json array = json::array();
    for (const auto& record : *records)
        array.push_back(ToJson(record.get()));
    return array;
}

json ItemFields(const SerializableItemData& item) {
    return {
        {"m_type", EnumJson(item.Type())},   {"m_quantity", item.Quantity()},
        {"m_durability", item.Durability()}, {"m_ammo", item.Ammo()},
        {"m_level", item.Level()},           {"m_tier", item.Tier()},
        {"m_stateIndex", item.State()},      {"m_timeStamp", item.TimeStamp()},
        {"m_gridX", item.GridX()},           {"m_gridY", item.GridY()},
        {"m_customName", item.CustomName()}, {"m_items", ToJson(item.Items().get())},
    };
}

}  // namespace

json ToJson(const platform::DateTime& date) {
    return date.ToIsoString();
}

json ToJson(const SerializableItemData& item) {
    if (const auto* cityItem = dynamic_cast<const SerializableCityItemData*>(&item))
        return ToJson(*cityItem);
    return ItemFields(item);
}

json ToJson(const ItemList* items) {
    return RecordsJson(items);
}

json ToJson(const SerializableCityItemData& item) {
    json fields = ItemFields(item);
    fields["m_tasks"] = RecordsJson(item.Tasks().get());
    fields["m_buildingTaskCount"] = item.BuildingTaskCount();
    fields["m_anchors"] = ToJson(item.Anchors().get());
    fields["m_buildingDoorId"] = item.BuildingDoorId();
    fields["m_buildingDoorLife"] = item.BuildingDoorLife();
    fields["m_isDestroyed"] = item.isDestroyed();
    return fields;
}

json ToJson(const TaskData& task) {
    return {
        {"lengthInSeconds", task.lengthInSeconds},
        {"startDate", ToJson(task.startDate)},
        {"creationDate", task.creationDate},
        {"status", ToString(task.status)},
        {"type", ToString(task.type)},
        {"targetId", EnumJson(task.targetId)},
        {"targetQuantity", task.targetQuantity},
        {"quantityCompleted", task.quantityCompleted},
        {"quantityCollected", task.quantityCollected},
    };
}

json ToJson(const ISerialize* record) {
    if (record == nullptr)
        return nullptr;
    if (const auto* task = dynamic_cast<const TaskData*>(record))
        return ToJson(*task);
    if (const auto* item = dynamic_cast<const SerializableItemData*>(record))
        return ToJson(*item);
    return {{"class", SerializableRegistry::NameOf(*record)}};
}

json ToJson(const SerializablePlayerData& player) {
    return {
        {"m_playerName", player.PlayerName() ? json(*player.PlayerName()) : json(nullptr)},
        {"m_level", player.Level()},
        {"m_experience", player.Experience()},
        {"m_craftedItemCount", player.CraftedItemCount()},
        {"m_builtInitialCity", player.BuiltInitialCity()},
        {"m_ftueCompleted", player.FtueCompleted()},
        {"m_isPaymentUser", player.IsPaymentUser()},
        {"m_equipment", ToJson(player.Equipment().get())},
        {"m_bag", ToJson(player.Bag().get())},
        {"m_globalInventory", ToJson(player.GlobalInventory().get())},
        {"m_safeInventory", ToJson(player.SafeInventory().get())},
        {"m_learnedRecipes", EnumsJson(player.LearnedRecipes())},
        {"m_seenRecipes", EnumsJson(player.SeenRecipes())},
        {"m_skills", EnumsJson(player.Skills())},
        {"m_skinColorIndex", player.SkinColorIndex()},
        {"m_hairColorIndex", player.HairColorIndex()},
        {"m_hairIndex", player.HairIndex()},
        {"m_beardIndex", player.BeardIndex()},
        {"m_isMale", player.IsMale()},
        {"m_healthNormalized", player.HealthNormalized()},
        {"m_tasksData", RecordsJson(player.TasksData().get())},
    };
}

json ToJson(const TechnologyLevelData& technology) {
    return {
        {"m_technologyType", EnumJson(technology.m_technologyType)},
        {"m_level", technology.m_level},
    };
}

json ToJson(const SerializableCityData& city) {
    json technologies = json::array();
    for (const TechnologyLevelData& technology : city.TechnologyLevelData())
        technologies.push_back(ToJson(technology));
    return {
        {"m_level", city.Level()},
        {"m_buildings", RecordsJson(&city.Buildings())},
        {"m_techData", std::move(technologies)},
        {"m_cityItemsRemove", city.CityItemsRemove()},
    };
}

json ToJson(const RecentRewardsData& rewards) {
    return {
        {"RecentRewards", EnumsJson(rewards.RecentRewards())},
        {"ItemIdsCount", rewards.ItemIdsCount()},
    };
}

json ToJson(const HardCoinCounterData& counter) {
    return {
        {"m_resetCounter", ToJson(counter.ResetCounter())},
        {"m_hardCoinCounter", counter.HardCoinCounter()},
    };
}

json ToJson(const MatchEntityData& entity) {
    return {
        {"id", entity.id},         {"localId", entity.localId},
        {"state", entity.state},   {"type", EnumJson(entity.type)},
        {"health", entity.health}, {"x", entity.x},
        {"y", entity.y},           {"z", entity.z},
        {"th", entity.th},         {"base64", entity.base64},
    };
}

json ToJson(const LevelConfigData& level) {
    json entities = json::array();
    for (const MatchEntityData& entity : level.Entities())
        entities.push_back(ToJson(entity));
    return {
        {"m_randomSeed", level.RandomSeed()},
        {"m_entities", std::move(entities)},
    };
}

json ToJson(const MissionData& mission) {
    return {
        {"m_missionId", mission.MissionId()},
        {"m_currentLevelIndex", mission.CurrentLevelIndex()},
        {"m_levelsData", RecordsJson(&mission.LevelsData())},
    };
}

json ToJson(const UserMissionsData& missions) {
    return {
        {"m_missions", RecordsJson(&missions.Missions())},
        {"m_lastPlayedMissionId", missions.LastPlayedMissionId()},
        {"m_lastPlayedLevelIndex", missions.LastPlayedLevelIndex()},
    };
}

json ToJson(const UserMissionConnectionData& connections) {
    json array = json::array();
    for (const ConnectionData& connection : connections.ConnectionsId())
        array.push_back({{"m_connection1", connection.Connection1()},
                         {"m_connection2", connection.Connection2()}});
    return {{"m_connectionsId", std::move(array)}};
}

json ToJson(const SerializableSurvivorData& survivor) {
    json attributes = nullptr;
    if (survivor.Attributes() != nullptr) {
        attributes = json::array();
        for (const AttributePoints& points : *survivor.Attributes())
            attributes.push_back({{"m_attributeType", EnumJson(points.m_attributeType)},
                                  {"m_points", points.m_points}});
    }
    json stats = nullptr;
    if (const CitySurvivorStatsData* data = survivor.Stats().get()) {
        stats = {
            {"DaysInShelter", data->DaysInShelter()},
            {"KilledZombies", data->KilledZombies()},
            {"KilledHumans", data->KilledHumans()},
            {"SurvivorLanguageType", EnumJson(data->SurvivorLanguageType())},
        };
    }
    const SkinConfigData& skin = survivor.Skin();
    return {
        {"IsFemale", survivor.IsFemale()},
        {"IsActive", survivor.IsActive()},
        {"Name", survivor.Name()},
        {"UniqueID", survivor.UniqueID()},
        {"Profession", EnumJson(survivor.Profession())},
        {"Type", EnumJson(survivor.Type())},
        {"Rarity", EnumJson(survivor.Rarity())},
        {"ThumbnailIndex", survivor.ThumbnailIndex()},
        {"ShortSeed", survivor.ShortSeed()},
        {"Attributes", std::move(attributes)},
        {"Inventory", ToJson(survivor.Inventory().get())},
        {"Stats", std::move(stats)},
        {"Skin",
         {{"m_indexVisualPreset", skin.m_indexVisualPreset},
          {"m_indexClothing", skin.m_indexClothing},
          {"m_indexSkin", skin.m_indexSkin},
          {"m_indexHairBear", skin.m_indexHairBear},
          {"m_indexBlendShape", skin.m_indexBlendShape},
          {"m_scaleIndex", skin.m_scaleIndex}}},
    };
}

json ToJson(const PlayerDeadBodyData& body) {
    return {
        {"m_missionId", body.MissionId()},
        {"m_position",
         {{"x", body.Position().x}, {"y", body.Position().y}, {"z", body.Position().z}}},
        {"m_equipment", ToJson(body.Equipment().get())},
        {"m_recoveryItems", ToJson(body.RecoveryItems().get())},
    };
}

json ToJson(const InProgressRepairKeyLockData& repair) {
    ItemListPtr materials;
    InventoryToData(repair.GetInventory(), materials);
    return {
        {"m_unlockType", EnumJson(repair.UnlockType())},
        {"m_inventory", ToJson(materials.get())},
    };
}

json ToJson(const MissionUnlockData& unlock) {
    json repairs = json::array();
    for (const InProgressRepairKeyLockData& repair : unlock.InProgressRepairKeyLocks())
        repairs.push_back(ToJson(repair));
    return {
        {"m_missionNodeIndex", unlock.MissionNodeIndex()},
        {"m_missionUnlockTypes", EnumsJson(unlock.MissionUnlockTypesList())},
        {"m_inProgressRepairKeyLocks", std::move(repairs)},
    };
}

json ToJson(const UserUnlockData& unlocks) {
    json array = json::array();
    for (const MissionUnlockData& unlock : unlocks.MissionUnlocks())
        array.push_back(ToJson(unlock));
    return {{"m_missionUnlockData", std::move(array)}};
}

json ToJson(const InProgressShopTransactionData& transaction) {
    return {
        {"m_shopContentUniqueId", transaction.ShopContentUniqueId()},
        {"m_shopContentType", EnumJson(transaction.ShopContentType())},
        {"m_state", EnumJson(transaction.State())},
        {"m_openTabInShopWindow", transaction.OpenTabInShopWindow()},
        {"m_buttonClickedName", transaction.ButtonClickedName()},
        {"m_productId", transaction.ProductId()},
        {"m_transactionDate", ToJson(transaction.TransactionDate())},
    };
}

json ToJson(const OptionsData& options) {
    return {
        {"m_useSimpleControllers", options.UseSimpleControllers()},
        {"m_indexOfLanguage", options.IndexOfLanguage()},
        {"m_enableNotifications", options.EnableNotifications()},
        {"m_enableBatteryAndTime", options.EnableBatteryAndTime()},
    };
}

json ToJson(const VitalStatesData& vitals) {
    json array = json::array();
    for (const VitalStateData& state : vitals.States())
        array.push_back(
            {{"m_vitalStateTypes", EnumJson(state.VitalStateType())}, {"m_value", state.Value()}});
    return {{"m_vitalStateData", std::move(array)}};
}

json ToJson(const BoosterData& booster) {
    // The booster's own JSON form holds exactly its saved fields.
    return json::parse(booster.ToJson());
}

json ToJson(const PlayerExtraData& extra) {
    return {{"m_startAliveDateTicks", extra.StartAliveDateTicks()}};
}

json ToJson(const PlayerQuestsData& quests) {
    json array = json::array();
    for (const QuestData& quest : quests.Quests())
        array.push_back({{"m_questId", EnumJson(quest.QuestId())},
                         {"m_quantity", quest.Quantity()},
                         {"m_isRewardClaimed", quest.IsRewardClaimed()}});
    return {
        {"m_completedStories", EnumsJson(quests.CompletedStories())},
        {"m_quests", std::move(array)},
    };
}

json ToJson(const SerializableGameData& data) {
    json body;
    body["m_lastSaveGameDate"] = ToJson(data.LastSaveGameDate());
    if (data.UserIdHash() != 0)
        body["UserIdHash"] = data.UserIdHash();
    body["m_gameVersion"] = data.DataSavedInGameVersion();
    body["m_serializablePlayer"] = ToJson(data.SerializablePlayer());
    body["m_serializableCity"] = ToJson(data.SerializableCity());
    body["m_userMissions"] = ToJson(data.UserMissions());
    body["m_userMissionConnectionData"] = ToJson(data.UserMissionConnectionData());
    body["m_survivorRaritiesWeights"] = data.SurvivorRaritiesWeights();
    body["m_survivors"] = RecordsJson(&data.Survivors());
    // The file holds a body only when there is one.
    if (data.PlayerDeadBodyData().ThereIsDeadBody())
        body["m_playerDeadBodyData"] = ToJson(data.PlayerDeadBodyData());
    body["m_userUnlockData"] = ToJson(data.UserUnlockData());
    body["m_storeTransactionInProgress"] = ToJson(data.StoreTransactionInProgress());
    body["m_optionsData"] = ToJson(data.OptionsData());
    body["m_vitalStatesData"] = ToJson(data.VitalStatesData());
    body["m_boostersData"] = RecordsJson(&data.BoostersData());
    body["m_playerExtraData"] = ToJson(data.PlayerExtraData());
    body["m_oneTimeEvents"] = EnumsJson(data.OneTimeEvents());
    body["m_playerQuestData"] = ToJson(data.PlayerQuestData());
    return body;
}

// ---- Reading a block section by section ----

namespace {

constexpr uint8_t kDeadBodyFlag = 0x80;
constexpr uint8_t kUserIdHashFlag = 0x40;

// Follows the body's layout section by section, so that a damaged block is
// reported by the section it stops in; each section's bytes are read by the
// record that owns them, into records of its own.
class SectionReader {
public:
    SectionReader(std::span<const uint8_t> bytes, size_t bodyStart, int version,
                  const platform::LogCapture& log, SaveBlockJson& result)
        : m_reader(bytes), m_version(version), m_log(log), m_result(result) {
        m_reader.Seek(bodyStart);
    }

    // Reads one section with `read`, which returns the body keys it read, then,
    // when `checkpoint` is set, the section's checkpoint byte. False, with
    // the stop recorded, when the section does not read.
    bool Section(std::string_view name, bool checkpoint, const std::function<json()>& read) {
        const size_t logged = m_log.Entries().size();
        json keys = read();
        if (!m_reader.Ok()) {
            std::string reason = "the data ends inside the section";
            for (size_t i = logged; i < m_log.Entries().size(); ++i) {
                if (m_log.Entries()[i].type == platform::LogType::Error)
                    reason = m_log.Entries()[i].message;
            }
            return Stop(name, m_reader.Position(), std::move(reason));
        }
        m_body.update(keys);
        if (!checkpoint)
            return true;
        const size_t at = m_reader.Position();
        const uint8_t byte = m_reader.ReadByte();
        if (!m_reader.Ok())
            return Stop(name, at, "the data ends before the section's checkpoint");
        if (byte != SerializationExt::CHECKPOINT_BYTE)
            return Stop(
                name, at,
                platform::Format("the checkpoint byte is {0}, not {1}", static_cast<int>(byte),
                                 static_cast<int>(SerializationExt::CHECKPOINT_BYTE)));
        return true;
    }

    // The body in the order and under the conditions of the game's reader.
    bool ReadBody(int64_t dataLength) {
        const int v = m_version;
        constexpr int app = SerializableGameData::VERSION;
        uint8_t flags = 0;
        if (!Section("Body Flags", false, [&] {
                flags = m_reader.ReadByte();
                return json::object();
            }))
            return false;
        if (!Section("Save Date", false, [&] {
                return json{{"m_lastSaveGameDate",
                             ToJson(SerializationExt::ReadLowPrecisionUtc(m_reader))}};
            }))
            return false;
        if ((flags & kUserIdHashFlag) != 0 && !Section("User Id Hash", false, [&] {
                return json{{"UserIdHash", m_reader.ReadUInt16()}};
            }))
            return false;
        if (v > 8 && !Section("Game Version", false, [&] {
                return json{{"m_gameVersion", m_reader.ReadString()}};
            }))
            return false;
        if (!Record<SerializablePlayerData>("Player", "m_serializablePlayer"))
            return false;
        if (!Record<SerializableCityData>("City", "m_serializableCity"))
            return false;
        if (!Section("Loot Tables", true, [&] {
                RecentRewardsData rewards;
                rewards.Deserialize(m_reader, v, app);
                HardCoinCounterData hardCoins;
                hardCoins.Deserialize(m_reader, v, app);
                json loot = ToJson(rewards);
                loot.update(ToJson(hardCoins));
                return json{{"LootTables", std::move(loot)}};
            }))
            return false;
        if (!Section("Missions", true, [&] {
                UserMissionsData missions;
                missions.Deserialize(m_reader, v, app);
                UserMissionConnectionData connections;
                connections.Deserialize(m_reader, v, app);
                return json{{"m_userMissions", ToJson(missions)},
                            {"m_userMissionConnectionData", ToJson(connections)}};
            }))
            return false;
        if (!Section("Rarity Weights", false, [&] {
                m_holder.DeserializeGameLootData(m_reader);
                return json{{"m_survivorRaritiesWeights", m_holder.SurvivorRaritiesWeights()}};
            }))
            return false;
        if (!Section("Survivors", true, [&] {
                const RecordListPtr<SerializableSurvivorData> survivors =
                    SerializationExt::ReadListFixed<SerializableSurvivorData>(m_reader, v, app);
                return json{{"m_survivors", RecordsJson(survivors.get())}};
            }))
            return false;
        if ((flags & kDeadBodyFlag) != 0 &&
            !Record<PlayerDeadBodyData>("Dead Body", "m_playerDeadBodyData"))
            return false;
        if (!Record<UserUnlockData>("User Unlocks", "m_userUnlockData"))
            return false;
        if (!Record<InProgressShopTransactionData>("Store Transaction In Progress",
                                                   "m_storeTransactionInProgress"))
            return false;
        if (!Record<OptionsData>("Options Data", "m_optionsData"))
            return false;
        if (v > 3 && !Record<VitalStatesData>("Vital States Data", "m_vitalStatesData"))
            return false;
        if (v > 4 && !Section("Booster Data", true, [&] {
                m_holder.DeserializeBoosterData(m_reader, v, app);
                return json{{"m_boostersData", RecordsJson(&m_holder.BoostersData())}};
            }))
            return false;
        if (!Record<PlayerExtraData>("Extra Data", "m_playerExtraData"))
            return false;
        if (v > 10 && !Section("One-time Events", true, [&] {
                const uint16_t count = m_reader.ReadUInt16();
                json events = json::array();
                if (count > m_reader.Remaining() / 2) {
                    SerializationExt::FailRead(m_reader, "more one-time events than bytes left");
                    return events;
                }
                for (uint16_t i = 0; i < count; ++i)
                    events.push_back(m_reader.ReadUInt16());
                return json{{"m_oneTimeEvents", std::move(events)}};
            }))
            return false;
        if (static_cast<int64_t>(m_reader.Position()) >= dataLength)
            return true;
        if (v > 11 && !Record<PlayerQuestsData>("Quests", "m_playerQuestData"))
            return false;
        return true;
    }

    json& Body() { return m_body; }
    size_t Position() const { return m_reader.Position(); }

private:
    template <class T>
    bool Record(std::string_view name, const char* key) {
        return Section(name, true, [&] {
            T record;
            record.Deserialize(m_reader, m_version, SerializableGameData::VERSION);
            return json{{key, ToJson(record)}};
        });
    }

    bool Stop(std::string_view name, size_t offset, std::string reason) {
        m_result.stoppedSection = std::string(name);
        m_result.stoppedOffset = offset;
        m_result.reason = std::move(reason);
        return false;
    }

    platform::BinaryReader m_reader;
    int m_version;
    const platform::LogCapture& m_log;
    SaveBlockJson& m_result;
    json m_body = json::object();
    // Holds the two sections the game record reads itself.
    SerializableGameData m_holder;
};

}  // namespace

SaveBlockJson ReadSaveBlockAsJson(std::span<const uint8_t> input) {
    const platform::LogCapture quiet;
    SaveBlockJson result;
    json header = json::object();
    json body = json::object();
    if (input.size() < SerializableGameData::HEADER_SIZE) {
        result.stoppedSection = "Header";
        result.stoppedOffset = input.size();
        result.reason =
            platform::Format("the block of {0} bytes is shorter than its {1}-byte header",
                             input.size(), SerializableGameData::HEADER_SIZE);
    } else {
        std::vector<uint8_t> bytes(input.begin(), input.end());
        const int version = bytes[0] | (bytes[1] << 8);
        const uint8_t marker = bytes[2];
        if (marker != 0)
            SerializableGameData::EncryptDecrypt(bytes, SerializableGameData::DecodeOffset(marker),
                                                 SerializableGameData::ENCRYPTION_BYTES_TO_SKIP);
        platform::BinaryReader headerReader(bytes);
        headerReader.Seek(3);
        const int32_t checksum = headerReader.ReadInt32();
        const int64_t dataLength = headerReader.ReadInt64();
        const bool hackedFlag = headerReader.ReadBoolean();

        SectionReader sections(bytes, headerReader.Position(), version, quiet, result);
        result.complete = sections.ReadBody(dataLength);
        body = std::move(sections.Body());
        // A length from the bytes may be anything; below 1 the sum runs to
        // the read position, as it does for the game.
        constexpr int skip = SerializableGameData::CHECK_SUM_BYTES_TO_SKIP;
        const int64_t sumEnd =
            dataLength > std::numeric_limits<int64_t>::min() + skip ? dataLength - skip : 0;
        const bool checksumOk =
            SerializationExt::CheckSum(bytes, sections.Position(), skip, sumEnd) == checksum;
        header = {
            {"version", version},
            {"scrambled", marker != 0},
            {"dataLength", dataLength},
            {"blockLength", input.size()},
            {"checksum", checksum},
            {"checksumOk", checksumOk},
            {"hackedFlag", hackedFlag},
            // A block that stopped at a section is damaged, not edited.
            {"hacked", hackedFlag || (result.complete && !checksumOk)},
        };
    }
    result.json = {{"header", std::move(header)}, {"body", std::move(body)}};
    if (!result.complete)
        result.json["readStopped"] = {{"section", result.stoppedSection},
                                      {"offset", result.stoppedOffset},
                                      {"reason", result.reason}};
    return result;
}

}  // namespace game
