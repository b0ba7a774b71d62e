// The melee swing on a small scene with a physics world: a survivor, its
// machete, zombies with capsule colliders and walls on the obstacle layer.
#include "actors/actions/MeleeAttackAction.h"

#include <gtest/gtest.h>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "camera_hud/CameraShakeController.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/FXHitColliderMaterial.h"
#include "combat/FXHitLibrary.h"
#include "combat/MeleeAttackAnimationSO.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeWeapon.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Vector3;

namespace {

// At 0.05 s a frame the damage window's opening at 0.2 s falls on the fourth frame. The tests that
// run 3, 4 or 5 frames before looking at a buffer depend on this value.
constexpr float kFrame = 0.05f;
// Layer indices, not masks: SetUp turns them into bits with a shift, so 8 becomes 256 and 9
// becomes 512. Targets and obstacles need different layers, or a zombie could count as its own
// cover.
constexpr int kObstacleLayer = 8;
constexpr int kTargetLayer = 9;
constexpr int kEntityId = 7;

// The attacker as a damage doer, as the survivor is one.
class TestFighter : public platform::Component, public IDamageDoer {
public:
    // Cleared by the test of a swing without a living owner; the other tests leave it true.
    bool alive = true;
    DamageDoerTypes doerType = DamageDoerTypes::LocalDamageDoer;

    bool IsAlive() const override { return alive; }
    int32_t GetEntityId() const override { return kEntityId; }
    DamageDoerTypes GetDamageDoerType() const override { return doerType; }
    // Damage passes through unchanged, and the sneak modifier below is a neutral 1, so the
    // expected raw damage is just the weapon's 20 times the attack's 1.2.
    float ModifyWeaponDamage(float weaponDamage) const override { return weaponDamage; }
    GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override { return nullptr; }
    // The height of 1.5 m matters: a zombie's capsule with radius 0.5 and height 2 has straight
    // sides from y 0.5 to 1.5, so its closest point lies level with the origin, at horizontal
    // distance minus radius. Another height could tilt that line and shift the reach cases.
    Vector3 GetDamageOrigin() const override {
        return transform()->position() + Vector3::up() * 1.5f;
    }
    // The Animal zombie of the case table is outside this group and must stay unhurt; the hit
    // records are expected to carry Zombie.
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return DamageGroups::Zombie; }
    DamageGroups GetMyDamageGroup() const override { return DamageGroups::Player; }
    float SneakAttackModifier() const override { return 1.0f; }
};

// A zombie whose armour halves every blow.
class TestTarget : public DamageTarget {
public:
    bool IsDead() const override { return false; }
    bool IsReady() const override { return true; }
    // One metre above the feet, the middle of the capsule. The tests expect this point as the
    // record's hit point, not the spot on the capsule nearest to the attacker.
    Vector3 GetDamageCenter() const override { return transform()->position() + Vector3::up(); }
    float GetHealth() const override { return 100.0f; }
    void OverrideHealth(float, bool) override {}
    // Halving keeps the raw and the reduced amounts apart in the records: a raw 24 must arrive
    // beside a reduced 12.
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes, float) const override {
        return rawDamage * 0.5f;
    }
    // Keeps its queue for the checks: no per-frame merge.
    void Update() override {}
};

// The names tie the definitions together: the attack animations play the state Swing, the machete
// names the layer Base, and the state's speed follows the MeleeAttackSpeed parameter that the
// speed test reads back.
constexpr const char* kController = R"({
  "parameters": [ { "name": "MeleeAttackSpeed", "type": "Float", "default": 1 } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "length": 1, "loop": true },
      { "name": "Swing", "length": 1, "speedParameter": "MeleeAttackSpeed" } ] } ] })";

