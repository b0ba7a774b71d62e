#include "city_survivors/SortCitySurvivors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "city_survivors/CitySurvivorData.h"
#include "platform/core/RunState.h"

namespace game {
namespace {

using List = SortCitySurvivors::CitySurvivorsList;
using ColumnSort = void (*)(List&, bool&, bool);

struct SortFixtureSurvivor {
    const char* name;
    bool active;
    Rarity rarity;
    // Survival, Military, Intelligence, Crafting; 0 leaves the attribute out.
    int points[4];
};

// Every column tells the five apart, so each order is exact both ways. Bob
// has no Intelligence and Zed no Crafting: they count 0.
constexpr SortFixtureSurvivor kSortFixture[] = {
    {"Zed", true, Rarity::R3, {5, 1, 2, 0}},  {"amy", false, Rarity::R5, {2, 3, 4, 1}},
    {"Bob", true, Rarity::R1, {4, 5, 0, 3}},  {"Cid", false, Rarity::R4, {1, 2, 5, 4}},
    {"eve", false, Rarity::R2, {3, 4, 1, 5}},
};

List SortFixtureList() {
    constexpr CitySurvivorAttributeTypes kTypes[] = {
        CitySurvivorAttributeTypes::Survival, CitySurvivorAttributeTypes::Military,
        CitySurvivorAttributeTypes::Intelligence, CitySurvivorAttributeTypes::Crafting};
    List list;
    for (const SortFixtureSurvivor& s : kSortFixture) {
        auto survivor = std::make_unique<CitySurvivorData>(1, s.name, s.rarity);
        survivor->SetName(s.name);
        survivor->SetActive(s.active);
        for (int i = 0; i < 4; ++i) {
            int total = 0;
            if (s.points[i] > 0)
                survivor->AddPointsToAttribute(kTypes[i], s.points[i], total);
        }
        list.push_back(std::move(survivor));
    }
    return list;
}

std::vector<std::string> Names(const List& list) {
    std::vector<std::string> names;
    for (const auto& survivor : list)
        names.push_back(survivor->Name());
    return names;
}

class SortCitySurvivorsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::RunState::ResetAll(); }
    void TearDown() override { platform::RunState::ResetAll(); }
};

struct ColumnCase {
    const char* column;
    ColumnSort sort;
    std::vector<std::string> defaultOrder;
};

TEST_F(SortCitySurvivorsTest, EachColumnSortsItsKeyAndReversesOnTheNextPress) {
    const ColumnCase cases[] = {
        {"name", &SortCitySurvivors::SortCitySurvivorsByName, {"Bob", "Cid", "Zed", "amy", "eve"}},
        {"stars",
         &SortCitySurvivors::SortCitySurvivorsByStars,
         {"amy", "Cid", "Zed", "eve", "Bob"}},
        {"survival",
         &SortCitySurvivors::SortCitySurvivorsBySurvivalAttribute,
         {"Zed", "Bob", "eve", "amy", "Cid"}},
        {"military",
         &SortCitySurvivors::SortCitySurvivorsByMilitaryAttribute,
         {"Bob", "eve", "amy", "Cid", "Zed"}},
        {"intelligence",
         &SortCitySurvivors::SortCitySurvivorsByIntelligenceAttribute,
         {"Cid", "amy", "Zed", "eve", "Bob"}},
        {"craft",
         &SortCitySurvivors::SortCitySurvivorsByCraftAttribute,
         {"eve", "Cid", "Bob", "amy", "Zed"}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.column);
        platform::RunState::ResetAll();
        List list = SortFixtureList();
        std::vector<const CitySurvivorData*> records;
        for (const auto& survivor : list)
            records.push_back(survivor.get());
        std::vector<std::string> reversed(c.defaultOrder.rbegin(), c.defaultOrder.rend());

        bool reverseOrder = true;
        c.sort(list, reverseOrder, false);
        EXPECT_EQ(Names(list), c.defaultOrder);
        EXPECT_FALSE(reverseOrder);
        c.sort(list, reverseOrder, false);
        EXPECT_EQ(Names(list), reversed);
        EXPECT_TRUE(reverseOrder);
        c.sort(list, reverseOrder, false);
        EXPECT_EQ(Names(list), c.defaultOrder) << "a third press is the default again";
        EXPECT_FALSE(reverseOrder);

        // Sorted in place: the same records, not copies.
        for (const CitySurvivorData* record : records)
            EXPECT_NE(std::find_if(list.begin(), list.end(),
                                   [record](const auto& s) { return s.get() == record; }),
                      list.end());
    }
}

