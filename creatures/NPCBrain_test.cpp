/*
 * Runs a creature's brain on small hand-built scenes and checks the effects it has on damage,
 * thinking, targets, sound cues and wandering. The first fixture writes definitions and templates
 * to disk and plays a whole bite, from the brain's damage stat through the weapon to the
 * survivor's damage buffer. The second hangs a one-task tree on a creature, so that each think
 * leaves a countable trace. The third pairs a square zone with a wander manager and compares the
 * brain's points with draws repeated from the same random seed. Time moves on only through Frames,
 * so a check right after a call sees its immediate effect.
 */
#include "creatures/NPCBrain.h"

#include <gtest/gtest.h>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/MeleeAttackAction.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/BasicDamageTarget.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/DamageTargetTesting.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeWeapon.h"
#include "creatures/OutlineSpline.h"
#include "creatures/WanderAreaManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/behavior/BehaviorTree.h"
#include "platform/behavior/BehaviorTreeAsset.h"
#include "platform/behavior/TaskRegistry.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/AudioCueTesting.h"
#include "presentation/SoundManager.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

using StandingTarget = game::testing::TestDamageTarget;

// Pairs of asset id and JSON text. SetUp writes each pair to a file named after its id, so an id
// here must match the references in the templates and in the bite, which loads "attacks/Bite".
constexpr const char* kDefinitions[][2] = {
    {"stats/Damage", R"({ "type": "ActorStatSO", "m_actorStatType": "Damage" })"},
    {"stats/StoppingPower", R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower" })"},
    {"stats/DegradationPerHit",
     R"({ "type": "ActorStatSO", "m_actorStatType": "DegradationPerHit" })"},
    {"stats/Durability", R"({ "type": "ActorStatSO", "m_actorStatType": "Durability" })"},
    {"stats/MeleeAttackSpeed",
     R"({ "type": "ActorStatSO", "m_actorStatType": "MeleeAttackSpeed" })"},
    {"attacks/BiteAnim", R"({ "type": "MeleeAttackAnimationSO", "m_attackDurationSecs": 1,
        "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.4, "m_attackDir": "Center" })"},
    {"attacks/Bite", R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/BiteAnim",
        "m_damageArc": 90, "m_maxAttackDistance": 2, "m_damageMultiplier": 1.2 })"},
};

// The content a full melee strike needs: stat and attack definitions, a weapon template, a zombie
// template and the two managers.
class NPCBrainTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& d : kDefinitions)
            WriteFile(std::string("definitions/") + d[0] + ".json", d[1]);
        // Points the asset database at this test's own folder before a template that refers to the
        // definitions is instantiated.
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/Claws.json", R"({ "name": "Claws", "components": [
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/Damage", "m_baseValue": 20 },
              { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 10 },
              { "m_actorStatSo": "stats/DegradationPerHit", "m_baseValue": 2 },
              { "m_actorStatSo": "stats/Durability", "m_baseValue": 40 } ] },
          { "type": "MeleeWeapon", "m_canBeDestroyed": true, "m_damageType": "Melee" } ] })");
        // A zombie that deals 5 more damage than its weapon and hits players.
        WriteFile("templates/Zombie.json", R"({ "name": "Zombie", "components": [
          { "type": "ServerEntity" },
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/Damage", "m_baseValue": 5 },
              { "m_actorStatSo": "stats/MeleeAttackSpeed", "m_baseValue": 1 } ] },
          { "type": "NPCBrain", "m_doDamageTo": ["Player"] },
          { "type": "ActionControllerPlayer" } ] })");
        // The managers must exist before the zombie plays its attack, which runs through actions
        // and damage records.
        auto* managers = GameObject::Create("Managers");
        managers->AddComponent<ActionContainer>();
        managers->AddComponent<DamageManager>();
    }
    void TearDown() override {
        // The definitions folder is a static setting that outlives the fixture, so it is put back
        // for the tests that run later.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }
};