// One definition file: the name is its path below the definitions folder without the extension,
// and also the key by which other definitions refer to it, as attacks/Swing does with
// attacks/SwingAnim.
struct Shape {
    const char* name;
    const char* body;
};
// Timing: a 1 s swing whose damage window is [0.2, 0.4]; it comes from the
// right. Swing hits one zombie, Sweep every zombie, Narrow has no arc.
const Shape kDefinitions[] = {
    {"stats/Damage", R"({ "type": "ActorStatSO", "m_actorStatType": "Damage" })"},
    {"stats/StoppingPower", R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower" })"},
    {"stats/DegradationPerHit",
     R"({ "type": "ActorStatSO", "m_actorStatType": "DegradationPerHit" })"},
    {"stats/Durability", R"({ "type": "ActorStatSO", "m_actorStatType": "Durability" })"},
    {"stats/MeleeAttackSpeed",
     R"({ "type": "ActorStatSO", "m_actorStatType": "MeleeAttackSpeed" })"},
    {"attacks/SwingAnim", R"({ "type": "MeleeAttackAnimationSO", "m_attackDurationSecs": 1,
        "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.4, "m_animatorStateName": "Swing",
        "m_attackDir": "Right" })"},
    {"attacks/StraightAnim", R"({ "type": "MeleeAttackAnimationSO", "m_attackDurationSecs": 1,
        "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.4, "m_animatorStateName": "Swing" })"},
    {"attacks/Swing", R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/SwingAnim",
        "m_damageArc": 90, "m_maxAttackDistance": 2, "m_canHitMultipleEnemies": false,
        "m_damageMultiplier": 1.2, "m_hitForce": ["Light", "KnockBack"],
        "m_fxHitIntensity": "Normal", "m_deathHitPresetTypes": "Generic",
        "m_shakeForce": 2 })"},
    {"attacks/Sweep", R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/SwingAnim",
        "m_damageArc": 90, "m_maxAttackDistance": 2, "m_damageMultiplier": 1.2,
        "m_damageMultiplierWhenHittingMultipleEnemies": 0.5, "m_hitForce": ["Light", "KnockBack"],
        "m_fxHitIntensity": "Normal" })"},
    {"attacks/Narrow", R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/SwingAnim",
        "m_damageArc": 0, "m_maxAttackDistance": 2, "m_canHitMultipleEnemies": false,
        "m_damageMultiplier": 1.2, "m_hitForce": "Light" })"},
    {"attacks/Straight", R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/StraightAnim",
        "m_damageArc": 90, "m_maxAttackDistance": 2, "m_damageMultiplier": 1.2 })"},
    {"attacks/Charged", R"({ "type": "ChargedAttackSO", "m_animationSO": "attacks/SwingAnim",
        "m_damageArc": 90, "m_maxAttackDistance": 2, "m_damageMultiplier": 1.2,
        "m_minDamageTimeThreshold": 1, "m_maxDamageTimeThreshold": 2,
        "m_chargedAttackTimeDamageCurve": [[0, 0.1], [1, 0.1]],
        "m_perfectHitDistanceStart": 0.5 })"},
    {"audio/Hit",
     R"({ "type": "AudioCueSO", "m_playList": { "m_soundList": ["audio/HitClip"] } })"},
    {"audio/HitClip", R"({ "type": "AudioClip", "m_length": 0.3 })"},
};

// Weapon stats: damage 20, stopping power 10, wear 2 of 40 durability a hit.
constexpr const char* kMachete = R"({ "name": "Machete", "components": [
  { "type": "ActorStatModule", "m_actorStats": [
      { "m_actorStatSo": "stats/Damage", "m_baseValue": 20 },
      { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 10 },
      { "m_actorStatSo": "stats/DegradationPerHit", "m_baseValue": 2 },
      { "m_actorStatSo": "stats/Durability", "m_baseValue": 40 } ] },
  { "type": "MeleeWeapon", "m_canBeDestroyed": true, "m_damageType": "Melee",
    "m_hitType": "Slash", "m_fxHitMaterial": "Metal", "m_damageSourceType": "MeleeWeapon",
    "m_playerBaseAnimationLayer": "Base", "m_chargedAttack": "attacks/Charged" } ] })";

// With playOnAwake off, particles appear only when something emits them, so the obstacle test can
// take a count of 5 as proof of one burst.
constexpr const char* kSparks = R"({ "name": "Sparks", "components": [
  { "type": "ParticleSystem", "playOnAwake": false, "loop": false },
  { "type": "ParticleBurstQuantity", "burstQuantity": 5 } ] })";

// Every hit type and material pair plays the sparks with the hit sound.
std::string FxTable() {
    // The list of 15 material pairs is built once and repeated inside each of the 6 hit types,
    // which gives 90 identical entries. Whatever pair a hit selects, it finds the same sound and
    // sparks.
    std::string pairs;
    for (int i = 0; i < 15; ++i) {
        pairs +=
            std::string(i ? "," : "") +
            R"({ "m_intensityFxs": [ { "m_audioCue": "audio/Hit", "m_particles": ["Sparks"] } ] })";
    }
    std::string types;
    for (int i = 0; i < 6; ++i)
        types += std::string(i ? "," : "") + R"({ "m_materialPairs": [)" + pairs + "] }";
    return R"({ "type": "FXHitLibrarySO", "m_hitTypes": [)" + types + "] }";
}