TEST_F(SortCitySurvivorsTest, TheActiveColumnPutsActiveSurvivorsFirstThenLast) {
    List list = SortFixtureList();
    const auto activeFirst = [](const List& l) {
        return std::is_partitioned(l.begin(), l.end(), [](const auto& s) { return s->Active(); });
    };
    const auto inactiveFirst = [](const List& l) {
        return std::is_partitioned(l.begin(), l.end(), [](const auto& s) { return !s->Active(); });
    };
    bool reverseOrder = true;
    SortCitySurvivors::SortCitySurvivorsByActive(list, reverseOrder, false);
    EXPECT_TRUE(activeFirst(list)) << ::testing::PrintToString(Names(list));
    EXPECT_FALSE(reverseOrder);
    SortCitySurvivors::SortCitySurvivorsByActive(list, reverseOrder, false);
    EXPECT_TRUE(inactiveFirst(list)) << ::testing::PrintToString(Names(list));
    EXPECT_TRUE(reverseOrder);
}

TEST_F(SortCitySurvivorsTest, TheDefaultOrderIsActiveFirstThenMostPointsAndResetsEveryDirection) {
    List list = SortFixtureList();
    bool reverseOrder = false;
    SortCitySurvivors::SortCitySurvivorsByStars(list, reverseOrder, false);
    SortCitySurvivors::SortCitySurvivorsByName(list, reverseOrder, false);
    // Sums: Bob 12, Zed 8 (active); eve 13, Cid 12, amy 10.
    SortCitySurvivors::SortCitySurvivorsByActiveAndAttributesQuantity(list, false);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Bob", "Zed", "eve", "Cid", "amy"}));

    SortCitySurvivors::SortCitySurvivorsByName(list, reverseOrder, false);
    EXPECT_FALSE(reverseOrder) << "the name direction was reset";
    EXPECT_EQ(Names(list).front(), "Bob");
}

TEST_F(SortCitySurvivorsTest, DirectionsAreSharedAcrossColumnsAndCanBeForcedOrSet) {
    List list = SortFixtureList();
    bool reverseOrder = false;
    // Stars twice: highest, then lowest first; Name in between makes the
    // next Stars highest first again.
    SortCitySurvivors::SortCitySurvivorsByStars(list, reverseOrder, false);
    EXPECT_EQ(list.front()->Rarity(), Rarity::R5);
    SortCitySurvivors::SortCitySurvivorsByName(list, reverseOrder, false);
    SortCitySurvivors::SortCitySurvivorsByStars(list, reverseOrder, false);
    EXPECT_FALSE(reverseOrder);
    EXPECT_EQ(list.front()->Rarity(), Rarity::R5);

    // Force-first starts over in the default direction.
    SortCitySurvivors::SortCitySurvivorsByStars(list, reverseOrder, true);
    EXPECT_FALSE(reverseOrder);
    EXPECT_EQ(list.front()->Rarity(), Rarity::R5);

    // Set states decide the next press.
    SortCitySurvivors::SetSortStates(false, false, false, false, false, false, true);
    SortCitySurvivors::SortCitySurvivorsByCraftAttribute(list, reverseOrder, false);
    EXPECT_TRUE(reverseOrder);
    EXPECT_EQ(list.front()->Name(), "Zed") << "no Crafting points first when reversed";
}

}  // namespace
}  // namespace game
