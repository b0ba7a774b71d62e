#include "core/grid/GridManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/grid/GridEntity.h"
#include "core/grid/GridEntityTesting.h"
#include "core/grid/GridExtensionMethods.h"
#include "core/grid/IGridPlayer.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::Vector3;

using TestEntity = PlainGridEntity;

// World position of the centre of cell (i, j) with the default settings.
Vector3 CellCentre(int i, int j) {
    return {-26.0f + 2.0f * static_cast<float>(i), 0.0f, -26.0f + 2.0f * static_cast<float>(j)};
}

size_t CountOf(const std::vector<IGridEntity*>& list, const IGridEntity* e) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), e));
}

class GridManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_grid = platform::GameObject::Create("Grid")->AddComponent<GridManager>();
    }
    TestEntity& Add(EntityType type, Vector3 position) {
        m_entities.push_back(std::make_unique<TestEntity>(type, Vector3{}));
        m_entities.back()->MoveTo(*m_grid, position);
        return *m_entities.back();
    }
    GridManager* m_grid = nullptr;
    std::vector<std::unique_ptr<TestEntity>> m_entities;
};

TEST_F(GridManagerTest, BuildsDefaultGridAndRegistersItself) {
    EXPECT_TRUE(GridManager::Exists());
    EXPECT_EQ(GridManager::Instance(), m_grid);
    EXPECT_EQ(m_grid->Columns(), 55);
    EXPECT_EQ(m_grid->Rows(), 55);
    EXPECT_FLOAT_EQ(m_grid->GetCell(0, 0).x(), -26.0f);
    EXPECT_FLOAT_EQ(m_grid->GetCell(54, 54).z(), 82.0f);
    platform::Ref<platform::GameObject> second = platform::GameObject::Create("Grid2");
    second->AddComponent<GridManager>();
    Frames(1);
    EXPECT_EQ(GridManager::Instance(), m_grid);
    EXPECT_FALSE(second);
}

