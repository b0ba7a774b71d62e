#include <gtest/gtest.h>

#include <memory>

#include "actors/progress/CurveExperienceModule.h"
#include "actors/progress/TableExperienceModule.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

TableExperienceModule MakeTable(std::initializer_list<ExperienceRowKey> rows,
                                bool maxExpLevelsUp = false) {
    TableExperienceModule module;
    module.m_experienceTable.m_tableKeys = rows;
    module.m_maxExpLevelsUp = maxExpLevelsUp;
    return module;
}

TEST(TableExperienceModuleTest, TurnsExperienceIntoLevelsAndProgress) {
    const TableExperienceModule table = MakeTable({{1, 0.0f}, {2, 100.0f}, {3, 250.0f}});
    const TableExperienceModule flagged =
        MakeTable({{1, 0.0f}, {2, 100.0f}, {3, 250.0f}}, /*maxExpLevelsUp=*/true);
    struct Case {
        float exp;
        int level;
        float progress;
        float flaggedProgress;
    };
    const Case cases[] = {
        {0.0f, 1, 0.0f, 1.0f},   {99.0f, 1, 0.99f, 0.99f}, {100.0f, 2, 0.0f, 1.0f},
        {175.0f, 2, 0.5f, 0.5f}, {250.0f, 3, 0.0f, 0.0f},  {1000.0f, 3, 0.0f, 0.0f},
        {-5.0f, 1, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        EXPECT_EQ(table.GetLevel(c.exp, false), c.level);
        EXPECT_NEAR(table.GetLevelProgress(c.exp), c.progress, 1e-5f);
        EXPECT_NEAR(flagged.GetLevelProgress(c.exp), c.flaggedProgress, 1e-5f);
    }
    EXPECT_EQ(table.GetMaxLevel(), 3);
    EXPECT_FLOAT_EQ(table.GetMaxExperience(), 250.0f);
    EXPECT_FLOAT_EQ(table.GetLevelTotalExp(0), 0.0f);
    EXPECT_FLOAT_EQ(table.GetLevelTotalExp(3), 250.0f);
    EXPECT_FLOAT_EQ(table.GetLevelTotalExp(7), 0.0f);  // no such row: the first row's
    EXPECT_FLOAT_EQ(table.GetNeededExpToLevelUp(2), 100.0f);
    EXPECT_FLOAT_EQ(table.GetNeededExpToLevelUp(3), 150.0f);
    EXPECT_FLOAT_EQ(table.GetCurrentLevelExp(180), 80.0f);
    EXPECT_FLOAT_EQ(table.CheckGameplayTimeSiceTheLastLevel(3, 2.5f), 1.0f);
}

TEST(TableExperienceModuleTest, ATableStartingAboveZeroGivesItsFirstLevelBelowIt) {
    const TableExperienceModule table = MakeTable({{1, 50.0f}, {2, 120.0f}});
    EXPECT_EQ(table.GetLevel(0.0f, false), 1);
    const TableExperienceModule fromZero = MakeTable({{0, 50.0f}, {1, 120.0f}});
    EXPECT_EQ(fromZero.GetLevel(0.0f, false), 0);
    EXPECT_EQ(fromZero.GetLevel(0.0f, true), 1);
}

TEST(TableExperienceModuleTest, HalvingSearchAgreesWithALinearScanOnEveryRowSize) {
    for (int rows = 1; rows <= 40; ++rows) {
        ExperienceTable table;
        for (int i = 0; i < rows; ++i)
            table.m_tableKeys.emplace_back(i + 1, 10.0f * static_cast<float>(i * i + 1));
        for (float exp = -5.0f; exp < 10.0f * static_cast<float>(rows * rows + 2); exp += 2.5f) {
            int expected = table.m_tableKeys.front().LevelKey();
            for (const ExperienceRowKey& row : table.m_tableKeys) {
                if (row.ExperienceKey() <= exp)
                    expected = row.LevelKey();
            }
            ASSERT_EQ(table.EvaluateExp(exp), expected) << rows << " rows, exp " << exp;
        }
    }
}

TEST(TableExperienceModuleTest, EmptyOrDisorderedTablesStillAnswer) {
    const TableExperienceModule empty;
    EXPECT_EQ(empty.GetLevel(10.0f, true), 1);
    EXPECT_EQ(empty.GetMaxLevel(), 0);
    EXPECT_FLOAT_EQ(empty.GetLevelProgress(10.0f), 0.0f);
    EXPECT_EQ(empty.GetLevelByIndex(0), 0);

    ExperienceTable disordered;
    disordered.m_tableKeys = {{1, 300.0f}, {2, 100.0f}, {3, 200.0f}, {4, 0.0f}, {5, 50.0f}};
    for (float exp : {-1.0f, 0.0f, 75.0f, 150.0f, 250.0f, 400.0f}) {
        const int level = disordered.EvaluateExp(exp);  // ends, and stays in the table
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 5);
    }
}

