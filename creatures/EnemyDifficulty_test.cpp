// Enemy levels and player counts as Damage and Health multipliers, the
// killer's experience by level, and the design measures: over the shipped
// tables and over small fixtures of the test's own.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "actors/progress/TableExperienceModule.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/Damage.h"
#include "combat/NPCDamageTarget.h"
#include "creatures/EnemyDifficultyLevelModule.h"
#include "creatures/EnemyDifficultyModifierByNumberOfPlayersSO.h"
#include "creatures/EnemyExperienceModule.h"
#include "creatures/EnemyLevelDefinitionSO.h"
#include "creatures/EnemyPowerDefinitionSO.h"
#include "creatures/EnemyThreatByPlayerLevelSO.h"
#include "creatures/NPCBrain.h"
#include "items/definitions/LootLevelCurve.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::AnimationCurve;
using platform::GameObject;

// Holds the level table and player count table that the test creatures point to, so a test can
// change either one and see the effect at the next Initialize.
class EnemyDifficultyTest : public platform::testkit::EngineTest {
protected:
    // The asset database is static and outlives the test, so its contents and folder are put back
    // here; otherwise the next test would read this one's definitions.
    void TearDown() override {
        platform::AssetDatabase::Reset();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }
    void UseShippedDefinitions() {
        platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                      "/definitions");
    }
    // A creature with Damage 10 and Health 50 before any multiplier.
    EnemyDifficultyLevelModule* MakeCreature() {
        // The stat files are written once per test, as a test may make several creatures and they
        // can all share the same definitions.
        if (!m_statsWritten) {
            // The maximum lies far above the totals these tests expect, such as 450 Health, to
            // leave room for the multipliers.
            WriteFile("definitions/stats/Damage.json",
                      R"({ "type": "ActorStatSO", "m_actorStatType": "Damage",
                           "m_maxValue": 1000000 })");
            WriteFile("definitions/stats/Health.json",
                      R"({ "type": "ActorStatSO", "m_actorStatType": "Health",
                           "m_maxValue": 1000000 })");
            platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
            m_statsWritten = true;
        }
        GameObject* creature = GameObject::Create("Walker");
        // Points to the newest creature's stats, so Total reads the creature made last, not
        // earlier ones.
        stats = creature->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> base = {
            {platform::AssetDatabase::Load<ActorStatSO>("stats/Damage"), 10.0f},
            {platform::AssetDatabase::Load<ActorStatSO>("stats/Health"), 50.0f}};
        stats->Initialize(&base, nullptr);
        auto* module = creature->AddComponent<EnemyDifficultyLevelModule>();
        // The module keeps a pointer to the fixture's table, not a copy: changing `level` or
        // `players` after this call still affects the creature.
        module->SetLevelDefinition(&level);
        module->SetModifierByNumberOfPlayers(&players);
        return module;
    }
    float Total(ActorStatTypes type) const { return stats->GetTotalValue(type); }

    EnemyLevelDefinitionSO level;
    EnemyDifficultyModifierByNumberOfPlayersSO players;
    ActorStatModule* stats = nullptr;
    bool m_statsWritten = false;
};

