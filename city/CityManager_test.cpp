/*
 * Drives a CityManager through a small real city and checks what each change leaves behind. The
 * fixture builds the item definitions and the manager, listens to the grid's change notices, then
 * lays out a base city that the cases start from. Each case changes the city through the manager,
 * then reads the result back from the walkable map, the city record, the notices, the analytics
 * tracker or the path graph. The grid, record and notice list are shared within a case, so later
 * steps depend on earlier ones unless BuildBase starts the city afresh.
 */
#include "city/CityManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "city/CityData.h"
#include "city/CityLimitsSO.h"
#include "city/CityTestSupport.h"
#include "items/inventory/Inventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/navigation/GridGraph.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"

namespace game {
namespace {

using namespace city_test;

// Every node's walkable flag and every crossing up and to the right.
struct WalkMap {
    // Filled row by row, so node x, z stands at index z * GRID_SIZE + x.
    std::vector<bool> m_nodes;
    // Two entries for each node, Up before Right; node n has them at 2n and 2n + 1.
    std::vector<bool> m_crossings;
    // Compares both vectors whole, so a single changed flag anywhere in the grid makes two maps
    // differ.
    bool operator==(const WalkMap&) const = default;
};

// Up and Right are enough because neighbours share a side: the lower side of 10, 11 is the upper
// side of 10, 10, and asking both would record it twice.
WalkMap Snapshot(const CityGrid& grid) {
    WalkMap map;
    for (int z = 0; z < CityGrid::GRID_SIZE; ++z) {
        for (int x = 0; x < CityGrid::GRID_SIZE; ++x) {
            map.m_nodes.push_back(grid.IsWalkable(x, z));
            map.m_crossings.push_back(grid.CanCross(x, z, Directions::Up));
            map.m_crossings.push_back(grid.CanCross(x, z, Directions::Right));
        }
    }
    return map;
}

// The expected walkable flag of one node, checked by ExpectMap.
struct NodeCheck {
    int x, z;
    bool walkable;
};
// The expected answer for leaving node x, z through `side`; the same side can also be named from
// the neighbour, with the opposite direction.
struct CrossCheck {
    int x, z;
    Directions side;
    bool canCross;
};

// A city with a house at 4, 4 (2 × 3), a wall on the upper side of 10, 10
// and a chest at 12, 12.
class CityManagerTest : public platform::testkit::EngineTest {
protected:
    // The definitions must exist before BuildBase, which places pieces from them. The notice
    // handler is attached before it too, and BuildBase empties the list afterwards, so a test
    // starts with no notices.
    void SetUp() override {
        EngineTest::SetUp();
        m_defs = std::make_unique<CityDefinitions>();
        m_manager = platform::GameObject::Create("City")->AddComponent<CityManager>();
        m_manager->Grid().OnWalkableChanged().Subscribe(
            this, [this](const CityGridArea& area) { m_notices.push_back(area); });
        BuildBase();
    }
    // Puts the base city back, and may be called again within a test. The record is emptied before
    // SetCityData because the grid is laid out from the record; the other way round, the grid
    // would still show the old pieces. Pointers to earlier pieces are stale after the call, and
    // m_house, m_wall and m_chest are set to the new ones.
    void BuildBase() {
        m_city.m_buildingData.clear();
        m_city.m_cityItemsData.clear();
        m_manager->SetCityData(&m_city);
        ASSERT_EQ(m_manager->PlaceBuilding(*m_defs->house, 4, 4, false, &m_house),
                  PlacementResult::Ok);
        ASSERT_EQ(m_manager->PlaceCityItem(*m_defs->wall, 10, 10, Directions::Up, nullptr, &m_wall),
                  PlacementResult::Ok);
        ASSERT_EQ(
            m_manager->PlaceCityItem(*m_defs->chest, 12, 12, Directions::None, nullptr, &m_chest),
            PlacementResult::Ok);
        // Drops the notices of the set-up itself, so that a test can count exactly those its own
        // changes raise.
        m_notices.clear();
    }
    void TearDown() override {
        // Releases the definitions while the engine is still up. Left to the fixture's destructor,
        // they would go only after the engine's own TearDown.
        m_defs.reset();
        EngineTest::TearDown();
    }
    // Place dereferences the result unchecked, so an id used in a case table has to be a
    // CityItemSO that the ItemDatabase holds.
    static const CityItemSO* Definition(ItemIds id) {
        return ItemDatabase::Instance()->GetItem<CityItemSO>(id);
    }
    // Places any piece the way the construction menu does.
    PlacementResult Place(ItemIds id, int x, int z, Directions rotation) {
        const CityItemSO* item = Definition(id);
        // Both the type and the category must say building before PlaceBuilding is taken. That
        // path ignores `rotation` and places the building in construction, unlike the finished
        // house of the base city.
        if (const auto* building = dynamic_cast<const BuildingSO*>(item);
            building != nullptr && item->Category() == ItemCategories::Building)
            return m_manager->PlaceBuilding(*building, x, z, true);
        return m_manager->PlaceCityItem(*item, x, z, rotation, nullptr);
    }
    // The base city counts 3: the house, plus the wall and the chest among the city items.
    size_t Pieces() const { return m_city.m_buildingData.size() + m_city.m_cityItemsData.size(); }
    // Uses EXPECT and puts the case name and node in the message, so one run reports each wrong
    // entry of a table row. An empty list checks nothing.
    void ExpectMap(const std::vector<NodeCheck>& nodes, const std::vector<CrossCheck>& crossings,
                   const std::string& name) const {
        const CityGrid& grid = m_manager->Grid();
        for (const NodeCheck& node : nodes)
            EXPECT_EQ(grid.IsWalkable(node.x, node.z), node.walkable)
                << name << ": node " << node.x << ", " << node.z;
        for (const CrossCheck& cross : crossings)
            EXPECT_EQ(grid.CanCross(cross.x, cross.z, cross.side), cross.canCross)
                << name << ": crossing from " << cross.x << ", " << cross.z << " to side "
                << static_cast<int>(cross.side);
    }

