// Creature spawn points played on a small level: a grid, the creature pools,
// the level bootstrap holding the saved level state, and a survivor that
// walks up to the points, kills a creature and comes back after a reload.
#include "creatures/NPCSpawnPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AnimalDamageTarget.h"
#include "combat/Damage.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/NpcInitBootstrap.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LevelConfigData.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/GameItemSO.h"
#include "platform/io/BinaryStream.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "realtime/MatchEntityData.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Its damage target records the death in the level state, as a kill does.
constexpr const char* kWalkerTemplate = R"({ "name": "Walker", "components": [
    { "type": "HealthComponent" },
    { "type": "AnimalDamageTarget" },
    { "type": "ServerEntity" },
    { "type": "GridEntity", "m_type": "Enemy" },
    { "type": "NPCBrain" },
    { "type": "NpcInitBootstrap", "m_useForPool": true } ] })";

// One more than the number of points, so a full level never runs the pool dry.
constexpr int kPoolSize = 4;

// Describes the pool that supplies the creatures. Its id has to equal the template reference in
// WalkerItem: the points ask through the item, while the pool is created from this description.
class WalkerPoolInfo : public ICreatePoolInfo {
public:
    std::string GetPoolId() const override { return "templates/Walker"; }
    std::string ReadableName() const override { return "Walker"; }
    int GetPoolSize() const override { return kPoolSize; }
    PoolFullPolicies GetFullPolicy() const override { return PoolFullPolicies::ReturnNull; }
    // Calls back before returning, so the pool is filled without waiting for frames. A missing
    // prefab or component is reported as false with a null instance.
    void LoadInstance(InstanceLoaded instanceLoaded, bool /*instantiate*/) const override {
        GameObject* prefab = Prefabs::Get("Walker");
        auto* instance = prefab != nullptr ? prefab->GetComponent<NpcInitBootstrap>() : nullptr;
        instanceLoaded(instance != nullptr, instance);
    }
};

// Sets in code what a definition file would otherwise provide. The id and category match what Kill
// later writes into the entity's record.
class WalkerItem : public GameItemSO {
public:
    WalkerItem() {
        m_id = ItemIds::ZombieMale0;
        m_category = ItemCategories::CommonZombies;
        m_itemTemplate = platform::AssetReference("templates/Walker");
    }
};

// The points stand within a few cells of each other, far from the survivor's start.
const Vector3 kPoints[] = {{-10, 0, 0}, {-8, 0, 4}, {-12, 0, -4}};
// About 36 units from the first point, whereas the other two points are only about 4.5 units away
// from it.
const Vector3 kFar{20, 0, 20};

// Snapshot of one creature, used to compare two runs of a level. Equality leaves out the object,
// because pooled instances may be handed out in a different order; position and yaw must match
// exactly, as they come from the same seed.
struct Placed {
    std::string localId;
    Vector3 position;
    float yaw = 0.0f;
    GameObject* object = nullptr;
    bool operator==(const Placed& o) const {
        return localId == o.localId && position == o.position && yaw == o.yaw;
    }
};