// Builds the whole scene anew for each test: definition files on disk, the managers, the attacker
// with its animator and action, and a machete it owns. Tests add their own zombies and walls, then
// swing.
class MeleeAttackActionTest : public platform::testkit::EngineTest {
protected:
    // Each file is written before the first call that loads it: definitions before the hit library
    // and stats, the controller before SetController, the templates before they are instantiated.
    void SetUp() override {
        EngineTest::SetUp();
        for (const Shape& d : kDefinitions)
            WriteFile(std::string("definitions/") + d.name + ".json", d.body);
        WriteFile("definitions/fx/HitLibrary.json", FxTable());
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Fighter.json", kController);
        WriteFile("templates/Machete.json", kMachete);
        WriteFile("templates/Sparks.json", kSparks);
        WriteFile(
            "templates/MeleeAttackAction.json",
            R"({ "name": "MeleeAttackAction", "components": [ { "type": "MeleeAttackAction" } ] })");

        GameObject* scene = GameObject::Create("SceneManagers");
        scene->AddComponent<ActionContainer>();
        manager = scene->AddComponent<DamageManager>();
        // The two masks separate what blocks a blow from what can receive one; Zombie and Wall put
        // their objects on the matching layers.
        manager->SetHitObstaclesLayerMask(1 << kObstacleLayer);
        manager->SetHitDamageTargetsLayerMask(1 << kTargetLayer);
        shake = scene->AddComponent<CameraShakeController>();
        scene->AddComponent<FXHitLibrary>()->SetLibrary(
            platform::AssetDatabase::Load<FXHitLibrarySO>("fx/HitLibrary"));
        scene->AddComponent<ParticleSystemManager>();

        survivor = GameObject::Create("Survivor");
        // The tag changes which target a single-target attack picks; one test swaps it for
        // Untagged to get the enemy's choice.
        survivor->SetTag("Player");
        auto* stats = survivor->AddComponent<ActorStatModule>();
        // The base value is left at its default, with which the 1 s swing lasts 1 s. The attack
        // speed test replaces this stat with one of 1.25.
        std::vector<SerializableActorStats> speed(1);
        speed[0].m_actorStatSo =
            platform::AssetDatabase::Load<ActorStatSO>("stats/MeleeAttackSpeed");
        stats->Initialize(&speed, nullptr);
        fighter = survivor->AddComponent<TestFighter>();
        // The animator sits on a child object, while the helper, the stats and the action player
        // sit on the survivor itself.
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(survivor->transform());
        animator = model->AddComponent<platform::Animator>();
        animator->SetController("Fighter");
        model->AddComponent<AnimationNotifier>();
        survivor->AddComponent<AnimatorHelper>();
        player = survivor->AddComponent<ActionControllerPlayer>();
        // All swings of a test reuse this one action, so the tests that loop over cases also
        // depend on the stop clearing the hit registry and the timer of the swing before.
        action = player->CreateAction<MeleeAttackAction>(
            *platform::ObjectTemplate::Load("MeleeAttackAction"));

        GameObject* machete = platform::Instantiate("Machete");
        weapon = machete->GetComponent<MeleeWeapon>();
        // Ownership is set once the fighter and its stats exist. The attack speed test calls this
        // again after changing the stat.
        weapon->SetOwner(fighter);
    }
    // Both folders are static settings that outlive the fixture. Without putting them back, later
    // tests in the same process would look for assets under this test's root.
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    const MeleeAttackSO* Attack(const char* key) {
        return platform::AssetDatabase::Load<MeleeAttackSO>(std::string("attacks/") + key);
    }

    // A zombie standing at (x, 0, z), its capsule 2 m high.
    TestTarget* Zombie(float x, float z, float capsuleRadius = 0.5f, float targetRadius = 1.0f,
                       DamageGroups group = DamageGroups::Zombie) {
        // The capsule radius decides how far away the closest point is, while the target radius is
        // a separate property of the damage target, so the cases can vary one without the other.
        GameObject* go = GameObject::Create("Zombie");
        go->SetLayer(kTargetLayer);
        go->transform()->SetPosition(Vector3(x, 0.0f, z));
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(capsuleRadius);
        capsule->SetHeight(2.0f);
        // The centre at half the height stands the capsule on the ground, from y 0 to y 2.
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* target = go->AddComponent<TestTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(group);
        target->SetTargetRadius(targetRadius);
        // Called last, when collider, group and radius are in place; the 100 agrees with what
        // GetHealth reports.
        target->Initialize(100.0f);
        return target;
    }

    // A wall on the obstacle layer; a hit material when asked.
    GameObject* Wall(const Vector3& center, const Vector3& size, bool withMaterial) {
        GameObject* go = GameObject::Create("Wall");
        go->SetLayer(kObstacleLayer);
        go->transform()->SetPosition(center);
        // The size extends to both sides of the centre: a wall centred at z 0.7 and 0.2 deep
        // reaches from z 0.6 to 0.8.
        go->AddComponent<platform::BoxCollider>()->SetSize(size);
        if (withMaterial)
            go->AddComponent<FXHitColliderMaterial>()->SetFXMaterial(FXMaterials::Concrete);
        return go;
    }

    // Hands back the player's error registry, so a caller can check that the swing was accepted.
    // The action has only started on return; frames must still be run.
    ErrorRegistry& Swing(const MeleeAttackSO* attack, float offset = 0.0f) {
        MeleeAttackActionParameter parameter;
        parameter.Executer = survivor;
        parameter.Weapon = weapon;
        parameter.MeleeAttack = attack;
        parameter.AttackAnimationTimeOffset = offset;
        return player->PlayAction(action, parameter);
    }

