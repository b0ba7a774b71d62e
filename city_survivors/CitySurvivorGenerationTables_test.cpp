// The weighted tables recruitable survivors are drawn from: rarity tables
// within bounds, point counts, the stored weights of both pickers across a
// save, names, professions by attribute pair and the language roll.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "city_survivors/CitySurvivorProfessionTableSO.h"
#include "city_survivors/CitySurvivorStatsTableSO.h"
#include "city_survivors/CitySurvivorsLootRarityPointTable.h"
#include "city_survivors/CitySurvivorsNamesSO.h"
#include "city_survivors/RarityPointsTableSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;
using Attr = CitySurvivorAttributeTypes;
using Prof = CitySurvivorProfessionTypes;

// Five rarity tables R1..R5, table i giving the points 10 i and 10 i + 1;
// weights and reductions are multiples of 1/255, so a save keeps them exactly.
struct RaritySet {
    RaritySet() {
        for (int r = 1; r <= 5; ++r)
            tables.emplace_back(static_cast<Rarity>(r),
                                std::vector<PointAndWeight>{{10 * r, 1.0f, 51.0f / 255.0f},
                                                            {10 * r + 1, 1.0f, 51.0f / 255.0f}});
        std::vector<LootTableRarities> entries;
        for (const RarityPointsTableSO& table : tables)
            entries.emplace_back(&table, 1.0f, 102.0f / 255.0f);
        set = std::make_unique<CitySurvivorsLootRarityPointTable>(std::move(entries));
    }
    std::vector<RarityPointsTableSO> tables;
    std::unique_ptr<CitySurvivorsLootRarityPointTable> set;
};

class GenerationTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_object = platform::GameObject::Create("Saves");
        m_saves = m_object->AddComponent<SaveGameManager>();
    }
    void TearDown() override { platform::GameObject::DestroyImmediate(m_object); }

    SerializableGameData& Save() { return m_saves->SerializableGameData(); }

    platform::GameObject* m_object = nullptr;
    SaveGameManager* m_saves = nullptr;
};

TEST_F(GenerationTablesTest, OnlyTablesWithinTheBoundsArePickedAndTheBoundsDoNotLinger) {
    RaritySet rarities;
    struct Case {
        Rarity min, max;
        std::set<Rarity> allowed;
    };
    const Case cases[] = {
        {Rarity::R2, Rarity::R3, {Rarity::R2, Rarity::R3}},
        {Rarity::R5, Rarity::R5, {Rarity::R5}},
        {Rarity::R1, Rarity::R5, {Rarity::R1, Rarity::R2, Rarity::R3, Rarity::R4, Rarity::R5}},
    };
    for (const Case& c : cases) {
        std::set<Rarity> seen;
        for (int i = 0; i <= 20; ++i) {
            const RarityPointsTableSO* table =
                rarities.set->GetRandomRarityTable(c.min, c.max, static_cast<float>(i) / 20.0f);
            ASSERT_NE(table, nullptr);
            seen.insert(table->Rarity());
        }
        EXPECT_EQ(seen, c.allowed) << static_cast<int>(c.min) << ".." << static_cast<int>(c.max);
    }
}

