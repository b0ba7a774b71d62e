// A horde event played headless on the shipped horde zombies: a wave comes
// from its points and runs at the survivor, a killed member explodes and
// leaves the count, and the next wave follows until the event succeeds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/Damage.h"
#include "combat/DeathController.h"
#include "combat/HealthComponent.h"
#include "combat/ZombieDamageTarget.h"
#include "core/effects/ParticleSystemManager.h"
#include "creatures/AIWithRootMotionMovementHelper.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/HordeEvent.h"
#include "creatures/HordeZombie.h"
#include "creatures/NPCBrain.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "player/SurvivorPlayFixture.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

constexpr const char* kGround = R"(
  { "name": "Ground", "layer": 0, "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] },)";

// Three points about 13 m from the survivor's start; two waves: three
// enemies, then two once at most one of the first is left.
constexpr const char* kObjects = R"(
  { "name": "SceneManagers", "components": [
    { "type": "AssetLoader" },
    { "type": "PoolManager" },
    { "type": "ItemDatabase", "m_items": [ "items/HordeZombieMale0", "items/HordeZombieMale1",
      "items/HordeZombieFemale0", "items/HordeZombieFemale1" ] },
    { "type": "DamageManager" },
    { "type": "SoundManager", "m_useHearingSystem": true },
    { "type": "HearingController" },
    { "type": "VisualController", "m_rayCastLayerMask": 1 },
    { "type": "WanderAreaManager" },
    { "type": "GridManager", "m_settings": { "m_x0": -30, "m_z0": -30, "m_x1": 30,
      "m_z1": 30, "m_cellSize": 2, "m_nearZone": 10 } } ] },
  { "name": "Navigation", "components": [ { "type": "NavigationMesh" } ] },
  { "name": "Horde", "components": [
    { "type": "HordeEvent", "m_spawnMode": "FixedPoints", "m_teleportMode": "None",
      "m_spawnPoints": [ { "position": [0, 0, 13] }, { "position": [9, 0, 10] },
                         { "position": [-9, 0, 10] } ],
      "m_waves": [
        { "m_minNumberToSpawn": 3, "m_maxNumberToSpawn": 3, "m_nextWaveThreshold": 1,
          "m_delay": 0.5 },
        { "m_minNumberToSpawn": 2, "m_maxNumberToSpawn": 2, "m_nextWaveThreshold": 0 } ] } ] },)";

class HordePlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        testing::CopyShippedCreatureContent(Root());
        WriteFile("templates/Survivor Player.json", testing::SeenSurvivorTemplate());
        WriteFile("scenes/Level.json", R"({ "objects": [)" + std::string(kGround) + kObjects +
                                           testing::LevelTailWithSurvivorOnItsLayer());
        HordeZombie::SetActiveCount(0);
    }
    void TearDown() override {
        HordeZombie::SetActiveCount(0);
        SurvivorPlayTest::TearDown();
    }

    std::vector<GameObject*> Alive() const {
        std::vector<GameObject*> alive;
        for (const auto& ref : event->TrackedObjects()) {
            GameObject* object = ref.Get();
            if (object != nullptr && object->activeSelf() &&
                object->GetComponent<HordeZombie>()->IsRegistered())
                alive.push_back(object);
        }
        return alive;
    }
    static void Kill(GameObject* npc) {
        auto* target = npc->GetComponent<ZombieDamageTarget>();
        ASSERT_NE(target, nullptr);
        target->OverrideHealth(0.0f, false);
        target->Kill(Damage(1, 7, DamageDoerTypes::LocalDamageDoer, DamageGroups::Player, Vector3(),
                            DamageSourceTypes::NoWeapon, FXMaterials{}, FXHitTypes{}, DeathType{},
                            AmputableOptionTypes{}, nullptr, Vector3(), Vector3::forward(), 30.0f,
                            30.0f, AttackDirections{}, HitForceTypes::None, FXHitIntensities{},
                            DamageTypes::Melee, DeathHitPresetTypes::Generic, false, 0.0f, 0.5f));
    }
    float Distance(GameObject* npc) const {
        Vector3 d = npc->transform()->position() - survivor->transform()->position();
        d.y = 0.0f;
        return d.magnitude();
    }

    // Living particles of the shipped explosion effect within 2 m of `at`.
    static int ExplosionParticlesNear(const Vector3& at) {
        int count = 0;
        ParticleSystemManager* manager = ParticleSystemManager::Instance();
        if (manager == nullptr)
            return 0;
        for (const auto& [id, cache] : manager->ParticleObjectReferences()) {
            for (const auto& ref : cache.cachedParticleSystem) {
                const platform::ParticleSystem* system = ref.Get();
                if (system == nullptr)
                    continue;
                for (const platform::Particle& particle : system->GetParticles())
                    count += (particle.position - at).magnitude() < 2.0f ? 1 : 0;
            }
        }
        return count;
    }

    HordeEvent* event = nullptr;
};