    // Frames until the swing ends; its seconds.
    float RunToEnd() {
        // Time counts from this call, not from the start of the swing, so a test that has already
        // run some frames must subtract them from what it expects.
        float t = 0.0f;
        // The 5 s limit ends the loop even if the action never stops; a swing here lasts little
        // more than one second.
        while (action->IsRunning() && t < 5.0f) {
            Frames(1, kFrame);
            t += kFrame;
        }
        return t;
    }

    // The attack id the next draw of the attacker will get.
    static int NextAttackId() { return DamageManager::NewAttackId(kEntityId) + 1; }

    // These pointers are borrowed: the objects belong to the scene that SetUp builds, and nothing
    // here deletes them.
    DamageManager* manager = nullptr;
    CameraShakeController* shake = nullptr;
    GameObject* survivor = nullptr;
    TestFighter* fighter = nullptr;
    platform::Animator* animator = nullptr;
    ActionControllerPlayer* player = nullptr;
    MeleeAttackAction* action = nullptr;
    MeleeWeapon* weapon = nullptr;
};

// Compares each component with an absolute tolerance, since directions and positions come out of
// float arithmetic.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// LeftHalf covers only the side of negative x, so part of the target stays visible past the wall's
// edge.
enum class Obstacle { None, Full, LeftHalf };