TEST_F(GenerationTablesTest, NoTableIsPickedOutsideEveryRarityOrWithoutASaveManager) {
    RaritySet rarities;
    RarityPointsTableSO lonely(Rarity::R3, {{4, 1.0f}});
    CitySurvivorsLootRarityPointTable onlyR3({LootTableRarities(&lonely, 1.0f)});
    EXPECT_EQ(onlyR3.GetRandomRarityTable(Rarity::R4, Rarity::R5, 0.5f), nullptr);

    platform::GameObject::DestroyImmediate(m_object);
    m_object = nullptr;
    LogCapture log;
    EXPECT_EQ(rarities.set->GetRandomRarityTable(Rarity::R1, Rarity::R5, 0.5f), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Save Game Manager can not be null."));
}

TEST_F(GenerationTablesTest, PointPicksLowerTheirWeightsAndRefillOnceExhausted) {
    // Each entry can be drawn once before the table refills.
    RarityPointsTableSO table(Rarity::R1, {{3, 1.0f, 1.0f}, {4, 1.0f, 1.0f}});
    EXPECT_EQ(table.GetRandomPoints(0.0f), 3);
    EXPECT_EQ(table.GetRandomPoints(0.0f), 4);
    EXPECT_EQ(table.GetRandomPoints(0.0f), 3);
    EXPECT_EQ(table.GetRandomPoints(1.0f), 4);

    RarityPointsTableSO nothing(Rarity::R1, {{3, 0.0f}});
    EXPECT_EQ(nothing.GetRandomPoints(0.5f), std::nullopt);
}

TEST_F(GenerationTablesTest, TheStoredListsHoldTheTableWeightsThenOneListPerTable) {
    RaritySet rarities;
    const RarityPointsTableSO* table =
        rarities.set->GetRandomRarityTable(Rarity::R1, Rarity::R5, 0.0f);
    ASSERT_EQ(table, &rarities.tables[0]);
    ASSERT_EQ(table->GetRandomPoints(0.0f), 10);
    Save().AddRarityWeights({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});  // an older, longer state
    rarities.set->Serialize();

    const auto& stored = Save().SurvivorRaritiesWeights();
    ASSERT_EQ(stored.size(), 6u);
    const auto expectWeights = [](const std::vector<float>& actual,
                                  const std::vector<float>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6f) << i;
    };
    expectWeights(stored[0], {153.0f / 255.0f, 1, 1, 1, 1});
    expectWeights(stored[1], {204.0f / 255.0f, 1});
    for (size_t i = 2; i < stored.size(); ++i)
        expectWeights(stored[i], {1, 1});
}

// A game run that draws, saves and ends, and the next run that loads the save
// with fresh tables, draws as the first run would have gone on.
TEST_F(GenerationTablesTest, WeightsCarryOverThroughASaveIntoTheNextRun) {
    const auto draw = [](RaritySet& rarities, float value) {
        const RarityPointsTableSO* table =
            rarities.set->GetRandomRarityTable(Rarity::R1, Rarity::R5, value);
        const int points = table->GetRandomPoints(value).value_or(-1);
        rarities.set->Serialize();
        return points;
    };
    const float values[] = {0.0f, 0.1f, 0.3f, 0.05f, 0.9f, 0.5f};
    std::vector<int> continued;
    std::vector<uint8_t> bytes;
    {
        RaritySet firstRun;
        for (float value : {0.0f, 0.0f, 0.2f})
            draw(firstRun, value);
        bytes = Save().Serialize(false);
        for (float value : values)
            continued.push_back(draw(firstRun, value));
    }
    auto loaded = std::make_shared<SerializableGameData>();
    ASSERT_EQ(loaded->Deserialize(bytes), SaveBlockVerdict::Readable) << loaded->ReadError();
    m_saves->OnGameLoaded(true, loaded);

    RaritySet nextRun;
    std::vector<int> resumed;
    for (float value : values)
        resumed.push_back(draw(nextRun, value));
    EXPECT_EQ(resumed, continued);
}

TEST_F(GenerationTablesTest, ARestoredListOfAnotherLengthIsLoggedAndBaseWeightsUsed) {
    RaritySet rarities;
    Save().AddRarityWeights({0.0f, 0.0f});  // two weights for five tables
    LogCapture log;
    // With the stored zeros R1 and R2 could not be picked at 0.
    EXPECT_EQ(rarities.set->GetRandomRarityTable(Rarity::R1, Rarity::R5, 0.0f)->Rarity(),
              Rarity::R1);
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[ERROR] Deserialization need the same length: 2. Serialization lost."));
}

