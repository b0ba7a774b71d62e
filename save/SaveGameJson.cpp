/*
 * Turns save data into ordered JSON along two paths that share the ToJson overloads. One path
 * takes a loaded SerializableGameData and writes a body from its fields. The other,
 * ReadSaveBlockAsJson, takes a raw block, unscrambles a copy if needed, lets SectionReader
 * deserialize it record by record, and adds a header with the checksum verdict and, for a broken
 * block, the place and reason of the stop. Both walk SaveFormat::SECTIONS in table order and name
 * body keys through Keyed, so the table decides key names, order and which sections apply. A
 * section reads correctly only if the ones before it consumed exactly their own bytes.
 */
#include "save/SaveGameJson.h"

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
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
#include "save/SaveFormat.h"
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

// Being a non-template, this overload wins over the template below for ItemIds. An id that has no
// name comes out as its number, so an unknown item stays visible in the JSON.
json EnumJson(ItemIds id) {
    const std::string_view name = ItemIdsName(id);
    if (name.empty())
        return static_cast<int>(id);
    return std::string(name);
}

// Gives the name of an enum value when its type has an EnumNames table, and otherwise the number.
// If two names share one value, the first in the table is used.
template <class E>
json EnumJson(E value) {
    // The check is made at compile time, so an enum type without an EnumNames overload still
    // compiles and takes the numeric return below.
    if constexpr (requires { EnumNames(value); }) {
        for (const auto& [name, candidate] : EnumNames(value)) {
            if (candidate == value)
                return std::string(name);
        }
    }
    // Also reached by a value that its table doesn't list, as can happen with data from a damaged
    // block.
    return static_cast<std::underlying_type_t<E>>(value);
}

// Names and numbers can mix in one array, because each value falls back on its own.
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
    // A null list becomes JSON null and an empty one becomes [], so the two stay distinguishable.
    if (records == nullptr)
        return nullptr;
    json array = json::array();
    for (const auto& record : *records) {
        // Null entries keep their place, so the JSON index of a record equals its index in the
        // list: {a, null, b} gives three elements.
        if (record == nullptr)
            array.push_back(nullptr);
        else
            array.push_back(ToJson(*record));
    }
    return array;
}

// Overload for lists of mixed record types. It passes the pointer on, since the ISerialize
// overload of ToJson picks the concrete type and turns a null entry into null itself.
json RecordsJson(const RecordList<ISerialize>* records) {
    if (records == nullptr)
        return nullptr;
    json array = json::array();
    for (const auto& record : *records)
        array.push_back(ToJson(record.get()));
    return array;
}

// The fields shared by plain and city items. m_items goes back through the list overload of
// ToJson, so nested items recurse as deep as the data does, and a null inner list ends the
// recursion as null.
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

// A section's values under its body keys, in the table's order.
template <class... Values>
json Keyed(const SaveSectionFormat& section, Values&&... values) {
    // Guards the indexing below at compile time: more values than key slots would read past the
    // end of the keys array. Fewer values are accepted and leave the later slots unused.
    static_assert(sizeof...(Values) <= std::tuple_size_v<decltype(section.keys)>);
    json keys = json::object();
    // The comma fold runs left to right, so the first value gets keys[0], the second keys[1] and
    // so on. The parentheses in json(...) matter: with braces the library could wrap the value in
    // a one-element array.
    size_t i = 0;
    ((keys[std::string(section.keys[i++])] = json(std::forward<Values>(values))), ...);
    return keys;
}

}  // namespace

// Dates are written as ISO text instead of as an object, and the other overloads call this one for
// their date fields.
json ToJson(const platform::DateTime& date) {
    return date.ToIsoString();
}

// Entry point for an item known only by its base type; it looks up the dynamic type so that the
// extra fields of a city item are not lost.
json ToJson(const SerializableItemData& item) {
    if (const auto* cityItem = dynamic_cast<const SerializableCityItemData*>(&item))
        return ToJson(*cityItem);
    return ItemFields(item);
}

json ToJson(const ItemList* items) {
    return RecordsJson(items);
}

