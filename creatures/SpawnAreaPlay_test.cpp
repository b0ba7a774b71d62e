// A level with spawn areas played headless: the level object holds a zombie
// yard and a wood with an obstacle each, designer-placed points inside and
// outside them; the level configuration names the areas. The shipped zombie
// and a pick-up come out of their pools when a survivor comes near, and go
// back once nobody is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/PoolManager.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/GatherSourceSpawnPoint.h"
#include "creatures/NPCBrain.h"
#include "creatures/NPCSpawnPoint.h"
#include "creatures/NpcInitBootstrap.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "creatures/SpawnPointsArea.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/SpawnItemSO.h"
#include "needs/BaseGatherSource.h"
#include "needs/ContextualActionManager.h"
#include "needs/GatherSourceInitBootstrap.h"
#include "needs/PickupSource.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/ServerEntities.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Seconds per simulated step. The RunUntil limits below count such steps, so 100 of them give the
// level two seconds to react.
constexpr float kFrame = 0.02f;

// The shipped zombie and a pick-up, as the level's spawn items name them.
constexpr const char* kItems = R"({ "assets": [
  { "id": "YardZombie", "type": "SpawnItemSO", "m_id": "ZombieMale0",
    "m_category": "CommonZombies", "m_itemTemplate": "templates/Zombie",
    "m_defaultPoolSize": 2 },
  { "id": "WoodStick", "type": "SpawnItemSO", "m_id": "ContextualActionPickupWoodTier1",
    "m_category": "GatherSource", "m_itemTemplate": "templates/Stick",
    "m_defaultPoolSize": 2 },
  { "id": "WoodStone", "type": "SpawnItemSO", "m_id": "ContextualActionPickupStoneTier1",
    "m_category": "GatherSource", "m_itemTemplate": "templates/Stick",
    "m_defaultPoolSize": 2 } ] })";

// Both gather items name this template, so a stick and a stone differ by their spawn item, not by
// their object. The bootstrap is what later carries the local id and the spawn point the test
// checks.
constexpr const char* kStick = R"({ "name": "Stick", "components": [
  { "type": "InteractiveEntity" },
  { "type": "PickupSource", "m_quantity": 1 },
  { "type": "GatherSourceInitBootstrap" } ] })";

// A square outline around the object, half side h, as cubic segments.
std::string Square(float h) {
    // Corners in order around the square, so each side runs from one entry to the next and the
    // last side returns to the first.
    const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    std::string points;
    for (int i = 0; i < 4; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 4];
        // Each side gives its start corner and two points at one and two thirds of its length,
        // which keeps the cubic segment straight. With h = 6 the first side gives x = -6, -2 and
        // 2; the corner at 6 comes from the next side.
        for (int k = 0; k < 3; ++k) {
            const float t = static_cast<float>(k) / 3.0f;
            points += "[" + std::to_string(a[0] + (b[0] - a[0]) * t) + ",0," +
                      std::to_string(a[1] + (b[1] - a[1]) * t) + "],";
        }
    }
    // The first corner again, as the end of the last segment: 4 * 3 + 1 = 13 points. It also ends
    // the list without a trailing comma, which the JSON could not take.
    return points + "[" + std::to_string(-h) + ",0," + std::to_string(-h) + "]";
}