TEST(CitySurvivorsNamesTest, NamesJoinAFirstNameOfTheGenderAndALastNameWithOneBlank) {
    CitySurvivorsNamesSO names({CitySurvivorName("Bob"), CitySurvivorName("Carl")},
                               {CitySurvivorName("Ann"), CitySurvivorName("Eve")},
                               {CitySurvivorName("Hart"), CitySurvivorName("Stone")});
    platform::Random::InitState(3);
    const std::string female = names.GetRandomName(true, 0.0f);
    EXPECT_TRUE(female == "Ann Hart" || female == "Ann Stone") << female;
    EXPECT_EQ(names.GetRandomName(false, 1.0f).substr(0, 5), "Carl ");

    // The last name takes the stream's next value, and only that one.
    platform::Random::InitState(11);
    const std::string first = names.GetRandomName(false, 0.0f);
    const float after = platform::Random::value();
    platform::Random::InitState(11);
    EXPECT_EQ(CitySurvivorsNamesSO(names.MaleNames(), names.FemaleNames(), names.Surnames())
                  .GetRandomName(false, 0.0f),
              first);
    EXPECT_EQ(platform::Random::value(), after);

    CitySurvivorsNamesSO noLastNames({CitySurvivorName("Bob")}, {CitySurvivorName("Ann")}, {});
    const platform::Random::State before = platform::Random::state();
    EXPECT_EQ(noLastNames.GetRandomName(false, 0.5f), "Bob");
    platform::Random::SetState(before);
    platform::Random::value();
    const platform::Random::State oneDraw = platform::Random::state();
    platform::Random::SetState(before);
    noLastNames.GetRandomName(false, 0.5f);
    EXPECT_EQ(platform::Random::state(), oneDraw) << "the last-name draw happens without names";
}

TEST(CitySurvivorProfessionTableTest, CheckTableMatchesThePairInEitherOrderOrOneAttribute) {
    const CitySurvivorProfessionTableSO table(Attr::Military, Attr::Survival, {});
    struct Case {
        AttributePoints first;
        std::optional<AttributePoints> second;
        bool holds;
    };
    const Case cases[] = {
        {{Attr::Military, 3}, AttributePoints{Attr::Survival, 2}, true},
        {{Attr::Survival, 3}, AttributePoints{Attr::Military, 2}, true},
        {{Attr::Military, 3}, AttributePoints{Attr::Crafting, 2}, false},
        {{Attr::Crafting, 3}, AttributePoints{Attr::Intelligence, 2}, false},
        {{Attr::Survival, 2}, std::nullopt, true},
        {{Attr::Military, 2}, AttributePoints{Attr::Military, 2}, true},
        {{Attr::Crafting, 2}, std::nullopt, false},
        {{Attr::Survival, 2}, AttributePoints{Attr::None, 0}, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(table.CheckTable(c.first, c.second ? &*c.second : nullptr), c.holds) << i;
    }
}

TEST(CitySurvivorProfessionTableTest, TheCellIsFirstAttributePointsByRowAndClampsToTheGrid) {
    // Cell [r][c] holds profession 1 + 5 r + c, so every cell tells where it is.
    std::vector<std::vector<Prof>> grid(5, std::vector<Prof>(5));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            grid[r][c] = static_cast<Prof>(1 + 5 * r + c);
    const CitySurvivorProfessionTableSO table(Attr::Military, Attr::Survival, grid);
    const auto cell = [](int r, int c) { return static_cast<Prof>(1 + 5 * r + c); };
    struct Case {
        AttributePoints first;
        std::optional<AttributePoints> second;
        Prof expected;
    };
    const Case cases[] = {
        {{Attr::Military, 3}, AttributePoints{Attr::Survival, 1}, cell(3, 1)},
        {{Attr::Survival, 3}, AttributePoints{Attr::Military, 1}, cell(1, 3)},
        {{Attr::Survival, 2}, AttributePoints{Attr::Survival, 2}, cell(2, 2)},
        {{Attr::Military, 5}, AttributePoints{Attr::Survival, 1}, cell(4, 1)},
        {{Attr::Survival, 7}, AttributePoints{Attr::Military, 6}, cell(4, 4)},
        {{Attr::Military, 2}, std::nullopt, cell(2, 0)},
        {{Attr::Survival, 2}, std::nullopt, cell(0, 2)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(table.GetProfession(c.first, c.second ? &*c.second : nullptr), c.expected) << i;
    }

    std::vector<std::vector<Prof>> holes(5, std::vector<Prof>(5, Prof::Veteran));
    holes[4][1] = Prof::None;
    const CitySurvivorProfessionTableSO withHole(Attr::Crafting, Attr::Intelligence, holes);
    LogCapture log;
    const AttributePoints crafting{Attr::Crafting, 9}, intelligence{Attr::Intelligence, 1};
    EXPECT_EQ(withHole.GetProfession(crafting, &intelligence), Prof::None);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Profession not found in table Crafting - Intelligence "
                             "horizontal index: 4, vertical index: 1."));
}

