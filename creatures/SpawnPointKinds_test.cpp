// What the spawn-point kinds create, adopt and count as used up: generic
// points with pooled scenario objects, loot points and their containers, and
// the option records of creature points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/grid/GridManager.h"
#include "core/pools/PoolTestTypes.h"
#include "creatures/GatherSourceSpawnPoint.h"
#include "creatures/GenericSpawnPoint.h"
#include "creatures/ISpawnItem.h"
#include "creatures/LootSpawnPoint.h"
#include "creatures/NPCBrain.h"
#include "creatures/NPCSpawnPoint.h"
#include "creatures/NpcInitBootstrap.h"
#include "creatures/TestPath.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/SpawnItemSO.h"
#include "needs/BaseGatherSource.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/MatchEntityData.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Vector3;

// A scenario object: used up when its record's state is 5.
class Barrel : public pools_test::PoolTestInstance, public ISpawnItem {
public:
    bool IsConsumed(const MatchEntityData& entityData) const override {
        return entityData.state == 5;
    }
    // Follows the active flag, so Recycle, which switches the object off, also ends its use.
    bool InUse() const override { return gameObject()->activeSelf(); }
    void Spawned(BaseSpawnPoint* spawnPoint, std::string_view localId) override {
        placedBy = spawnPoint;
        placedAs = std::string(localId);
    }
    GameObject* GetGameObject() const override { return gameObject(); }
    bool HasBeenSpawnedBySpawnPoint() const override { return placedBy != nullptr; }
    // Counts calls so that tests can demand exactly one. It leaves placedBy as it is, so that
    // field tells whether the barrel was ever placed.
    void Recycle(bool /*recycleAll*/) override {
        ++recycled;
        gameObject()->SetActive(false);
    }

    BaseSpawnPoint* placedBy = nullptr;
    std::string placedAs;
    int recycled = 0;
};

// Loads on demand: the test decides when the instance arrives.
class BarrelItem : public SpawnItemSO {
public:
    BarrelItem() {
        m_id = ItemIds::ExplosiveBarrel;
        m_category = ItemCategories::None;
    }
    // Keeps the callback instead of calling it, which leaves the point in its loading state. The
    // members are mutable because this method is const; another load would replace the waiting
    // callback.
    void LoadInstance(InstanceLoaded instanceLoaded, bool /*instantiate*/) const override {
        ++loads;
        pending = std::move(instanceLoaded);
    }
    // Needs an earlier LoadInstance, whose callback it calls. The barrel arrives switched off, so
    // that an active one proves the point turned it on. The point has reacted by the time this
    // returns.
    Barrel* Deliver() const {
        GameObject* object = GameObject::Create("Barrel");
        object->SetActive(false);
        auto* barrel = object->AddComponent<Barrel>();
        pending(true, barrel);
        return barrel;
    }
    mutable int loads = 0;
    mutable InstanceLoaded pending;
};

// Tests trigger the points directly and pass the nearby survivors themselves, so nothing depends
// on movement over the grid. An empty list means that nobody is near.
class SpawnPointKindsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        GameObject::Create("Grid")->AddComponent<GridManager>();
        GameObject* survivor = GameObject::Create("Survivor");
        m_near.emplace_back(survivor->AddComponent<Survivor>());
        m_mission.m_fixedSeed = 10;
        Frames(1);
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        EngineTest::TearDown();
    }

    // Builds a point that is ready to be triggered. The local id depends on the index, so a test
    // that needs a second point with its own record or entity passes an index other than 3.
    template <class T>
    T* MakePoint(const GameItemSO* item, Vector3 at = {4, 0, 4}, int index = 3) {
        GameObject* object = GameObject::Create("Point");
        object->transform()->SetPosition(at);
        auto* point = object->AddComponent<T>();
        point->SetType(EntityType::SpawnPoint);
        point->SetItemToSpawn(item);
        point->Initialize(index, &m_mission, nullptr, &m_level);
        return point;
    }

    MissionConfig m_mission;
    // Shared by all points of a test. Records written here before a trigger play the part of a
    // saved level.
    LevelConfigData m_level;
    BaseSpawnPoint::Survivors m_near;
    BarrelItem m_barrelItem;
};