TEST_F(HordePlayTest, AWaveRunsAtTheSurvivorKilledMembersExplodeAndTheLastWaveEndsTheEvent) {
    platform::Random::InitState(7);
    Play();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* horde = GameObject::Find("Horde");
    ASSERT_NE(horde, nullptr);
    event = horde->GetComponent<HordeEvent>();
    ASSERT_NE(event, nullptr);
    bool succeeded = false;
    event->m_onSuccess.Subscribe(&succeeded, [&succeeded] { succeeded = true; });

    event->Play();
    EXPECT_EQ(event->GetState(), HordeEvent::State::Playing);
    platform::Engine::RunFrame(kFrame);
    EXPECT_TRUE(event->TrackedObjects().empty()) << "the first wave waits for its delay";
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Alive().size() == 3; },
                                           static_cast<int>(3.0f / kFrame), kFrame))
        << "three horde zombies came";
    EXPECT_EQ(HordeZombie::ActiveCount(), 3);

    std::set<std::string> ids;
    std::vector<float> start;
    for (GameObject* npc : Alive()) {
        ids.insert(npc->GetComponent<ServerEntity>()->LocalId());
        auto* member = npc->GetComponent<HordeZombie>();
        auto* gait = npc->GetComponent<AIWithRootMotionMovementHelper>();
        EXPECT_TRUE(gait->UseFixedSpeed());
        EXPECT_EQ(gait->FixedSpeed(), member->GetRandomSpeed()) << "the seeded gait";
        EXPECT_NE(gait->FixedSpeed(), ZombieMovementSpeeds::Sprint);
        auto* brain = npc->GetComponent<NPCBrain>();
        ASSERT_NE(brain->CurrentDamageTarget(), nullptr) << "it knows its target at once";
        EXPECT_EQ(brain->CurrentDamageTarget()->gameObject(), survivor->gameObject());
        EXPECT_FALSE(npc->GetComponent<ZombieDamageTarget>()->HasLoot());
        start.push_back(Distance(npc));
    }
    EXPECT_EQ(ids, (std::set<std::string>{"e_0", "e_1", "e_2"}));

    // They run at the survivor.
    for (int frame = 0; frame < static_cast<int>(3.0f / kFrame); ++frame)
        platform::Engine::RunFrame(kFrame);
    std::vector<GameObject*> wave = Alive();
    ASSERT_EQ(wave.size(), 3u) << "nobody was removed while coming";
    for (size_t i = 0; i < wave.size(); ++i)
        EXPECT_LT(Distance(wave[i]), start[i] - 3.0f) << "horde zombie " << i << " closed in";
    // The fastest reaches the survivor and strikes it.
    auto* health = survivor->GetComponent<HealthComponent>();
    ASSERT_NE(health, nullptr);
    const float fullHealth = health->GetCurrentHealth();
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            bool inReach = false;
            for (GameObject* npc : wave)
                inReach =
                    inReach || HordeZombie::ReachDistanceSqr(npc->transform()->position(),
                                                             survivor->transform()->position()) <=
                                   HordeZombie::ATTACK_DIST;
            return inReach && health->GetCurrentHealth() < fullHealth;
        },
        static_cast<int>(5.0f / kFrame), kFrame))
        << "a horde zombie reached the survivor and struck";

    // A killed member explodes, leaves the count at once and goes 3 s later.
    GameObject* first = wave[0];
    Kill(first);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(first->GetComponent<DeathController>()->LastDeathType(), DeathType::Explode);
    EXPECT_GT(ExplosionParticlesNear(first->transform()->position()), 0)
        << "the body bursts where it stood";
    EXPECT_EQ(HordeZombie::ActiveCount(), 2);
    platform::Engine::RunFrame(kFrame);
    EXPECT_TRUE(first->activeSelf()) << "the body stays a moment";
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !first->activeSelf(); },
                                           static_cast<int>(4.0f / kFrame), kFrame))
        << "recycled after its delay";

    // Down to the threshold: the second wave.
    Kill(wave[1]);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return HordeZombie::ActiveCount() == 3; },
                                           static_cast<int>(2.0f / kFrame), kFrame))
        << "two more came";
    EXPECT_FALSE(succeeded);
    for (GameObject* npc : Alive())
        Kill(npc);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return succeeded; },
                                           static_cast<int>(2.0f / kFrame), kFrame));
    EXPECT_EQ(event->GetState(), HordeEvent::State::Finished);
    EXPECT_EQ(HordeZombie::ActiveCount(), 0);
}

}  // namespace
}  // namespace game
