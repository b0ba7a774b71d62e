/*
 * Checks how the city grid settles clashing records and how the construction helper picks rings,
 * wall sides and free positions on it. The grid tests fill a CityData by hand, build a CityGrid
 * from it and read single nodes back. Expectations name a record by its index in the city's lists,
 * so the order in which a test adds its records is part of the test.
 */
#include "city/CityGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "city/CityData.h"
#include "city/CityTestSupport.h"
#include "city/ConstructionHelper.h"
#include "items/inventory/Inventory.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using namespace city_test;

class CityGridTest : public platform::testkit::EngineTest {
protected:
    // The engine comes up before the definitions are made, and TearDown undoes the two in reverse
    // order.
    void SetUp() override {
        EngineTest::SetUp();
        m_defs = std::make_unique<CityDefinitions>();
    }
    void TearDown() override {
        m_defs.reset();
        EngineTest::TearDown();
    }
    // Returns the record just added, which relies on the city appending to its list. The reference
    // outlives later additions, because the list holds pointers and the record itself stays where
    // it is.
    static CityItemData& Add(CityData& city, const std::string& id, ItemIds item, int x, int z,
                             Directions rotation = Directions::None) {
        city.AddCityItemData(std::make_unique<CityItemData>(id, x, z, item, rotation, nullptr,
                                                            false, nullptr, false));
        return *city.m_cityItemsData.back();
    }

    std::unique_ptr<CityDefinitions> m_defs;
};

// Of two records that want the same place, the earlier one keeps it and the later one is only
// warned about. The house covers 5, 5 from its node at 4, 4, so the crate loses there. The right
// side of 5, 1 and the left side of 6, 1 are one edge, so wall C loses to wall B.
TEST_F(CityGridTest, ABrokenCityRecordKeepsEveryItemAndLeavesTheClashesOffTheGrid) {
    CityData city;
    city.AddBuildingData(
        std::make_unique<BuildingData>("house", 4, 4, m_defs->house.get(), false,
                                       std::vector<std::unique_ptr<CityItemData>>(), nullptr));
    Add(city, "chest", kChest, 8, 8);
    Add(city, "second chest on it", kChest, 8, 8);
    Add(city, "crate in the house", kCrate, 5, 5);
    Add(city, "wall without a side", kWall, 1, 1, Directions::None);
    Add(city, "wall B", kWall, 5, 1, Directions::Right);
    Add(city, "wall C on B's side", kWall2, 6, 1, Directions::Left);
    Add(city, "unknown", ItemIds::Rope, 2, 2);
    Add(city, "far away", kChest, 200, 3);

    CityGrid grid;
    int notices = 0;
    grid.OnWalkableChanged().Subscribe(this, [&notices](const CityGridArea&) { ++notices; });
    // The capture has to exist before Build, which is when the warnings are logged.
    platform::LogCapture log;
    grid.Build(city);

    EXPECT_EQ(notices, 1) << "one notice for the whole grid";
    EXPECT_EQ(city.m_cityItemsData.size(), 8u) << "the record loses nothing";
    EXPECT_EQ(grid.GetOccupant(8, 8), city.m_cityItemsData[0].get());
    EXPECT_EQ(grid.GetOccupant(5, 5), city.m_buildingData[0].get());
    // Index 4 is wall B, asked for from the neighbouring node across the shared edge.
    EXPECT_EQ(grid.GetSidePiece(6, 1, Directions::Left), city.m_cityItemsData[4].get());
    EXPECT_EQ(grid.GetSidePiece(1, 1, Directions::Right), nullptr);
    EXPECT_TRUE(grid.IsWalkable(2, 2));
    for (const char* id : {"second chest on it", "crate in the house", "wall without a side",
                           "wall C on B's side", "unknown", "far away"})
        EXPECT_TRUE(log.Contains(platform::LogType::Warning, id)) << id;
    // The text of wall C's id doesn't contain "wall B", so this really tests that the winner of
    // the edge raised no warning.
    EXPECT_FALSE(log.Contains(platform::LogType::Warning, "wall B"));

    // Built again, the grid forgets what it held.
    city.m_cityItemsData.clear();
    city.m_buildingData.clear();
    // Clearing the lists destroyed the records, so the grid's old occupants must not be used until
    // this call has replaced them.
    grid.Build(city);
    EXPECT_EQ(grid.GetOccupant(8, 8), nullptr);
    EXPECT_TRUE(grid.IsWalkable(5, 5));
}

