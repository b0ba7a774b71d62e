/*
 * Plays the attacker's takedown sequence in a simulated scene and checks what it does to both
 * sides: the attacker's input, feet and movement, and the victim's AI, scale and damage queue. The
 * fixture builds one attacker, one victim and the sequence, and the tests then vary who is managed
 * locally, the death type and the victim id. Play starts a takedown, Frames moves time on, and End
 * or the last step finishes it. Nothing in the scene walks the attacker, so tests put it on the
 * execution point by hand. The last tests cover the byte layout of the state block and the
 * equality of parameters.
 */
#include "actors/player/SneakAttackSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/BasicDamageTarget.h"
#include "core/input/InputController.h"
#include "creatures/NPCBrain.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipmentHelper.h"
#include "player/FeetController.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Seconds per simulated frame. The half-second animations set up below therefore last about 10
// frames, and a limit of 40 frames gives 2 seconds, enough for a step to end without letting a
// stuck one loop forever.
constexpr float kFrame = 0.05f;

// The smallest animator setup the sequence can run on. Idle loops and is the default, while the
// attack state plays once for 0.5 s, the same length the fixture gives the critical-hit step.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Stop", "type": "Trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "length": 1, "loop": true },
      { "name": "Sneak Attack", "length": 0.5 } ] } ] })";

class SneakAttackSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Actor.json", kController);
        // Writes one template per action controller, with the template name equal to its single
        // component's type. They are on disk before the ActionContainer is created.
        for (const char* type : {"GoToActionController", "PlaySimpleAnimationActionController"})
            WriteFile(std::string("templates/") + type + ".json",
                      std::string(R"({ "name": ")") + type + R"(", "components": [ { "type": ")" +
                          type + R"(" } ] })");
        GameObject::Create("ActionContainer")->AddComponent<ActionContainer>();

        attacker = GameObject::Create("Attacker");
        GameObject* model = GameObject::Create("Model");
        // The animator and its notifier sit on a child object, while the gameplay components sit
        // on the attacker itself.
        model->transform()->SetParent(attacker->transform());
        auto* animator = model->AddComponent<platform::Animator>();
        ASSERT_TRUE(animator->SetController("Actor"));
        model->AddComponent<AnimationNotifier>();
        attacker->AddComponent<HumanAnimatorHelper>();
        attacker->AddComponent<EquipmentHelper>();
        attacker->AddComponent<ActionControllerPlayer>();
        speed = attacker->AddComponent<HumanControllerMovementSpeed>();
        movement = attacker->AddComponent<HumanController>();
        feet = attacker->AddComponent<FeetController>();
        myTarget = attacker->AddComponent<BasicDamageTarget>();
        input = attacker->AddComponent<InputController>();
        contextual = attacker->AddComponent<ContextualActionUser>();
        contextual->Initialize();
        attacker->AddComponent<Survivor>()->SetIsLocalPlayer(true);

        // The victim: a creature with its received sequence, managed on
        // another device unless a test says otherwise.
        WriteFile("templates/SneakAttackReceived.json", R"({ "name": "SneakAttackReceived",
            "components": [ { "type": "SneakAttackReceivedSequence",
              "sequenceType": "SneakAttackReceived", "sequencePriority": "Priority5" } ] })");
        // This template refers to the received sequence by its template name, so both files have
        // to exist before the victim is instantiated.
        WriteFile("templates/Victim.json", R"({ "name": "Victim", "components": [
            { "type": "SequencePlayer", "sequenceTemplates": ["SneakAttackReceived"] },
            { "type": "ActorStateSwitcher" } ] })");
        victim = platform::Instantiate("Victim");
        // A fatal failure here leaves SetUp early, and gtest then skips the test body, so no test
        // runs with the null pointers that would remain.
        ASSERT_NE(victim, nullptr);
        victimEntity = victim->AddComponent<ServerEntity>();
        victimEntity->RegisterInClient("victim");
        // The same id that Param() puts into m_damageTargetID; this is how the sequence finds the
        // victim. Changing one without the other leaves the takedown without its target.
        victimEntity->SetServerId(7);
        victimTarget = victim->AddComponent<BasicDamageTarget>();
        victimTarget->Initialize(100.0f);
        victimTarget->SetEnabled(false);  // keeps the queued hit for the checks
        brain = victim->AddComponent<NPCBrain>();
        victim->GetComponent<ActorStateSwitcher>()->Initialize(victim);
        // One metre beyond the execution point at z = 4, so an attacker standing there and facing
        // +z looks straight at the victim.
        victim->transform()->SetPosition(Vector3(0.0f, 0.0f, 5.0f));
        source = victim->AddComponent<ContextualActionSource>();
        // Both callbacks append to one list, so tests can check the order of the notices as well
        // as their number. A different user gives a different text and fails the comparison.
        source->OnInteractionStarted.Subscribe(this, [this](ContextualActionUser* user) {
            notices.push_back(user == contextual ? "started" : "started by another");
        });
        source->OnInteractionFinished.Subscribe(this, [this](ContextualActionUser*, bool ok) {
            notices.push_back(ok ? "finished" : "failed");
        });

        // Created last, because the owner handed to it should already carry the components the
        // sequence works on.
        sneak = GameObject::Create("Sneak")->AddComponent<SneakAttackSequence>();
        sneak->CriticalHitStep().SetTotalAnimationTime(0.5f);
        sneak->SetOwner(attacker);
    }
    // The controller folder is static and outlives the test, so it is pointed back at the normal
    // assets before the base class tears down.
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
    // Returns a new object on each call, so a test can change one field without affecting
    // parameters it made earlier. The defaults describe a critical hit on the fixture's victim.
    std::shared_ptr<SneakAttackSequenceParam> Param() {
        auto param = std::make_shared<SneakAttackSequenceParam>();
        param->m_executorPosition = Vector3(0.0f, 0.0f, 4.0f);  // 4 m ahead, behind the victim
        param->m_direction = Vector3(0.0f, 0.0f, 1.0f);
        param->m_damageTargetID = 7;
        param->m_sneakAttackDeathType = SneakAttackDeathType::CriticalHit;
        return param;
    }

    // Frames until the attacker's current step is `step` (at most 40).
    void RunUntilStep(int step) {
        // Gives up silently after 40 frames, so the caller has to check the step index afterwards.
        for (int i = 0; i < 40 && sneak->GetCurrentStepIndex() != step; ++i)
            Frames(1, kFrame);
    }

    GameObject* attacker = nullptr;
    GameObject* victim = nullptr;
    ServerEntity* victimEntity = nullptr;
    NPCBrain* brain = nullptr;
    ContextualActionSource* source = nullptr;
    // What the contextual source reported, oldest first: "started", then "finished" or "failed".
    std::vector<std::string> notices;
    HumanControllerMovementSpeed* speed = nullptr;
    HumanController* movement = nullptr;
    FeetController* feet = nullptr;
    // The attacker's own damage target, which the takedown makes invulnerable; victimTarget below
    // is the one that receives the hit.
    BasicDamageTarget* myTarget = nullptr;
    BasicDamageTarget* victimTarget = nullptr;
    InputController* input = nullptr;
    ContextualActionUser* contextual = nullptr;
    SneakAttackSequence* sneak = nullptr;
};