TEST_F(MeleeAttackActionTest, TargetsByDistanceAngleAndObstacleGiveTheExactHitsAndRecords) {
    // The attacker stands at the origin facing +z; its damage origin is
    // 1.5 m up, where the capsules' closest points lie d = distance - radius
    // away. Swing accepts ±90 degrees at d 0, narrowing to ±45 at d 1.5.
    struct Case {
        const char* name;
        const char* attack;
        // Ground position of the zombie. The attacker faces +z, so x 0.7878 and z 0.1389 are 0.8 m
        // away at 80 degrees, which leaves d 0.3 after the radius of 0.5.
        float x, z;
        float capsuleRadius, targetRadius;
        Obstacle obstacle;
        DamageGroups group;
        bool hit;
    };
    // The reach of 2 is exclusive: z 2.5 gives d 2.0 and misses, z 2.49 gives 1.99 and hits. The
    // 60 degree case stands 2.1 m away, so d is 1.6, where only 45 degrees are accepted. Narrow
    // has arc 0: straight ahead still hits, but x 0.05, about 1.3 degrees off, does not.
    const Case cases[] = {
        {"ahead in reach", "Swing", 0.0f, 1.5f, 0.5f, 1.0f, Obstacle::None, DamageGroups::Zombie,
         true},
        {"closest point exactly at the reach", "Swing", 0.0f, 2.5f, 0.5f, 2.5f, Obstacle::None,
         DamageGroups::Zombie, false},
        {"closest point just inside the reach", "Swing", 0.0f, 2.49f, 0.5f, 2.5f, Obstacle::None,
         DamageGroups::Zombie, true},
        {"exactly at the accepted angle", "Narrow", 0.0f, 2.2f, 0.5f, 1.0f, Obstacle::None,
         DamageGroups::Zombie, true},
        {"just off the accepted angle", "Narrow", 0.05f, 2.2f, 0.5f, 1.0f, Obstacle::None,
         DamageGroups::Zombie, false},
        {"80 degrees off but close", "Swing", 0.7878f, 0.1389f, 0.5f, 1.0f, Obstacle::None,
         DamageGroups::Zombie, true},
        {"60 degrees off and far", "Swing", 1.8187f, 1.05f, 0.5f, 1.0f, Obstacle::None,
         DamageGroups::Zombie, false},
        {"behind a wall", "Swing", 0.0f, 1.5f, 0.5f, 1.0f, Obstacle::Full, DamageGroups::Zombie,
         false},
        {"half behind a wall", "Swing", 0.0f, 1.5f, 0.5f, 0.5f, Obstacle::LeftHalf,
         DamageGroups::Zombie, true},
        {"of a group the weapon does not hurt", "Swing", 0.0f, 1.5f, 0.5f, 1.0f, Obstacle::None,
         DamageGroups::Animal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTarget* zombie = Zombie(c.x, c.z, c.capsuleRadius, c.targetRadius, c.group);
        GameObject* wall = nullptr;
        // Spans x -2 to 2 and z 0.6 to 0.8, in front of a capsule that begins at z 1.0, so the
        // zombie is covered across its whole width.
        if (c.obstacle == Obstacle::Full)
            wall = Wall(Vector3(0.0f, 1.0f, 0.7f), Vector3(4.0f, 2.0f, 0.2f), false);
        // Spans x -2 to 0 and ends at the centre line, leaving the zombie's other half open; that
        // is enough for a hit.
        if (c.obstacle == Obstacle::LeftHalf)
            wall = Wall(Vector3(-1.0f, 1.0f, 0.7f), Vector3(2.0f, 2.0f, 0.2f), false);
        // Wear carries over between cases, so each starts at full durability. One hit then costs 2
        // of 40, which is 0.05, and leaves 0.95.
        weapon->SetDurabilityNormalized(1.0f);
        // Reading the id uses one up: if the draw returns 4, the swing gets 5. It has to stand
        // directly before the swing, with no other draw for this entity in between.
        const int attackId = NextAttackId();

        ASSERT_FALSE(Swing(Attack(c.attack)).HasErrors());
        const float seconds = RunToEnd();
        // Asserted, not merely expected, because the block below reads the first record. The
        // record is still there after the run because TestTarget does not merge its queue.
        ASSERT_EQ(zombie->DamageBuffer().size(), c.hit ? 1u : 0u);
        EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
        EXPECT_NEAR(weapon->DurabilityNormalized(), c.hit ? 0.95f : 1.0f, 1e-6f) << "wear";
        // One hit lengthens the swing by 0.0875 s. The tolerance of one 0.05 s frame absorbs the
        // rounding to whole frames and is still smaller than that difference, so a missing hit
        // stop would show.
        EXPECT_NEAR(seconds, c.hit ? 1.0875f : 1.0f, kFrame) << "a hit stop lengthens the swing";
        if (c.hit) {
            const Damage& d = zombie->DamageBuffer()[0];
            EXPECT_EQ(d.AttackId(), attackId) << "drawn in the window's first frame";
            EXPECT_EQ(d.DamageDoerId(), kEntityId);
            EXPECT_EQ(d.DamageDoerType(), DamageDoerTypes::LocalDamageDoer);
            EXPECT_EQ(d.DamageTarget(), zombie);
            EXPECT_FLOAT_EQ(d.RawDamageQuantity(), 24.0f) << "20 x 1.2";
            EXPECT_FLOAT_EQ(d.DamageReducedByArmor(), 12.0f);
            EXPECT_FLOAT_EQ(d.StoppingPowerQuantity(), 12.0f) << "10 x 1.2";
            ExpectNear(d.HitPoint(), zombie->GetDamageCenter());
            EXPECT_EQ(d.DamageType(), DamageTypes::Melee);
            EXPECT_EQ(d.DamageGroups(), DamageGroups::Zombie);
            EXPECT_EQ(d.WeaponType(), DamageSourceTypes::MeleeWeapon);
            EXPECT_EQ(d.FXMaterial(), FXMaterials::Metal);
            EXPECT_EQ(d.FXHitType(), FXHitTypes::Slash);
            ExpectNear(d.WeaponDamageOrigin(), Vector3(0.0f, 1.5f, 0.0f));
            // An ordinary swing is not critical; the charged attack test expects the opposite.
            EXPECT_FALSE(d.IsCritic());
            EXPECT_GE(d.RandomValue(), 0.0f);
            EXPECT_LE(d.RandomValue(), 1.0f);
            EXPECT_EQ(d.HitForce(), HitForceTypes::Light) << "the weaker force on a cool target";
        }
        // Immediate destruction removes the colliders before the next case starts; a leftover
        // zombie or wall would take or block its blow.
        platform::Object::DestroyImmediate(zombie->gameObject());
        if (wall != nullptr)
            platform::Object::DestroyImmediate(wall);
    }
}

TEST_F(MeleeAttackActionTest, AHitCarriesTheRecordOfItsAttack) {
    TestTarget* zombie = Zombie(0.0f, 1.5f);
    // A hit source whose wave peaks one frame after the hit, felt everywhere:
    // the offset felt then is the impulse's velocity.
    auto* hits = GameObject::Create("Hits")->AddComponent<platform::ImpulseSource>();
    // 0.25 / 0.05 gives 5 cycles a second, a period of 0.2 s, so a quarter wave, the peak, comes
    // exactly one 0.05 s frame after the impulse.
    hits->frequency = 0.25f / kFrame;
    // A long sustain, no decay and a wide radius keep time and distance from weakening the wave,
    // so the offset can be compared with the exact force.
    hits->sustainTime = 10.0f;
    hits->decayTime = 0.0f;
    hits->impactRadius = 1000.0f;
    shake->SetImpulseSource(CameraImpulseType::Hits, hits);
    Swing(Attack("Swing"));
    // Stops in the frame that queues the damage, which is also the impulse's start; the single
    // frame after it then reaches the wave's peak.
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return !zombie->DamageBuffer().empty(); }, 100, kFrame));
    Frames(1, kFrame);
    Vector3 offset;
    platform::Quaternion rotation;
    ASSERT_TRUE(platform::CameraImpulse::GetImpulseAt(Vector3::zero(), false, 1, offset, rotation));
    ExpectNear(offset, Vector3(0.0f, -2.0f, 0.0f));  // default direction x force 2
    RunToEnd();
    ASSERT_EQ(zombie->DamageBuffer().size(), 1u);
    const Damage& d = zombie->DamageBuffer()[0];
    // From the right: half the way to the target plus its left-hand side.
    ExpectNear(d.Direction(), Vector3(-1.0f, 0.0f, 0.5f));
    EXPECT_EQ(d.AttackDirection(), AttackDirections::Right);
    EXPECT_EQ(d.FXHitIntensity(), FXHitIntensities::Normal);
    EXPECT_EQ(d.DeathDeathHitPresetType(), DeathHitPresetTypes::Generic);
    // The flag becomes true on the hit, but the end of the swing recycles the action, so code that
    // needs it must read it before the stop.
    EXPECT_TRUE(action->HasHitSomething() == false) << "recycled by the stop";
    EXPECT_FLOAT_EQ(zombie->CurrentDamageHeat(), 0.5f);
}