TEST_F(CityGridTest, NodesSitAtTheirCentreOnTheGround) {
    CityData city;
    CityItemData& chest = Add(city, "chest", kChest, 3, 7);
    const CityGridNode node = CityGrid::GetNode(chest);
    EXPECT_EQ(node, (CityGridNode{3, 7}));
    const platform::Vector3 position = CityGrid::GetNodePosition(node);
    // Node 3 spans 3 to 4 node sides from the origin, which puts its centre at 3.5.
    EXPECT_FLOAT_EQ(position.x, 3.5f * CityGrid::NODE_SIZE);
    EXPECT_FLOAT_EQ(position.y, 0.0f);
    EXPECT_FLOAT_EQ(position.z, 7.5f * CityGrid::NODE_SIZE);
}

TEST(ConstructionHelperTest, PerimeterRingsTheFootprintInsideTheGrid) {
    // A footprint of 2 by 3 at 4, 4 covers x 4 to 5 and z 4 to 6. The ring is the 4 by 5 block
    // around it without those 6 nodes: 20 - 6 = 14.
    const auto ring = ConstructionHelper::GetBuildingPerimeterNodes(CityGridNode{4, 4}, 2, 3);
    EXPECT_EQ(ring.size(), 2u * (2 + 3) + 4);
    for (const CityGridNode& node : ring) {
        const bool inFootprint = node.m_x >= 4 && node.m_x < 6 && node.m_z >= 4 && node.m_z < 7;
        EXPECT_FALSE(inFootprint) << node.m_x << ", " << node.m_z;
        EXPECT_TRUE(node.m_x >= 3 && node.m_x <= 6 && node.m_z >= 3 && node.m_z <= 7);
    }
    // In the corner only the nodes inside the grid remain.
    EXPECT_EQ(ConstructionHelper::GetBuildingPerimeterNodes(CityGridNode{0, 0}, 1, 1).size(), 3u);
}

TEST(ConstructionHelperTest, WallSidesMapToTheirGridEntities) {
    // None and the diagonals are valid input and give no wall entity; only values outside the
    // directions throw.
    const std::pair<Directions, EntityType> cases[] = {
        {Directions::Up, EntityType::WallUp},       {Directions::Down, EntityType::WallDown},
        {Directions::Right, EntityType::WallRight}, {Directions::Left, EntityType::WallLeft},
        {Directions::None, EntityType::None},       {Directions::UpRight, EntityType::None},
        {Directions::DownLeft, EntityType::None},
    };
    for (const auto& [direction, entity] : cases)
        EXPECT_EQ(ConstructionHelper::GetWallEntityType(direction), entity)
            << static_cast<int>(direction);
    EXPECT_THROW(ConstructionHelper::GetWallEntityType(static_cast<Directions>(9)),
                 std::out_of_range);
    EXPECT_THROW(ConstructionHelper::GetWallEntityType(static_cast<Directions>(-1)),
                 std::out_of_range);
}

TEST_F(CityGridTest, ASurvivorGetsTheOnlyFreeNodeOfAFullCity) {
    CityData city;
    for (int z = 0; z < CityGrid::GRID_SIZE; ++z) {
        for (int x = 0; x < CityGrid::GRID_SIZE; ++x) {
            // Leaves 2, 30 as the one free node. Its x lies below the range the start is drawn
            // from, so no draw can hit it directly and the search has to reach it.
            if (x != 2 || z != 30)
                Add(city, "c", kChest, x, z);
        }
    }
    CityGrid grid;
    grid.Build(city);
    // Different seeds give different draws, yet the answer must not depend on where the search
    // began.
    for (int seed = 1; seed <= 3; ++seed) {
        const platform::Random::ScopedSeed seeded(seed);
        const platform::Vector3 position =
            ConstructionHelper::GetNearFreePositionForCitySurvivors(grid);
        EXPECT_EQ(position, CityGrid::GetNodePosition(CityGridNode{2, 30})) << seed;
    }
    // On an empty grid the start node itself, drawn in 7..31.
    CityGrid empty;
    for (int draw = 0; draw < 50; ++draw) {
        const platform::Vector3 position =
            ConstructionHelper::GetNearFreePositionForCitySurvivors(empty);
        EXPECT_GE(position.x, 7.0f);
        EXPECT_LT(position.x, 32.0f);
        EXPECT_GE(position.z, 7.0f);
    }
}

}  // namespace
}  // namespace game