TEST_F(GridManagerTest, PositionsMapToCellsWithBoundsAndHalvesToEven) {
    struct Case {
        float x;
        int column;  // -1: outside the grid
        int snapped;
    } cases[] = {
        {-27.0f, 0, 0}, {83.0f, 54, 54}, {83.01f, -1, 54}, {-27.01f, -1, 0},  {-25.0f, 0, 0},
        {-23.0f, 2, 2}, {-21.0f, 2, 2},  {-26.0f, 0, 0},   {1.0e30f, -1, 54}, {-1.0e30f, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const GridCell& exact = m_grid->GetCell(Vector3{c.x, 0.0f, 0.0f}, false);
        EXPECT_EQ(exact.IsNull(), c.column < 0);
        if (c.column >= 0) {
            EXPECT_EQ(exact.GridX(), c.column);
        }
        const GridCell& snapped = m_grid->GetCell(Vector3{c.x, 0.0f, 0.0f}, true);
        EXPECT_FALSE(snapped.IsNull());
        EXPECT_EQ(snapped.GridX(), c.snapped);
    }
}

TEST_F(GridManagerTest, EntityBeyondBoundsIsFiledInEdgeCellWithUnclampedIndices) {
    TestEntity& e = Add(EntityType::Enemy, Vector3{90.0f, 0.0f, 10.0f});
    EXPECT_EQ(e.m_gridX, 58);
    EXPECT_EQ(m_grid->GetCell(54, 18).GetCount(GridLayerType::Enemy), 1);
    e.MoveTo(*m_grid, CellCentre(3, 3));
    EXPECT_EQ(m_grid->GetCell(54, 18).GetCount(GridLayerType::Enemy), 0);
    EXPECT_TRUE(m_grid->GetCell(54, 18).IsEmpty());
    EXPECT_EQ(m_grid->GetCell(3, 3).GetEntityAtIndex(0, GridLayerType::Enemy), &e);
}

TEST_F(GridManagerTest, RingSearchListsEachEntityOnceEvenAtTheEdges) {
    TestEntity& corner = Add(EntityType::Enemy, CellCentre(0, 0));
    TestEntity& right = Add(EntityType::Enemy, CellCentre(1, 0));
    TestEntity& up = Add(EntityType::Enemy, CellCentre(0, 1));
    TestEntity& diagonal = Add(EntityType::Enemy, CellCentre(1, 1));
    TestEntity& far = Add(EntityType::Enemy, CellCentre(2, 0));
    std::vector<IGridEntity*> list;
    struct Case {
        Vector3 centre;
        float radius;
        size_t expected;
    } cases[] = {
        {CellCentre(0, 0), 0.0f, 4},
        {CellCentre(0, 0), 4.0f, 5},               // three rings: far is in ring 2
        {Vector3{-40.0f, 0.0f, -40.0f}, 0.0f, 1},  // outside: the corner cell once
        {Vector3{-40.0f, 0.0f, -40.0f}, 30.0f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        m_grid->Search(c.centre, EntityType::Enemy, c.radius, list);
        EXPECT_EQ(list.size(), c.expected);
        for (IGridEntity* e : list)
            EXPECT_EQ(CountOf(list, e), 1u);
    }
    m_grid->Search(CellCentre(0, 0), EntityType::Enemy, list);
    EXPECT_EQ(CountOf(list, &corner), 1u);
    EXPECT_EQ(CountOf(list, &right), 1u);
    EXPECT_EQ(CountOf(list, &up), 1u);
    EXPECT_EQ(CountOf(list, &diagonal), 1u);
    EXPECT_EQ(CountOf(list, &far), 0u);
}

TEST_F(GridManagerTest, RingSearchVisitsCentreThenRingRunsInOrder) {
    // Interior ring 1 around (10, 10): the row above, the row below, the
    // left column, the right column.
    const int order[][2] = {{10, 10}, {9, 11}, {10, 11}, {11, 11}, {9, 9},
                            {10, 9},  {11, 9}, {9, 10},  {11, 10}};
    std::vector<TestEntity*> expected;
    for (const auto& at : order)
        expected.push_back(&Add(EntityType::Ally, CellCentre(at[0], at[1])));
    Add(EntityType::Ally, CellCentre(12, 10));  // ring 2
    std::vector<IGridEntity*> list;
    m_grid->Search(CellCentre(10, 10), EntityType::Ally, list);
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i], expected[i]) << i;
}