// Checks the content that ships with the game rather than fixture tables, so a change to those
// definitions can fail this test without any change in code.
TEST_F(EnemyDifficultyTest, ShippedTablesScaleByLevelAndPlayerCount) {
    UseShippedDefinitions();
    platform::ContentErrors errors;
    const auto* shippedLevel = platform::AssetDatabase::Load<EnemyLevelDefinitionSO>(
        "difficulty/EnemyLevelDefinition", &errors);
    const auto* shippedPlayers =
        platform::AssetDatabase::Load<EnemyDifficultyModifierByNumberOfPlayersSO>(
            "difficulty/EnemyDifficultyModifierByNumberOfPlayers", &errors);
    const auto* curve = platform::AssetDatabase::Load<CurveSO>("curves/EnemyExperience", &errors);
    const auto* power = platform::AssetDatabase::Load<EnemyPowerDefinitionSO>(
        "difficulty/EnemyPowerDefinition", &errors);
    // Load errors are gathered first and shown together, before the pointers are used below.
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    ASSERT_NE(shippedLevel, nullptr);
    ASSERT_NE(shippedPlayers, nullptr);
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(power, nullptr);
    EXPECT_FLOAT_EQ(power->GetEnemyPowerAtLevel(0), 100.0f);
    EXPECT_FLOAT_EQ(power->GetEnemyPowerAtLevel(100), 550.0f);

    // The level factor is 1 plus a share of 10: level 100 of 200 gives 0.5 x 10 + 1 = 6. Levels
    // outside the table take the value of the nearest end, so -5 reads as 0 and 350 as 200.
    const struct {
        int level;
        float multiplier;
    } levels[] = {{-5, 1.0f}, {0, 1.0f}, {100, 6.0f}, {200, 11.0f}, {350, 11.0f}};
    for (const auto& c : levels) {
        EXPECT_NEAR(shippedLevel->GetDamageModifierByLevel(c.level), c.multiplier, 1e-4f)
            << c.level;
        EXPECT_NEAR(shippedLevel->GetHealthModifierByLevel(c.level), c.multiplier, 1e-4f)
            << c.level;
    }
    // Three players read the curve at 3 / 4 and get 1.75. One player gets 1 from the special case,
    // and nine get no more than four do.
    const struct {
        int players;
        float multiplier;
    } counts[] = {{0, 1.0f}, {1, 1.0f}, {2, 1.5f}, {3, 1.75f}, {4, 2.0f}, {9, 2.0f}};
    for (const auto& c : counts) {
        const auto [damage, health] = shippedPlayers->GetDamageAndHealthModifier(c.players);
        EXPECT_NEAR(damage, c.multiplier, 1e-4f) << c.players;
        EXPECT_NEAR(health, c.multiplier, 1e-4f) << c.players;
    }

    EnemyExperienceModule experience;
    experience.SetExperienceCurve(curve);
    // Experience runs from 10 to 50 over the table's 200 levels: level 50 gives 10 + 40 x 0.25 =
    // 20. Levels below 0 and above 200 stay at the two ends.
    const struct {
        int level;
        int xp;
    } awards[] = {{0, 10}, {50, 20}, {100, 30}, {200, 50}, {400, 50}, {-20, 10}};
    for (const auto& c : awards)
        EXPECT_EQ(experience.GetXP(c.level, shippedLevel->MaxLevel()), c.xp) << c.level;
}

TEST_F(EnemyDifficultyTest, OnePlayerIsExactlyOneWhateverTheCurves) {
    // Constant curves are nonzero at every count, so only the special case for one player can
    // return 1 here; by the curves, Damage would be 1.8 and Health 2.
    players.m_damageModifierByNumberOfPlayers = AnimationCurve::Constant(0.0f, 1.0f, 0.4f);
    // A value above 1 tests the clamp: with the default maximum of 2, an unclamped curve would
    // give (2 - 1) x 3 + 1 = 4.
    players.m_healthModifierByNumberOfPlayers = AnimationCurve::Constant(0.0f, 1.0f, 3.0f);
    players.m_maxDamageModifier = 3.0f;
    const auto [oneDamage, oneHealth] = players.GetDamageAndHealthModifier(1);
    EXPECT_EQ(oneDamage, 1.0f);
    EXPECT_EQ(oneHealth, 1.0f);
    const auto [twoDamage, twoHealth] = players.GetDamageAndHealthModifier(2);
    EXPECT_FLOAT_EQ(twoDamage, 1.8f);  // (3 - 1) x 0.4 + 1
    EXPECT_FLOAT_EQ(twoHealth, 2.0f);  // the curve is clamped to 1
}

TEST_F(EnemyDifficultyTest, ALevelTableOfOneLevelReadsTheCurveStart) {
    // Equal bounds leave no span to divide a level by, so the lookup has to fall back to one point
    // of the curve.
    level.m_minLevel = 7;
    level.m_maxLevel = 7;
    // The line starts at 0.5 and not at 0 so the result shows which end was read: the start gives
    // 6, the end would give 11.
    level.m_damageModifierByLevelCurve = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(level.GetDamageModifierByLevel(100), 6.0f);  // 0.5 x 10 + 1
    EXPECT_FLOAT_EQ(level.GetDamageModifierByLevel(0), 6.0f);
}