TEST(CurveExperienceModuleTest, TurnsExperienceIntoLevelsThroughTheCurveAndBack) {
    CurveExperienceModule curve;
    // Normalised experience to normalised level, two straight pieces: half
    // the experience is eight tenths of the levels. Its inverse is exact.
    curve.m_experienceCurve = platform::AnimationCurve(
        {platform::Keyframe(0.0f, 0.0f, 1.6f, 1.6f), platform::Keyframe(0.5f, 0.8f, 1.6f, 0.4f),
         platform::Keyframe(1.0f, 1.0f, 0.4f, 0.4f)});
    curve.m_topLevel = 10.0f;
    curve.m_maxExperienceToMaxLevel = 1000.0f;
    curve.CalculateInverseCurve();

    ASSERT_EQ(curve.m_invertedExperienceCurve.length(), 3);
    const platform::Keyframe& middle = curve.m_invertedExperienceCurve[1];
    EXPECT_FLOAT_EQ(middle.time, 0.8f);
    EXPECT_FLOAT_EQ(middle.value, 0.5f);
    EXPECT_FLOAT_EQ(middle.inTangent, 0.625f);
    EXPECT_FLOAT_EQ(middle.outTangent, 2.5f);

    EXPECT_EQ(curve.GetLevel(500.0f, false), 8);
    EXPECT_EQ(curve.GetLevel(0.0f, false), 0);
    EXPECT_EQ(curve.GetLevel(0.0f, true), 1);
    EXPECT_EQ(curve.GetLevel(5000.0f, false), 10);
    EXPECT_FLOAT_EQ(curve.GetLevelTotalExp(8), 500.0f);
    EXPECT_FLOAT_EQ(curve.GetLevelTotalExp(10), 1000.0f);
    EXPECT_FLOAT_EQ(curve.GetLevelTotalExp(-3), 0.0f);
    EXPECT_EQ(curve.GetMaxLevel(), 10);

    // Round trip: each level's start is that level, and the progress within
    // it climbs from 0.
    for (int level = 1; level < 10; ++level) {
        SCOPED_TRACE(level);
        const float start = curve.GetLevelTotalExp(level);
        const float next = curve.GetLevelTotalExp(level + 1);
        ASSERT_LT(start, next);
        EXPECT_EQ(curve.GetLevel(start + 0.01f * (next - start), false), level);
        EXPECT_NEAR(curve.GetLevelProgress(start + 0.5f * (next - start)), 0.5f, 1e-3f);
    }
    EXPECT_FLOAT_EQ(curve.GetLevelProgress(1000.0f), -1.0f);
}

class ExperienceAssetTest : public platform::testkit::EngineTest {};

TEST_F(ExperienceAssetTest, DefinitionFilesReadTheTableAndBuildTheInverseCurve) {
    WriteFile("defs/experience/Table.json", R"({"type": "TableExperienceModule",
        "m_experienceTable": {"m_tableKeys": [{"m_levelKey": 1, "m_experienceKey": 0},
                                              {"m_levelKey": 2, "m_experienceKey": 40}]},
        "m_maxExpLevelsUp": true})");
    WriteFile("defs/experience/Curve.json", R"({"type": "CurveExperienceModule",
        "m_experienceCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "m_topLevel": 20,
        "m_maxExperienceToMaxLevel": 2000})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "defs");
    const auto* table = platform::AssetDatabase::Load<TableExperienceModule>("experience/Table");
    const auto* curve = platform::AssetDatabase::Load<CurveExperienceModule>("experience/Curve");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(table->GetLevel(45.0f, false), 2);
    EXPECT_FLOAT_EQ(table->GetLevelProgress(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve->GetLevelTotalExp(5), 500.0f);
}

}  // namespace