json ToJson(const SerializableCityItemData& item) {
    // Starts from ItemFields and not from the base-class ToJson, which would cast the item back to
    // its city type and call this function again without end.
    json fields = ItemFields(item);
    // The tasks and anchors lists may be null and then appear as null. Since the JSON type keeps
    // insertion order, these keys follow the common item fields.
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

// Resolves a record known only by its interface. The item branch narrows further, because ToJson
// for items checks for a city item in turn.
json ToJson(const ISerialize* record) {
    if (record == nullptr)
        return nullptr;
    if (const auto* task = dynamic_cast<const TaskData*>(record))
        return ToJson(*task);
    if (const auto* item = dynamic_cast<const SerializableItemData*>(record))
        return ToJson(*item);
    // Any other type is reduced to its registered class name, without its fields. A new record
    // type that can appear in these lists needs its own branch above to show its contents.
    return {{"class", SerializableRegistry::NameOf(*record)}};
}

// Lists held by pointer, such as the bag and the tasks, may come out as null, while the recipe and
// skill vectors are arrays even when empty. Both arms of the name's conditional are wrapped in
// json so that they share one type.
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

// Buildings are passed by address, so that pointer is never null and m_buildings is an array even
// for a city without buildings.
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

// Entities are gathered into an array first and moved into the result, which spares copying it.
json ToJson(const LevelConfigData& level) {
    json entities = json::array();
    for (const MatchEntityData& entity : level.Entities())
        entities.push_back(ToJson(entity));
    return {
        {"m_randomSeed", level.RandomSeed()},
        {"m_entities", std::move(entities)},
    };
}

// Levels go through RecordsJson, so a null level entry stays in the list as null and later levels
// keep their index.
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

// The inner braces hold key and value pairs, which the JSON library reads as an object, so the
// array gets one two-key object per connection.
json ToJson(const UserMissionConnectionData& connections) {
    json array = json::array();
    for (const ConnectionData& connection : connections.ConnectionsId())
        array.push_back({{"m_connection1", connection.Connection1()},
                         {"m_connection2", connection.Connection2()}});
    return {{"m_connectionsId", std::move(array)}};
}

json ToJson(const SerializableSurvivorData& survivor) {
    // Starts as null and becomes an array only if the survivor has an attribute list. A missing
    // list thus shows as null and an empty one as [].
    json attributes = nullptr;
    if (survivor.Attributes() != nullptr) {
        attributes = json::array();
        for (const AttributePoints& points : *survivor.Attributes())
            attributes.push_back(
                {{"m_citySurvivorAttributeType", EnumJson(points.CitySurvivorAttributeType())},
                 {"m_points", points.Points()}});
    }
    json stats = nullptr;
    // Stats may be absent as well; the key is then still written, with the value null.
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
         {{"m_indexVisualPreset", skin.IndexVisualPreset()},
          {"m_indexClothing", skin.IndexClothing()},
          {"m_indexSkin", skin.IndexSkin()},
          {"m_indexHairBear", skin.IndexHairBear()},
          {"m_indexBlendShape", skin.IndexBlendShape()},
          {"m_scaleIndex", skin.ScaleIndex()}}},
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

// The repair holds a live inventory, not a saved list, so its contents are first converted to item
// records and then written like other item lists.
json ToJson(const InProgressRepairKeyLockData& repair) {
    ItemListPtr materials;
    InventoryToData(repair.GetInventory(), materials);
    return {
        {"m_unlockType", EnumJson(repair.UnlockType())},
        {"m_inventory", ToJson(materials.get())},
    };
}

// The unlock types and the repairs in progress are separate lists: the first holds enum values,
// the second an object for each repair with its own inventory.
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

// Each state becomes a type and value pair in list order, so a type that occurs twice would also
// appear twice.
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

// Builds the body that a block of the current version with this data's flags would hold. The keys
// of each section are merged at the top level, so a key name must be unique across sections or the
// later one replaces the earlier.
json ToJson(const SerializableGameData& data) {
    json body = json::object();
    for (const SaveSectionFormat& section : SaveFormat::SECTIONS) {
        // Uses the same test as SectionReader::ReadBody, but with the current version and the
        // flags held in the data instead of those found in a block.
        if (!SaveFormat::IsInBlock(section, SerializableGameData::VERSION, data.BodyFlags()))
            continue;
        switch (section.section) {
            // These two add no keys here. The flags only decide which sections apply, and the loot
            // tables appear only in JSON read from a block.
            case SaveSection::BodyFlags:
            case SaveSection::LootTables:
                break;
            case SaveSection::SaveDate:
                body.update(Keyed(section, ToJson(data.LastSaveGameDate())));
                break;
            case SaveSection::UserIdHash:
                body.update(Keyed(section, data.UserIdHash()));
                break;
            case SaveSection::GameVersion:
                body.update(Keyed(section, data.DataSavedInGameVersion()));
                break;
            case SaveSection::Player:
                body.update(Keyed(section, ToJson(data.SerializablePlayer())));
                break;
            case SaveSection::City:
                body.update(Keyed(section, ToJson(data.SerializableCity())));
                break;
            // The one section here with two values: the missions take its first key and the
            // connections its second, so their order must match the table.
            case SaveSection::Missions:
                body.update(Keyed(section, ToJson(data.UserMissions()),
                                  ToJson(data.UserMissionConnectionData())));
                break;
            case SaveSection::RarityWeights:
                body.update(Keyed(section, data.SurvivorRaritiesWeights()));
                break;
            case SaveSection::Survivors:
                body.update(Keyed(section, RecordsJson(&data.Survivors())));
                break;
            case SaveSection::DeadBody:
                body.update(Keyed(section, ToJson(data.PlayerDeadBodyData())));
                break;
            case SaveSection::UserUnlocks:
                body.update(Keyed(section, ToJson(data.UserUnlockData())));
                break;
            case SaveSection::StoreTransaction:
                body.update(Keyed(section, ToJson(data.StoreTransactionInProgress())));
                break;
            case SaveSection::Options:
                body.update(Keyed(section, ToJson(data.OptionsData())));
                break;
            case SaveSection::VitalStates:
                body.update(Keyed(section, ToJson(data.VitalStatesData())));
                break;
            case SaveSection::Boosters:
                body.update(Keyed(section, RecordsJson(&data.BoostersData())));
                break;
            case SaveSection::ExtraData:
                body.update(Keyed(section, ToJson(data.PlayerExtraData())));
                break;
            case SaveSection::OneTimeEvents:
                body.update(Keyed(section, EnumsJson(data.OneTimeEvents())));
                break;
            case SaveSection::Quests:
                body.update(Keyed(section, ToJson(data.PlayerQuestData())));
                break;
        }
    }
    return body;
}

// ---- Reading a block section by section ----

namespace {

// Follows the body's layout section by section, so that a damaged block is
// reported by the section it stops in; each section's bytes are read by the
// record that owns them, into records of its own.
class SectionReader {
public:
    // The reader spans the whole block and then seeks to the body, so its positions, and the
    // offsets reported for a stop, count from the start of the block.
    SectionReader(std::span<const uint8_t> bytes, size_t bodyStart, int version,
                  const platform::LogCapture& log, SaveBlockJson& result)
        : m_reader(bytes), m_version(version), m_log(log), m_result(result) {
        m_reader.Seek(bodyStart);
    }

    // Reads one section with `read`, which returns the body keys it read,
    // then, when the section has one, its checkpoint byte. False, with the
    // stop recorded, when the section does not read.
    bool Section(const SaveSectionFormat& section, const std::function<json()>& read) {
        const std::string_view name = section.name;
        // Remembers how many messages exist before the read, so that an error logged by an earlier
        // section isn't given as the reason for this one.
        const size_t logged = m_log.Entries().size();
        json keys = read();
        if (!m_reader.Ok()) {
            std::string reason = "the data ends inside the section";
            // The last error logged during this read replaces the general reason. With 3 entries
            // before and 5 after, entries 3 and 4 are looked at.
            for (size_t i = logged; i < m_log.Entries().size(); ++i) {
                if (m_log.Entries()[i].type == platform::LogType::Error)
                    reason = m_log.Entries()[i].message;
            }
            return Stop(name, m_reader.Position(), std::move(reason));
        }
        // Reached only after a good read, so keys from a failed section are dropped. They are
        // merged before the checkpoint test, so a section with a wrong checkpoint still shows its
        // values.
        m_body.update(keys);
        if (!section.checkpoint)
            return true;
        // Taken before the byte is read, so the reported offset points at the checkpoint itself
        // and not at the byte after it.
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
        // Stays 0 until the BodyFlags section is read, so sections that depend on a flag must come
        // after it in the table.
        uint8_t flags = 0;
        for (const SaveSectionFormat& section : SaveFormat::SECTIONS) {
            // Some sections may be absent at the end of a block, and reaching dataLength before
            // one of them counts as a complete read. With dataLength 500 and the reader at 500,
            // the loop ends with true. The cast keeps the comparison signed: a length of -1 also
            // ends the read here instead of turning into a huge unsigned number.
            if (section.mayEndBefore && static_cast<int64_t>(m_reader.Position()) >= dataLength)
                return true;
            if (!SaveFormat::IsInBlock(section, m_version, flags))
                continue;
            // Section calls the lambda at once, so capturing the local flags by reference is
            // sound, and a flags byte read here already applies to the next pass of the loop.
            if (!Section(section, [&] { return ReadKeys(section, flags); }))
                return false;
        }
        return true;
    }

    json& Body() { return m_body; }
    size_t Position() const { return m_reader.Position(); }

private:
    // The section's body keys, read by the records that own its bytes; the
    // body flags are kept in `flags` for the sections that depend on them.
    json ReadKeys(const SaveSectionFormat& section, uint8_t& flags) {
        // Two versions go to the records: v is the one stored in the block, app the one this
        // program writes.
        const int v = m_version;
        constexpr int app = SerializableGameData::VERSION;
        switch (section.section) {
            case SaveSection::BodyFlags:
                // Read as a side effect with no keys returned; the caller's variable carries the
                // value on to the later sections.
                flags = m_reader.ReadByte();
                return json::object();
            case SaveSection::SaveDate:
                return Keyed(section, ToJson(SerializationExt::ReadLowPrecisionUtc(m_reader)));
            case SaveSection::UserIdHash:
                return Keyed(section, m_reader.ReadUInt16());
            case SaveSection::GameVersion:
                return Keyed(section, m_reader.ReadString());
            case SaveSection::Player:
                return Record<SerializablePlayerData>(section);
            case SaveSection::City:
                return Record<SerializableCityData>(section);
            // Two records lie back to back in this section. Their fields are merged into one
            // object under a single key, and their key names don't overlap.
            case SaveSection::LootTables: {
                RecentRewardsData rewards;
                rewards.Deserialize(m_reader, v, app);
                HardCoinCounterData hardCoins;
                hardCoins.Deserialize(m_reader, v, app);
                json loot = ToJson(rewards);
                loot.update(ToJson(hardCoins));
                return Keyed(section, std::move(loot));
            }
            // Both records must be read in this order, as the second starts where the first stops;
            // Keyed then gives each its own key.
            case SaveSection::Missions: {
                UserMissionsData missions;
                missions.Deserialize(m_reader, v, app);
                UserMissionConnectionData connections;
                connections.Deserialize(m_reader, v, app);
                return Keyed(section, ToJson(missions), ToJson(connections));
            }
            case SaveSection::RarityWeights:
                // The bytes are read into the holder and the result is taken back from it, as the
                // game record does this read itself.
                m_holder.DeserializeGameLootData(m_reader);
                return Keyed(section, m_holder.SurvivorRaritiesWeights());
            case SaveSection::Survivors: {
                // The list keeps the survivors alive until they are converted; RecordsJson writes
                // null should the pointer be null.
                const RecordListPtr<SerializableSurvivorData> survivors =
                    SerializationExt::ReadListFixed<SerializableSurvivorData>(m_reader, v, app);
                return Keyed(section, RecordsJson(survivors.get()));
            }
            case SaveSection::DeadBody:
                return Record<PlayerDeadBodyData>(section);
            case SaveSection::UserUnlocks:
                return Record<UserUnlockData>(section);
            case SaveSection::StoreTransaction:
                return Record<InProgressShopTransactionData>(section);
            case SaveSection::Options:
                return Record<OptionsData>(section);
            case SaveSection::VitalStates:
                return Record<VitalStatesData>(section);
            case SaveSection::Boosters:
                m_holder.DeserializeBoosterData(m_reader, v, app);
                return Keyed(section, RecordsJson(&m_holder.BoostersData()));
            case SaveSection::ExtraData:
                return Record<PlayerExtraData>(section);
            case SaveSection::OneTimeEvents: {
                const uint16_t count = m_reader.ReadUInt16();
                json events = json::array();
                // Each event takes two bytes, so the count is checked before the loop: with 5
                // bytes left at most 2 events fit, and a count of 3 fails.
                if (count > m_reader.Remaining() / 2) {
                    SerializationExt::FailRead(m_reader, "more one-time events than bytes left");
                    // A bare array without a key, which can't be merged into the body. This relies
                    // on Section finding the reader failed and returning before its merge.
                    return events;
                }
                for (uint16_t i = 0; i < count; ++i)
                    events.push_back(m_reader.ReadUInt16());
                return Keyed(section, std::move(events));
            }
            case SaveSection::Quests:
                return Record<PlayerQuestsData>(section);
        }
        // Reached only by a section value without a case. No bytes would be consumed for it, so a
        // new section needs a case here, or the sections after it would be read from the wrong
        // offset.
        return json::object();
    }

    template <class T>
    json Record(const SaveSectionFormat& section) {
        // A fresh record for each section, so nothing carries over. It is converted even after a
        // failed read, so ToJson has to cope with a partly filled record; Section then discards
        // the keys.
        T record;
        record.Deserialize(m_reader, m_version, SerializableGameData::VERSION);
        return Keyed(section, ToJson(record));
    }

    // Returns false every time, so callers can record the stop and leave in one statement.
    bool Stop(std::string_view name, size_t offset, std::string reason) {
        m_result.stoppedSection = std::string(name);
        m_result.stoppedOffset = offset;
        m_result.reason = std::move(reason);
        return false;
    }

    platform::BinaryReader m_reader;
    int m_version;
    // This and the result are references to locals of ReadSaveBlockAsJson, which must outlive the
    // reader.
    const platform::LogCapture& m_log;
    SaveBlockJson& m_result;
    json m_body = json::object();
    // Holds the two sections the game record reads itself.
    SerializableGameData m_holder;
};

}  // namespace

// Reads a block for inspection without changing the input. Damage is reported in the result: the
// sections read before a stop stay in the body.
SaveBlockJson ReadSaveBlockAsJson(std::span<const uint8_t> input) {
    // Must exist before any section is read, since SectionReader takes its stop reasons from the
    // messages captured here.
    const platform::LogCapture quiet;
    SaveBlockJson result;
    json header = json::object();
    json body = json::object();
    // Tested first because the code below indexes the first three bytes directly. A block this
    // short gets an empty header and an empty body.
    if (input.size() < SerializableGameData::HEADER_SIZE) {
        result.stoppedSection = "Header";
        result.stoppedOffset = input.size();
        result.reason =
            platform::Format("the block of {0} bytes is shorter than its {1}-byte header",
                             input.size(), SerializableGameData::HEADER_SIZE);
    } else {
        // A copy, because unscrambling works in place and the input is read-only.
        std::vector<uint8_t> bytes(input.begin(), input.end());
        // Low byte first: bytes 0x2C and 0x01 give 0x012C, or 300. Version and marker are taken
        // before unscrambling, as the marker decides whether and with which offset it is done.
        const int version = bytes[0] | (bytes[1] << 8);
        const uint8_t marker = bytes[2];
        if (marker != 0)
            SerializableGameData::EncryptDecrypt(bytes, SerializableGameData::DecodeOffset(marker),
                                                 SerializableGameData::ENCRYPTION_BYTES_TO_SKIP);
        // Created after unscrambling, so the remaining header fields are read from the plain
        // bytes. It starts at 3, just past the version and the marker.
        platform::BinaryReader headerReader(bytes);
        headerReader.Seek(3);
        const int32_t checksum = headerReader.ReadInt32();
        const int64_t dataLength = headerReader.ReadInt64();
        const bool hackedFlag = headerReader.ReadBoolean();

        SectionReader sections(bytes, headerReader.Position(), version, quiet, result);
        // Has to run before the checksum, which uses the position where the body read ended.
        result.complete = sections.ReadBody(dataLength);
        body = std::move(sections.Body());
        // A length from the bytes may be anything; below 1 the sum runs to
        // the read position, as it does for the game.
        constexpr int skip = SerializableGameData::CHECK_SUM_BYTES_TO_SKIP;
        // The comparison keeps the subtraction from overflowing: for the smallest 64-bit value,
        // dataLength - skip would be undefined, so 0 is used instead.
        const int64_t sumEnd =
            dataLength > std::numeric_limits<int64_t>::min() + skip ? dataLength - skip : 0;
        const bool checksumOk =
            SerializationExt::CheckSum(bytes, sections.Position(), skip, sumEnd) == checksum;
        // checksumOk is reported as found, even for a block that stopped early, while hacked
        // counts a mismatch only after a complete read. A stored hackedFlag makes hacked true in
        // either case.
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
    // Present only when the read stopped, so the key's absence tells a consumer that the whole
    // body was read.
    if (!result.complete)
        result.json["readStopped"] = {{"section", result.stoppedSection},
                                      {"offset", result.stoppedOffset},
                                      {"reason", result.reason}};
    return result;
}

}  // namespace game