// The ground lies on a layer of its own, so only the crates (on "Default")
// take room from the areas.
std::string LevelObject() {
    // Child positions are relative to their parent, so the gate at (5, 0, -5) in the yard stands
    // at (15, 0, 5) in the level. The ground's top is at y = 0 and the crates stand on it,
    // reaching 2.5 m from the area centres. The gate names no item of its own and relies on the
    // area's data, while the two road points lie outside both outlines and name theirs.
    return R"({ "name": "Level Object", "children": [
  { "name": "Ground", "layer": 8, "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [80, 1, 80] } ] },
  { "name": "Yard", "position": [10, 0, 10], "components": [
      { "type": "OutlineSpline", "loop": true, "points": [)" +
           Square(6) + R"(] },
      { "type": "NpcAreaSpawnPointModifier",
        "m_npcSpawnPointOptions": { "m_wanderProbability": 1 } },
      { "type": "SpawnPointsArea", "m_areaName": "Yard", "m_minQuantity": 3,
        "m_maxQuantity": 6, "m_spawnItems": { "m_itemWeights": [
          { "m_weight": 1, "m_useFixedSpawnItem": true,
            "m_fixedSpawnItemSO": "items/YardZombie" } ] } } ],
    "children": [
      { "name": "Yard Crate", "position": [0, 1, 0],
        "components": [ { "type": "BoxCollider", "size": [5, 2, 5] } ] },
      { "name": "Yard Gate", "position": [5, 0, -5],
        "components": [ { "type": "NPCSpawnPoint", "m_type": "SpawnPoint",
                          "m_useAreaData": true } ] } ] },
  { "name": "Wood", "position": [-10, 0, 10], "components": [
      { "type": "OutlineSpline", "loop": true, "points": [)" +
           Square(6) + R"(] },
      { "type": "SpawnPointsArea", "m_areaName": "Wood", "m_minQuantity": 4,
        "m_maxQuantity": 7, "m_spawnItems": { "m_itemWeights": [
          { "m_weight": 9, "m_useFixedSpawnItem": true,
            "m_fixedSpawnItemSO": "items/WoodStick" },
          { "m_weight": 1, "m_useFixedSpawnItem": true,
            "m_fixedSpawnItemSO": "items/WoodStone" } ] } } ],
    "children": [
      { "name": "Wood Crate", "position": [0, 1, 0],
        "components": [ { "type": "BoxCollider", "size": [5, 2, 5] } ] } ] },
  { "name": "Road Zombie", "position": [0, 0, -10],
    "components": [ { "type": "NPCSpawnPoint", "m_type": "SpawnPoint",
                      "m_itemToSpawn": "items/YardZombie" } ] },
  { "name": "Road Stick", "position": [4, 0, -10],
    "components": [ { "type": "GatherSourceSpawnPoint", "m_type": "SpawnPoint",
                      "m_itemToSpawn": "items/WoodStick" } ] } ] })";
}

// Where the level put a point and what it spawns there.
using Placement = std::tuple<std::string, float, float, std::string>;

// From the origin both road points are within 11 m and both area centres about 14 m away.
const Vector3 kNear{0, 0, 0};
// Still above the ground, which reaches 40 m each way, but about 40 m from the nearest point of
// the level, the road stick.
const Vector3 kFar{35, 0, -35};