// Plays the same bite twice, once with the zombie managed on this device and once managed
// elsewhere. Damage and ids must agree in both runs; the doer type, the weapon's wear and the
// target's heat must differ.
TEST_F(NPCBrainTest, AZombieBiteCarriesItsIdAndDamageAndWearsOnlyOnItsOwnDevice) {
    struct Case {
        bool managedLocally;
        DamageDoerTypes doerType;
        float durabilityAfter;
    };
    // The claws start with durability 40 and lose 2 per hit, so one local bite leaves 38 / 40 =
    // 0.95. The remote run leaves the weapon at 1.0.
    const Case cases[] = {
        {true, DamageDoerTypes::LocalDamageDoer, 0.95f},
        {false, DamageDoerTypes::RemoteDamageDoer, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.managedLocally);
        platform::LogCapture log;  // no hit-stop helper, no camera
        GameObject* zombie = platform::Instantiate("Zombie");
        zombie->GetComponent<ServerEntity>()->SetServerId(42);
        zombie->GetComponent<ServerEntity>()->SetIsManagedLocally(c.managedLocally);
        // The damage target joins after the brain was created with the template. The checks below
        // therefore depend on the brain looking for its target as long as it holds none.
        zombie->AddComponent<StandingTarget>()->SetDamageGroup(DamageGroups::Zombie);
        auto* brain = zombie->GetComponent<NPCBrain>();
        ASSERT_TRUE(brain->IsAlive());
        EXPECT_EQ(brain->GetMyDamageGroup(), DamageGroups::Zombie);
        EXPECT_EQ(brain->GetDamageOrigin(), Vector3(0.0f, 1.5f, 0.0f));

        auto* weapon = platform::Instantiate("Claws")->GetComponent<MeleeWeapon>();
        // Through its owner the weapon reaches the brain's ModifyWeaponDamage, which adds the
        // zombie's 5 to the claws' 20.
        weapon->SetOwner(brain);

        GameObject* survivor = GameObject::Create("Survivor");
        // Straight ahead of the zombie at the origin and 1.5 m away, so inside both the bite's 2 m
        // reach and its 90 degree arc.
        survivor->transform()->SetPosition(Vector3(0.0f, 0.0f, 1.5f));
        auto* capsule = survivor->AddComponent<platform::CapsuleCollider>();
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* target = survivor->AddComponent<StandingTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(DamageGroups::Player);
        target->Initialize(100.0f);

        auto* player = zombie->GetComponent<ActionControllerPlayer>();
        auto* bite = zombie->AddComponent<MeleeAttackAction>();
        MeleeAttackActionParameter parameter;
        parameter.Executer = zombie;
        parameter.Weapon = weapon;
        parameter.MeleeAttack = platform::AssetDatabase::Load<MeleeAttackSO>("attacks/Bite");
        ASSERT_FALSE(player->PlayAction(bite, parameter).HasErrors());
        // 30 frames of 0.05 s make 1.5 s, which covers the 1 s attack and its damage window from
        // 0.2 to 0.4 s.
        Frames(30, 0.05f);

        // Several frames fall inside the damage window, yet one bite may leave one record only.
        // This is an ASSERT because the next line reads element 0.
        ASSERT_EQ(target->DamageBuffer().size(), 1u);
        const Damage& d = target->DamageBuffer()[0];
        EXPECT_FLOAT_EQ(d.RawDamageQuantity(), 30.0f) << "(20 + 5) x 1.2";
        EXPECT_EQ(d.DamageDoerId(), 42);
        // The attack id holds the doer's id in multiples of the offset, so the division gives 42
        // back.
        EXPECT_EQ(d.AttackId() / DamageManager::ATTACK_ID_PLAYER_OFFSET, 42);
        EXPECT_EQ(d.DamageDoerType(), c.doerType);
        // These are the groups the zombie may hurt, taken from the template's "m_doDamageTo", not
        // the zombie's own group.
        EXPECT_EQ(d.DamageGroups(), DamageGroups::Player);
        EXPECT_NEAR(weapon->DurabilityNormalized(), c.durabilityAfter, 1e-6f);
        EXPECT_FLOAT_EQ(target->CurrentDamageHeat(), c.managedLocally ? 0.5f : 0.0f);

        // Both cases share one scene, so the first pair must be gone before the second is built in
        // the same places.
        platform::Object::DestroyImmediate(zombie);
        platform::Object::DestroyImmediate(survivor);
        // The weapon is read after the zombie is destroyed, so it must not be an object that dies
        // with the zombie.
        platform::Object::DestroyImmediate(weapon->gameObject());
    }
}