TEST(CitySurvivorProfessionTableTest, TheStoredGridIsReadRowAfterRowAndAShortListLeavesNone) {
    const nlohmann::json node = nlohmann::json::parse(R"({
        "m_firstAttribute": "Crafting", "m_secondAttribute": "Survival",
        "m_rows": 2, "m_columns": 3,
        "m_survivorProfessionTypesSerialized": ["Doctor", "Private", "Marine", "Sailor"] })");
    platform::ContentErrors errors;
    platform::JsonReader reader(node, "professions.json", "", errors);
    CitySurvivorProfessionTableSO table;
    table.Deserialize(reader);
    reader.Finish();
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    const std::vector<std::vector<Prof>> expected = {{Prof::Doctor, Prof::Private, Prof::Marine},
                                                     {Prof::Sailor, Prof::None, Prof::None}};
    EXPECT_EQ(table.CitySurvivorProfessionTwoDimension(), expected);
    EXPECT_EQ(table.SerializedProfessions(),
              (std::vector<Prof>{Prof::Doctor, Prof::Private, Prof::Marine, Prof::Sailor,
                                 Prof::None, Prof::None}));
}

// Content that would break the stored weights or the names is refused at load.
TEST(GenerationTablesContentTest, TablesTheSaveCannotKeepAreRefused) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"m_rarity": "R1", "m_pointsAndWeights": []})", "m_pointsAndWeights"},
        {R"({"m_rarity": "R1", "m_pointsAndWeights": [{"m_point": 3, "m_weight": 2}]})",
         "m_pointsAndWeights[0].m_weight"},
        {R"({"m_rarity": "R1", "m_pointsAndWeights": [{"m_point": -1}]})",
         "m_pointsAndWeights[0].m_point"},
    };
    for (const Case& c : cases) {
        const nlohmann::json node = nlohmann::json::parse(c.json);
        platform::ContentErrors errors;
        platform::JsonReader reader(node, "points.json", "", errors);
        RarityPointsTableSO table;
        table.Deserialize(reader);
        reader.Finish();
        ASSERT_FALSE(errors.Empty()) << c.json;
        EXPECT_NE(errors.ToString().find(c.field), std::string::npos) << errors.ToString();
    }

    const nlohmann::json names = nlohmann::json::parse(
        R"({"m_maleNames": [{"m_name": "Al Bo"}], "m_femaleNames": [{"m_name": "Ann"}]})");
    platform::ContentErrors errors;
    platform::JsonReader reader(names, "names.json", "", errors);
    CitySurvivorsNamesSO asset;
    asset.Deserialize(reader);
    reader.Finish();
    EXPECT_NE(errors.ToString().find("m_maleNames[0].m_name"), std::string::npos)
        << errors.ToString();
}

TEST(CitySurvivorStatsTableTest, LanguagesAtTheBoundaries) {
    using L = SurvivorLanguageTypes;
    const std::pair<float, L> cases[] = {
        {0.0f, L::American},  {0.64f, L::American}, {0.65f, L::American},
        {0.68f, L::Canadian}, {0.83f, L::French},   {0.99f, L::Irish},
        {1.0f, L::Irish},     {1.5f, L::Irish},     {-0.5f, L::American},
    };
    for (const auto& [value, language] : cases)
        EXPECT_EQ(CitySurvivorStatsTableSO::GetRandomLanguage(value), language) << value;
}

TEST(CitySurvivorStatsTableTest, KillCountsComeFromTheFirstRangeOfTheRarity) {
    const CitySurvivorStatsTableSO stats(
        {{Rarity::R2, 10, 20}, {Rarity::R2, 100, 200}, {Rarity::R3, 5, 5}}, {});
    EXPECT_EQ(stats.GetRandomKilledZombiesStat(Rarity::R2, 0.55f), 15);
    EXPECT_EQ(stats.GetRandomKilledZombiesStat(Rarity::R2, 3.0f), 20);
    EXPECT_EQ(stats.GetRandomKilledZombiesStat(Rarity::R3, 0.5f), 5);
    EXPECT_EQ(stats.GetRandomKilledZombiesStat(Rarity::R4, 0.5f), 0);
    EXPECT_EQ(stats.GetRandomKilledHumansStat(Rarity::R2, 0.5f), 0);
}

}  // namespace
}  // namespace game