// Follows one creature through its first difficulty, a repeated call, several changes and a
// recycle; the steps build on each other and their order matters.
TEST_F(EnemyDifficultyTest, InitializeReplacesItsModifiersAndRefusesTheSameNumbers) {
    EnemyDifficultyLevelModule* module = MakeCreature();
    EXPECT_FALSE(module->IsDifficultySet());
    EXPECT_EQ(module->DifficultyLevel(), -1);

    EXPECT_TRUE(module->Initialize(100, 2));  // 6 x 1.5
    EXPECT_FLOAT_EQ(Total(ActorStatTypes::Damage), 90.0f);
    EXPECT_FLOAT_EQ(Total(ActorStatTypes::Health), 450.0f);
    EXPECT_EQ(module->DamageStatModifier()->m_type, ActorStatModifierType::DifficultySystem);
    EXPECT_EQ(module->HealthStatModifier()->m_type, ActorStatModifierType::DifficultySystem);

    // The numbers equal the current ones, so the call reports false and leaves the modifiers in
    // place.
    EXPECT_FALSE(module->Initialize(100, 2));
    EXPECT_FLOAT_EQ(Total(ActorStatTypes::Damage), 90.0f) << "nothing stacks";

    // Level factor times player factor on a base of 10: 6 x 2 gives 120, 1 x 2 gives 20 and 11 x 1
    // gives 110. A leftover modifier from an earlier row would make the totals larger.
    const struct {
        int level, players;
        float damage;
    } changes[] = {{100, 4, 120.0f}, {0, 4, 20.0f}, {200, 1, 110.0f}};
    for (const auto& c : changes) {
        EXPECT_TRUE(module->Initialize(c.level, c.players));
        EXPECT_FLOAT_EQ(Total(ActorStatTypes::Damage), c.damage) << c.level << " " << c.players;
        // Both stats get the same factor here, so Health stays five times Damage, as in the base
        // values 50 and 10.
        EXPECT_FLOAT_EQ(Total(ActorStatTypes::Health), c.damage * 5.0f);
        EXPECT_EQ(module->DifficultyLevel(), c.level);
        EXPECT_EQ(module->PlayerCountWhenNpcSpawned(), c.players);
    }
    EXPECT_EQ(module->ToString(),
              "Walker (EnemyDifficultyLevelModule), m_isDifficultySet: True, "
              "m_playerCountWhenNpcSpawned: 1, m_difficultyLevel: 200");

    module->Recycle(true);
    EXPECT_FALSE(module->IsDifficultySet());
    EXPECT_EQ(module->DifficultyLevel(), -1);
    EXPECT_EQ(module->PlayerCountWhenNpcSpawned(), -1);
    EXPECT_EQ(module->DamageStatModifier(), nullptr);
    // The module's recycle only dropped its pointers. The stat module has to let go of the
    // modifiers too, or the next Initialize would have no handle to remove them.
    stats->Recycle(true);
    // Repeats the last numbers applied above on purpose: true here proves that Recycle cleared
    // them.
    EXPECT_TRUE(module->Initialize(200, 1)) << "a reused creature takes its difficulty again";
}

TEST_F(EnemyDifficultyTest, BadPlayerCountsAndMultipliersAreLoggedAndAppliedAllTheSame) {
    EnemyDifficultyLevelModule* module = MakeCreature();
    {
        platform::LogCapture log;
        // Level 0 gives 1 and a count of 0 reads the player curves at their start, also 1, so the
        // total stays at the base of 10.
        EXPECT_TRUE(module->Initialize(0, 0));
        EXPECT_TRUE(
            log.Contains("[ERROR] Can't use 0 as player count to initialize a npc difficulty"));
        EXPECT_EQ(module->PlayerCountWhenNpcSpawned(), 0);
        EXPECT_FLOAT_EQ(Total(ActorStatTypes::Damage), 10.0f);
    }
    {
        platform::LogCapture log;
        // Changed after the creature was made; the module sees it through its pointer at the next
        // call.
        level.m_maxDamageModifier = -2.0f;  // 1 x -2 + 1 at the top level
        // The count of -3 is stored as 0 and gives factor 1, which is the number at the end of the
        // message. Damage becomes -1 x 1, while Health keeps 11 and logs nothing.
        EXPECT_TRUE(module->Initialize(200, -3));
        EXPECT_TRUE(log.Contains(
            "[ERROR] Can't have a damage modifier <= 0f damageModifierByPlayerCount:1"));
        EXPECT_FALSE(log.Contains("[ERROR] Can't have a health modifier"));
        // Reads the modifier itself and not the stat's total, to show that the negative value was
        // placed unchanged.
        EXPECT_FLOAT_EQ(module->DamageStatModifier()->m_value, -1.0f);
    }
}