// Records, at every tick of its tree, whether the brain's damage flag was up.
class BrainTickProbe : public platform::Action {
public:
    // Ties m_brain to the tree variable named in the JSON, "Brain", which the brain fills with
    // itself before a tick.
    void Deserialize(platform::TaskReader& reader) override { reader.Shared("m_brain", m_brain); }
    platform::TaskStatus OnUpdate() override {
        // Runs inside Think, before the brain clears the flag, so damage taken since the previous
        // think is still visible here. The variable must already be bound, as its value is used
        // without a null check.
        flags.push_back(m_brain.Value()->HasReceivedDamageRecently());
        // A task that stays running is updated again at the next tick, which gives one entry per
        // think.
        return platform::TaskStatus::Running;
    }
    platform::SharedVariable<platform::Ref<NPCBrain>> m_brain;
    // One entry per tick in order, so its size doubles as the think count that Ticks returns.
    std::vector<bool> flags;
};
// Makes the type name known to the tree loader; without it the "BrainTickProbe" in the fixture's
// text could not be resolved.
REGISTER_TASK(BrainTickProbe);

// A creature with a damage target, a tree of one probe and its brain.
class NPCBrainThinkTest : public platform::testkit::EngineTest {
protected:
    // The tree and the damage target are added before the brain, because the brain gathers its
    // siblings on creation and subscribes to its own damage as soon as it is enabled.
    void SetUp() override {
        EngineTest::SetUp();
        platform::ContentErrors errors;
        // "InEngageMode" starts as true so that the recycle test can see it turned to false.
        m_asset = platform::BehaviorTreeAsset::FromText(
            R"({ "variables": { "Brain": { "type": "NPCBrain" },
                                "InEngageMode": { "type": "bool", "value": true } },
                 "root": { "type": "BrainTickProbe", "m_brain": { "shared": "Brain" } } })",
            errors);
        ASSERT_TRUE(m_asset) << errors.ToString();
        zombie = GameObject::Create("Zombie");
        tree = zombie->AddComponent<platform::BehaviorTree>();
        ASSERT_TRUE(tree->SetTree(m_asset.get()));
        target = zombie->AddComponent<BasicDamageTarget>();
        brain = zombie->AddComponent<NPCBrain>();
        // The probe exists only once the tree has been built from the asset, hence after SetTree.
        probe = tree->FindTask<BrainTickProbe>();
    }
    size_t Ticks() const { return probe->flags.size(); }

    // The tree is handed a plain pointer to this asset, so the fixture keeps the ownership for the
    // whole test.
    std::unique_ptr<platform::BehaviorTreeAsset> m_asset;
    GameObject* zombie = nullptr;
    platform::BehaviorTree* tree = nullptr;
    BasicDamageTarget* target = nullptr;
    NPCBrain* brain = nullptr;
    BrainTickProbe* probe = nullptr;
};