    std::unique_ptr<CityDefinitions> m_defs;
    // The manager only keeps a pointer to this record, so the fixture owns the city that the tests
    // read back directly.
    CityData m_city;
    CityManager* m_manager = nullptr;
    // This and the next two point at records of m_city and own nothing; they hold only until the
    // piece is deleted or BuildBase runs again.
    BuildingData* m_house = nullptr;
    CityItemData* m_wall = nullptr;
    CityItemData* m_chest = nullptr;
    // The areas the grid reported as changed, in the order they came, since the last clear.
    std::vector<CityGridArea> m_notices;
};

// The house at 4, 4 covers x 4 to 5 and z 4 to 6, so 6, 4 and 4, 7 are the first open nodes beside
// it. The chest occupies its node without closing it.
TEST_F(CityManagerTest, TheBaseCityClosesTheHouseAndTheWallSideButNotTheChest) {
    ExpectMap({{4, 4, false}, {5, 6, false}, {6, 4, true}, {4, 7, true}, {12, 12, true}},
              {{10, 10, Directions::Up, false},
               {10, 11, Directions::Down, false},
               {10, 10, Directions::Right, true},
               {3, 4, Directions::Right, false}},
              "base");
    EXPECT_TRUE(m_manager->Grid().IsSaveArea(5, 6));
    EXPECT_FALSE(m_manager->Grid().IsSaveArea(6, 6));
    EXPECT_EQ(m_manager->Grid().GetOccupant(12, 12), m_chest);
    // The wall was placed on the upper side of 10, 10 and must be found from the node above as
    // well.
    EXPECT_EQ(m_manager->Grid().GetSidePiece(10, 11, Directions::Down), m_wall);
}

TEST_F(CityManagerTest, PlacementFollowsFootprintBoundsOccupancyAndSides) {
    // `nodes` and `crossings` are read only for rows that expect Ok. Refused rows leave them
    // empty, since there the whole map is compared with the one before.
    struct Case {
        const char* name;
        ItemIds id;
        int x, z;
        Directions rotation;
        PlacementResult expected;
        std::vector<NodeCheck> nodes;
        std::vector<CrossCheck> crossings;
    };
    // Rows worth tracing: a crate turned Right at 10, 10 would cover 10, 10 and 10, 11, with the
    // wall running between them, so it is refused; unturned it covers 10, 10 and 11, 10, and the
    // wall only runs along its edge. The workshop is two nodes wide, so at x 31 it would reach x
    // 32, which is outside.
    const Case cases[] = {
        {"chest on a free node leaves it walkable",
         kChest,
         1,
         1,
         Directions::None,
         PlacementResult::Ok,
         {{1, 1, true}},
         {}},
        {"crate fills both its nodes",
         kCrate,
         20,
         20,
         Directions::None,
         PlacementResult::Ok,
         {{20, 20, false}, {21, 20, false}, {20, 21, true}},
         {}},
        {"crate turned Right covers a column",
         kCrate,
         20,
         20,
         Directions::Right,
         PlacementResult::Ok,
         {{20, 20, false}, {20, 21, false}, {21, 20, true}},
         {}},
        {"crate turned Down keeps its footprint",
         kCrate,
         20,
         20,
         Directions::Down,
         PlacementResult::Ok,
         {{21, 20, false}, {20, 21, true}},
         {}},
        {"another building kind",
         kWorkshop,
         20,
         5,
         Directions::None,
         PlacementResult::Ok,
         {{20, 5, false}, {21, 6, false}, {22, 5, true}},
         {}},
        {"a second house",
         kHouse,
         20,
         20,
         Directions::None,
         PlacementResult::BuildingExists,
         {},
         {}},
        {"building over the chest",
         kWorkshop,
         11,
         12,
         Directions::None,
         PlacementResult::NodeTaken,
         {},
         {}},
        {"building past the edge",
         kWorkshop,
         31,
         0,
         Directions::None,
         PlacementResult::OutOfBounds,
         {},
         {}},
        {"chest left of the grid",
         kChest,
         -1,
         0,
         Directions::None,
         PlacementResult::OutOfBounds,
         {},
         {}},
        {"chest on the house",
         kChest,
         4,
         5,
         Directions::None,
         PlacementResult::InsideBuilding,
         {},
         {}},
        {"crate turned across the wall",
         kCrate,
         10,
         10,
         Directions::Right,
         PlacementResult::SideTaken,
         {},
         {}},
        {"crate beside the wall",
         kCrate,
         10,
         10,
         Directions::None,
         PlacementResult::Ok,
         {{10, 10, false}, {11, 10, false}},
         {{10, 11, Directions::Up, true}}},
        {"wall on a free side",
         kWall,
         1,
         1,
         Directions::Up,
         PlacementResult::Ok,
         {{1, 1, true}, {1, 2, true}},
         {{1, 1, Directions::Up, false},
          {1, 2, Directions::Down, false},
          {1, 1, Directions::Right, true}}},
        {"wall on the taken side seen from the node above",
         kWall2,
         10,
         11,
         Directions::Down,
         PlacementResult::SideTaken,
         {},
         {}},
        {"wall turned diagonally",
         kWall,
         1,
         1,
         Directions::UpRight,
         PlacementResult::BadRotation,
         {},
         {}},
        {"wall without a turn",
         kWall,
         1,
         1,
         Directions::None,
         PlacementResult::BadRotation,
         {},
         {}},
        {"wall between two nodes of the house",
         kWall,
         4,
         4,
         Directions::Up,
         PlacementResult::InsideBuilding,
         {},
         {}},
        {"wall along the house's outer side",
         kWall,
         4,
         4,
         Directions::Down,
         PlacementResult::Ok,
         {},
         {{4, 3, Directions::Up, false}}},
        {"wall on the grid's border",
         kWall,
         0,
         0,
         Directions::Left,
         PlacementResult::Ok,
         {},
         {{0, 0, Directions::Right, true}}},
        {"wall right of the grid",
         kWall,
         32,
         0,
         Directions::Up,
         PlacementResult::OutOfBounds,
         {},
         {}},
        {"small fence door leaves its side open",
         kSmallDoor,
         2,
         2,
         Directions::Right,
         PlacementResult::Ok,
         {},
         {{2, 2, Directions::Right, true}}},
        {"big fence door on the wall's side",
         kBigDoor,
         10,
         10,
         Directions::Up,
         PlacementResult::SideTaken,
         {},
         {}},
    };
    for (const Case& c : cases) {
        // Rows reuse the same nodes, such as three crates at 20, 20, so each needs a fresh city;
        // otherwise an earlier row's piece would refuse the next one.
        BuildBase();
        const WalkMap before = Snapshot(m_manager->Grid());
        const size_t pieces = Pieces();
        EXPECT_EQ(Place(c.id, c.x, c.z, c.rotation), c.expected) << c.name;
        if (c.expected == PlacementResult::Ok) {
            EXPECT_EQ(Pieces(), pieces + 1) << c.name;
            // A placement raises a single notice however many nodes it covers. ASSERT is needed
            // here because the next check reads the first entry.
            ASSERT_EQ(m_notices.size(), 1u) << c.name;
            // The span is half open: an area with m_x 20 and m_xSize 2 holds 20 and 21 but not 22.
            EXPECT_TRUE(m_notices[0].m_x <= c.x && c.x < m_notices[0].m_x + m_notices[0].m_xSize)
                << c.name;
            ExpectMap(c.nodes, c.crossings, c.name);
        } else {
            // A refusal must leave no trace: no new record, no notice, and the same walkable map.
            EXPECT_EQ(Pieces(), pieces) << c.name;
            EXPECT_TRUE(m_notices.empty()) << c.name;
            EXPECT_TRUE(Snapshot(m_manager->Grid()) == before) << c.name << ": map changed";
        }
    }
}

// One city is carried through all the steps, so their order matters: the refused moves rely on the
// house standing at 14, 4, and the last comparison needs every piece deleted.
TEST_F(CityManagerTest, MovingTurningAndDeletingKeepTheWalkableMapInStep) {
    CityGrid& grid = m_manager->Grid();
    // The house moves; its old nodes open and leave the sheltered area.
    EXPECT_EQ(m_manager->MoveCityItem(*m_house, 14, 4), PlacementResult::Ok);
    ExpectMap({{4, 4, true}, {5, 6, true}, {14, 4, false}, {15, 6, false}}, {}, "house moved");
    EXPECT_FALSE(grid.IsSaveArea(4, 4));
    EXPECT_TRUE(grid.IsSaveArea(15, 6));
    EXPECT_EQ(m_notices.size(), 2u) << "one notice for the old nodes, one for the new";

    struct Refused {
        const char* name;
        PlacementResult result;
    };
    // Taken after the successful move, so it is the state that the four refused calls below must
    // preserve.
    const WalkMap moved = Snapshot(grid);
    // The calls run here, in the order written, while the array is filled; `expected` must list
    // its results in the same order. At 11, 11 the house would cover x 11 to 12 and z 11 to 13,
    // which includes the chest at 12, 12.
    const Refused refused[] = {
        {"house onto the chest", m_manager->MoveCityItem(*m_house, 11, 11)},
        {"house past the corner", m_manager->MoveCityItem(*m_house, 31, 31)},
        {"house turned", m_manager->RotateCityItem(*m_house, Directions::Left)},
        {"chest into the house", m_manager->MoveCityItem(*m_chest, 14, 5)},
    };
    const PlacementResult expected[] = {PlacementResult::NodeTaken, PlacementResult::OutOfBounds,
                                        PlacementResult::NotRotatable,
                                        PlacementResult::InsideBuilding};
    for (size_t i = 0; i < std::size(refused); ++i)
        EXPECT_EQ(refused[i].result, expected[i]) << refused[i].name;
    EXPECT_TRUE(Snapshot(grid) == moved) << "refused changes leave the map alone";
    // The record must stay as it was too, not only the grid: the node is still that of the
    // accepted move and the turn is unchanged.
    EXPECT_EQ(m_house->m_nodeXIndex, 14);
    EXPECT_EQ(m_house->m_rotation, Directions::None);

    // The wall turns from the upper side to the right side of its node, then
    // moves left one node, onto the side between 9, 10 and 10, 10.
    EXPECT_EQ(m_manager->RotateCityItem(*m_wall, Directions::Right), PlacementResult::Ok);
    ExpectMap({}, {{10, 10, Directions::Up, true}, {10, 10, Directions::Right, false}},
              "wall turned");
    EXPECT_EQ(m_manager->MoveCityItem(*m_wall, 9, 10), PlacementResult::Ok);
    ExpectMap({}, {{10, 10, Directions::Right, true}, {10, 10, Directions::Left, false}},
              "wall moved");
    EXPECT_EQ(Place(kWall2, 10, 10, Directions::Left), PlacementResult::SideTaken)
        << "the same side seen from the other node";

    // A broken wall leaves its side open; repaired it closes it again.
    m_wall->m_isDestroyed = true;
    // The flag is written straight to the record without going through the manager, so the grid is
    // refreshed by hand before the crossing is read.
    EXPECT_TRUE(grid.Refresh(*m_wall));
    EXPECT_TRUE(grid.CanCross(9, 10, Directions::Right));
    m_wall->m_isDestroyed = false;
    grid.Refresh(*m_wall);
    EXPECT_FALSE(grid.CanCross(9, 10, Directions::Right));

    // Deleting frees nodes and sides; deleting twice finds nothing.
    EXPECT_TRUE(m_manager->DeleteCityItem(*m_wall));
    EXPECT_TRUE(grid.CanCross(9, 10, Directions::Right));
    EXPECT_TRUE(m_manager->DeleteCityItem(*m_chest));
    EXPECT_EQ(grid.GetOccupant(12, 12), nullptr);
    EXPECT_TRUE(m_city.m_cityItemsData.empty());
    m_notices.clear();
    // The building is named by its definition and its present node, so this needs 14, 4, where the
    // house was moved, and not 4, 4.
    m_manager->DeleteBuildBuilding(m_defs->house.get(), 14, 4);
    EXPECT_TRUE(m_city.m_buildingData.empty());
    ExpectMap({{14, 4, true}, {15, 6, true}}, {}, "house deleted");
    EXPECT_FALSE(grid.IsSaveArea(15, 6));
    ASSERT_EQ(m_notices.size(), 1u);
    // The single notice spans the whole footprint, 2 × 3 = 6 nodes.
    EXPECT_EQ(m_notices[0].m_xSize * m_notices[0].m_zSize, 6);
    EXPECT_TRUE(Snapshot(grid) == Snapshot(CityGrid())) << "the map is the empty city's again";
}

TEST_F(CityManagerTest, AWallPlacedAndEveryPieceDeletedAreReported) {
    testing::RecordingTracker tracker;
    // The tracker is attached after SetUp has placed the base city, so those placements are not
    // among the recorded events.
    AnalyticsService::Initialize(&tracker);
    // A wall stands at once.
    ASSERT_EQ(Place(kWall2, 2, 12, Directions::Up), PlacementResult::Ok);
    ASSERT_TRUE(m_manager->DeleteCityItem(*m_wall));
    ASSERT_TRUE(m_manager->DeleteCityItem(*m_chest));
    // Shares its definition with the base wall but was never placed. The refused deletion must
    // send no event, which is why only two are expected below.
    CityItemData stranger("not-placed", 1, 1, kWall, Directions::Up, nullptr, false, nullptr,
                          false);
    EXPECT_FALSE(m_manager->DeleteCityItem(stranger));
    // Detaches the service from the tracker, a local of this test; the events already recorded
    // stay readable in it.
    AnalyticsService::ResetForTests();

    const auto item = [](ItemIds id, const char* category) {
        return AnalyticsFields{{"item_id", ToString(id)},
                               {"item_category_id", std::string(category)}};
    };
    AnalyticsFields wall = item(kWall2, "Wall");
    wall.emplace_back("time_to_finish", int32_t{0});
    EXPECT_EQ(tracker.FieldsOf("build_base_item"), std::vector<AnalyticsFields>{wall});
    EXPECT_EQ(tracker.FieldsOf("delete_base_item"),
              (std::vector<AnalyticsFields>{item(kWall, "Wall"), item(kChest, "Anchorable")}));
}

// Limits are reached by counting the pieces already standing, and the base city brings one wall
// and one chest of its own.
TEST_F(CityManagerTest, LimitsRefuseNewPiecesOnlyOnceTheCountReachesThem) {
    CityLimitsSO limits;
    limits.SetLimits(/*walls*/ 2, /*smallDoors*/ 1, /*bigDoors*/ 1, /*chests*/ 2);
    m_manager->SetCityLimits(&limits);
    // Gives the house two anchor places, index 0 and 1, which makes index 2 below a place that
    // does not exist.
    m_house->SetAnchorsContentLength(2);
    struct Step {
        const char* name;
        ItemIds id;
        int x, z;
        Directions rotation;
        PlacementResult expected;
    };
    // Steps share one city and build on each other, each on its own node so that only a limit can
    // refuse it. With a wall limit of 2, the base wall and the first step fill it, and the third
    // wall is refused although it has another definition: both kinds count together.
    const Step steps[] = {
        {"second wall", kWall, 1, 1, Directions::Up, PlacementResult::Ok},
        {"third wall", kWall2, 2, 1, Directions::Up, PlacementResult::WallsLimit},
        {"small door", kSmallDoor, 3, 1, Directions::Up, PlacementResult::Ok},
        {"second small door", kSmallDoor, 5, 1, Directions::Up, PlacementResult::SmallDoorLimit},
        {"big door", kBigDoor, 6, 1, Directions::Up, PlacementResult::Ok},
        {"second big door", kBigDoor, 7, 1, Directions::Up, PlacementResult::BigDoorLimit},
        {"second chest", kChest, 8, 1, Directions::None, PlacementResult::Ok},
        {"third chest", kChest, 9, 1, Directions::None, PlacementResult::ChestLimit},
        {"a crate has no limit", kCrate, 10, 1, Directions::None, PlacementResult::Ok},
    };
    for (const Step& step : steps) {
        const WalkMap before = Snapshot(m_manager->Grid());
        EXPECT_EQ(Place(step.id, step.x, step.z, step.rotation), step.expected) << step.name;
        if (step.expected != PlacementResult::Ok) {
            EXPECT_TRUE(Snapshot(m_manager->Grid()) == before) << step.name;
        }
    }
    EXPECT_EQ(m_city.GetWallsCount(), 2);
    EXPECT_EQ(m_city.GetFenceSmallDoorCount(), 1);
    EXPECT_EQ(m_city.GetFenceBigDoorCount(), 1);
    EXPECT_EQ(m_city.GetChestCount(), 2);
    EXPECT_FALSE(m_manager->CanBuildWallByLimit());
    EXPECT_FALSE(m_manager->CanBuildChest());
    // Moving a piece at its limit is no new piece.
    EXPECT_EQ(m_manager->MoveCityItem(*m_wall, 20, 20), PlacementResult::Ok);

    // Anchor places: inside only what may stand there, on a free place, in
    // the chest limit.
    const auto inside = [&](const AnchorableSO& item, int index) {
        return m_manager->PlaceInBuilding(*m_house, index, item, Directions::Right, nullptr);
    };
    EXPECT_EQ(inside(*m_defs->crate, 0), PlacementResult::NotAllowedInside);
    // Place 0 is free, yet the chest is refused: chests inside buildings count toward the same
    // limit as those outside, and 2 of 2 already stand.
    EXPECT_EQ(inside(*m_defs->chest, 0), PlacementResult::ChestLimit);
    // The manager holds a pointer to this object, so the new chest limit of 3 applies at once
    // without setting it again.
    limits.SetLimits(2, 1, 1, 3);
    const WalkMap before = Snapshot(m_manager->Grid());
    EXPECT_EQ(inside(*m_defs->chest, 0), PlacementResult::Ok);
    EXPECT_TRUE(Snapshot(m_manager->Grid()) == before) << "the house covers its nodes already";
    // By now 3 of 3 chests stand, yet the answer is NoAnchorPlace and not ChestLimit, so the place
    // is checked before the limit.
    EXPECT_EQ(inside(*m_defs->chest, 0), PlacementResult::NoAnchorPlace) << "taken";
    EXPECT_EQ(inside(*m_defs->chest, 2), PlacementResult::NoAnchorPlace) << "no such place";
    EXPECT_EQ(m_city.GetChestCount(), 3);
    ASSERT_NE(m_house->m_anchorsContent[0], nullptr);
    EXPECT_EQ(m_house->m_anchorsContent[0]->m_anchorIndex, 0);
    // An anchored item is deleted through the same call as a free-standing one. Its place stays in
    // the list as null, and the chest count falls back to 2.
    EXPECT_TRUE(m_manager->DeleteCityItem(*m_house->m_anchorsContent[0]));
    EXPECT_EQ(m_house->m_anchorsContent[0], nullptr);
    EXPECT_EQ(m_city.GetChestCount(), 2);

    // Without a limits asset the defaults hold.
    m_manager->SetCityLimits(nullptr);
    // Two walls stand, which the limit of 2 refused above, so the default has to be higher than 2.
    EXPECT_TRUE(m_manager->CanBuildWallByLimit());
}

TEST_F(CityManagerTest, TheShippedLimitsLoadIntoTheManagerAndABadKeyIsReported) {
    platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                  "/definitions");
    platform::ContentErrors errors;
    // Kept to compare by address below: the manager has to end up with this same loaded object,
    // not an equal copy.
    const auto* shipped = platform::AssetDatabase::Load<CityLimitsSO>("city/CityLimits", &errors);
    ASSERT_NE(shipped, nullptr) << errors.ToString();
    EXPECT_TRUE(errors.Empty()) << errors.ToString();

