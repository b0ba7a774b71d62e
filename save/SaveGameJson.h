// The save records as JSON, for looking into a save file: one function per
// record type, writing every field the file keeps under the record's field
// name, and a reader that turns a whole save block into JSON section by
// section and tells where a damaged block stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "save/ISerialize.h"
#include "save/SerializableItemData.h"

namespace platform {
class DateTime;
}

namespace game {

class BoosterData;
class HardCoinCounterData;
class InProgressRepairKeyLockData;
class InProgressShopTransactionData;
class LevelConfigData;
class MissionData;
class MissionUnlockData;
class OptionsData;
class PlayerDeadBodyData;
class PlayerExtraData;
class PlayerQuestsData;
class RecentRewardsData;
class SerializableCityData;
class SerializableCityItemData;
class SerializableGameData;
class SerializablePlayerData;
class SerializableSurvivorData;
class TaskData;
class UserMissionConnectionData;
class UserMissionsData;
class UserUnlockData;
class VitalStatesData;
struct MatchEntityData;
struct TechnologyLevelData;

// Keys keep the order of the file and of the records' fields. Enumerations
// are written by member name where the build has a name table
// for them (a value outside it as its number), by number otherwise; dates as
// round-trip ISO texts. Null records and lists are null. Texts come from the
// file and need not be UTF-8: dump with error_handler_t::replace.
nlohmann::ordered_json ToJson(const platform::DateTime& date);
// A city item record gets its building fields as well.
nlohmann::ordered_json ToJson(const SerializableItemData& item);
nlohmann::ordered_json ToJson(const ItemList* items);
nlohmann::ordered_json ToJson(const SerializableCityItemData& item);
nlohmann::ordered_json ToJson(const TaskData& task);
// An entry of a list of records stored under their class name: a task, an
// item record, or {"class": name} for any other class.
nlohmann::ordered_json ToJson(const ISerialize* record);
nlohmann::ordered_json ToJson(const SerializablePlayerData& player);
nlohmann::ordered_json ToJson(const TechnologyLevelData& technology);
nlohmann::ordered_json ToJson(const SerializableCityData& city);
nlohmann::ordered_json ToJson(const RecentRewardsData& rewards);
nlohmann::ordered_json ToJson(const HardCoinCounterData& counter);
nlohmann::ordered_json ToJson(const MatchEntityData& entity);
nlohmann::ordered_json ToJson(const LevelConfigData& level);
nlohmann::ordered_json ToJson(const MissionData& mission);
nlohmann::ordered_json ToJson(const UserMissionsData& missions);
nlohmann::ordered_json ToJson(const UserMissionConnectionData& connections);
nlohmann::ordered_json ToJson(const SerializableSurvivorData& survivor);
nlohmann::ordered_json ToJson(const PlayerDeadBodyData& body);
// The materials are the inventory's slots as item records; items the item
// database does not know were already dropped when the inventory was read.
nlohmann::ordered_json ToJson(const InProgressRepairKeyLockData& repair);
nlohmann::ordered_json ToJson(const MissionUnlockData& unlock);
nlohmann::ordered_json ToJson(const UserUnlockData& unlocks);
nlohmann::ordered_json ToJson(const InProgressShopTransactionData& transaction);
// The four options the file keeps; the sound settings belong to the device.
nlohmann::ordered_json ToJson(const OptionsData& options);
nlohmann::ordered_json ToJson(const VitalStatesData& vitals);
nlohmann::ordered_json ToJson(const BoosterData& booster);
nlohmann::ordered_json ToJson(const PlayerExtraData& extra);
nlohmann::ordered_json ToJson(const PlayerQuestsData& quests);
// The body as the record holds it, with the same keys as the "body" of
// ReadSaveBlockAsJson (both take them from SaveFormat::SECTIONS); the loot
// tables are class-wide state, not the record's, and are left out.
nlohmann::ordered_json ToJson(const SerializableGameData& data);

struct SaveBlockJson {
    // "header": version, scrambled, dataLength, blockLength, checksum,
    // checksumOk, hackedFlag, hacked; "body": one key per section read in
    // full; "readStopped": section, offset and reason, only when reading
    // stopped before the end of the data.
    nlohmann::ordered_json json;
    bool complete = false;
    // Where reading stopped: the section's name (a checkpoint's name, or
    // "Header", "Body Flags", "Save Date", "User Id Hash", "Game Version",
    // "Rarity Weights") and the byte offset in the unscrambled block.
    std::string stoppedSection;
    size_t stoppedOffset = 0;
    std::string reason;
};

// Reads a whole decoded save block (as FileSave gives it back) the way the
// game reads it, section by section as SaveFormat::SECTIONS lists them for
// the block's version, through each record's own reader, into records of its
// own: nothing is applied to the game (the loot tables' shared state stays as
// it is), and the records' log lines are kept off the log.
// Never fails on garbage: it stops at the first section that does not read
// and reports that section. `hacked` is the game's verdict: the header's flag,
// or a checksum that does not match a block that read in full.
SaveBlockJson ReadSaveBlockAsJson(std::span<const uint8_t> bytes);

}  // namespace game