// Follows the think accumulator frame by frame with the default interval of 0.1 s, which must be
// exceeded, not just reached.
TEST_F(NPCBrainThinkTest, ThinksPastTheIntervalAndAtOnceAfterDamageSeeingTheFlagOnce) {
    ASSERT_TRUE(brain->IsThinking());
    EXPECT_GE(brain->CurrentThinkTime(), 0.0f);
    Frames(1, 0.05f);
    ASSERT_EQ(Ticks(), 1u) << "turning the AI on thinks on the next frame";
    // 0.05 + 0.05 is not past 0.1: the third frame thinks.
    Frames(2, 0.05f);
    EXPECT_EQ(Ticks(), 1u);
    Frames(1, 0.05f);
    ASSERT_EQ(Ticks(), 2u);

    // Raises the event by hand, so the brain's handler runs without a real strike or a change of
    // health.
    target->DamageApplied.Invoke(*target, Damage(), false);
    Frames(1, 0.05f);
    ASSERT_EQ(Ticks(), 3u) << "the frame after the damage thinks";
    EXPECT_EQ(probe->flags, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(brain->HasReceivedDamageRecently());
    Frames(1, 0.05f);
    // The forced think used up the large accumulator value; the 0.05 s gathered since is not past
    // 0.1.
    EXPECT_EQ(Ticks(), 3u);

    brain->SetEnabled(false);
    target->DamageApplied.Invoke(*target, Damage(), false);
    EXPECT_FALSE(brain->HasReceivedDamageRecently()) << "a disabled brain is deaf to damage";
}

// Calls Think directly rather than running frames, so each check belongs to exactly one decision
// step.
TEST_F(NPCBrainThinkTest, ADeadTargetIsDroppedOnTheNextThink) {
    GameObject* survivor = GameObject::Create("Survivor");
    auto* victim = survivor->AddComponent<BasicDamageTarget>();
    victim->Initialize(50.0f);
    brain->SetCurrentDamageTarget(victim);
    ASSERT_TRUE(brain->HasTarget());
    brain->Think();
    EXPECT_TRUE(brain->HasTarget()) << "alive";
    victim->OverrideHealth(0.0f, false);
    ASSERT_TRUE(victim->IsDead());
    brain->Think();
    EXPECT_FALSE(brain->HasTarget());
    EXPECT_EQ(brain->CurrentDamageTarget(), nullptr);
    EXPECT_TRUE(brain->TargetDiedRecently());
    // With no target left this think has nothing to drop, and it must not clear the flag either.
    // Setting a new damage target or SetTargetDiedRecently does that.
    brain->Think();
    EXPECT_TRUE(brain->TargetDiedRecently()) << "kept until a task consumes it";
}

TEST_F(NPCBrainThinkTest, TogglesWhileLockedKeepOnlyTheLastRequestForTheRightKey) {
    // The two ints serve only as distinct addresses; their values are not used.
    int key = 0;
    int stranger = 0;
    struct Case {
        const char* name;
        std::vector<bool> requests;
        const void* releaseKey;
        bool lockedAfter;
        bool thinkingAfter;
    };
    // For the first row the requests are off, then on: only "on" is kept, and the release applies
    // it. In the third row the wrong key leaves the lock in place, so the pending "off" is not
    // applied and the brain goes on thinking.
    const Case cases[] = {
        {"last of two wins", {false, true}, &key, false, true},
        {"last of two wins, off", {true, false}, &key, false, false},
        {"another key releases nothing", {false}, &stranger, true, true},
        {"a null key releases nothing", {false}, nullptr, true, true},
        {"nothing requested", {}, &key, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one brain and some end with the AI off, so each starts by turning it on while
        // no lock is held.
        brain->ToggleAllAi(true);
        brain->LockToggleAllAiChanges(true, &key);
        // Had this lock replaced the first, the release with &key further down would fail.
        brain->LockToggleAllAiChanges(true, &stranger);  // a second lock is ignored
        for (bool r : c.requests)
            brain->ToggleAllAi(r);
        EXPECT_TRUE(brain->IsThinking()) << "nothing changes while locked";
        brain->LockToggleAllAiChanges(true, &key);  // the same key locking again: ignored
        EXPECT_TRUE(brain->AIChangesLocked());
        brain->LockToggleAllAiChanges(false, c.releaseKey);
        EXPECT_EQ(brain->AIChangesLocked(), c.lockedAfter);
        EXPECT_EQ(brain->IsThinking(), c.thinkingAfter);
        // The tree component is switched together with thinking, so the two must agree in every
        // row.
        EXPECT_EQ(tree->enabled(), c.thinkingAfter);
        // Frees the rows that a wrong key left locked, which also applies their pending request.
        // On rows already released it changes nothing.
        brain->LockToggleAllAiChanges(false, &key);
        EXPECT_FALSE(brain->AIChangesLocked());
    }
    // Without a lock, a release with a null key runs a pending request; one
    // by a non-null key is ignored.
    brain->LockToggleAllAiChanges(false, &key);
    EXPECT_FALSE(brain->AIChangesLocked());
}

// Death overrides a lock that would hold back an ordinary toggle, and drops the lock as well.
TEST_F(NPCBrainThinkTest, DeathStopsTheAiEvenUnderALockUntilRecycled) {
    int key = 0;
    brain->LockToggleAllAiChanges(true, &key);
    brain->Death();
    EXPECT_FALSE(brain->IsThinking());
    EXPECT_FALSE(brain->AIChangesLocked());
    // The former key holder may still release later; that must not bring the dead creature back to
    // thinking.
    brain->LockToggleAllAiChanges(false, &key);
    brain->ToggleAllAi(true);
    EXPECT_FALSE(brain->IsThinking()) << "a dead creature does not think";
    brain->Recycle(false);
    EXPECT_FALSE(brain->IsDeathNotified());
    // The fixture's tree text set this to true, so the false comes from Recycle.
    EXPECT_FALSE(*tree->Variables().Find<bool>(NPCBrain::IN_ENGAGE_MODE));
    brain->ToggleAllAi(true);
    EXPECT_TRUE(brain->IsThinking());
}

TEST_F(NPCBrainThinkTest, TheAlertCuePlaysOnceWhenASoundOrATargetIsFirstSelected) {
    auto* sounds = GameObject::Create("Sound")->AddComponent<SoundManager>();
    // Cues are recorded by address and in order, so the checks tell alert from chase and also see
    // the sequence.
    std::vector<const AudioCueSO*> played;
    sounds->OnSoundPlayed.Subscribe(
        &played, [&played](const AudioCueSO* cue, Vector3) { played.push_back(cue); });
    game::testing::PlayableCueSO alert;
    game::testing::PlayableCueSO chase;
    brain->AlertSound().SetAudioCueSO(&alert);
    brain->ChaseSound().SetAudioCueSO(&chase);

    GameObject* noise = GameObject::Create("Noise");
    // The brain keeps just a pointer to the selected sound, so this local record has to outlive
    // its selection. It is deselected further down.
    NPCBrain::HearingSound sound;
    sound.Initialize(noise->transform(), HearingIntensities::Normal, 2.0f, false,
                     DamageGroups::Player);
    noise->transform()->SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    sound.Refresh(0.0f);

    brain->SetSelectedHearedSound(&sound);
    EXPECT_EQ(played, (std::vector<const AudioCueSO*>{&alert}));
    EXPECT_EQ(brain->DesiredPosition, sound.LastPosition());
    brain->SetSelectedHearedSound(&sound);
    brain->SetSelectedHearedSound(nullptr);
    EXPECT_EQ(played.size(), 1u) << "not again while it stays, nor when it is cleared";

    auto* victim = GameObject::Create("Survivor")->AddComponent<BasicDamageTarget>();
    victim->Initialize(50.0f);
    brain->SetCurrentDamageTarget(victim);
    // The first alert belongs to the sound; the second alert and the chase come from acquiring the
    // target, in that order.
    EXPECT_EQ(played, (std::vector<const AudioCueSO*>{&alert, &alert, &chase}));
    brain->SetCurrentDamageTarget(victim);
    EXPECT_EQ(played.size(), 3u) << "the target stays";
    // The handler writes to a local vector, while the sound manager outlives this function, so the
    // subscription has to end here.
    sounds->OnSoundPlayed.Unsubscribe(&played);
}

TEST_F(NPCBrainThinkTest, EngagingRemembersWhereItLeftAndTheReturnGuardsItUntilBack) {
    // Gives the creature a maximum of 100, the value its health must return to at the end.
    target->Initialize(100.0f);
    const Vector3 start(1.0f, 0.0f, 1.0f);
    const platform::Quaternion facing = platform::Quaternion::Euler(Vector3(0.0f, 90.0f, 0.0f));
    zombie->transform()->SetPosition(start);
    zombie->transform()->SetRotation(facing);
    brain->TargetFound();
    // Moves and turns the creature away, so a second recording would show up as (6, 0, 6) instead
    // of (1, 0, 1).
    zombie->transform()->SetPosition(Vector3(6.0f, 0.0f, 6.0f));
    zombie->transform()->SetRotation(platform::Quaternion::identity());
    brain->TargetFound();  // already engaged: the first point stays
    EXPECT_TRUE(brain->OutOfNormalPath());
    EXPECT_EQ(brain->LastPositionBeforeEngage(), start);

    auto* victim = GameObject::Create("Survivor")->AddComponent<BasicDamageTarget>();
    victim->Initialize(50.0f);
    brain->SetCurrentDamageTarget(victim);
    brain->ReturnToNormalPath();
    EXPECT_FALSE(brain->HasTarget());
    EXPECT_EQ(brain->DesiredPosition, start);
    // From the start of the return until the start point is reached the creature cannot be hurt.
    EXPECT_TRUE(target->IsInvulnerable());
    brain->SetDesiredRotationToPreEngage();
    // Compares by angle, since rounding can make equal rotations differ slightly in their
    // components.
    EXPECT_LT(platform::Quaternion::Angle(brain->DesiredRotation, facing), 0.01f);

    // Sets health directly, so the loss to 40 takes effect despite the invulnerability, and
    // arriving has something to heal back to 100.
    target->OverrideHealth(40.0f, false);
    brain->ReachedNormalPathStartPoint();
    EXPECT_FALSE(brain->OutOfNormalPath());
    EXPECT_FALSE(target->IsInvulnerable());
    EXPECT_FLOAT_EQ(target->GetHealth(), 100.0f);
}

TEST_F(NPCBrainThinkTest, TheClosestEnemyAndTheHordeTargetComeFromTheDamageManager) {
    // The enemy search draws on the damage manager, which this fixture's set-up does not create.
    GameObject::Create("Managers")->AddComponent<DamageManager>();
    target->SetDamageGroup(DamageGroups::Zombie);
    target->Initialize(100.0f);
    brain->SetDoDamageTo(DamageGroups::Player);
    auto make = [](const char* name, const Vector3& at, DamageGroups group) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* t = object->AddComponent<BasicDamageTarget>();
        t->SetDamageGroup(group);
        t->Initialize(100.0f);
        return t;
    };
    // The nearest candidate at 1 m, but of a group outside the brain's damage groups, so the
    // search must pass it over for the player at 10 m.
    make("Zombie friend", Vector3(0.0f, 0.0f, 1.0f), DamageGroups::Zombie);
    BasicDamageTarget* near = make("Near", Vector3(0.0f, 0.0f, 10.0f), DamageGroups::Player);
    BasicDamageTarget* far = make("Far", Vector3(-50.0f, 0.0f, 0.0f), DamageGroups::Player);

    ASSERT_TRUE(brain->GetClosestEnemyTarget());
    EXPECT_EQ(brain->CurrentDamageTarget(), near);
    // Now the players stand at 60 m and 50 m, both outside the 30 m radius. A failed search must
    // also clear the target found before.
    near->transform()->SetPosition(Vector3(0.0f, 0.0f, 60.0f));
    EXPECT_FALSE(brain->GetClosestEnemyTarget()) << "nothing within 30 m";
    EXPECT_EQ(brain->CurrentDamageTarget(), nullptr);

    brain->SetCanWander(true);
    // No frame runs between this count and the check, so the extra tick can only come from the
    // activation itself.
    const size_t ticks = Ticks();
    brain->ActivateHordeZombie();
    EXPECT_FALSE(brain->CanWander());
    EXPECT_TRUE(brain->IgnoreVision);
    // With vision ignored the radius no longer applies, and 50 m beats the 60 m of the other
    // player.
    EXPECT_EQ(brain->CurrentDamageTarget(), far) << "at any distance";
    EXPECT_LT(Vector3::Angle(zombie->transform()->forward(), Vector3(-1.0f, 0.0f, 0.0f)), 0.1f)
        << "faces it at once";
    EXPECT_EQ(Ticks(), ticks + 1) << "thinks at once";
}

// Counts in frames of 0.05 s. The first wait is the timer's 4 s; each later one lies between 4 and
// 8 s.
TEST_F(NPCBrainThinkTest, TheIdleCueFirstPlaysFourSecondsIntoIdlenessThenEveryFourToEight) {
    auto* sounds = GameObject::Create("Sound")->AddComponent<SoundManager>();
    int plays = 0;
    sounds->OnSoundPlayed.Subscribe(&plays, [&plays](const AudioCueSO*, Vector3) { ++plays; });
    game::testing::PlayableCueSO idle;
    brain->IdleSound().SetAudioCueSO(&idle);
    Frames(79, 0.05f);
    EXPECT_EQ(plays, 0) << "3.95 s";
    // 81 frames make 4.05 s, one frame beyond the 4 s mark, so rounding in the summed time does
    // not matter.
    Frames(2, 0.05f);
    EXPECT_EQ(plays, 1);
    Frames(79, 0.05f);
    EXPECT_EQ(plays, 1) << "the next one comes 4 s later at the earliest";
    // 79 + 81 = 160 frames, or 8 s after the previous check, reach the longest possible wait.
    Frames(81, 0.05f);
    EXPECT_EQ(plays, 2) << "and 8 s later at the latest";

    // Time counts only while idle.
    auto* victim = GameObject::Create("Survivor")->AddComponent<BasicDamageTarget>();
    // The victim needs health: a dead target would be dropped at the next think and leave the
    // creature idle again.
    victim->Initialize(50.0f);
    brain->SetCurrentDamageTarget(victim);
    // 200 frames are 10 s, more than the longest wait, so a timer that kept running would have
    // played the cue.
    Frames(200, 0.05f);
    EXPECT_EQ(plays, 2);
    sounds->OnSoundPlayed.Unsubscribe(&plays);
}

// A creature in a 10 m square zone (x, z in 0..10) with a wander manager.
class NPCBrainWanderTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("Manager")->AddComponent<WanderAreaManager>();
        zone = MakeZone(0.0f, 0.0f, 10.0f);
        // One frame lets the manager and the zone start before a creature asks for a zone.
        Frames(1);
        zombie = GameObject::Create("Zombie");
        brain = zombie->AddComponent<NPCBrain>();
        // By default a brain does not wander and keeps within 10 m of its spawn. Both limits are
        // lifted here, so a test meets only the ones it sets.
        brain->SetCanWander(true);
        brain->SetMaxWanderDistFromSpawn(NPCBrain::NO_WANDER_LIMIT);
    }
    // Builds a square outline from cubic curves: each edge gives its corner and two control points
    // at one and two thirds, and the first corner closes the loop, 4 x 3 + 1 = 13 points. Controls
    // on the edge itself keep it straight; for side 10 the first edge runs through x = 0, 3.33,
    // 6.67 and 10.
    static OutlineSpline* MakeZone(float x, float z, float side) {
        const Vector3 c[] = {
            {x, 0, z}, {x + side, 0, z}, {x + side, 0, z + side}, {x, 0, z + side}};
        std::vector<Vector3> points;
        for (int i = 0; i < 4; ++i) {
            const Vector3 a = c[i];
            const Vector3 b = c[(i + 1) % 4];
            points.push_back(a);
            points.push_back(a + (b - a) * (1.0f / 3.0f));
            points.push_back(a + (b - a) * (2.0f / 3.0f));
        }
        points.push_back(c[0]);
        auto* spline = GameObject::Create("Zone")->AddComponent<OutlineSpline>();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(spline->SetPoints(points));
        spline->SetLoop(true);
        spline->gameObject()->AddComponent<WanderZone>();
        return spline;
    }
    // Moves the spawn position along with the creature, since the wander limit is measured from
    // the spawn and would otherwise refer to the old place.
    void Place(const Vector3& at) {
        zombie->transform()->SetPosition(at);
        brain->SetSpawnPos(at);
    }

    OutlineSpline* zone = nullptr;
    GameObject* zombie = nullptr;
    NPCBrain* brain = nullptr;
};