TEST_F(EnemyDifficultyTest, ExperienceRoundsHalvesToEvenAndWarnsForAnUnsetModule) {
    EnemyExperienceModule experience;
    // The first two rows need each other: rounding halves up would turn 30.5 into 31, and cutting
    // off the fraction would turn 31.5 into 31. Only rounding to the even neighbour passes both.
    const struct {
        int minXP, maxXP, level, maxLevel, xp;
    } cases[] = {
        {30, 31, 1, 2, 30},  // 30.5
        {31, 32, 1, 2, 32},  // 31.5
        {10, 50, 100, 200, 30},
        {10, 50, 3, 0, 10},  // a table without levels gives the minimum
    };
    for (const auto& c : cases) {
        experience.m_minXP = c.minXP;
        experience.m_maxXP = c.maxXP;
        EXPECT_EQ(experience.GetXP(c.level, c.maxLevel), c.xp) << c.minXP << " " << c.level;
    }

    experience.m_minXP = 10;
    experience.m_maxXP = 50;
    EnemyDifficultyLevelModule* module = MakeCreature();
    {
        platform::LogCapture log;
        // An unset module has level -1, which gives the minimum award along with the warning.
        EXPECT_EQ(experience.GetXP(*module), 10);
        EXPECT_TRUE(
            log.Contains("[WARNING] You are trying to calculate XP with a difficulty "
                         "module that isn't initialized in: Walker"));
    }
    // Level 150 of the table's 200 gives 10 + 40 x 0.75 = 40.
    module->Initialize(150, 1);
    EXPECT_EQ(experience.GetXP(*module), 40);
}

TEST_F(EnemyDifficultyTest, RelativeDifficultyComparesStrictly) {
    // The type follows the ratio of player to enemy. A ratio of exactly 1.5 is not yet Easy, 0.75
    // is still Normal and 0.5 is already Impossible. In the last two rows the enemy's value is 0:
    // in float arithmetic 3 / 0 is infinity, and 0 / 0 is NaN, which fails each ordered
    // comparison.
    const struct {
        float player, enemy;
        DifficultyTypes type;
    } cases[] = {
        {16.0f, 10.0f, DifficultyTypes::Easy},  {15.0f, 10.0f, DifficultyTypes::Normal},
        {7.5f, 10.0f, DifficultyTypes::Normal}, {7.0f, 10.0f, DifficultyTypes::Hard},
        {5.5f, 10.0f, DifficultyTypes::Hard},   {5.0f, 10.0f, DifficultyTypes::Impossible},
        {3.0f, 0.0f, DifficultyTypes::Easy},    {0.0f, 0.0f, DifficultyTypes::Impossible},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnemyLevelDefinitionSO::GetRelativeDifficulty(c.player, c.enemy), c.type)
            << c.player << " / " << c.enemy;
}

TEST_F(EnemyDifficultyTest, EditorMeasuresFollowTheTestLevelAndPlayerCount) {
    level.m_levelInCreaseByNumberOfPlayersCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // The increase grows from 0 at one player to 8 at four, in thirds: two players give 8 / 3,
    // rounded to 3, and three give 16 / 3, rounded to 5. Counts outside that range stay at the
    // ends.
    const struct {
        int players, increase;
    } increases[] = {{1, 0}, {2, 3}, {3, 5}, {4, 8}, {10, 8}, {0, 0}};  // 2.67 and 5.33 round
    for (const auto& c : increases)
        EXPECT_EQ(level.GetFakeLevelIncreaseByNumberOfPlayers(c.players), c.increase) << c.players;

    // With ten levels the factor grows by 1 per level, so level 10 gives 11; the logged 55 and 550
    // are that factor on base values of 5 and 50.
    level.m_maxLevel = 10;
    level.m_testLevel = 2;
    level.m_testNumberOfPlayers = 4;  // +8: level 10
    {
        platform::LogCapture log;
        level.GetFinalHealthAndDamageForCurrentLevel();
        EXPECT_TRUE(
            log.Contains("Damage Modifier: 11  Final Damage 55  Health Modifier 11  "
                         "Final Health 550 Level increase by numberOfPlayers: 8"));
    }
    // One player adds no levels, so the plotted points depend on the level alone.
    level.m_testNumberOfPlayers = 1;
    level.PlotFinalValuesAllLevels();
    // Eleven points, because levels 0 and 10 are both plotted.
    ASSERT_EQ(level.PlottedDamageValuePerLevel().length(), 11);
    EXPECT_FLOAT_EQ(level.PlottedDamageValuePerLevel()[5].value, 30.0f);  // 6 x 5
    EXPECT_FLOAT_EQ(level.PlottedHealthValuePerLevel()[10].value, 550.0f);
    // Plots into the same curves as the call above, replacing the final values: point 5 now holds
    // the bare factor 6, no longer multiplied by the base Health.
    level.PlotModfiersForAllLevels();
    EXPECT_FLOAT_EQ(level.PlottedHealthValuePerLevel()[5].value, 6.0f);
}