TEST_F(SpawnPointKindsTest, GenericPointLoadsOnceAndPlacesTheEntityUnderItsLocalId) {
    auto* point = MakePoint<GenericSpawnPoint>(&m_barrelItem);
    // An empty survivor list must not even start a load. Of the two triggers that follow, the
    // second comes while the first is still waiting.
    point->SpawnPointTriggered({}, &m_level);
    EXPECT_EQ(m_barrelItem.loads, 0) << "nobody near";
    point->SpawnPointTriggered(m_near, &m_level);
    point->SpawnPointTriggered(m_near, &m_level);
    EXPECT_EQ(m_barrelItem.loads, 1) << "a trigger while loading is ignored";
    EXPECT_TRUE(point->IsLoadingAsset());

    Barrel* barrel = m_barrelItem.Deliver();
    EXPECT_FALSE(point->IsLoadingAsset());
    EXPECT_TRUE(barrel->gameObject()->activeSelf());
    EXPECT_EQ(barrel->transform()->position(), Vector3(4, 0, 4));
    // Shows that the point called Spawned with itself and its own id, which later ties the entity
    // to its record.
    EXPECT_EQ(barrel->placedBy, point);
    EXPECT_EQ(barrel->placedAs, point->GetLocalId());
    EXPECT_TRUE(point->InUse());
    EXPECT_FALSE(point->IsConsumed(&m_level));

    // Disabling the point gives the barrel back once and clears the reference.
    point->DisableSpawnPoint();
    EXPECT_EQ(barrel->recycled, 1);
    EXPECT_FALSE(point->gameObject()->activeSelf());
    EXPECT_FALSE(point->InUse());
}

TEST_F(SpawnPointKindsTest, GenericPointRecyclesAUsedUpEntityAndPlacesNothing) {
    auto* point = MakePoint<GenericSpawnPoint>(&m_barrelItem);
    MatchEntityData record;
    record.localId = point->GetLocalId();
    record.type = ItemIds::ExplosiveBarrel;
    record.state = 5;
    // Stored before the trigger, under the point's own id, so the point finds it once the barrel
    // arrives. The barrel itself has to judge the state, which is why it is loaded first and only
    // then recycled.
    m_level.CreateOrUpdateEntity(record);
    point->SpawnPointTriggered(m_near, &m_level);
    Barrel* barrel = m_barrelItem.Deliver();
    EXPECT_EQ(barrel->recycled, 1);
    // Still null, because Spawned is skipped for a used-up entity.
    EXPECT_EQ(barrel->placedBy, nullptr);
    EXPECT_FALSE(point->InUse());

    // Its consumed check without an item is an error, not a guess.
    LogCapture log;
    // False although the stored state is 5: with no entity held there is nothing that could
    // interpret the record.
    EXPECT_FALSE(point->IsConsumed(&m_level));
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] m_spawnedItem can't be null."));
}

TEST_F(SpawnPointKindsTest, GenericPointRefusesItemsWithoutAPoolOrAnEntityWithoutTheContract) {
    // A plain GameItemSO is enough for the refusal; BarrelItem derives from SpawnItemSO and can
    // load instances.
    GameItemSO plain;
    auto* point = MakePoint<GenericSpawnPoint>(&plain);
    LogCapture log;
    point->SpawnPointTriggered(m_near, &m_level);
    EXPECT_TRUE(log.Contains(LogType::Error, "doesn't know how to create an item."));

    auto* other = MakePoint<GenericSpawnPoint>(&m_barrelItem, {6, 0, 6}, 4);
    other->SpawnPointTriggered(m_near, &m_level);
    GameObject* bare = GameObject::Create("Crate");
    auto* instance = bare->AddComponent<pools_test::PoolTestInstance>();
    // Calls the waiting callback directly, since Deliver would create a Barrel. The load succeeds,
    // but this instance does not implement ISpawnItem, so the point refuses it.
    m_barrelItem.pending(true, instance);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Crate needs a component which implements: ISpawnItem. This "
                             "entity can't be used in a: GenericSpawnPoint"));
    EXPECT_FALSE(other->InUse());
}

TEST_F(SpawnPointKindsTest, LootPointAdoptsTheNetworkedContainerAndEmptiedDisablesIt) {
    GameItemSO crate;
    auto* point = MakePoint<LootSpawnPoint>(&crate);
    point->SetDisableIfEmpty(true);
    GameObject* blocker = GameObject::Create("Blocker");
    blocker->transform()->SetParent(point->transform(), true);

    GameObject* container = GameObject::Create("Chest");
    // Registered under the point's local id, which is how the trigger finds the container and
    // adopts it instead of creating one.
    ASSERT_TRUE(container->AddComponent<ServerEntity>()->RegisterInClient(point->GetLocalId()));
    auto* inventory = container->AddComponent<LootableInventory>();

    point->SpawnPointTriggered(m_near, &m_level);
    EXPECT_EQ(point->LootableEntity(), container);
    EXPECT_EQ(point->GetLootableInventory(), inventory);
    EXPECT_TRUE(point->InUse());
    EXPECT_TRUE(point->IgnoreForAutoplay());
    EXPECT_FALSE(point->IsConsumed(&m_level)) << "never used up";

    // The inventory was never filled, so announcing a removal makes the point see an empty
    // container. Because SetDisableIfEmpty is on, it then switches itself off.
    inventory->m_inventory.CallInventoryChangeEvent(InventoryChangedReasons::ItemRemoved, nullptr);
    EXPECT_FALSE(point->gameObject()->activeSelf());
    EXPECT_FALSE(point->InUse());
}

