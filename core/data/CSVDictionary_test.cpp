/*
 * Checks the dictionary against a small table of two items, from parsing through to the typed
 * values and the logged errors. Log captures tell a silent miss from a reported one, since both
 * return the same value.
 */
#include "core/data/CSVDictionary.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/log/Debug.h"

using namespace game;

namespace {

// The mixed spelling is deliberate: Rare can match just as written, and EPIC can match a
// lower-case cell only after upper-casing.
enum class Rarity { Common, Rare, EPIC };
constexpr std::array<std::pair<std::string_view, Rarity>, 3> RARITY_NAMES{{
    {"Common", Rarity::Common},
    {"Rare", Rarity::Rare},
    {"EPIC", Rarity::EPIC},
}};

// The quoted "1,5" holds the separator, so it must stay one field; it is then read as the number
// 1.5.
const char* const ITEMS =
    "Id,Hp,Speed,Melee,Rarity\n"
    "axe,10,\"1,5\",true,Rare\n"
    "saw,20,2,false,epic\n";

}  // namespace

TEST(CSVDictionaryTest, ForwardsTypedLookUpsNamingItsSource) {
    const CSVDictionary items(ITEMS, "items");
    EXPECT_EQ(items.csvName(), "items");
    EXPECT_EQ(items.GetString("id", 1), "saw");
    EXPECT_EQ(items.GetInt("HP", 0), 10);
    EXPECT_FLOAT_EQ(items.GetFloat("speed", 0), 1.5f);
    EXPECT_TRUE(items.GetBool("melee", 0));
    EXPECT_EQ(items.entriesCount(), 5);
    EXPECT_EQ(items.valuesLength(), 2);

    platform::LogCapture log;
    // Index 5 is past the two values of the column, giving 0 and an error.
    EXPECT_EQ(items.GetInt("hp", 5), 0);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "out of range [2 entries]"));
    // Emptied so that the silence check below does not see the error just logged.
    log.Clear();
    EXPECT_FALSE(items.ContainsKey("nothing", 0));
    EXPECT_TRUE(log.Entries().empty()) << "ContainsKey is silent by default";
    EXPECT_FALSE(items.ContainsKey("nothing", 0, true));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "doesn't exist in file items"));
}

// Keys are stored upper-cased, so Hp is held as HP. The exact check finds only HP, while
// ContainsKey accepts any case.
TEST(CSVDictionaryTest, ContainsKeyInCSVComparesTheStoredKeyExactly) {
    const CSVDictionary items(ITEMS, "items");
    EXPECT_TRUE(items.ContainsKeyInCSV("HP"));
    EXPECT_FALSE(items.ContainsKeyInCSV("Hp"));
    EXPECT_TRUE(items.ContainsKey("Hp", 1));
}

TEST(CSVDictionaryTest, GetEnumTriesTheTextAsWrittenThenUpperCased) {
    const CSVDictionary items(ITEMS, "items");
    EXPECT_EQ(items.GetEnum<Rarity>("rarity", 0, RARITY_NAMES), Rarity::Rare);
    EXPECT_EQ(items.GetEnum<Rarity>("rarity", 1, RARITY_NAMES), Rarity::EPIC);
    // Neither "axe" nor "AXE" is a rarity name, so both attempts fail and the call throws.
    EXPECT_THROW(items.GetEnum<Rarity>("id", 0, RARITY_NAMES), std::invalid_argument);
}

TEST(CSVDictionaryTest, MissingTextGivesAnEmptyDictionaryThatAnswersSafely) {
    platform::LogCapture log;
    const CSVDictionary missing(std::nullopt, "absent");
    EXPECT_FALSE(missing.dictionary().has_value());
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "CSV absent is null"));
    EXPECT_EQ(missing.entriesCount(), 0);
    EXPECT_EQ(missing.valuesLength(), 0);
    EXPECT_EQ(missing.GetInt("hp", 0), 0);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "doesn't exist in file absent"));

    // Two lines make a grid of three rows with the spare one, so offset 5 lies outside it and the
    // table has no keys.
    const CSVDictionary offset("a,b\nc,d\n", "t", 5);
    EXPECT_EQ(offset.entriesCount(), 0);
    EXPECT_EQ(offset.valuesLength(), 0);
}