TEST_F(EnemyDifficultyTest, PowerAndThreatMeasures) {
    WriteFile("definitions/difficulty/Power.json",
              R"({ "type": "EnemyPowerDefinitionSO", "m_maxLevel": 100, "m_maxPower": 1000 })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    const auto* power = platform::AssetDatabase::Load<EnemyPowerDefinitionSO>("difficulty/Power");
    ASSERT_NE(power, nullptr);
    // Halfway from power 100 at level 0 to 1000 at level 100; a level above the table keeps the
    // maximum.
    EXPECT_FLOAT_EQ(power->GetEnemyPowerAtLevel(50), 550.0f);
    EXPECT_FLOAT_EQ(power->GetEnemyPowerAtLevel(500), 1000.0f);

    // Two kinds at powers 100 (weight 100 x 1 x 3) and 1000 (1000 x 100 x 1).
    auto* weak = GameObject::Create("Weak")->AddComponent<EnemyDifficultyLevelModule>();
    weak->SetPowerDefinition(power);
    auto* strong = GameObject::Create("Strong")->AddComponent<EnemyDifficultyLevelModule>();
    strong->SetPowerDefinition(power);
    LevelPowerCalculator calculator;
    // The null entry must be skipped together with its quantity of 5. The result is a mean
    // weighted by power, level and quantity, with level 0 counted as 1, so the strong creature
    // dominates: about 997.3.
    const std::array<const EnemyDifficultyLevelModule*, 3> enemies{weak, strong, nullptr};
    const std::array<int, 3> quantities{3, 1, 5};
    const std::array<int, 3> levels{0, 100, 0};
    EXPECT_NEAR(calculator.GetLevelConfigPower(enemies, quantities, levels),
                (300.0f * 100.0f + 100000.0f * 1000.0f) / 100300.0f, 0.1f);
    // With no creatures the sum of weights is 0, and the result has to be 0 instead of a division
    // by it.
    EXPECT_EQ(calculator.GetLevelConfigPower({}, {}, {}), 0.0f);

    EnemyThreatByPlayerLevelSO threat;
    // Levels 0 to 3 get threat 1 and levels 4 to 9 threat 2, before level 6 is raised to 6 below.
    for (int i = 0; i < 10; ++i)
        threat.m_pointElements.push_back({i, i < 4 ? 1 : 2});
    threat.m_pointElements[6].m_point = 6;  // level 6: rows 1..10 (9 rows)
    EXPECT_EQ(threat.GetThreatLevelByPLayerLevel(6), 6);
    // A level without a row has threat 0.
    EXPECT_EQ(threat.GetThreatLevelByPLayerLevel(42), 0);
    threat.CacheThreatChances(6);
    // Among the rows for levels 1 to 9, threat 1 appears three times, threat 2 five times and
    // threat 6 once, which gives the three shares checked below.
    ASSERT_EQ(threat.CachedLevelChances().size(), 3u);
    EXPECT_EQ(threat.CachedLevelChances()[0].m_threatLevel, 1);
    EXPECT_FLOAT_EQ(threat.CachedLevelChances()[0].m_chances, 3.0f / 9.0f);
    EXPECT_FLOAT_EQ(threat.CachedLevelChances()[1].m_chances, 5.0f / 9.0f);
    EXPECT_FLOAT_EQ(threat.CachedLevelChances()[2].m_chances, 1.0f / 9.0f);
    platform::LogCapture log;
    const int drawn = threat.GetRandomThreatLevelForPlayerLevel(6);
    // The draw is random, so the test only asks for one of the cached threat levels.
    EXPECT_TRUE(drawn == 1 || drawn == 2 || drawn == 6) << drawn;
    EXPECT_TRUE(log.Contains("[WARNING] This code is untested"));
    // The rows are chosen around the threat found, not the player level: with threat 0, levels 0
    // to 5 hold only threats 1 and 2.
    threat.CacheThreatChances(42);  // threat 0: rows 0..5
    EXPECT_EQ(threat.CachedLevelChances().size(), 2u);
}

TEST_F(EnemyDifficultyTest, BrokenLevelTableIsReportedWithFileAndField) {
    // Holds two separate mistakes, a maximum level below the minimum and a text where a curve
    // needs a number. Both must be reported by one load, so reading may not stop at the first.
    WriteFile("definitions/difficulty/Broken.json",
              R"({ "type": "EnemyLevelDefinitionSO", "m_minLevel": 10, "m_maxLevel": 5,
                   "m_damageModifierByLevelCurve": [[0, "one"]] })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    platform::ContentErrors errors;
    platform::LogCapture log;
    EXPECT_EQ(platform::AssetDatabase::Load<EnemyLevelDefinitionSO>("difficulty/Broken", &errors),
              nullptr);
    const std::string text = errors.ToString();
    EXPECT_NE(text.find("Broken.json"), std::string::npos) << text;
    EXPECT_NE(text.find("m_maxLevel"), std::string::npos) << text;
    EXPECT_NE(text.find("m_damageModifierByLevelCurve"), std::string::npos) << text;
}