// The managers live for the whole test, while LoadLevel and UnloadLevel build and remove
// everything that belongs to one level. A test loads a level, moves the survivor with WalkTo and
// then looks at what the points hold. The entity registry is static and is therefore reset before
// and after each test.
class SpawnPlayTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::ResetAll();
        // Has to be written before the first LoadLevel, whose pool asks for the Walker prefab.
        WriteFile("templates/Walker.json", kWalkerTemplate);
        GameObject* managers = GameObject::Create("Managers");
        // No asset loader: a creature that is not in a pool cannot be made.
        m_pools = managers->AddComponent<PoolManager>();
        m_grid = managers->AddComponent<GridManager>();
        m_mission.m_fixedSeed = 100;
        Frames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ServerEntities::ResetAll();
    }

    // Builds the level from a saved state, as a load does: the bootstrap
    // numbers the points, initializes each and checks it once.
    void LoadLevel(const LevelConfigData& saved) {
        GameObject* levelObject = GameObject::Create("Level");
        levelObject->AddComponent<RandomSpawnPointGenerator>();
        m_level = levelObject->AddComponent<LevelInitBootstrap>();
        // A level's pools go with it.
        if (!m_pools->PoolExist(m_poolInfo))
            m_pools->CreatePool(m_poolInfo);
        // Config and saved state are assigned before the next frame runs, so the bootstrap finds
        // both when it starts.
        m_level->m_loadedLevelConfig = &m_config;
        m_level->m_levelData = saved;
        m_points.clear();
        for (int i = 0; i < static_cast<int>(std::size(kPoints)); ++i) {
            GameObject* object = GameObject::Create("Point");
            // Kept inactive while position, type and item are set, so that activation finds a
            // complete point.
            object->SetActive(false);
            object->transform()->SetPosition(kPoints[i]);
            auto* point = object->AddComponent<NPCSpawnPoint>();
            point->SetType(EntityType::SpawnPoint);
            point->SetRandomRotation(true);
            point->SetItemToSpawn(&m_item);
            object->SetActive(true);
            m_points.push_back(point);
        }
        Frames(1);
        for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
            // The index becomes part of the local id: point 1 is ZM1. Loading the points in the
            // same order therefore ties them to the same saved records again.
            m_points[i]->Initialize(i, &m_mission, nullptr, m_level->LevelData());
            // The survivor is created only after this loop, so the check finds nobody and no
            // creature appears during loading.
            m_points[i]->CheckTriggerWithPlayer();
        }
        m_survivorZone = testing::CreateNearZoneSurvivor(*m_grid, kFar);
        m_survivor = m_survivorZone->gameObject();
    }
    // The level's end: the points go (and take their creatures back to the
    // pools), the survivor and the bootstrap with them.
    void UnloadLevel() {
        // Taken off the grid while the zone still exists; its object is destroyed a few lines
        // below.
        m_grid->RemoveNearZoneOwner(m_survivorZone);
        for (NPCSpawnPoint* point : m_points)
            platform::Object::DestroyImmediate(point->gameObject());
        m_points.clear();
        platform::Object::DestroyImmediate(m_survivor);
        platform::Object::DestroyImmediate(m_level->gameObject());
        Frames(1);
    }
    void WalkTo(const Vector3& at) { testing::MoveNearZoneSurvivor(*m_survivorZone, at, 2); }
    // Points without a creature are skipped, so an element's position equals the point's index
    // only when every point has one. Tests check the size before they rely on that.
    std::vector<Placed> Creatures() const {
        std::vector<Placed> placed;
        for (NPCSpawnPoint* point : m_points) {
            if (GameObject* npc = point->Npc()) {
                placed.push_back({point->GetLocalId(), npc->transform()->position(),
                                  npc->transform()->rotation().eulerAngles().y, npc});
            }
        }
        return placed;
    }
    // Returns nothing so that ASSERT can be used. A failed ASSERT leaves only this function, which
    // is why the caller checks HasFatalFailure afterwards.
    static void Kill(GameObject* npc) {
        // The entity's type names what its record is (the template does not).
        auto* entity = npc->GetComponent<ServerEntity>();
        entity->SetType(ItemIds::ZombieMale0);
        entity->LocalEntityData().type = ItemIds::ZombieMale0;
        auto* target = npc->GetComponent<AnimalDamageTarget>();
        ASSERT_NE(target, nullptr);
        target->Initialize(20.0f);
        // Health is brought from 20 to 0 before the kill, and the test later expects the stored
        // record to show no health left.
        target->OverrideHealth(0.0f, false);
        target->Kill(Damage(1, 7, DamageDoerTypes::LocalDamageDoer, DamageGroups::Player, Vector3(),
                            DamageSourceTypes::NoWeapon, FXMaterials{}, FXHitTypes{}, DeathType{},
                            AmputableOptionTypes{}, nullptr, Vector3(), Vector3::forward(), 30.0f,
                            30.0f, AttackDirections{}, HitForceTypes::None, FXHitIntensities{},
                            DamageTypes::Melee, DeathHitPresetTypes::Generic, false, 0.0f, 0.5f));
    }
    // Passes the state through its binary form, so that a reload sees only what serialization
    // keeps and nothing from the live object.
    static LevelConfigData RoundTrip(const LevelConfigData& level) {
        platform::BinaryWriter writer;
        level.Serialize(writer);
        const auto bytes = writer.TakeData();
        platform::BinaryReader reader(bytes);
        LevelConfigData loaded;
        loaded.Deserialize(reader, 15, 15);
        return loaded;
    }

    const WalkerPoolInfo m_poolInfo;
    const WalkerItem m_item;
    MissionConfig m_mission;
    LevelConfigAsset m_config;
    PoolManager* m_pools = nullptr;
    GridManager* m_grid = nullptr;
    LevelInitBootstrap* m_level = nullptr;
    std::vector<NPCSpawnPoint*> m_points;
    GameObject* m_survivor = nullptr;
    GridEntity* m_survivorZone = nullptr;
};

