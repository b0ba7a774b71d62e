// The save block's format in one place: its format versions, each named after
// what it added, and the body's sections in file order with the first version
// each appears in. The writer, the reader and the save viewer all walk this
// one table, so they cannot disagree on what a block of some version holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

// The body's sections, in file order; each is one entry of
// SaveFormat::SECTIONS at its own index.
enum class SaveSection : uint8_t {
    BodyFlags,
    SaveDate,
    UserIdHash,
    GameVersion,
    Player,
    City,
    LootTables,
    Missions,
    RarityWeights,
    Survivors,
    DeadBody,
    UserUnlocks,
    StoreTransaction,
    Options,
    VitalStates,
    Boosters,
    ExtraData,
    OneTimeEvents,
    Quests,
};

struct SaveSectionFormat {
    SaveSection section;
    // The checkpoint's name, which the readers' messages give (only the
    // checkpoint byte is written); for a section without a checkpoint, the
    // name under which the viewer reports a stop in it.
    std::string_view name;
    // The first format version whose blocks hold the section.
    int since = 0;
    // Not 0: the section is there only when this bit of the body flags is set.
    uint8_t bodyFlag = 0;
    // The section is closed by the checkpoint byte.
    bool checkpoint = true;
    // The data may end before this section (the blocks of older builds do):
    // the readers stop there without an error.
    bool mayEndBefore = false;
    // The keys under which the viewer shows the section in the body, in
    // order; unused ones are empty.
    std::array<std::string_view, 2> keys{};
};

struct SaveFormat {
    // The format versions, each named after what it added to the block.
    // The reader refuses no block for being old: it reads every version from
    // OLDEST_VERSION on.
    static constexpr int OLDEST_VERSION = 0;
    // The player's normalised health, after the look.
    static constexpr int PLAYER_HEALTH_VERSION = 2;
    // The vital states section.
    static constexpr int VITAL_STATES_VERSION = 4;
    // The boosters section.
    static constexpr int BOOSTERS_VERSION = 5;
    // The start-alive ticks in the extra data.
    static constexpr int START_ALIVE_VERSION = 6;
    // The last played mission and level, after the missions.
    static constexpr int LAST_PLAYED_MISSION_VERSION = 7;
    // The text of the game version that wrote the block, after the save date.
    static constexpr int GAME_VERSION_TEXT_VERSION = 9;
    // A city bench's contents are read into its inventory, also when the
    // bench was given a fresh one for having no slots.
    static constexpr int BENCH_CONTENTS_VERSION = 9;
    // The one-time events section.
    static constexpr int ONE_TIME_EVENTS_VERSION = 11;
    // The quests section.
    static constexpr int QUESTS_VERSION = 12;
    // The player's payment byte, after the player's flags.
    static constexpr int PAYMENT_USER_VERSION = 14;
    // The player's task list, at the end of the player record.
    static constexpr int PLAYER_TASKS_VERSION = 15;
    // The version this build writes.
    static constexpr int CURRENT_VERSION = PLAYER_TASKS_VERSION;

    // Bits of the body flags byte; the other bits are 0.
    static constexpr uint8_t DEAD_BODY_FLAG = 0x80;
    static constexpr uint8_t USER_ID_HASH_FLAG = 0x40;

    static constexpr std::array<SaveSectionFormat, 19> SECTIONS = {{
        {.section = SaveSection::BodyFlags, .name = "Body Flags", .checkpoint = false},
        {.section = SaveSection::SaveDate,
         .name = "Save Date",
         .checkpoint = false,
         .keys = {"m_lastSaveGameDate"}},
        {.section = SaveSection::UserIdHash,
         .name = "User Id Hash",
         .bodyFlag = USER_ID_HASH_FLAG,
         .checkpoint = false,
         .keys = {"UserIdHash"}},
        {.section = SaveSection::GameVersion,
         .name = "Game Version",
         .since = GAME_VERSION_TEXT_VERSION,
         .checkpoint = false,
         .keys = {"m_gameVersion"}},
        {.section = SaveSection::Player, .name = "Player", .keys = {"m_serializablePlayer"}},
        {.section = SaveSection::City, .name = "City", .keys = {"m_serializableCity"}},
        {.section = SaveSection::LootTables, .name = "Loot Tables", .keys = {"LootTables"}},
        {.section = SaveSection::Missions,
         .name = "Missions",
         .keys = {"m_userMissions", "m_userMissionConnectionData"}},
        {.section = SaveSection::RarityWeights,
         .name = "Rarity Weights",
         .checkpoint = false,
         .keys = {"m_survivorRaritiesWeights"}},
        {.section = SaveSection::Survivors, .name = "Survivors", .keys = {"m_survivors"}},
        {.section = SaveSection::DeadBody,
         .name = "Dead Body",
         .bodyFlag = DEAD_BODY_FLAG,
         .keys = {"m_playerDeadBodyData"}},
        {.section = SaveSection::UserUnlocks, .name = "User Unlocks", .keys = {"m_userUnlockData"}},
        {.section = SaveSection::StoreTransaction,
         .name = "Store Transaction In Progress",
         .keys = {"m_storeTransactionInProgress"}},
        {.section = SaveSection::Options, .name = "Options Data", .keys = {"m_optionsData"}},
        {.section = SaveSection::VitalStates,
         .name = "Vital States Data",
         .since = VITAL_STATES_VERSION,
         .keys = {"m_vitalStatesData"}},
        {.section = SaveSection::Boosters,
         .name = "Booster Data",
         .since = BOOSTERS_VERSION,
         .keys = {"m_boostersData"}},
        {.section = SaveSection::ExtraData, .name = "Extra Data", .keys = {"m_playerExtraData"}},
        {.section = SaveSection::OneTimeEvents,
         .name = "One-time Events",
         .since = ONE_TIME_EVENTS_VERSION,
         .keys = {"m_oneTimeEvents"}},
        {.section = SaveSection::Quests,
         .name = "Quests",
         .since = QUESTS_VERSION,
         .mayEndBefore = true,
         .keys = {"m_playerQuestData"}},
    }};

    static constexpr const SaveSectionFormat& Section(SaveSection section) {
        return SECTIONS[static_cast<size_t>(section)];
    }

    // Whether a block of `version` whose body flags are `bodyFlags` holds the
    // section.
    static constexpr bool IsInBlock(const SaveSectionFormat& section, int version,
                                    uint8_t bodyFlags) {
        return version >= section.since &&
               (section.bodyFlag == 0 || (bodyFlags & section.bodyFlag) != 0);
    }

    // Each section at its own index, in a version this build has.
    static constexpr bool TableIsInOrder() {
        if (SECTIONS.size() != static_cast<size_t>(SaveSection::Quests) + 1)
            return false;
        for (size_t i = 0; i < SECTIONS.size(); ++i) {
            if (static_cast<size_t>(SECTIONS[i].section) != i)
                return false;
            if (SECTIONS[i].since < OLDEST_VERSION || SECTIONS[i].since > CURRENT_VERSION)
                return false;
        }
        return true;
    }
};

static_assert(SaveFormat::TableIsInOrder());

}  // namespace game