TEST_F(GridManagerTest, TypeSearchReadsDefaultLayerOnlyAndTypesSearchEveryLayer) {
    TestEntity& enemy = Add(EntityType::Enemy, CellCentre(5, 5));
    TestEntity& cleanUpEnemy =
        *m_entities.emplace_back(std::make_unique<TestEntity>(EntityType::Enemy, Vector3{}));
    cleanUpEnemy.m_layer = GridLayerType::CleanUp;
    cleanUpEnemy.MoveTo(*m_grid, CellCentre(5, 6));
    TestEntity& obstacle = Add(EntityType::Obstacle, CellCentre(4, 5));
    std::vector<IGridEntity*> list;
    m_grid->Search(CellCentre(5, 5), EntityType::Enemy, list);
    EXPECT_EQ(list, std::vector<IGridEntity*>{&enemy});
    const EntityType types[] = {EntityType::Enemy, EntityType::Obstacle};
    m_grid->Search(CellCentre(5, 5), types, list);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(CountOf(list, &cleanUpEnemy), 1u);
    EXPECT_EQ(CountOf(list, &obstacle), 1u);
    // None and an empty type list leave the list as it was.
    m_grid->Search(CellCentre(5, 5), EntityType::None, list);
    EXPECT_EQ(list.size(), 3u);
    m_grid->Search(CellCentre(5, 5), std::span<const EntityType>{}, list);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(GridManagerTest, FindNearestSearchesRingOneAfterACentreCandidate) {
    const Vector3 centre = CellCentre(10, 10);
    // In the centre cell but 0.9 away; across the border in ring 1, 0.3 away.
    Add(EntityType::Enemy, centre + Vector3{0.0f, 0.0f, -0.9f});
    TestEntity& closer = Add(EntityType::Enemy, centre + Vector3{1.2f, 0.0f, 0.0f});
    const Vector3 probe = centre + Vector3{0.9f, 0.0f, 0.0f};
    EXPECT_EQ(m_grid->FindNearest(probe, EntityType::Enemy, 0.0f), &closer);
}

TEST_F(GridManagerTest, FindNearestStopsAtFirstRingWithACandidateAndHonoursReach) {
    const Vector3 centre = CellCentre(20, 20);
    TestEntity& ring2 = Add(EntityType::Enemy, CellCentre(22, 20));
    TestEntity& ring3 = Add(EntityType::Enemy, CellCentre(17, 20) + Vector3{0.9f, 0.0f, 0.0f});
    TestEntity& distant = Add(EntityType::Player, CellCentre(50, 50));
    EXPECT_EQ(m_grid->FindNearest(centre, EntityType::Enemy, 10.0f), &ring2);
    EXPECT_EQ(m_grid->FindNearest(centre, EntityType::Enemy, 2.0f), nullptr);
    EXPECT_EQ(m_grid->FindNearest(centre, EntityType::Enemy, 0.5f), nullptr);
    (void)ring3;
    EXPECT_EQ(m_grid->FindNearest(centre, EntityType::Player), nullptr);
    EXPECT_EQ(m_grid->FindNearest(centre, EntityType::Player, true), &distant);
    const EntityType types[] = {EntityType::Player, EntityType::Enemy};
    EXPECT_EQ(m_grid->FindNearest(centre, types, true), &ring2);
    EXPECT_EQ(m_grid->FindNearest(centre, EntityType::None, true), nullptr);
}

TEST_F(GridManagerTest, AdjacentAndEdgeCellsStayInsideTheGrid) {
    std::vector<GridCell*> cells;
    m_grid->GetAdjacent(CellCentre(0, 0), cells);
    EXPECT_EQ(cells.size(), 4u);
    m_grid->GetAdjacent(CellCentre(10, 10), cells);
    EXPECT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells.front()->GridX(), 9);
    EXPECT_EQ(cells.front()->GridY(), 9);
    EXPECT_EQ(m_grid->GetEdge(CellCentre(10, 10)).size(), 24u);
    std::vector<GridCell*> edge = m_grid->GetEdge(CellCentre(0, 0));
    EXPECT_EQ(edge.size(), 4u + 4u + 2u + 2u);
    std::sort(edge.begin(), edge.end());
    EXPECT_EQ(std::adjacent_find(edge.begin(), edge.end()), edge.end());
}

TEST_F(GridManagerTest, ChangeGridLayerMovesAnEdgeFiledEntityBetweenLists) {
    TestEntity& e = Add(EntityType::Obstacle, Vector3{100.0f, 0.0f, 0.0f});
    GridCell& edge = m_grid->GetCell(54, 13);
    ASSERT_EQ(edge.GetCount(GridLayerType::Other), 1);
    m_grid->ChangeGridLayer(&e, GridLayerType::CleanUp);
    EXPECT_EQ(edge.GetCount(GridLayerType::Other), 0);
    EXPECT_EQ(edge.GetCount(GridLayerType::CleanUp), 1);
    m_grid->RemoveFromGrid(&e);
    EXPECT_TRUE(edge.IsEmpty());
    // An entity never filed is not filed by a layer change.
    TestEntity loose(EntityType::Obstacle, Vector3{});
    m_grid->ChangeGridLayer(&loose, GridLayerType::Enemy);
    EXPECT_EQ(loose.m_layer, GridLayerType::Enemy);
    EXPECT_TRUE(m_grid->GetCell(0, 0).IsEmpty());
}