TEST_F(MeleeAttackActionTest, HittingEveryEnemyGivesTheLaterOnesTheLightForceAndTheirShare) {
    TestTarget* near = Zombie(0.0f, 1.5f);
    // About 2.02 m away, so d is 1.52: farther than the first zombie's 1.0 but still within the
    // reach of 2, and only some 9 degrees off the axis.
    TestTarget* far = Zombie(0.3f, 2.0f);
    Swing(Attack("Sweep"));
    // Five frames are 0.25 s, inside the window of 0.2 to 0.4, so the swing is still running and
    // its timer can be read below.
    Frames(5, kFrame);  // into the window
    ASSERT_EQ(near->DamageBuffer().size(), 1u);
    ASSERT_EQ(far->DamageBuffer().size(), 1u);
    const Damage& first = near->DamageBuffer()[0];
    const Damage& second = far->DamageBuffer()[0];
    EXPECT_EQ(first.AttackId(), second.AttackId()) << "one frame, one attack";
    EXPECT_EQ(first.HitForce(), HitForceTypes::Light);
    EXPECT_FLOAT_EQ(first.RawDamageQuantity(), 24.0f);
    EXPECT_EQ(second.HitForce(), HitForceTypes::LightAdditive);
    // 24 times the attack's share of 0.5 for further enemies; armour then halves the 12 to 6.
    EXPECT_FLOAT_EQ(second.RawDamageQuantity(), 12.0f);
    EXPECT_FLOAT_EQ(second.DamageReducedByArmor(), 6.0f);
    EXPECT_FLOAT_EQ(second.StoppingPowerQuantity(), 12.0f) << "not multiplied";
    // Two hits wear 2 each, 4 of 40, so 0.9 remains.
    EXPECT_NEAR(weapon->DurabilityNormalized(), 0.9f, 1e-6f) << "each target wears the weapon";
    EXPECT_NEAR(action->GetTimer().Duration(), 1.0f + 2 * 0.0875f, 1e-6f);
    RunToEnd();
    // The rest of the window passes over the zombie again, and the hit registry must keep it from
    // being queued a second time.
    EXPECT_EQ(near->DamageBuffer().size(), 1u) << "a target is hit once per attack";
}

TEST_F(MeleeAttackActionTest, ASingleTargetAttackNeverHitsASecondOne) {
    TestTarget* near = Zombie(0.0f, 1.5f);
    TestTarget* far = Zombie(0.3f, 2.0f);
    Swing(Attack("Swing"));
    RunToEnd();
    EXPECT_EQ(near->DamageBuffer().size(), 1u);
    EXPECT_TRUE(far->DamageBuffer().empty()) << "also not in later frames of the window";
    // Just one hit's wear, so the zombie that was passed over cost the weapon nothing.
    EXPECT_NEAR(weapon->DurabilityNormalized(), 0.95f, 1e-6f);
}

TEST_F(MeleeAttackActionTest, EveryFrameOfTheWindowDrawsANewAttackId) {
    TestTarget* first = Zombie(0.0f, 1.5f);
    // At z 6 the closest point is 5.5 m away, out of reach, so the window's first frame can hit
    // only the other zombie.
    TestTarget* late = Zombie(0.0f, 6.0f);
    Swing(Attack("Sweep"));
    Frames(4, kFrame);  // the window's first frame
    ASSERT_EQ(first->DamageBuffer().size(), 1u);
    // Now about 1.65 m away, d 1.15, and 14 degrees off the axis: within reach and arc for the
    // next frame.
    late->transform()->SetPosition(Vector3(0.4f, 0.0f, 1.6f));
    Frames(1, kFrame);
    ASSERT_EQ(late->DamageBuffer().size(), 1u);
    // The two hits fall in consecutive frames of one swing, so their ids differ by exactly one; an
    // attack id marks a frame of hits, not a whole swing.
    EXPECT_EQ(late->DamageBuffer()[0].AttackId(), first->DamageBuffer()[0].AttackId() + 1);
    EXPECT_EQ(late->DamageBuffer()[0].HitForce(), HitForceTypes::LightAdditive)
        << "the attack already used its full force";
}

TEST_F(MeleeAttackActionTest, APlayerHitsTheNearestAndAnEnemyTheFirstRegistered) {
    for (bool isPlayer : {true, false}) {
        SCOPED_TRACE(isPlayer);
        survivor->SetTag(isPlayer ? "Player" : "Untagged");
        // Creation order is part of the test: the farther zombie must come first, so that nearest
        // and first registered are different targets and the two choices can be told apart.
        TestTarget* far = Zombie(-0.3f, 2.0f);  // registered first
        TestTarget* near = Zombie(0.3f, 1.2f);
        Swing(Attack("Swing"));
        RunToEnd();
        EXPECT_EQ(near->DamageBuffer().size(), isPlayer ? 1u : 0u);
        EXPECT_EQ(far->DamageBuffer().size(), isPlayer ? 0u : 1u);
        platform::Object::DestroyImmediate(far->gameObject());
        platform::Object::DestroyImmediate(near->gameObject());
    }
}