    struct Case {
        const char* json;
        bool ok;
    };
    for (const Case& c : {Case{R"({ "m_cityLimits": "city/CityLimits" })", true},
                          Case{R"({ "m_cityLimits": "city/NoSuchLimits" })", false}}) {
        // A new manager and a new error list for each case, so the limits read by the first cannot
        // hide the failed lookup of the second.
        auto* manager = platform::GameObject::Create("Read")->AddComponent<CityManager>();
        platform::ContentErrors readErrors;
        const nlohmann::json node = nlohmann::json::parse(c.json);
        platform::JsonReader reader(node, "City.json", "", readErrors);
        manager->Deserialize(reader);
        EXPECT_EQ(reader.Finish(), c.ok) << c.json;
        // With an unknown key the reader reports failure and the manager's limits stay null.
        EXPECT_EQ(manager->CityLimits(), c.ok ? shipped : nullptr) << c.json;
    }
    // Comes after the last use of `shipped`. The definitions folder is shared by the whole
    // process, so it is set back for the tests that follow.
    platform::AssetDatabase::Reset();
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(CityManagerTest, TheScenesPathGraphFollowsTheCityAsWallsGoUpAndComeDown) {
    auto* graph = platform::GameObject::Create("Paths")->AddComponent<platform::GridGraph>();
    // SetUp laid the city out before the graph existed. Setting the city again is what lets the
    // manager find the graph and lay it over the grid.
    BuildBase();
    ASSERT_EQ(graph->width, CityGrid::GRID_SIZE);
    // A node is one unit wide, so this is the middle of node 5, 10, and `north` the middle of 5,
    // 20; row 15 lies between them.
    const platform::Vector3 south(5.5f, 0, 10.5f);
    const platform::Vector3 north(5.5f, 0, 20.5f);
    std::vector<platform::Vector3> corners;
    ASSERT_TRUE(graph->FindPath(south, north, corners)) << "the base city is open";
    // Linecast returns true when something blocks the line. From 4, 3 to 4, 2 runs below the house
    // and is clear; from 3, 5 to 8, 5 runs through its nodes 4, 5 and 5, 5.
    EXPECT_FALSE(
        graph->Linecast(CityGrid::GetNodePosition({4, 3}), CityGrid::GetNodePosition({4, 2})));
    EXPECT_TRUE(
        graph->Linecast(CityGrid::GetNodePosition({3, 5}), CityGrid::GetNodePosition({8, 5})))
        << "the house's nodes are closed";

    // A fence across the whole city on the upper sides of row 15.
    std::vector<CityItemData*> fence;
    for (int x = 0; x < CityGrid::GRID_SIZE; ++x) {
        CityItemData* wall = nullptr;
        // No limits are set on this manager, so the default wall limit must leave room for the
        // base wall and GRID_SIZE more.
        ASSERT_EQ(m_manager->PlaceCityItem(*m_defs->wall, x, 15, Directions::Up, nullptr, &wall),
                  PlacementResult::Ok)
            << x;
        // The index equals the column, so fence[20] is the wall at x 20. It is used after the rest
        // are placed, so records must keep their address while the city grows.
        fence.push_back(wall);
    }
    EXPECT_FALSE(graph->FindPath(south, north, corners)) << "no way past the fence";

    // One wall taken down opens a gap there, and the path goes through it.
    ASSERT_TRUE(m_manager->DeleteCityItem(*fence[20]));
    ASSERT_TRUE(graph->FindPath(south, north, corners));
    bool throughTheGap = false;
    // Looks at each pair of neighbouring corners; a path with fewer than two leaves the flag false
    // and fails the test.
    for (size_t i = 1; i < corners.size(); ++i) {
        const platform::Vector3& a = corners[i - 1];
        const platform::Vector3& b = corners[i];
        // Row 15's upper side is the line z = 16. The product is zero or negative when the ends
        // are on different sides or touch it; the second test skips segments along the line, which
        // would divide by zero next.
        if ((a.z - 16.0f) * (b.z - 16.0f) <= 0.0f && a.z != b.z) {
            // Finds where the segment meets z = 16. From 18.5, 14 to 22.5, 18 it gives 18.5 + 4 *
            // 2 / 4 = 20.5, inside the gap of column 20, which runs from 20 to 21.
            const float x = a.x + (b.x - a.x) * (16.0f - a.z) / (b.z - a.z);
            throughTheGap |= x >= 20.0f && x <= 21.0f;
        }
    }
    EXPECT_TRUE(throughTheGap) << "the path crosses row 15's upper side at the gap";
}

}  // namespace
}  // namespace game