// Plays the same level twice with seed 20 and compares the snapshots. The second run uses
// creatures that the first one gave back, so it also depends on UnloadLevel returning them.
TEST_F(SpawnPlayTest, CreaturesAppearFromThePoolWhenASurvivorComesNearAndAgreeForOneSeed) {
    std::vector<Placed> runs[2];
    for (std::vector<Placed>& run : runs) {
        LevelConfigData fresh;
        fresh.SetRandomSeed(20);
        LoadLevel(fresh);
        EXPECT_TRUE(Creatures().empty()) << "nobody is near";
        for (NPCSpawnPoint* point : m_points)
            EXPECT_FALSE(point->InUse());

        // Standing at the first point is near enough for all three.
        WalkTo(kPoints[0]);
        run = Creatures();
        // Fatal, because the loop and the comparisons below index into the run.
        ASSERT_EQ(run.size(), std::size(kPoints));
        for (size_t i = 0; i < run.size(); ++i) {
            EXPECT_EQ(run[i].localId, "ZM" + std::to_string(i));
            EXPECT_EQ(run[i].position, kPoints[i]);
            EXPECT_EQ(run[i].object->GetComponent<NpcInitBootstrap>()->LocalId(), run[i].localId);
        }
        // The survivor leaving makes nothing go.
        WalkTo(kFar);
        // Looked at right after the walk. Given more frames the creatures do go back to the pool,
        // which the next test waits for.
        EXPECT_EQ(Creatures().size(), std::size(kPoints));
        UnloadLevel();
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][0].yaw, runs[0][1].yaw) << "each point draws its own yaw";
}

// Kills the middle creature and uses its neighbours as controls, first within the same level and
// then after saving and loading.
TEST_F(SpawnPlayTest, AKilledCreatureStaysDeadAfterAReloadAndTheOthersComeBack) {
    LevelConfigData fresh;
    fresh.SetRandomSeed(20);
    LoadLevel(fresh);
    WalkTo(kPoints[0]);
    ASSERT_EQ(Creatures().size(), std::size(kPoints));

    GameObject* victim = m_points[1]->Npc();
    Kill(victim);
    ASSERT_FALSE(HasFatalFailure());
    MatchEntityData record;
    ASSERT_TRUE(m_level->LevelData()->GetEntity("ZM1", record));
    EXPECT_LE(record.health, 0.0f);
    EXPECT_TRUE(record.base64.empty()) << "no loot is stored";
    EXPECT_TRUE(m_points[1]->IsConsumed(m_level->LevelData()));
    EXPECT_FALSE(m_points[0]->IsConsumed(m_level->LevelData()));

    // Far from every survivor the creatures go back to their pool by themselves.
    WalkTo(kFar);
    // The return takes several frames, so the engine is stepped until no point holds a creature.
    // The bound makes a creature that never leaves a failure instead of an endless loop.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Creatures().empty(); }, 120, 0.02f));
    for (NPCSpawnPoint* point : m_points)
        EXPECT_FALSE(point->InUse());
    // Coming back re-creates the living ones from the pool, under their ids.
    WalkTo(kPoints[0]);
    EXPECT_NE(m_points[0]->Npc(), nullptr);
    // The death already counts before any reload: the point reads it from the level state when the
    // survivor returns.
    EXPECT_EQ(m_points[1]->Npc(), nullptr);
    WalkTo(kFar);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Creatures().empty(); }, 120, 0.02f));

    // Must be taken before UnloadLevel, which destroys the bootstrap that holds the level data.
    const LevelConfigData saved = RoundTrip(*m_level->LevelData());
    UnloadLevel();
    LoadLevel(saved);
    WalkTo(kPoints[0]);
    EXPECT_EQ(m_points[1]->Npc(), nullptr) << "the killed one is not back";
    EXPECT_TRUE(m_points[1]->IsConsumed(m_level->LevelData()));
    EXPECT_NE(m_points[0]->Npc(), nullptr);
    EXPECT_NE(m_points[2]->Npc(), nullptr);
    EXPECT_EQ(Creatures().size(), std::size(kPoints) - 1);
}

TEST_F(SpawnPlayTest, ADeactivatedPointGivesItsCreatureBackToThePool) {
    LevelConfigData fresh;
    LoadLevel(fresh);
    WalkTo(kPoints[0]);
    // Kept separately, because the point gives up its reference once it is switched off.
    GameObject* npc = m_points[0]->Npc();
    ASSERT_NE(npc, nullptr);

    m_points[0]->gameObject()->SetActive(false);
    // The creature is only switched off, not destroyed, so the pool can hand it out again.
    EXPECT_FALSE(npc->activeSelf());
    EXPECT_FALSE(m_points[0]->InUse());
    // Another point may now be handed the same object: the first does not claim it.
    NpcInitBootstrap* again = nullptr;
    ASSERT_TRUE(m_pools->GetInstance(m_poolInfo, again));
    // Sets the instance up under a different id, as another owner would. An active object alone
    // must not make the first point report it as its own.
    NpcInitBootstrap::NpcInstanceLoaded("other", Vector3(), platform::Quaternion::identity(), false,
                                        nullptr, again);
    EXPECT_EQ(m_points[0]->Npc(), nullptr);
}

}  // namespace
}  // namespace game