TEST_F(NPCBrainWanderTest, WanderingPointsUseTheDistanceBandAndArePulledBackToMaxDist) {
    struct Case {
        Vector3 at;
        float maxDist;
        float minDist;  // what the spline is asked for
    };
    // The expected minimum follows min(1, maxDist - 1): 5 gives 1, 1.5 gives 0.5, and 0.8 gives
    // -0.2, a negative bound that excludes no distance.
    const Case cases[] = {
        {{5, 0, 5}, 5.0f, 1.0f},
        {{5, 0, 5}, 1.5f, 0.5f},
        {{5, 0, 5}, 0.8f, -0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDist);
        Place(c.at);
        platform::Random::InitState(11);
        const Vector3 p = brain->GetWanderingPoint(c.maxDist, 45.0f, 3, false, true);
        // Restarting from the same seed makes both calls draw the same candidates, so only the
        // pull-back can make their results differ.
        platform::Random::InitState(11);
        const Vector3 expected = brain->Wander(*zone, c.minDist, c.maxDist, 45.0f, 3, false);
        Vector3 pulled = expected;
        // Wander may hand back a point beyond maxDist. The expected result then keeps its
        // direction and is shortened to maxDist.
        if ((expected - c.at).magnitude() > c.maxDist)
            pulled = c.at + (expected - c.at).normalized() * c.maxDist;
        EXPECT_LT((p - pulled).magnitude(), 1e-4f);
        EXPECT_LE((p - c.at).magnitude(), c.maxDist + 1e-4f);
    }
    // From 20 m outside the zone no candidate meets the band: the point
    // handed back is pulled to exactly maxDist.
    Place(Vector3(-20.0f, 0.0f, 5.0f));
    // The nearest edge of the zone is 20 m away, far beyond the 5 m asked for, yet the lifted
    // spawn limit keeps the wandering on.
    const Vector3 p = brain->GetWanderingPoint(5.0f, 45.0f, 3, false, true);
    EXPECT_NEAR((p - Vector3(-20.0f, 0.0f, 5.0f)).magnitude(), 5.0f, 1e-3f);
}