class NearZoneTest : public GridManagerTest {
protected:
    TestEntity& Owner(Vector3 position) { return Add(EntityType::Player, position); }
};

TEST_F(NearZoneTest, ZoneFollowsItsOwnerFromCellToCell) {
    TestEntity& owner = Owner(CellCentre(20, 20));
    TestEntity& inside = Add(EntityType::Enemy, CellCentre(12, 28));
    TestEntity& outside = Add(EntityType::Enemy, CellCentre(29, 20));
    m_grid->RegisterNearZoneOwner(&owner);
    EXPECT_EQ(m_grid->GetCell(12, 28).NearZoneMask(), 1);
    EXPECT_EQ(m_grid->GetCell(11, 20).NearZoneMask(), 0);
    EXPECT_EQ(inside.m_mask, 1);
    EXPECT_EQ(outside.m_mask, 0);
    owner.MoveTo(*m_grid, CellCentre(21, 20));
    m_grid->RefreshNearZones();
    EXPECT_EQ(inside.m_mask, 0);
    EXPECT_EQ(outside.m_mask, 1);
    EXPECT_EQ(m_grid->GetCell(12, 20).NearZoneMask(), 0);
    EXPECT_EQ(m_grid->GetCell(13, 20).NearZoneMask(), 1);
    int covered = 0;
    for (int i = 0; i < 55; ++i)
        for (int j = 0; j < 55; ++j)
            covered += m_grid->GetCell(i, j).NearZoneMask() != 0;
    EXPECT_EQ(covered, 17 * 17);
}

TEST_F(NearZoneTest, OwnerStandingInCornerCellDrawsItsZoneAtOnce) {
    TestEntity& owner = Owner(CellCentre(0, 0));
    m_grid->RegisterNearZoneOwner(&owner);
    EXPECT_EQ(m_grid->GetCell(0, 0).NearZoneMask(), 1);
    EXPECT_EQ(m_grid->GetCell(8, 8).NearZoneMask(), 1);
    EXPECT_EQ(m_grid->GetCell(9, 0).NearZoneMask(), 0);
}

TEST_F(NearZoneTest, RemovedOwnersBitsLeaveTheCells) {
    TestEntity& first = Owner(CellCentre(10, 10));
    TestEntity& second = Owner(CellCentre(14, 10));
    TestEntity& shared = Add(EntityType::Enemy, CellCentre(12, 10));
    m_grid->RegisterNearZoneOwner(&first);
    m_grid->RegisterNearZoneOwner(&second);
    EXPECT_EQ(shared.m_mask, 3);
    m_grid->RemoveNearZoneOwner(&first);
    EXPECT_EQ(shared.m_mask, 2);
    EXPECT_EQ(m_grid->GetCell(3, 10).NearZoneMask(), 0);
    EXPECT_EQ(m_grid->GetNearZoneOwner(0), nullptr);
    EXPECT_EQ(m_grid->NearZoneOwnerCount(), 1);
    // A new owner in the freed slot draws only its own zone.
    TestEntity& third = Owner(CellCentre(40, 40));
    m_grid->RegisterNearZoneOwner(&third);
    EXPECT_EQ(m_grid->GetNearZoneOwner(0), &third);
    EXPECT_EQ(shared.m_mask, 2);
    EXPECT_EQ(m_grid->GetCell(40, 40).NearZoneMask(), 1);
}

TEST_F(NearZoneTest, NinthOwnerIsRefusedAndARepeatKeepsOneSlot) {
    std::vector<TestEntity*> owners;
    for (int i = 0; i < 9; ++i)
        owners.push_back(&Owner(CellCentre(5 * i, 5)));
    platform::LogCapture log;
    m_grid->RegisterNearZoneOwner(owners[0]);
    m_grid->RegisterNearZoneOwner(owners[0]);
    EXPECT_EQ(m_grid->NearZoneOwnerCount(), 1);
    EXPECT_EQ(m_grid->GetNearZoneOwner(0), owners[0]);
    EXPECT_EQ(m_grid->GetNearZoneOwner(1), nullptr);
    for (int i = 1; i < 9; ++i)
        m_grid->RegisterNearZoneOwner(owners[static_cast<size_t>(i)]);
    EXPECT_EQ(m_grid->NearZoneOwnerCount(), 8);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Unable to register near zone owner! Limit 8 reached!"));
    EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
    EXPECT_EQ(m_grid->GetNearZoneOwner(8), nullptr);
    EXPECT_EQ(m_grid->GetCell(40, 5).NearZoneMask(), 1 << 7);
}