TEST_F(MeleeAttackActionTest, AnOffsetShortensTheSwingButNotItsWindow) {
    TestTarget* zombie = Zombie(0.0f, 1.5f);
    Swing(Attack("Swing"), 0.3f);
    // The timer loses the skipped 0.3 s, while the damage window keeps counting from the start of
    // the swing: after 3 frames, 0.15 s, nothing is hit, and the fourth frame at 0.2 s hits.
    EXPECT_NEAR(action->GetTimer().Duration(), 0.7f, 1e-6f);
    Frames(3, kFrame);
    EXPECT_TRUE(zombie->DamageBuffer().empty()) << "the window opens at 0.2 s";
    Frames(1, kFrame);
    EXPECT_EQ(zombie->DamageBuffer().size(), 1u);
    // The total is 0.7 plus a hit stop of 0.0875, less the 0.2 s already run, which leaves 0.5875.
    EXPECT_NEAR(RunToEnd(), 0.7f + 0.0875f - 4 * kFrame, kFrame);
}

TEST_F(MeleeAttackActionTest, TheWeaponsAttackSpeedScalesTheSwingAndTheAnimator) {
    auto* stats = survivor->GetComponent<ActorStatModule>();
    std::vector<SerializableActorStats> speed(1);
    speed[0].m_actorStatSo = platform::AssetDatabase::Load<ActorStatSO>("stats/MeleeAttackSpeed");
    // A speed of 1.25 turns the 1 s swing into 1 / 1.25 = 0.8 s, and the animator parameter must
    // get the same factor to stay in step with the timer.
    speed[0].m_baseValue = 1.25f;
    stats->CustomInitialize(&speed, nullptr);
    weapon->SetOwner(fighter);
    Swing(Attack("Swing"));
    EXPECT_NEAR(action->GetTimer().Duration(), 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MeleeAttackSpeed"), 1.25f);
    RunToEnd();
    // Stop gives the parameter back, so a weapon's speed does not leak into later animations that
    // use it.
    EXPECT_FLOAT_EQ(animator->GetFloat("MeleeAttackSpeed"), 1.0f) << "the animation's own speed";
}

TEST_F(MeleeAttackActionTest, APerfectChargedHitDealsAtLeastTheComboDamage) {
    TestTarget* zombie = Zombie(0.0f, 1.5f);  // 1 m: between the perfect 0.5 and the reach 2
    MeleeAttackActionParameter parameter;
    parameter.Executer = survivor;
    parameter.Weapon = weapon;
    // For a charged attack the parameter must hold the weapon's own charged attack, here the one
    // named in the machete's template.
    parameter.MeleeAttack = weapon->ChargedAttack();
    parameter.IsChargedAttack = true;
    // Lies between the thresholds 1 and 2 of the charged attack, inside its damage time range.
    parameter.ChargedAttackTime = 1.5f;
    ASSERT_FALSE(player->PlayAction(action, parameter).HasErrors());
    RunToEnd();
    ASSERT_EQ(zombie->DamageBuffer().size(), 1u);
    const Damage& d = zombie->DamageBuffer()[0];
    EXPECT_TRUE(d.IsCritic());
    // The curve alone would give 0.1 x 1.5 x 24 = 3.6, far below an uncharged blow. The low curve
    // values are there so that the lower limit of 24 decides the result.
    EXPECT_FLOAT_EQ(d.RawDamageQuantity(), 24.0f) << "0.1 x 1.5 x 24 is raised to the combo 24";
}

TEST_F(MeleeAttackActionTest, WithoutALivingOwnerNothingIsDamaged) {
    TestTarget* zombie = Zombie(0.0f, 1.5f);
    // The owner remains assigned but reports itself dead. The swing is still accepted and plays to
    // its end; only the damage and the wear are left out.
    fighter->alive = false;
    // The capture has to exist before the swing, because the message is logged while it runs.
    LogCapture log;
    Swing(Attack("Swing"));
    RunToEnd();
    EXPECT_TRUE(zombie->DamageBuffer().empty());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Something really wrong happened. Melee attacks are instant "
                             "so the DamageDoer should exist: Weapon: Machete Attack: Swing"));
    EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
    EXPECT_NEAR(weapon->DurabilityNormalized(), 1.0f, 1e-6f);
}

