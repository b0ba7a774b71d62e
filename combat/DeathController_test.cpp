// How a killed actor dies: the death chosen from the killing hit, the
// weapon's allowances and the actor's allowed deaths; the same options
// always giving the same death; and a revive or reuse undoing all of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BaseMovementController.h"
#include "combat/AmputateController.h"
#include "combat/DeathController.h"
#include "combat/LimbModule.h"
#include "combat/RagdollController.h"
#include "combat/Weapon.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipmentHelper.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using State = RagdollController::RagdollState;

// Concrete weapon for the hand: it supplies the attack distance, so the tests need no real weapon
// class.
class DroppableWeapon : public Weapon {
public:
    float GetAttackDistance() const override { return 1.0f; }
};
// Makes the type creatable by name; the Knife template written in SetUp lists "DroppableWeapon"
// among its components.
REGISTER_COMPONENT(DroppableWeapon);

constexpr int kActorLayer = 11;
constexpr int kDeadLayer = 21;
// Passing this as the weapon's allowance makes the bit test in IsDeathTypeAvailable succeed for
// each death type used below, so the choice then rests on damage, the random number and the
// actor's own list.
constexpr DeathType kAllDeaths = DeathType::Normal | DeathType::Ragdoll |
                                 DeathType::Ragdoll_Amputations | DeathType::Explode |
                                 DeathType::KnockDown | DeathType::Execution;

// The same number goes into all four bounds, which leaves the range no spread and keeps the
// ragdoll push the same in each run.
IntervalRange Fixed(float v) {
    return IntervalRange(v, v, v, v);
}

// Damage is set against 100, so it compares directly with lifeRange x 100: 30 reaches a range of
// 0.3. The default attack position has a negative z, which is behind a zombie facing +z.
DeathOptions Options(float damage, DeathType weapon, float random, bool execution = false,
                     Vector3 attackPosition = {0, 1, -2}) {
    return DeathOptions(damage, 100, weapon, attackPosition, DeathHitPresetTypes::Generic, random,
                        AmputableOptionTypes::Separate, {0, 0, 1}, execution);
}

// A zombie facing +z with a one-bone ragdoll, five amputable limbs, movement
// locks, a held weapon and a hat to hide at death.
struct Zombie {
    GameObject* root = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::Collider* collider = nullptr;
    platform::Animator* animator = nullptr;
    RagdollController* ragdoll = nullptr;
    AmputateController* amputate = nullptr;
    BaseMovementController* movement = nullptr;
    EquipmentHelper* equipment = nullptr;
    GameObject* hat = nullptr;
    // Parent of the limb bones; a scale of zero here is how the tests see that the torso is
    // hidden.
    GameObject* pelvis = nullptr;
    std::vector<AmputableLimb*> limbs;
    DeathController* death = nullptr;
};