TEST_F(NPCBrainWanderTest, AnArcOf180TakesTheFirstPointAndANarrowArcTheBestFacingOne) {
    Place(Vector3(5.0f, 0.0f, 5.0f));
    const Vector3 at(5.0f, 0.0f, 5.0f);
    platform::Random::InitState(3);
    const Vector3 first =
        zone->GetRandomPoint(at, at, 1.0f, 5.0f, false, NPCBrain::NO_WANDER_LIMIT);
    platform::Random::InitState(3);
    // No angle exceeds 180 degrees, so the first candidate is accepted. Exact equality holds
    // because both sides make one draw from the same seed with the same arguments.
    EXPECT_EQ(brain->Wander(*zone, 1.0f, 5.0f, 180.0f, 5, false), first);

    // Arc 0 never matches: the point with the smallest angle of five wins.
    platform::Random::InitState(3);
    Vector3 best;
    float bestAngle = 1e9f;
    // Repeats the five draws by hand. The strict comparison keeps the earlier of two equal angles.
    for (int i = 0; i < 5; ++i) {
        const Vector3 q =
            zone->GetRandomPoint(at, at, 1.0f, 5.0f, false, NPCBrain::NO_WANDER_LIMIT);
        // Angles are measured on the ground plane, from world forward, which is also the
        // creature's facing because this test does not turn it.
        const float angle =
            Vector3::Angle(Vector3::forward(), Vector3(q.x - at.x, 0, q.z - at.z).normalized());
        if (angle < bestAngle) {
            bestAngle = angle;
            best = q;
        }
    }
    platform::Random::InitState(3);
    EXPECT_EQ(brain->Wander(*zone, 1.0f, 5.0f, 0.0f, 5, false), best);
}