TEST_F(NearZoneTest, CellLeavingEveryZoneCleansUpItsCleanUpLayer) {
    TestEntity& first = Owner(CellCentre(10, 10));
    TestEntity& second = Owner(CellCentre(12, 10));
    auto makeCleanUp = [&](Vector3 at) -> TestEntity& {
        TestEntity& e =
            *m_entities.emplace_back(std::make_unique<TestEntity>(EntityType::Obstacle, Vector3{}));
        e.m_layer = GridLayerType::CleanUp;
        e.MoveTo(*m_grid, at);
        return e;
    };
    TestEntity& alone = makeCleanUp(CellCentre(3, 10));
    TestEntity& shared = makeCleanUp(CellCentre(4, 10));
    m_grid->RegisterNearZoneOwner(&first);
    m_grid->RegisterNearZoneOwner(&second);
    first.MoveTo(*m_grid, CellCentre(14, 10));
    m_grid->RefreshNearZones();
    EXPECT_EQ(alone.m_cleanUps, 1);
    EXPECT_EQ(shared.m_cleanUps, 0);
    EXPECT_EQ(shared.m_mask, 2);
}

TEST_F(NearZoneTest, MaskContainsPlayerOnlyForTheLocalSurvivorsZone) {
    // A near-zone owner's survivor (player's Survivor is the game's).
    class PlayerMark : public platform::Component, public IGridPlayer {
    public:
        bool IsLocalPlayer() const override { return m_isLocal; }
        bool m_isLocal = false;
    };
    auto* localObject = platform::GameObject::Create("Local");
    localObject->AddComponent<PlayerMark>()->m_isLocal = true;
    auto* remoteObject = platform::GameObject::Create("Remote");
    remoteObject->AddComponent<PlayerMark>();
    TestEntity& remote = Owner(CellCentre(10, 10));
    remote.m_object = remoteObject;
    TestEntity& local = Owner(CellCentre(40, 40));
    local.m_object = localObject;
    m_grid->RegisterNearZoneOwner(&remote);
    m_grid->RegisterNearZoneOwner(&local);
    EXPECT_FALSE(m_grid->MaskContainsPlayer(1));
    EXPECT_TRUE(m_grid->MaskContainsPlayer(2));
    EXPECT_TRUE(m_grid->MaskContainsPlayer(3));
    EXPECT_FALSE(m_grid->MaskContainsPlayer(4));
}

TEST(GridCellTest, NullCellHoldsNothingAndToStringNamesTheCounts) {
    GridCell null = GridCell::Null();
    TestEntity e(EntityType::Enemy, Vector3{});
    null.Add(&e);
    EXPECT_TRUE(null.IsEmpty());
    EXPECT_EQ(null.GetList(GridLayerType::Enemy), nullptr);
    GridCell cell(4.0f, 6.0f, 2, 3);
    cell.Add(&e);
    cell.Add(&e);
    EXPECT_EQ(cell.GetCount(GridLayerType::Enemy), 2);
    EXPECT_EQ(cell.ToString(), "Cell: 4=2, 6=3, NearZoneMask: 0, Enemy: 2, Friendly: 0, Other: 0");
    EXPECT_TRUE(cell.Remove(&e));
    EXPECT_TRUE(cell.Remove(&e));
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_FALSE(cell.Remove(&e));
    EXPECT_EQ(cell.GetEntityAtIndex(-1, GridLayerType::Enemy), nullptr);
    TestEntity bad(EntityType::Enemy, Vector3{});
    bad.m_layer = GridLayerType::None;
    cell.Add(&bad);
    EXPECT_TRUE(cell.IsEmpty());
}