TEST_F(MeleeAttackActionTest, AnAttackWithoutDirectionIsLoggedAndStillHits) {
    TestTarget* zombie = Zombie(0.0f, 1.5f);
    LogCapture log;
    // The animation of this attack sets no direction, so it counts as None. The record then gets
    // the plain offset to the target, 1.5 m along z and not scaled to unit length.
    Swing(Attack("Straight"));
    RunToEnd();
    ASSERT_EQ(zombie->DamageBuffer().size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR[ Unrecognized attack direction None"));
    // The horizontal offset to the target's damage centre.
    ExpectNear(zombie->DamageBuffer()[0].Direction(), Vector3(0.0f, 0.0f, 1.5f));
}

TEST_F(MeleeAttackActionTest, WithoutAnAnimatorHelperThereIsNoHitStop) {
    // Removed at once, so the helper is already gone when the swing starts.
    platform::Object::DestroyImmediate(survivor->GetComponent<AnimatorHelper>());
    TestTarget* zombie = Zombie(0.0f, 1.5f);
    LogCapture log;
    Swing(Attack("Swing"));
    // Without the hit stop the swing keeps its plain length, although the zombie is hit.
    EXPECT_NEAR(RunToEnd(), 1.0f, kFrame);
    EXPECT_EQ(zombie->DamageBuffer().size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] There is no Animatorhelper in Survivor No hitstop animation "
                             "will be played"));
    EXPECT_NEAR(weapon->DurabilityNormalized(), 0.95f, 1e-6f) << "the other effects still run";
}

TEST_F(MeleeAttackActionTest, AnObstacleWithAHitMaterialShowsItsEffect) {
    TestTarget* zombie = Zombie(0.0f, 1.5f);
    Wall(Vector3(0.0f, 1.0f, 0.7f), Vector3(4.0f, 2.0f, 0.2f), true);
    Swing(Attack("Swing"));
    // Runs only to the window's first frame, so the blocked blow has emitted a single burst when
    // the particles are counted.
    Frames(4, kFrame);
    EXPECT_TRUE(zombie->DamageBuffer().empty());
    GameObject* sparks = Prefabs::Get("Sparks");
    ASSERT_NE(sparks, nullptr);
    // The cache is keyed by the instance id of the prefab, not of a spawned copy, hence the lookup
    // of the prefab first.
    const auto& cache = ParticleSystemManager::Instance()->ParticleObjectReferences();
    auto it = cache.find(sparks->GetInstanceID());
    ASSERT_NE(it, cache.end()) << "the sparks were emitted";
    platform::ParticleSystem* system = it->second.cachedParticleSystem.at(0).Get();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->particleCount(), 5);
    // The wall's centre at 0.7 less half its depth of 0.2 gives 0.6, the face turned to the
    // attacker.
    EXPECT_NEAR(system->GetParticles()[0].position.z, 0.6f, 1e-3f) << "on the wall's near face";
}

TEST_F(MeleeAttackActionTest, ATargetBehindAWallWearsTheWeaponOnceAnAttackHasHit) {
    // A sweeping attack that hit one zombie still runs its after-hit effects
    // for a zombie it reaches behind a wall, but once per attack, not in
    // every frame of the window.
    Zombie(0.0f, 1.5f);
    // Stands at about 50 degrees with d 1.06, within reach of the sweep. The wall spans x 0.75 to
    // 0.95 and z 0 to 1.2, and the line to the zombie crosses it at about z 0.63.
    TestTarget* hidden = Zombie(1.2f, 1.0f, 0.5f, 0.3f);
    Wall(Vector3(0.85f, 1.0f, 0.6f), Vector3(0.2f, 2.0f, 1.2f), false);
    Swing(Attack("Sweep"));
    RunToEnd();
    EXPECT_TRUE(hidden->DamageBuffer().empty());
    // One wear of 0.05 for the real hit and one for the hidden zombie. Without the blocked
    // registry, each further frame of the window would take another 0.05.
    EXPECT_NEAR(weapon->DurabilityNormalized(), 0.9f, 1e-6f);
}

TEST_F(MeleeAttackActionTest, AnAttackWithoutWeaponOrDefinitionIsRefused) {
    // The weapon is left unset on purpose; executer and attack are valid, so the first error must
    // be the one about the weapon.
    MeleeAttackActionParameter parameter;
    parameter.Executer = survivor;
    parameter.MeleeAttack = Attack("Swing");
    LogCapture log;
    ErrorRegistry& errors = player->PlayAction(action, parameter);
    ASSERT_TRUE(errors.HasErrors());
    EXPECT_EQ(errors.GetError(0).Code, MeleeAttackAction::NO_WEAPON_ERROR.Code);
    // The context prints the missing weapon as empty text and still names the attack, which tells
    // the reader of a log which request was refused.
    EXPECT_EQ(action->GetErrorRegistry().Context(),
              "Error playing action: MeleeAttackAction with executer: Survivor. Parameters: "
              "Weapon: , MeleeAttack: Swing, IsChargedAttack: False, ChargedAttackTime: 0, "
              "AttackAnimationTimeOffset: 0");
    // A refused action must not be left registered as running on the player.
    EXPECT_EQ(player->RunningActions(), 0);
}

}  // namespace