TEST_F(NPCBrainWanderTest, AZoneTooFarFromSpawnStopsWanderingForGood) {
    Place(Vector3(30.0f, 0.0f, 5.0f));
    brain->SetMaxWanderDistFromSpawn(10.0f);
    // The zone ends at x = 10, so it lies 20 m from the spawn at x = 30, past the 10 m limit. The
    // creature gets its own position back.
    EXPECT_EQ(brain->GetWanderingPoint(5.0f, 45.0f, 3, false, true), Vector3(30.0f, 0.0f, 5.0f));
    EXPECT_FALSE(brain->CanWander());
    EXPECT_EQ(brain->CurrentWanderZone(), nullptr);
    // Back beside the zone it still stays: wandering is off.
    Place(Vector3(5.0f, 0.0f, 5.0f));
    EXPECT_EQ(brain->GetWanderingPoint(5.0f, 45.0f, 3, false, true), Vector3(5.0f, 0.0f, 5.0f));

    // The refusal cleared the wander switch itself, so moving closer is not enough; it has to be
    // set again.
    brain->SetCanWander(true);
    // At maxDist 5 the spline is asked for points at least 1 m away, so a different point is
    // expected without fixing the seed.
    EXPECT_NE(brain->GetWanderingPoint(5.0f, 45.0f, 3, false, true), Vector3(5.0f, 0.0f, 5.0f));
    EXPECT_EQ(brain->CurrentWanderZone(), zone);
}

}  // namespace