// Follows a whole critical hit from the local attacker's side, with the victim managed elsewhere.
// It checks the locks taken at the start, the change from walk to animation, and that each lock is
// released at the end.
TEST_F(SneakAttackSequenceTest, TheTakedownWalksToTheExecutionPointBeforeItsAnimation) {
    // Crouching is switched on first so that restoring it can be told apart from merely leaving it
    // off: the takedown clears it, and the end has to bring back true.
    input->SetIsCrouching(true);
    sneak->Play(1, Param(), nullptr);

    ASSERT_EQ(sneak->GetCurrentStepIndex(), SneakAttackSequence::GO_TO_STEP);
    const GoToActionControllerParameter& walk = sneak->GoToStep().GoToActionParam();
    EXPECT_EQ(walk.TargetPosition, Vector3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(walk.DirectionToSource, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(walk.Move && walk.Rotate);
    // The attacker starts at the origin and the point is at z = 4, so 4 m at 0.5 s per metre gives
    // 2 s.
    EXPECT_FLOAT_EQ(walk.Time, 2.0f) << "half a second per metre";
    EXPECT_TRUE(feet->ForceSneakMode());
    EXPECT_FALSE(input->Toggled());
    EXPECT_FALSE(input->IsCrouching());
    EXPECT_FALSE(contextual->IsEnabled());
    EXPECT_TRUE(myTarget->IsInvulnerable());

    // Not there yet: the walk goes on, steering towards the point.
    Frames(5, kFrame);
    EXPECT_EQ(sneak->GetCurrentStepIndex(), SneakAttackSequence::GO_TO_STEP);
    // The override is the whole remaining offset, (0, 0, 4) minus the origin, and not a unit
    // vector. It still has its full length because the attacker has not moved.
    EXPECT_EQ(movement->OverrideDirection(), Vector3(0.0f, 0.0f, 4.0f));
    EXPECT_TRUE(victimTarget->DamageBuffer().empty());

    // Standing at the point and facing the victim ends the walk; the
    // critical-hit animation follows.
    attacker->transform()->SetPosition(Vector3(0.0f, 0.0f, 4.0f));
    int frames = 0;
    // At most 10 more frames, so about 0.75 s since the start. That is well below the walk's 2 s,
    // which shows that arriving ended the step and not its time running out.
    while (sneak->GetCurrentStepIndex() == SneakAttackSequence::GO_TO_STEP && frames++ < 10)
        Frames(1, kFrame);
    EXPECT_EQ(sneak->GetCurrentStepIndex(), SneakAttackSequence::CRITICAL_HIT_STEP);
    EXPECT_EQ(sneak->OldStepIndex(), SneakAttackSequence::GO_TO_STEP);
    EXPECT_EQ(sneak->OldStepEndMode(), SequenceEndModes::Success);
    EXPECT_FALSE(feet->ForceSneakMode());

    frames = 0;
    // The animation needs about 10 frames; the limit of 40 only stops a sequence that never ends.
    while (sneak->RunningMode() != SequenceRunningModes::None && frames++ < 40)
        Frames(1, kFrame);
    EXPECT_EQ(sneak->RunningMode(), SequenceRunningModes::None);
    // The victim's target is disabled, so the queue is not drained and its size counts the hits of
    // the whole takedown.
    EXPECT_EQ(victimTarget->DamageBuffer().size(), 1u) << "one hit, queued once";
    EXPECT_FALSE(victimTarget->IsExecution());
    EXPECT_TRUE(input->Toggled());
    EXPECT_TRUE(input->IsCrouching()) << "the crouch state comes back";
    EXPECT_TRUE(contextual->IsEnabled());
    EXPECT_FALSE(myTarget->IsInvulnerable());
}

// Ends the sequence about 0.1 s into the walk, long before arrival. The attacker must get its
// state back just as after a completed takedown, but no damage may be queued.
TEST_F(SneakAttackSequenceTest, CancellingDuringTheWalkRestoresTheAttacker) {
    input->SetIsCrouching(true);
    sneak->Play(1, Param(), nullptr);
    Frames(2, kFrame);
    sneak->End(SequenceEndModes::Cancel);
    EXPECT_FALSE(feet->ForceSneakMode());
    EXPECT_FALSE(movement->IsOverridingMovementDirection()) << "the walk was stopped";
    EXPECT_TRUE(input->IsCrouching());
    EXPECT_TRUE(victimTarget->DamageBuffer().empty()) << "no hit without the walk's success";
}

// Runs both death types with the victim managed here, and compares the victim at three moments:
// right after Play, on the frame of the hit, and after the takedown has ended.
TEST_F(SneakAttackSequenceTest, TheDeviceThatManagesTheVictimHoldsItThroughTheTakedown) {
    // A critical hit lets the victim recover at the blow; an execution keeps
    // it held until the takedown ends.
    struct Case {
        SneakAttackDeathType deathType;
        int animationStep;
        bool recoversAtTheHit;
    } cases[] = {
        {SneakAttackDeathType::CriticalHit, SneakAttackSequence::CRITICAL_HIT_STEP, true},
        {SneakAttackDeathType::InstantKill, SneakAttackSequence::EXECUTION_STEP, false},
    };
    // The hit point is a fraction of the animation: 0.6 of 0.5 s is 0.3 s, about frame 6. The
    // frames left after it are what allow the test to see an executed victim still held after the
    // blow.
    sneak->ExecutionStep().SetTotalAnimationTime(0.5f);
    sneak->ExecutionStep().SetHitSyncNormalized(0.6f);
    victimEntity->SetIsManagedLocally(true);
    // A scale other than 1 makes it visible that the victim takes the attacker's scale during the
    // takedown and returns to 1 afterwards.
    attacker->transform()->SetLocalScale(Vector3(1.1f, 1.1f, 1.1f));
    for (const Case& c : cases) {
        const int name = static_cast<int>(c.deathType);
        notices.clear();
        // The queue keeps its hits from one case to the next, so each case counts from its own
        // start: the first goes from 0 to 1, the second from 1 to 2.
        const size_t before = victimTarget->DamageBuffer().size();
        // The previous case left the attacker on the execution point, where the walk would end at
        // once.
        attacker->transform()->SetPosition(Vector3());
        auto param = Param();
        param->m_sneakAttackDeathType = c.deathType;
        param->SetContextualActionSource(source);
        sneak->Play(1, param, nullptr);

        // Kept in a local because the checks after the takedown still look at this same sequence.
        SneakAttackReceivedSequence* received = sneak->EnemyRunningSequence();
        ASSERT_NE(received, nullptr) << name;
        EXPECT_NE(received->RunningMode(), SequenceRunningModes::None);
        EXPECT_FALSE(brain->IsAIEnabled()) << name;
        EXPECT_TRUE(brain->AIChangesLocked()) << name;
        EXPECT_EQ(victim->transform()->localScale(), Vector3(1.1f, 1.1f, 1.1f)) << name;
        EXPECT_EQ(notices, std::vector<std::string>{"started"}) << name;

        attacker->transform()->SetPosition(param->m_executorPosition);
        RunUntilStep(c.animationStep);
        ASSERT_EQ(sneak->GetCurrentStepIndex(), c.animationStep) << name;
        // A step index of -1 means the victim's sequence is running, and so holding the victim,
        // without playing a step of its own.
        EXPECT_EQ(received->GetCurrentStepIndex(),
                  c.deathType == SneakAttackDeathType::InstantKill
                      ? SneakAttackReceivedSequence::EXECUTION_ANIM_STEP
                      : -1)
            << "only an execution plays the victim's animation";

        // Stops on the first frame with a new hit, so the next checks see the victim exactly at
        // the blow and not some frames later.
        for (int i = 0; i < 40 && victimTarget->DamageBuffer().size() == before; ++i)
            Frames(1, kFrame);
        ASSERT_EQ(victimTarget->DamageBuffer().size(), before + 1) << name;
        // Compares two booleans. For the critical hit the sequence has already stopped, true ==
        // true; for the execution it is still running, false == false.
        EXPECT_EQ(received->RunningMode() == SequenceRunningModes::None, c.recoversAtTheHit)
            << name;
        EXPECT_EQ(brain->IsAIEnabled(), c.recoversAtTheHit) << name;

        for (int i = 0; i < 40 && sneak->RunningMode() != SequenceRunningModes::None; ++i)
            Frames(1, kFrame);
        EXPECT_EQ(sneak->RunningMode(), SequenceRunningModes::None) << name;
        EXPECT_EQ(received->RunningMode(), SequenceRunningModes::None) << name;
        EXPECT_TRUE(brain->IsAIEnabled()) << name;
        EXPECT_FALSE(brain->AIChangesLocked()) << name;
        EXPECT_GE(brain->ThinkRequests(), 1) << "the AI decides at once";
        EXPECT_EQ(victim->transform()->localScale(), Vector3::one()) << name;
        // The whole list is compared, so a missing, repeated or swapped notice fails the test.
        EXPECT_EQ(notices, (std::vector<std::string>{"started", "finished"})) << name;
        EXPECT_EQ(victimTarget->DamageBuffer().size(), before + 1) << "one hit, queued once";
    }
}

// The same early cancel, now with the victim held on this device and a source attached. Both must
// be told: the victim's sequence ends as cancelled with its AI back on, and the source gets a
// failed finish.
TEST_F(SneakAttackSequenceTest, CancellingDuringTheWalkLetsTheVictimGoAndTellsTheSource) {
    victimEntity->SetIsManagedLocally(true);
    input->SetIsCrouching(true);
    auto param = Param();
    param->SetContextualActionSource(source);
    sneak->Play(1, param, nullptr);
    SneakAttackReceivedSequence* received = sneak->EnemyRunningSequence();
    ASSERT_NE(received, nullptr);
    Frames(2, kFrame);
    sneak->End(SequenceEndModes::Cancel);
    EXPECT_EQ(received->RunningMode(), SequenceRunningModes::None);
    EXPECT_TRUE(received->LastTimePlayedWasCancelled());
    EXPECT_TRUE(brain->IsAIEnabled());
    EXPECT_TRUE(input->IsCrouching());
    EXPECT_EQ(notices, (std::vector<std::string>{"started", "failed"}));
    EXPECT_TRUE(victimTarget->DamageBuffer().empty());
}

// Shows that the two sides are decided separately. A local attacker gets the walk and the input
// lock, and a locally managed victim gets the received sequence and loses its AI; with neither
// local, Play leaves both untouched.
TEST_F(SneakAttackSequenceTest, WhicheverDeviceManagesTheVictimDrivesItsSide) {
    // A remote copy of the attacker never walks, but it still holds a victim
    // managed here.
    struct Case {
        bool attackerLocal;
        bool victimLocal;
        int step;
    } cases[] = {
        {true, false, SneakAttackSequence::GO_TO_STEP},
        {false, true, -1},
        {false, false, -1},
    };
    // Gives the input a known starting value, so that a lock shows as false and the remote cases
    // show as unchanged.
    input->SetToggled(true);
    for (const Case& c : cases) {
        attacker->GetComponent<Survivor>()->SetIsLocalPlayer(c.attackerLocal);
        victimEntity->SetIsManagedLocally(c.victimLocal);
        sneak->Play(1, Param(), nullptr);
        EXPECT_EQ(sneak->EnemyRunningSequence() != nullptr, c.victimLocal) << c.attackerLocal;
        EXPECT_EQ(brain->IsAIEnabled(), !c.victimLocal) << c.attackerLocal;
        EXPECT_EQ(sneak->GetCurrentStepIndex(), c.step) << c.attackerLocal;
        EXPECT_EQ(input->Toggled(), !c.attackerLocal) << "only the local player is locked";
        // Each case ends its own takedown, so the next starts from released state. For a remote
        // attacker this also checks that the cancel leaves the input on.
        sneak->End(SequenceEndModes::Cancel);
        EXPECT_TRUE(brain->IsAIEnabled());
        EXPECT_TRUE(input->Toggled());
    }
}

TEST_F(SneakAttackSequenceTest, AVictimThatCannotReceiveTheTakedownEndsItWithError) {
    GameObject* dog = GameObject::Create("Dog");  // no received sequence to play
    auto* entity = dog->AddComponent<ServerEntity>();
    entity->RegisterInClient("dog");
    entity->SetServerId(8);
    // Needed to reach the failure: the received sequence is only started for a victim managed on
    // this device.
    entity->SetIsManagedLocally(true);
    dog->AddComponent<BasicDamageTarget>()->Initialize(50.0f);
    dog->AddComponent<ActorStateSwitcher>()->Initialize(dog);
    auto param = Param();
    param->m_damageTargetID = 8;
    // Has to exist before Play, since the error is logged during that call.
    platform::LogCapture capture;
    sneak->Play(1, param, nullptr);
    // No frame has run yet, so the takedown must have ended inside Play itself.
    EXPECT_EQ(sneak->RunningMode(), SequenceRunningModes::None);
    EXPECT_TRUE(sneak->LastTimePlayedWasCancelled());
    EXPECT_TRUE(
        capture.Contains("[ERROR] Failed to change npc state to SneakAttackReceivedSequence: Dog"));
    EXPECT_TRUE(input->Toggled()) << "the attacker is given back";
    EXPECT_FALSE(myTarget->IsInvulnerable());
}

// Binding a null sequence must be logged and leave the step unbound.
TEST_F(SneakAttackSequenceTest, AnAnimationStepBindsOnlyARunningVictimSequence) {
    platform::LogCapture capture;
    sneak->CriticalHitStep().SetNpcReceiveAttackSequence(nullptr, nullptr);
    EXPECT_EQ(sneak->CriticalHitStep().BoundVictimSequence(), nullptr);
    EXPECT_TRUE(capture.Contains("[ERROR] Invalid enemy sneak attack sequence: Null"));
}

// Fixes the exact bytes of the state block and reads them back. Sender and reader must agree on
// order and width, so a change to either shows up here.
TEST_F(SneakAttackSequenceTest, StateBlockWritesItsFieldsAndNeverAliasesAnotherVictim) {
    struct Case {
        int targetId;
        uint8_t low, high;  // the Int16 as written
    } cases[] = {
        {7, 0x07, 0x00},
        {-1, 0xFF, 0xFF},
        {32767, 0xFF, 0x7F},
        {32768 + 7, 0xFF, 0xFF},  // would wrap onto another id: written as no victim
    };
    // The id has two bytes, low one first. 32767 is the largest that fits; 32775 does not, so it
    // is written as FF FF, which reads back as -1.
    for (const Case& c : cases) {
        auto param = Param();
        param->m_damageTargetID = c.targetId;
        param->m_direction = Vector3(0.0f, 0.0f, 1.0f);
        param->m_executorPosition = Vector3(2.0f, 0.0f, -1.0f);
        // The two bytes differ so that their order shows: 0x0102 has to appear as 02 01.
        param->m_weaponId = static_cast<ItemIds>(0x0102);
        input->SetIsCrouching(false);
        sneak->Play(1, param, nullptr);
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        // Written while the takedown is still running, because the block starts with the current
        // step; after End it would no longer be the walk.
        sneak->Serialize(writer);
        sneak->End(SequenceEndModes::Cancel);
        // 32 bytes in all: 3 for the steps, 2 for the id, 12 for each vector, 1 for the death type
        // and 2 for the weapon. Floats are little-endian, so 1.0 is 00 00 80 3F and -1.0 is 00 00
        // 80 BF.
        const std::vector<uint8_t> expected = {
            0x00,  0xFF,   0x00,  // step 0 (the walk), old step -1, old end mode None
            c.low, c.high,        // victim id
            0x00,  0x00,   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F,  // direction
            0x00,  0x00,   0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xBF,  // position
            0x02,          // CriticalHit
            0x02,  0x01};  // weapon id
        EXPECT_EQ(bytes, expected) << c.targetId;

        platform::BinaryReader reader(bytes);
        const SequenceState state = sneak->Deserialize(reader);
        auto read = std::dynamic_pointer_cast<SneakAttackSequenceParam>(state.Params);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->SequenceType(), SequenceTypes::SneakAttack);
        EXPECT_EQ(read->m_direction, param->m_direction);
        EXPECT_EQ(read->m_executorPosition, param->m_executorPosition);
        EXPECT_EQ(read->m_sneakAttackDeathType, SneakAttackDeathType::CriticalHit);
        EXPECT_EQ(read->m_weaponId, param->m_weaponId);
        EXPECT_EQ(read->m_damageTargetID, c.targetId <= 32767 ? c.targetId : -1);
        EXPECT_TRUE(reader.Ok());
        // Nothing may be left over, or data read after this block would start at the wrong byte.
        EXPECT_EQ(reader.Remaining(), 0u);
    }
}

// The limit applies to the squared distance: an offset of 0.3 gives 0.09 and still counts as
// equal, while 0.32 gives 0.1024 and does not.
TEST_F(SneakAttackSequenceTest, ParametersCloserThanTheToleranceCountAsEqual) {
    auto a = Param();
    auto b = Param();
    b->m_executorPosition = a->m_executorPosition + Vector3(0.3f, 0.0f, 0.0f);  // 0.09 squared
    EXPECT_TRUE(a->IsEqualTo(b.get()));
    b->m_executorPosition = a->m_executorPosition + Vector3(0.32f, 0.0f, 0.0f);
    EXPECT_FALSE(a->IsEqualTo(b.get()));
    // Starts again from matching parameters, so only the victim id can cause the difference.
    b = Param();
    b->m_damageTargetID = 8;
    EXPECT_FALSE(a->IsEqualTo(b.get()));
}

}  // namespace
}  // namespace game