TEST(GridExtensionMethodsTest, TypeMaskSkipsNegativeTypesAndCountsIndices) {
    const EntityType types[] = {EntityType::Player, EntityType::Enemy, static_cast<EntityType>(-3)};
    EXPECT_EQ(GridExtensionMethods::ToTypeMask(types), (1 << 1) | (1 << 3));
    EXPECT_EQ(GridExtensionMethods::IndexCount(GridLayerType::Other), 4);
    EXPECT_EQ(GridExtensionMethods::IndexCount(EntityType::None), 17);
    EXPECT_EQ(GridExtensionMethods::IndexCount(EntityIconType::None), 60);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class GridTemplateTest : public platform::testkit::EngineTest {};

TEST_F(GridTemplateTest, TemplatesSetGridSettingsAndEntityFields) {
    WriteFile("templates/Grid.json", R"({ "name": "Grid", "components": [ { "type": "GridManager",
        "m_settings": { "m_x0": 0, "m_z0": 0, "m_x1": 20, "m_z1": 10, "m_cellSize": 1,
                        "m_nearZone": 2 } } ] })");
    WriteFile("templates/Crate.json", R"({ "name": "Crate", "position": [3.5, 0, 4.5],
        "components": [ { "type": "GridEntity", "m_type": "Building", "m_icon": "Chest",
                          "m_layer": "CleanUp", "m_isLongRangedMarker": true } ] })");
    WriteFile("templates/Typo.json", R"({ "name": "Typo",
        "components": [ { "type": "GridEntity", "m_type": "Buildng" } ] })");
    auto grid = platform::ObjectTemplate::Load("Grid");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->Instantiate(), nullptr);
    ASSERT_TRUE(GridManager::Exists());
    EXPECT_EQ(GridManager::Instance()->Columns(), 20);
    EXPECT_EQ(GridManager::Instance()->Rows(), 10);
    auto crate = platform::ObjectTemplate::Load("Crate");
    ASSERT_NE(crate, nullptr);
    platform::GameObject* object = crate->Instantiate();
    ASSERT_NE(object, nullptr);
    Frames(1);
    auto* entity = object->GetComponent<GridEntity>();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->Type(), EntityType::Building);
    EXPECT_EQ(entity->Icon(), EntityIconType::Chest);
    EXPECT_EQ(entity->Layer(), GridLayerType::CleanUp);
    EXPECT_TRUE(entity->IsLongRangedMarker());
    EXPECT_EQ(GridManager::Instance()->GetCell(3, 4).GetCount(GridLayerType::CleanUp), 1);
    platform::LogCapture log;
    auto typo = platform::ObjectTemplate::Load("Typo");
    EXPECT_TRUE(typo == nullptr || typo->Instantiate() == nullptr);
    EXPECT_FALSE(log.Entries().empty());
}

TEST_F(GridTemplateTest, RandomCellInRangeStepsAwayAndStaysInTheGrid) {
    auto* grid = platform::GameObject::Create("Grid")->AddComponent<GridManager>();
    const Vector3 centre = CellCentre(27, 27);
    platform::Random::InitState(7);
    for (int n = 0; n < 200; ++n) {
        const GridCell& cell = grid->GetRandomCellInRange(centre, 2, 5);
        const int dx = std::abs(cell.GridX() - 27);
        const int dy = std::abs(cell.GridY() - 27);
        EXPECT_TRUE(dx >= 2 && dx < 5 && dy >= 2 && dy < 5) << dx << "," << dy;
    }
    for (int n = 0; n < 50; ++n) {
        const GridCell& cell = grid->GetRandomCellInRange(CellCentre(0, 54), 10, 20);
        EXPECT_FALSE(cell.IsNull());
    }
}

}  // namespace
}  // namespace game