// Each test gets its own controller file, weapon template and push preset, written in SetUp; Make
// then builds actors from them. Layer names and the controller folder are static settings that
// outlive a test, so TearDown has to put them back.
class DeathControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // There is no floor in these scenes, so bodies would fall during the frames a test runs.
        platform::Physics::SetGravity(Vector3::zero());
        // Must come before Make calls SetLayerWhenDead("Dead"): a name no layer has would leave
        // the body on its own layer, and the layer checks would fail.
        platform::LayerMask::SetLayerName(kDeadLayer, "Dead");
        platform::AnimatorController::SetFolder(Root() / "controllers");
        // The parameter names have to match DIE_ANIMATOR_PARAMETER and
        // DEATH_INDEX_ANIMATOR_PARAMETER. Idle is the single state and has no transitions, so the
        // tests read the parameters and not a played state.
        WriteFile("controllers/Dying.json", R"({
          "parameters": [ { "name": "Die", "type": "Trigger" },
                          { "name": "DeathIndex", "type": "Int" } ],
          "layers": [ { "name": "Base", "states": [
              { "name": "Idle", "length": 1, "loop": true } ] } ] })");
        // The file and type names matter: Make instantiates "Knife" and then looks for a
        // DroppableWeapon on it. The body starts kinematic, so the knife stays put while it is
        // held.
        WriteFile("templates/Knife.json", R"({ "name": "Knife", "components": [
          { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider" },
          { "type": "ActorStatModule" },
          { "type": "DroppableWeapon", "m_visualRigidBody": "." } ] })");
        // Drops templates kept from an earlier test, so that Instantiate reads the file just
        // written.
        platform::ObjectTemplate::ClearCache();
        // Has to equal the type that Options passes, as this is the one preset in the library.
        m_preset.m_deathHitPresetType = DeathHitPresetTypes::Generic;
        m_preset.m_forceX = Fixed(0);
        m_preset.m_forceY = Fixed(0);
        m_preset.m_forceZ = Fixed(6);
        m_preset.m_torqueX = Fixed(0);
        m_preset.m_torqueY = Fixed(0);
        m_preset.m_torqueZ = Fixed(0);
        // The library holds the address of the fixture's own preset; both are members, so they
        // outlive the actors that refer to them.
        m_library.m_ragdollHitPresetsSo = {&m_preset};
    }
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
        platform::LayerMask::SetLayerName(kDeadLayer, "");
    }

    GameObject* Child(GameObject* parent, const std::string& name, Vector3 position) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform());
        child->transform()->SetPosition(position);
        // A death moves the children that share the actor's layer, so a child has to start on its
        // parent's layer to follow the body to the dead layer and back.
        child->SetLayer(parent->layer());
        return child;
    }

    // Builds the whole actor and runs one frame, so the caller gets it ready to die. The order
    // matters: the root's layer is set before children copy it, and the components the death
    // controller binds are added before the controller itself.
    Zombie Make(std::vector<DeathRanges> allowed) {
        Zombie z;
        z.root = GameObject::Create("Zombie");
        z.root->SetLayer(kActorLayer);
        z.body = z.root->AddComponent<platform::Rigidbody>();
        z.body->SetUseGravity(false);
        auto* capsule = z.root->AddComponent<platform::CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        z.collider = capsule;
        z.animator = z.root->AddComponent<platform::Animator>();
        EXPECT_TRUE(z.animator->SetController("Dying"));
        z.root->AddComponent<AnimatorHelper>();
        z.movement = z.root->AddComponent<BaseMovementController>();

        GameObject* hip = Child(z.root, "Hip", {0, 1, 0});
        auto* hipBody = hip->AddComponent<platform::Rigidbody>();
        // Bones start kinematic, so the hip follows the actor until a death hands the body to the
        // ragdoll.
        hipBody->SetIsKinematic(true);
        auto* hipBox = hip->AddComponent<platform::BoxCollider>();
        z.ragdoll = z.root->AddComponent<RagdollController>();
        z.ragdoll->SetOriginalBody(z.body, z.collider);
        z.ragdoll->SetBones({hipBody}, {hipBox});
        z.ragdoll->SetCenterOfMass(hipBody);

        z.pelvis = Child(z.root, "Pelvis", {0, 1, 0});
        // The position in this array is the limb's index in Zombie::limbs, which the repeatability
        // test relies on when it names the limbs cut.
        const AmputateBodyPart parts[] = {AmputateBodyPart::LegRight, AmputateBodyPart::LegLeft,
                                          AmputateBodyPart::ArmRight, AmputateBodyPart::ArmLeft,
                                          AmputateBodyPart::Head};
        for (int i = 0; i < 5; ++i) {
            GameObject* bone =
                Child(z.pelvis, "Limb" + std::to_string(i), {0.3f * static_cast<float>(i), 1, 3});
            auto* limbBody = bone->AddComponent<platform::Rigidbody>();
            limbBody->SetIsKinematic(true);
            bone->AddComponent<platform::BoxCollider>();
            auto* limb = bone->AddComponent<AmputableLimb>();
            limb->SetBodyPart(parts[i]);
            // The joint is the bone's own transform, so cutting the limb shows up as a zero scale
            // on that bone, which LimbsCut counts.
            limb->SetJoint(bone->transform());
            limb->SetRigidbodyChain({limbBody});
            z.limbs.push_back(limb);
        }
        z.amputate = z.root->AddComponent<AmputateController>();
        z.amputate->SetAmputableLimbs(z.limbs);
        z.amputate->SetPelvis(z.pelvis->transform());

        z.equipment = z.root->AddComponent<EquipmentHelper>();
        GameObject* knife = platform::Instantiate("Knife");
        EXPECT_NE(knife, nullptr);
        // EXPECT_NE records a failure but carries on, and ASSERT_NE cannot be used in a function
        // that returns a value, so the null case needs its own guard.
        if (knife != nullptr)
            z.equipment->EquipPrimaryItem(knife->GetComponent<DroppableWeapon>());
        z.hat = Child(z.root, "Hat", {0, 2, 0});

        // Added last because creation binds the components already on the same object; a ragdoll,
        // amputation, movement or equipment component added later would be left out.
        z.death = z.root->AddComponent<DeathController>();
        z.death->SetAllowedDeaths(std::move(allowed));
        z.death->SetRagdollHitPresetLibrary(&m_library);
        z.death->SetLayerWhenDead("Dead");
        z.death->SetHideOnDeath({z.hat});
        Frames(1, 0.02f);
        return z;
    }

    // Counts limbs by their effect on the model, a joint scaled to zero, without asking the
    // amputation controller, so it also shows whether a revive really restored them.
    static int LimbsCut(const Zombie& z) {
        int cut = 0;
        for (const AmputableLimb* limb : z.limbs)
            cut += limb->Joint()->localScale() == Vector3::zero() ? 1 : 0;
        return cut;
    }

    RagdollHitPresetSO m_preset;
    RagdollHitPresetLibrarySO m_library;
};