TEST_F(EnemyDifficultyTest, AKillGivesTheMainPlayerTheCreaturesExperienceUnlessFixed) {
    // Sends saved data into the fixture's own folder, and the reset below starts the test with no
    // preferences from earlier ones.
    platform::Application::SetPersistentDataPath(Root() / "data");
    platform::PlayerPrefs::ResetForTests();
    TableExperienceModule table;
    // The second level lies at 100000 experience, far above the 55 handed out here, so the player
    // does not level up in the middle of the measurements.
    table.m_experienceTable.m_tableKeys = {{1, 0.0f}, {2, 100000.0f}};
    auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Player", "", 4, 0.0f, Teams::None);
    player->SetTableExperience(&table);

    // The third row shows that the override counts even when its award is 0: the creature's own 30
    // must not come back in its place.
    const struct {
        bool overrideXP;
        int fixedXP;
        bool withModules;
        float gained;
    } cases[] = {
        {false, 0, true, 30.0f},  // level 100 of 200
        {true, 25, true, 25.0f},  // the fixed award wins
        {true, 0, true, 0.0f},    // a fixed award below 1 gives nothing
        {false, 0, false, 0.0f},  // no experience module: nothing
    };
    for (const auto& c : cases) {
        EnemyDifficultyLevelModule* module = MakeCreature();
        GameObject* creature = module->gameObject();
        creature->AddComponent<ServerEntity>()->SetIsManagedLocally(true);
        creature->AddComponent<NPCBrain>();
        if (c.withModules)
            creature->AddComponent<EnemyExperienceModule>();
        // Level 100 of 200 is worth 10 + 40 x 0.5 = 30 experience, the value the override rows
        // must not give.
        module->Initialize(100, 1);
        auto* target = creature->AddComponent<NPCDamageTarget>();
        target->Initialize(50.0f);
        target->SetOverrideXP(c.overrideXP);
        target->SetFixedXP(c.fixedXP);
        // One player takes all the kills, so the award is measured as a difference from the value
        // just before this kill.
        const float before = player->Experience();
        target->OverrideHealth(0.0f, false);
        target->Kill(Damage());
        EXPECT_FLOAT_EQ(player->Experience() - before, c.gained) << c.overrideXP << c.fixedXP;
    }
    // Preferences and data path are static and the fixture's TearDown does not restore them, so
    // the test does it itself. The checks above are EXPECTs, which let a failing run reach this
    // point.
    platform::PlayerPrefs::ResetForTests();
    platform::Application::SetPersistentDataPath({});
}

}  // namespace
}  // namespace game