// Each test builds a level with LoadLevel, moves the survivor with WalkTo to wake or release the
// spawn points, and takes the level down with UnloadLevel. The managers, their pools and the grid
// are made once in SetUp and outlive the levels, so a test may load several in turn. What
// LoadLevel sets up must be unloaded before the next load, or the old level object and survivor
// would stay in the scene.
class SpawnAreaPlayTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The entity registry is static, so it is cleared on both sides of a test: here against
        // leftovers, in TearDown for whoever runs next.
        ServerEntities::ResetAll();
        // Copied first, so that the files written below join the shipped content in the test's own
        // folder. The asset folders are switched once everything is in place, before the level
        // configuration is loaded.
        testing::CopyShippedCreatureContent(Root());
        WriteFile("definitions/items/spawnarea.json", kItems);
        WriteFile("definitions/levels/Fields.json", R"({ "type": "LevelConfigAsset",
            "m_levelAreas": [ { "m_areaName": "Yard" }, { "m_areaName": "Wood" } ] })");
        WriteFile("templates/Stick.json", kStick);
        WriteFile("templates/Level Object.json", LevelObject());
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::AnimatorController::SetFolder(Root() / "controllers");
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<AssetLoader>();
        // A zombie's body offers its loot through the level's contextual actions.
        managers->AddComponent<ContextualActionManager>();
        m_pools = managers->AddComponent<PoolManager>();
        m_grid = managers->AddComponent<GridManager>();
        // The same for each load, which leaves the level seed as the one seed that differs between
        // two calls of LoadLevel.
        m_mission.m_fixedSeed = 100;
        Frames(1);
    }
    void TearDown() override {
        // The base class goes first, while the registry and asset folders are still the ones the
        // test ran with. The folders are static settings and would otherwise stay pointed at this
        // test's files.
        EngineTest::TearDown();
        ServerEntities::ResetAll();
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AssetDatabase::Reset();
    }

    // Builds the level as its bootstrap does: the level object from its
    // template, the seeded choice, the pools of what was chosen, every
    // chosen point numbered, initialized and checked once. The survivor
    // stands far away.
    void LoadLevel(int levelSeed) {
        // Starts from an empty record, so nothing chosen or stored by an earlier load can
        // influence this one. The object itself stays the same member, and its address is what the
        // entity storage is given below.
        m_levelData = LevelConfigData();
        m_levelData.SetRandomSeed(levelSeed);
        ServerEntities::SetLocalEntityStorage(&m_levelData);
        // Despite its name this is the Fields.json written in SetUp. The database hands it out as
        // const, and the generator takes a pointer it may write through, so it works on the copy
        // in m_config.
        const auto* shipped = platform::AssetDatabase::Load<LevelConfigAsset>("levels/Fields");
        ASSERT_NE(shipped, nullptr);
        m_config = *shipped;
        const auto levelTemplate = platform::ObjectTemplate::Load("Level Object");
        ASSERT_NE(levelTemplate, nullptr);
        m_levelObject = levelTemplate->Instantiate(nullptr);
        ASSERT_NE(m_levelObject, nullptr);
        Frames(1);
        GameObject* generatorObject = GameObject::Create("Generator");
        auto* generator = generatorObject->AddComponent<RandomSpawnPointGenerator>();
        // Bit 8 matches the "layer": 8 of the Ground object. If one changes, the other must
        // follow, or the generator will look for the floor on the wrong layer.
        generator->SetFloorLayer(platform::LayerMask(1 << 8));
        m_points = generator->SetupAndCreateLevelSpawnPoints(&m_mission, &m_config, &m_levelData,
                                                             {m_levelObject});
        // The generator is needed just for the choice. The points it returned are used long after
        // this, so they must not hang below its object.
        platform::Object::DestroyImmediate(generatorObject);
        for (const BaseSpawnPoint* point : m_points) {
            const auto* item = dynamic_cast<const SpawnItemSO*>(point->ItemToSpawn());
            ASSERT_NE(item, nullptr);
            // Several points can share an item, and pools from an earlier load are still there, so
            // a pool is made only for an item that has none.
            if (!m_pools->PoolExist(*item))
                m_pools->CreatePool(*item, false);
        }
        // The points draw from the pools as soon as a survivor is near, so the pools have to be
        // filled before any point is initialized or checked.
        ASSERT_TRUE(
            platform::Engine::RunUntil([&] { return m_pools->PoolsAreReady(); }, 200, kFrame));
        // Placed out of reach before the first check below, so that loading by itself spawns
        // nothing.
        m_survivorZone = testing::CreateNearZoneSurvivor(*m_grid, kFar);
        m_survivor = m_survivorZone->gameObject();
        // The index becomes the point's number, so it depends on the order in which the generator
        // returned the points. Initialize must come before the check, which works with what it
        // sets.
        for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
            m_points[i]->Initialize(i, &m_mission, nullptr, &m_levelData);
            m_points[i]->CheckTriggerWithPlayer();
        }
        Frames(1);
    }
    void UnloadLevel() {
        // The grid has to let go of the survivor's zone while it still exists; the object that
        // carries it is destroyed two lines on.
        m_grid->RemoveNearZoneOwner(m_survivorZone);
        platform::Object::DestroyImmediate(m_levelObject);
        platform::Object::DestroyImmediate(m_survivor);
        // The pointers lead to points of the level just destroyed.
        m_points.clear();
        Frames(1);
    }
    // Moves the survivor but does not wait for the spawn points to finish; the tests follow it
    // with RunUntil.
    void WalkTo(const Vector3& at) { testing::MoveNearZoneSurvivor(*m_survivorZone, at, 3); }

    std::vector<Placement> Placements() const {
        std::vector<Placement> out;
        for (BaseSpawnPoint* point : m_points) {
            // Positions are kept as they are, without rounding, so comparing two lists demands
            // exactly equal floats as well as equal ids, items and order.
            const Vector3 p = point->transform()->position();
            out.emplace_back(point->GetLocalId(), p.x, p.z, point->ItemToSpawn()->name());
        }
        return out;
    }
    std::vector<BaseSpawnPoint*> InArea(const std::string& area) const {
        std::vector<BaseSpawnPoint*> out;
        for (BaseSpawnPoint* point : m_points) {
            // Points outside the outlines have no area, hence the null check before the name is
            // read.
            if (point->Area() != nullptr && point->Area()->AreaName() == area)
                out.push_back(point);
        }
        return out;
    }
    // What the points hold now: their creatures and gather sources.
    std::vector<GameObject*> Placed() const {
        // Built anew on each call from the points' present state, so it can be polled inside
        // RunUntil. A point that holds nothing adds no entry, which makes the size the number of
        // things now out in the level.
        std::vector<GameObject*> out;
        for (BaseSpawnPoint* point : m_points) {
            if (auto* npc = dynamic_cast<NPCSpawnPoint*>(point); npc != nullptr && npc->Npc())
                out.push_back(npc->Npc());
            if (auto* gather = dynamic_cast<GatherSourceSpawnPoint*>(point);
                gather != nullptr && gather->GatherSource() != nullptr)
                out.push_back(gather->GatherSource()->gameObject());
        }
        return out;
    }
    // Loads the level, lets the survivor come near and records what each
    // point put where.
    std::vector<Placement> PlayOnce(int levelSeed) {
        // The survivor stays at kFar throughout: where the points are and what they will spawn is
        // settled by the load, before anything comes out of a pool.
        LoadLevel(levelSeed);
        std::vector<Placement> placements = Placements();
        UnloadLevel();
        return placements;
    }

    MissionConfig m_mission;
    LevelConfigAsset m_config;
    // Its address is registered as the local entity storage, so it has to remain in place while a
    // level is running.
    LevelConfigData m_levelData;
    PoolManager* m_pools = nullptr;
    GridManager* m_grid = nullptr;
    GameObject* m_levelObject = nullptr;
    // Not owned, and valid from LoadLevel to UnloadLevel.
    std::vector<BaseSpawnPoint*> m_points;
    GameObject* m_survivor = nullptr;
    // A component of m_survivor, destroyed together with it.
    GridEntity* m_survivorZone = nullptr;
};