// In rising order, as AllowedDeaths requires. With damage out of 100 this gives Normal below 30,
// Ragdoll from 30 and Explode from 80.
const std::vector<DeathRanges> kRanges = {
    {DeathType::Normal, 0.0f}, {DeathType::Ragdoll, 0.3f}, {DeathType::Explode, 0.8f}};

// Runs Die over a table of hits and checks both the type played and whether the unsupported-death
// warning was logged.
TEST_F(DeathControllerTest, TheDeathFollowsTheHitTheWeaponAndTheActorsAllowedDeaths) {
    struct Case {
        const char* name;
        std::vector<DeathRanges> allowed;
        float damage;
        DeathType weapon;
        float random;
        bool forceExplode;
        bool execution;
        DeathType played;
        bool warned;
    };
    // The random number matters below CHANCES_OF_EXTRA_DEATH_INTENSITY (0.1): damage 25 gives
    // Normal at 0.5 but moves one entry up to Ragdoll at 0.05, while damage 90 is already at the
    // last entry and stays at Explode. A weapon that refuses Explode falls back to Ragdoll; one
    // that fits no entry gives the default, Normal. Both log the warning. A forced explosion
    // ignores the weapon's allowance, and the execution flag wins although kRanges has no
    // Execution entry.
    const Case cases[] = {
        {"light hit", kRanges, 25, kAllDeaths, 0.5f, false, false, DeathType::Normal, false},
        {"from 30", kRanges, 30, kAllDeaths, 0.5f, false, false, DeathType::Ragdoll, false},
        {"from 80", kRanges, 90, kAllDeaths, 0.5f, false, false, DeathType::Explode, false},
        {"extra intensity", kRanges, 25, kAllDeaths, 0.05f, false, false, DeathType::Ragdoll,
         false},
        {"extra past the last", kRanges, 90, kAllDeaths, 0.05f, false, false, DeathType::Explode,
         false},
        {"weapon refuses", kRanges, 90, DeathType::Normal | DeathType::Ragdoll, 0.5f, false, false,
         DeathType::Ragdoll, true},
        {"nothing fits", kRanges, 90, DeathType::KnockDown, 0.5f, false, false, DeathType::Normal,
         true},
        {"forced explosion",
         {{DeathType::Normal, 0}, {DeathType::Ragdoll, 0.3f}},
         10,
         DeathType::Normal,
         0.5f,
         true,
         false,
         DeathType::Explode,
         false},
        {"execution", kRanges, 90, kAllDeaths, 0.5f, false, true, DeathType::Execution, false},
        {"limbs",
         {{DeathType::Ragdoll_Amputations, 0}},
         50,
         kAllDeaths,
         0.5f,
         false,
         false,
         DeathType::Ragdoll_Amputations,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new actor per row, since a second death on the same one would be refused.
        Zombie z = Make(c.allowed);
        z.death->SetForceExplode(c.forceExplode);
        platform::LogCapture log;
        z.death->Die(Options(c.damage, c.weapon, c.random, c.execution));
        EXPECT_EQ(z.death->LastDeathType(), c.played);
        EXPECT_EQ(log.Contains(platform::LogType::Warning, "[WARNING] Unsupported death"),
                  c.warned);
    }
}

TEST_F(DeathControllerTest, EachKindOfDeathPlaysOnTheBodyAsItsKindSays) {
    struct Case {
        DeathType type;
        State ragdoll;
        bool dieTrigger;
        int cut;  // limbs
        bool animatorOn;
        bool torsoHidden;
    };
    // Normal and Execution keep the animator on while the ragdoll blends in; the other three
    // switch it off at once. An explosion also leaves the ragdoll disabled, and an execution is
    // the one row that does not set the Die trigger.
    const Case cases[] = {
        {DeathType::Normal, State::BlendToRagoll, true, 0, true, false},
        {DeathType::Ragdoll, State::Enabled, true, 0, false, false},
        // The random number 0.5 draws one limb from the low table.
        {DeathType::Ragdoll_Amputations, State::Enabled, true, 1, false, false},
        // And two from the high one, the torso going with them.
        {DeathType::Explode, State::Disabled, true, 2, false, true},
        {DeathType::Execution, State::BlendToRagoll, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A single entry starting at 0 is reached by any damage, so the row's type is the one
        // played.
        Zombie z = Make({{c.type, 0.0f}});
        z.death->Die(Options(50, kAllDeaths, 0.5f, c.type == DeathType::Execution));
        EXPECT_EQ(z.ragdoll->CurrentState(), c.ragdoll);
        EXPECT_EQ(z.animator->GetBool(DeathController::DIE_ANIMATOR_PARAMETER), c.dieTrigger);
        EXPECT_EQ(LimbsCut(z), c.cut);
        EXPECT_EQ(z.animator->enabled(), c.animatorOn);
        EXPECT_EQ(z.pelvis->transform()->localScale() == Vector3::zero(), c.torsoHidden);
        EXPECT_FALSE(z.movement->CanApplyMovement());
        EXPECT_FALSE(z.hat->activeSelf());
        EXPECT_EQ(z.root->layer(), kDeadLayer);
        EXPECT_EQ(z.death->OriginalLayer(), kActorLayer);
        ASSERT_NE(z.death->DropedItem(), nullptr);
        EXPECT_EQ(z.equipment->PrimaryItem(), nullptr) << "the weapon left the hand";
        if (c.type == DeathType::Normal || c.type == DeathType::Execution) {
            EXPECT_TRUE(z.collider->enabled()) << "the body collides until the ragdoll is in";
            // 60 frames of 0.02 s make 1.2 s, past TIME_TO_ENTER_RAGDOLL (1.0 s). The execution
            // row must have its collider off by then as well.
            Frames(60, 0.02f);
        }
        // For the ragdoll, amputation and explosion rows no frame has run yet, so their physics
        // must be off as soon as Die returns.
        EXPECT_FALSE(z.collider->enabled());
        EXPECT_TRUE(z.body->isKinematic());
    }
}

TEST_F(DeathControllerTest, ANormalDeathFallsAwayFromTheHit) {
    Zombie z = Make({{DeathType::Normal, 0.0f}});
    // The zombie faces +z, so an attacker at z = 2 stands in front of it and the body falls
    // backwards, index 2; from z = -2 it falls forwards, index 1.
    z.death->Die(Options(50, kAllDeaths, 0.5f, false, {0, 1, 2}));
    EXPECT_EQ(z.animator->GetInteger(DeathController::DEATH_INDEX_ANIMATOR_PARAMETER),
              DeathController::NORMAL_DEATH_BACK_ANIMATION_INDEX)
        << "hit from the front";
    // Without this the second Die would be refused and the index would stay at 2.
    z.death->Revive();
    z.death->Die(Options(50, kAllDeaths, 0.5f, false, {0, 1, -2}));
    EXPECT_EQ(z.animator->GetInteger(DeathController::DEATH_INDEX_ANIMATOR_PARAMETER),
              DeathController::NORMAL_DEATH_FRONT_ANIMATION_INDEX)
        << "hit from behind";
}

TEST_F(DeathControllerTest, TheSameOptionsGiveTheSameDeathAndLeaveTheGameStreamAlone) {
    const std::vector<DeathRanges> limbs = {{DeathType::Ragdoll_Amputations, 0.0f}};
    // Kills a new actor with the given random number and returns, limb by limb, which ones were
    // cut.
    auto cutLimbs = [&](float random) {
        Zombie z = Make(limbs);
        platform::Random::InitState(7);
        // The first value of the stream seeded with 7, taken as the reference.
        const float expected = [] {
            platform::Random::InitState(7);
            return platform::Random::value();
        }();
        // Rewinds the stream, since computing the reference used up its first value. If Die drew
        // from the game's stream or left its own seed in place, the next value would differ from
        // the reference.
        platform::Random::InitState(7);
        z.death->Die(Options(50, kAllDeaths, random));
        EXPECT_EQ(platform::Random::value(), expected) << "the game's stream goes on untouched";
        std::vector<bool> cut;
        for (const AmputableLimb* limb : z.limbs)
            cut.push_back(limb->Joint()->localScale() == Vector3::zero());
        return cut;
    };
    // 0.25 draws two limbs from the low table, starting at limb 1.
    const std::vector<bool> first = cutLimbs(0.25f);
    EXPECT_EQ(first, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(cutLimbs(0.25f), first);
    // Guards against a fixed seed: that would pass the repeat check above, yet cut the same limbs
    // for 0.6.
    EXPECT_NE(cutLimbs(0.6f), first);
}

TEST_F(DeathControllerTest, ASecondDeathOnlyLogs) {
    Zombie z = Make(kRanges);
    z.death->Die(Options(90, kAllDeaths, 0.5f));
    const int cut = LimbsCut(z);
    platform::LogCapture log;
    // Damage 25 would choose Normal on a living actor, so a last type still at Explode shows that
    // this call changed nothing.
    z.death->Die(Options(25, kAllDeaths, 0.5f));
    EXPECT_TRUE(log.Contains("ZombieAlready dead "));
    EXPECT_EQ(z.death->LastDeathType(), DeathType::Explode);
    EXPECT_EQ(LimbsCut(z), cut);
}

TEST_F(DeathControllerTest, ReviveUndoesEveryKindOfDeath) {
    for (DeathType type : {DeathType::Normal, DeathType::Ragdoll, DeathType::Ragdoll_Amputations,
                           DeathType::Explode, DeathType::Execution}) {
        SCOPED_TRACE(static_cast<int>(type));
        Zombie z = Make({{type, 0.0f}});
        // Set in the explosion round so that the later ForceExplode check proves the flag was
        // cleared; in the other rounds it is false from the start.
        z.death->SetForceExplode(type == DeathType::Explode);
        const bool kinematic = z.body->isKinematic();
        z.death->Die(Options(50, kAllDeaths, 0.5f, type == DeathType::Execution));
        // Taken before the revive, which removes the weapon; the reference tests false once its
        // object is destroyed.
        platform::Ref<GameObject> dropped(z.death->DropedItem()->gameObject());
        z.death->Revive();
        EXPECT_FALSE(z.death->HasPlayedDeath());
        EXPECT_TRUE(z.hat->activeSelf());
        EXPECT_EQ(z.root->layer(), kActorLayer);
        EXPECT_EQ(z.hat->layer(), kActorLayer);
        EXPECT_TRUE(z.animator->enabled());
        EXPECT_FALSE(z.animator->GetBool(DeathController::DIE_ANIMATOR_PARAMETER));
        EXPECT_EQ(z.ragdoll->CurrentState(), State::Disabled);
        EXPECT_EQ(LimbsCut(z), 0);
        EXPECT_EQ(z.pelvis->transform()->localScale(), Vector3::one());
        EXPECT_TRUE(z.collider->enabled());
        EXPECT_EQ(z.body->isKinematic(), kinematic);
        EXPECT_TRUE(z.movement->CanApplyMovement());
        EXPECT_TRUE(z.movement->CanApplyRotation());
        EXPECT_FALSE(z.death->ForceExplode());
        // Runs 1.2 s, beyond the 1.0 s ragdoll time, so a collider switch-off still pending from
        // the death would have fired by now.
        Frames(60, 0.02f);
        EXPECT_FALSE(dropped) << "the dropped weapon is gone";
        EXPECT_TRUE(z.collider->enabled()) << "no late switch-off after the revive";
    }
}

// Recycle may undo only what a death did. The hat is put on the very layer named as the dead
// layer, and the movement lock is taken by the test itself; a Recycle that skipped checking for a
// played death would move the hat to the actor's layer and release the lock.
TEST_F(DeathControllerTest, ReusingABodyThatNeverDiedChangesNothing) {
    Zombie z = Make(kRanges);
    z.hat->SetLayer(0);
    z.movement->LockApplyMovement(BaseMovementController::LockAction::Lock);
    z.death->SetLayerWhenDead("Default");
    // Called directly because Revive does nothing without a played death and would not exercise
    // the undo.
    z.death->Recycle(true);
    EXPECT_EQ(z.hat->layer(), 0) << "a part on the dead layer keeps its layer";
    EXPECT_FALSE(z.movement->CanApplyMovement()) << "someone else's lock stays";
}

}  // namespace
}  // namespace game