TEST_F(SpawnPointKindsTest, GatherPointReadsCompletedInteractionsAndAdoptsLiveSources) {
    // This is the item to spawn, not a log; the captured messages further down are in logs.
    GameItemSO log;
    auto* used = MakePoint<GatherSourceSpawnPoint>(&log);
    EXPECT_FALSE(used->IsConsumedLocal()) << "before the first trigger";
    MatchEntityData record;
    record.localId = used->GetLocalId();
    record.type = ItemIds::Wood1Log;
    // The record's state is a plain number, so the enum value is stored as an int. A completed
    // interaction is what makes a gather source used up.
    record.state = static_cast<int>(InteractionStates::InteractionCompleted);
    m_level.CreateOrUpdateEntity(record);
    used->SpawnPointTriggered(m_near, &m_level);
    EXPECT_TRUE(used->HasError());
    // The same call returned false before the trigger, so the answer is taken from the record when
    // the point is triggered.
    EXPECT_TRUE(used->IsConsumedLocal());
    EXPECT_TRUE(used->IgnoreForAutoplay());

    // Index 4 gives this point its own id, which has no record in the level. It is therefore not
    // used up and adopts the tree registered under that id.
    auto* live = MakePoint<GatherSourceSpawnPoint>(&log, {8, 0, 8}, 4);
    GameObject* tree = GameObject::Create("Tree");
    ASSERT_TRUE(tree->AddComponent<ServerEntity>()->RegisterInClient(live->GetLocalId()));
    auto* source = tree->AddComponent<BaseGatherSource>();
    live->SpawnPointTriggered(m_near, &m_level);
    EXPECT_EQ(live->GatherSource(), source);
    EXPECT_FALSE(live->IsConsumed(&m_level));
    EXPECT_FALSE(live->HasError());

    // Without a valid template the creation is refused with a log line.
    LogCapture logs;
    // Has neither a record nor a registered entity, so the point must create the source itself and
    // gets as far as the item's missing template.
    auto* broken = MakePoint<GatherSourceSpawnPoint>(&log, {10, 0, 10}, 5);
    broken->SpawnPointTriggered(m_near, &m_level);
    EXPECT_TRUE(logs.Contains(LogType::Error, "[ERROR] Invalid runtime key for "));
}

TEST_F(SpawnPointKindsTest, NpcOptionsSetLevelAndWanderingFromThePointSeed) {
    struct Case {
        float wander;
        bool wanders;
    };
    for (const Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
        auto* point = MakePoint<NPCSpawnPoint>(nullptr);
        point->SetSpawnPointSeed(77);
        point->Options().SetWander(c.wander);
        point->Options().AdaptableLevel().SetLevelMode(AdaptableLevelModes::UseFixedLevel);
        GameObject* npc = GameObject::Create("Npc");
        npc->transform()->SetPosition({9, 0, 1});
        auto* bootstrap = npc->AddComponent<NpcInitBootstrap>();
        auto* brain = npc->AddComponent<NPCBrain>();
        // Starts with the opposite of the expected value, so the check passes only if ApplyOptions
        // really sets it.
        brain->SetCanWander(!c.wanders);
        point->Options().ApplyOptions(point, npc);
        EXPECT_EQ(brain->CanWander(), c.wanders);
        EXPECT_EQ(bootstrap->AdaptableLevel().LevelMode(), AdaptableLevelModes::UseFixedLevel);
    }

    // Restored items wait at the point, switched off.
    auto* point = MakePoint<NPCSpawnPoint>(nullptr);
    GameObject* hat = GameObject::Create("Hat");
    // A null attachment is ignored, which is why only one is pending after two calls.
    point->Attach(nullptr);
    point->Attach(hat);
    EXPECT_EQ(point->PendingAttachments(), 1u);
    EXPECT_FALSE(hat->activeSelf());
    EXPECT_EQ(hat->transform()->position(), point->transform()->position());
}

TEST_F(SpawnPointKindsTest, PathTestNamesTheNeighbouringDirections) {
    const struct {
        // Going left from 0 leads to 4, then 1, then 5, and going left from 3 leads to 7 and then
        // 0. Numbers below 4 and numbers from 4 up alternate around the circle, so neighbours
        // cannot be found by adding or subtracting one.
        int dir, left, right;
    } cases[] = {{0, 4, 7}, {1, 5, 4}, {3, 7, 6}, {4, 1, 0}, {7, 0, 3}};
    for (const auto& c : cases) {
        // Starts outside the valid directions, so an output that is never written fails the
        // comparison.
        int left = -1;
        int right = -1;
        TestPath::GetNearestNeighbours(c.dir, left, right);
        EXPECT_EQ(left, c.left) << c.dir;
        EXPECT_EQ(right, c.right) << c.dir;
    }
    // Without a walkable graph every line is valid.
    auto* test = GameObject::Create("Test")->AddComponent<TestPath>();
    EXPECT_TRUE(test->ValidateLine(std::nullopt, std::nullopt, {0, 0, 0}, {5, 0, 5}));
}

}  // namespace
}  // namespace game