TEST_F(SpawnAreaPlayTest, OneSeedPlacesTheLevelAlikeAnotherSeedOtherwiseWithinTheFreeSpace) {
    const std::vector<Placement> first = PlayOnce(7);
    // An ASSERT inside LoadLevel ends that function alone, so the caller has to ask whether it
    // failed before going on.
    ASSERT_FALSE(HasFatalFailure());
    // The second run meets pools and a grid already used by the first, so equality also shows that
    // the placement does not depend on them.
    const std::vector<Placement> again = PlayOnce(7);
    const std::vector<Placement> other = PlayOnce(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    LoadLevel(7);
    ASSERT_FALSE(HasFatalFailure());
    // Both placed points outside the areas, and each area's rolls.
    const std::vector<BaseSpawnPoint*> yard = InArea("Yard");
    const std::vector<BaseSpawnPoint*> wood = InArea("Wood");
    // The two road points are the constant part. The gate gets no extra place in the sum, since a
    // point with an area is counted in that area's list.
    EXPECT_EQ(m_points.size(), 2 + yard.size() + wood.size());
    EXPECT_GE(yard.size(), 3u);
    // The upper quantity is exclusive: 3 to 6 in the level gives 3 to 5 points, and the wood's 4
    // to 7 gives 4 to 6.
    EXPECT_LE(yard.size(), 5u);
    EXPECT_GE(wood.size(), 4u);
    EXPECT_LE(wood.size(), 6u);
    // Shared by both areas, so two points may not meet in a cell even if they belong to different
    // ones.
    std::set<std::pair<int, int>> cells;
    for (const auto& [area, centre, items] :
         {std::tuple{yard, Vector3(10, 0, 10), std::set<std::string>{"YardZombie"}},
          std::tuple{wood, Vector3(-10, 0, 10), std::set<std::string>{"WoodStick", "WoodStone"}}}) {
        for (BaseSpawnPoint* point : area) {
            EXPECT_TRUE(items.contains(point->ItemToSpawn()->name()));
            const Vector3 p = point->transform()->position();
            // Inside the outline, on the ground, and the obstacle check's
            // sphere clear of the crate in the middle.
            EXPECT_LE(std::abs(p.x - centre.x), 6.5f) << p.x;
            // The outline runs 6 m from the centre; the check allows half a metre more.
            EXPECT_LE(std::abs(p.z - centre.z), 6.5f) << p.z;
            EXPECT_NEAR(p.y, 0.0f, 1e-4f);
            // How far the point lies beyond the crate's side on each axis, 0 if within it. The
            // hypotenuse is then the distance to the crate's footprint: an offset of (4, 3) gives
            // 1.5 and 0.5, about 1.58 m.
            const float outX = std::max(std::abs(p.x - centre.x) - 2.5f, 0.0f);
            const float outZ = std::max(std::abs(p.z - centre.z) - 2.5f, 0.0f);
            EXPECT_GE(std::hypot(outX, outZ), SpawnPointsArea::OBSTACLE_CHECK_RADIUS - 1e-3f)
                << p.x << ", " << p.z;
            // A cell that holds a point is no longer free.
            const GridCell& cell = m_grid->GetCell(p, true);
            // emplace reports false in `second` when the cell is already in the set.
            EXPECT_TRUE(cells.emplace(cell.x(), cell.z()).second) << p.x << ", " << p.z;
        }
    }
    UnloadLevel();
}

TEST_F(SpawnAreaPlayTest, TheAreaWeightsDecideWhichItemsTheDrawsGive) {
    int sticks = 0;
    int stones = 0;
    // The seeds are fixed, so the counts repeat from run to run and the test does not fail by
    // chance.
    for (int seed = 0; seed < 12; ++seed) {
        LoadLevel(seed);
        ASSERT_FALSE(HasFatalFailure());
        for (BaseSpawnPoint* point : InArea("Wood"))
            (point->ItemToSpawn()->name() == "WoodStick" ? sticks : stones) += 1;
        UnloadLevel();
    }
    // Nine to one over some sixty draws.
    EXPECT_GT(sticks, 4 * stones) << sticks << " / " << stones;
}

TEST_F(SpawnAreaPlayTest, PointsCreateOrAdoptTheirThingsNearASurvivorAndTheyGoBackWhenNobodyIs) {
    LoadLevel(7);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Placed().empty()) << "nobody is near";

    // A pick-up already live under one point's local id is that point's.
    GatherSourceSpawnPoint* adopting = nullptr;
    // Takes the first gather point of the level; the road stick and the wood's minimum of four see
    // to it that there is one.
    for (BaseSpawnPoint* point : m_points) {
        if (auto* gather = dynamic_cast<GatherSourceSpawnPoint*>(point)) {
            adopting = gather;
            break;
        }
    }
    ASSERT_NE(adopting, nullptr);
    GameObject* existing = GameObject::Create("Existing Stick");
    existing->transform()->SetPosition(adopting->transform()->position());
    // Registered under the point's id while the survivor is still far away. Done after the walk it
    // would come too late, as the point could already have created a pick-up of its own.
    existing->AddComponent<InteractiveEntity>()->RegisterInClient(adopting->GetLocalId());
    auto* existingSource = existing->AddComponent<PickupSource>();

    // Every point near enough to the survivor gets its thing.
    WalkTo(kNear);
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            // A point is settled if no near zone covers it, if it is in use, or if its object has
            // been switched off. Without the first case, points out of the survivor's reach would
            // keep the wait from ending.
            return std::all_of(m_points.begin(), m_points.end(), [](BaseSpawnPoint* p) {
                return p->NearZoneMask() == 0 || p->InUse() || !p->gameObject()->activeSelf();
            });
        },
        100, kFrame));
    // The point took over the live pick-up and did not put a second one beside it.
    EXPECT_EQ(adopting->GatherSource(), existingSource);
    int zombies = 0;
    int yardZombies = 0;
    int sources = 0;
    for (BaseSpawnPoint* point : m_points) {
        if (point->NearZoneMask() == 0)
            continue;
        if (auto* npc = dynamic_cast<NPCSpawnPoint*>(point)) {
            GameObject* zombie = npc->Npc();
            ASSERT_NE(zombie, nullptr) << npc->GetLocalId();
            EXPECT_EQ(zombie->GetComponent<NpcInitBootstrap>()->LocalId(), npc->GetLocalId());
            // The yard's modifier lets its creatures wander; the road's point
            // keeps its own options, whose chance is none.
            const bool inYard = npc->Area() != nullptr;
            EXPECT_EQ(zombie->GetComponent<NPCBrain>()->CanWander(), inYard) << npc->GetLocalId();
            // `zombies` counts the creatures outside the yard, which in this level means the one
            // on the road.
            ++(inYard ? yardZombies : zombies);
        } else if (auto* gather = dynamic_cast<GatherSourceSpawnPoint*>(point);
                   gather != nullptr && gather != adopting) {
            // The adopted pick-up is left out of this branch: it was assembled by hand without a
            // GatherSourceInitBootstrap, so the checks below have nothing to read on it.
            BaseGatherSource* source = gather->GatherSource();
            ASSERT_NE(source, nullptr) << gather->GetLocalId();
            EXPECT_FALSE(gather->HasError());
            EXPECT_EQ(source->GetComponent<GatherSourceInitBootstrap>()->LocalId(),
                      gather->GetLocalId());
            EXPECT_EQ(source->GetComponent<GatherSourceInitBootstrap>()->SpawnPoint(), gather);
            EXPECT_LT(
                (source->transform()->position() - gather->transform()->position()).magnitude(),
                1e-3f);
            ++sources;
        }
    }
    // The loop skips points that are out of reach, so these counts make sure that each kind was
    // really checked.
    EXPECT_GT(zombies, 0);
    EXPECT_GT(yardZombies, 0);
    EXPECT_GT(sources, 0);
    // Recorded before the survivor leaves, with the adopted pick-up included; both the return to
    // the pools and the reuse are measured against it.
    const std::vector<GameObject*> placed = Placed();

    // Far from every survivor the created things return to their pools; the
    // adopted one is not the points' to give back.
    WalkTo(kFar);
    // One is left because the adopting point keeps its hold on the pick-up it did not create.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Placed().size() == 1; }, 400, kFrame));
    EXPECT_EQ(Placed().front(), existing);
    // Returned objects are switched off, not destroyed, so the recorded pointers can still be
    // read.
    for (GameObject* object : placed) {
        if (object != existing) {
            EXPECT_FALSE(object->activeSelf()) << object->name();
        }
    }
    // Coming back takes them from the pools again.
    WalkTo(kNear);
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return Placed().size() == placed.size(); }, 100, kFrame));
    // Each object must be one of those seen before, which shows reuse in place of new instances.
    // Which point gets which object is left open.
    for (GameObject* object : Placed())
        EXPECT_NE(std::find(placed.begin(), placed.end(), object), placed.end()) << object->name();
    UnloadLevel();
}

}  // namespace
}  // namespace game
