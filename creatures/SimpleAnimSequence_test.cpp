// The simple animation and the sneak-attack-received sequences on a creature
// with an animator, and on a remote copy of it fed the creature's sequence
// state stream.
#include "creatures/SimpleAnimSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/BasicDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// Twenty frames make a second, so the frame counts below read as time: 5 frames are 0.25 s, 40 are
// 2 s and 60 are 3 s.
constexpr float kFrame = 0.05f;

// Each state lasts one second. Roar and Sneak Attack neither loop nor have a transition, while Eat
// loops and can leave through the Stop trigger. The names "Moonwalk" and "Backflip", which the
// error tests ask for, are not among the states.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Stop", "type": "Trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "length": 1, "loop": true },
      { "name": "Roar", "length": 1 },
      { "name": "Eat", "length": 1, "loop": true },
      { "name": "Sneak Attack", "length": 1 } ],
    "transitions": [
      { "from": "Eat", "to": "Idle", "conditions": [ { "parameter": "Stop", "mode": "If" } ] } ] } ] })";

// Two creatures of one template: the one simulated here and its copy on
// another machine.
class CreatureSequencesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Creature.json", kController);
        // The file name has to equal the default of m_playSimpleAnimationActionTemplate, because
        // the SimpleAnim template below names no other action.
        WriteFile("templates/PlaySimpleAnimationActionController.json",
                  R"({ "name": "Anim", "components": [
                      { "type": "PlaySimpleAnimationActionController" } ] })");
        WriteFile("templates/SimpleAnim.json", R"({ "name": "SimpleAnim", "components": [
            { "type": "SimpleAnimSequence", "sequenceType": "SimpleAnim",
              "sequencePriority": "LowestPriority1" } ] })");
        // The step's time of 1 equals the length of the Sneak Attack state and lies well inside
        // the 40 frames (2 s) that the takedown test waits for the step.
        WriteFile("templates/SneakAttackReceived.json", R"({ "name": "Received", "components": [
            { "type": "SneakAttackReceivedSequence", "sequenceType": "SneakAttackReceived",
              "sequencePriority": "Priority5",
              "m_sneakAttackReceivedAnimStep": { "m_totalAnimationTime": 1 } } ] })");
        // The Animator sits on the Model child and not on the root, which is why Make searches the
        // children for it.
        WriteFile("templates/Creature.json", R"({ "name": "Creature", "components": [
            { "type": "ServerEntity" },
            { "type": "AnimatorHelper" },
            { "type": "ActionControllerPlayer" },
            { "type": "SequencePlayer", "sequenceTemplates": ["SimpleAnim", "SneakAttackReceived"] },
            { "type": "ActorStateSwitcher" } ],
          "children": [ { "name": "Model", "components": [
            { "type": "Animator", "controller": "Creature" }, { "type": "AnimationNotifier" } ] } ] })");
        GameObject::Create("Actions")->AddComponent<ActionContainer>();
        // Both come from one template and are set up alike except for the ownership flag, so what
        // they do differently follows from that flag and from what a test does to them.
        local = Make(true);
        remote = Make(false);
    }
    void TearDown() override {
        // The folder is static state that outlives the fixture; without this, later tests in the
        // same process would look for controllers in this test's folder.
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    // Pointers to one creature's parts, looked up once by Make. They own nothing and are good
    // while the creature's object exists.
    struct Creature {
        GameObject* object = nullptr;
        ActorStateSwitcher* switcher = nullptr;
        NPCBrain* brain = nullptr;
        BasicDamageTarget* target = nullptr;
        platform::Animator* animator = nullptr;

        // During a cross-fade the animator may still report the state it is leaving, so tests run
        // a few frames before they ask for a new one.
        bool Plays(const char* state) const {
            return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
        }
        // Null both when the player has no sequence of this type and when the one it has is not an
        // S, so tests assert the result before using it.
        template <class S>
        S* Sequence(SequenceTypes type) const {
            auto [found, sequence] = object->GetComponent<SequencePlayer>()->GetSequence(type);
            return found ? dynamic_cast<S*>(sequence) : nullptr;
        }
    };

    Creature Make(bool managedLocally) {
        Creature c;
        c.object = platform::Instantiate("Creature");
        // Set before the target, the brain and the switcher are set up, so none of those is
        // initialized on a creature of the wrong side.
        c.object->GetComponent<ServerEntity>()->SetIsManagedLocally(managedLocally);
        c.target = c.object->AddComponent<BasicDamageTarget>();
        c.target->Initialize(100.0f);
        c.brain = c.object->AddComponent<NPCBrain>();
        c.switcher = c.object->GetComponent<ActorStateSwitcher>();
        c.switcher->Initialize(c.object);
        c.animator = c.object->GetComponentInChildren<platform::Animator>();
        return c;
    }

    // Leaving the stop trigger out gives an empty string, which the stream writes as a single zero
    // byte.
    static std::shared_ptr<SimpleAnimSequenceParam> Anim(const char* state, bool loop,
                                                         const char* stopTrigger = "") {
        auto param = std::make_shared<SimpleAnimSequenceParam>();
        param->AnimatorStateName = state;
        param->IsLoop = loop;
        param->StopTriggerParameter = stopTrigger;
        return param;
    }
    // Goes through the switcher, so the block begins with the sequence type; the sequence's own
    // Serialize writes no such byte.
    static std::vector<uint8_t> Stream(ActorStateSwitcher* switcher) {
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        switcher->WriteSequenceState(writer);
        return bytes;
    }
    // Every cut of the stream is refused with a log and plays nothing new.
    void ExpectEveryCutRefused(const std::vector<uint8_t>& block) {
        // The whole block is not among the cuts: for the 11 bytes of the Roar request the sizes
        // run from 0 to 10. The remote copy must be in no state beforehand, since the state is
        // expected to be None after each cut.
        for (size_t size = 0; size < block.size(); ++size) {
            SCOPED_TRACE(size);
            // A new capture for each cut, so an error logged for an earlier size cannot satisfy
            // the count for this one.
            platform::LogCapture log;
            platform::BinaryReader cut(std::span<const uint8_t>(block.data(), size));
            EXPECT_FALSE(remote.switcher->ReadSequenceState(cut));
            EXPECT_EQ(remote.switcher->GetCurrentStateType(), SequenceTypes::None);
            EXPECT_GE(log.Count(platform::LogType::Error), 1u);
        }
    }

    Creature local;
    Creature remote;
};

TEST_F(CreatureSequencesTest, SimpleAnimationPlaysOnceAndItsRemoteCopyPlaysTheSameState) {
    ASSERT_TRUE(local.switcher->TryToChangeState(Anim("Roar", false)));
    Frames(5, kFrame);  // through the cross-fade
    EXPECT_TRUE(local.Plays("Roar"));
    // Taken 0.25 s into the one-second state, while the sequence still runs.
    const std::vector<uint8_t> block = Stream(local.switcher);
    // Type 14, step -1, old step -1, no end mode, then the record.
    const std::vector<uint8_t> expected = {14, 0xFF, 0xFF, 0x00, 4, 'R', 'o', 'a', 'r', 0, 0};
    // The name is its length, 4, and its characters; the last two zeros are the loop flag and the
    // length of the empty stop trigger. That makes 4 + 5 + 1 + 1 = 11 bytes.
    EXPECT_EQ(block, expected);

    // Has to come before the whole block is read, because that read puts the remote copy into a
    // state.
    ExpectEveryCutRefused(block);
    platform::BinaryReader whole(block);
    ASSERT_TRUE(remote.switcher->ReadSequenceState(whole));
    EXPECT_EQ(remote.switcher->GetCurrentStateType(), SequenceTypes::SimpleAnim);
    Frames(5, kFrame);
    EXPECT_TRUE(remote.Plays("Roar"));

    auto* sequence = local.Sequence<SimpleAnimSequence>(SequenceTypes::SimpleAnim);
    ASSERT_NE(sequence, nullptr);
    // Allows 2 s for what is left of a one-second state. The bound keeps a sequence that does not
    // end from hanging the test; the check after the loop fails instead.
    for (int i = 0; i < 40 && sequence->RunningMode() != SequenceRunningModes::None; ++i)
        Frames(1, kFrame);
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_FALSE(sequence->LastTimePlayedWasCancelled()) << "it ended as a success";

    // Played directly, without a sequence player, to look at the sequence's own bytes: 3 for the
    // step, the old step and the end mode, then 1 + 4 for "Idle", 1 for the loop flag and 1 for
    // the empty trigger, 10 in all.
    sequence->Play(2, Anim("Idle", false), nullptr);
    std::vector<uint8_t> idle;
    platform::BinaryWriter writer(idle);
    sequence->Serialize(writer);
    ASSERT_EQ(idle.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(idle.begin() + 3, idle.end()),
              (std::vector<uint8_t>{0x04, 0x49, 0x64, 0x6C, 0x65, 0x00, 0x00}));
}

TEST_F(CreatureSequencesTest, LoopedAnimationRunsUntilEndedAndThenLeavesByItsTrigger) {
    ASSERT_TRUE(local.switcher->TryToChangeState(Anim("Eat", true, "Stop")));
    auto* sequence = local.Sequence<SimpleAnimSequence>(SequenceTypes::SimpleAnim);
    ASSERT_NE(sequence, nullptr);
    // Three times the length of the looped state, so a sequence that ended with the state's first
    // pass would have stopped by now.
    Frames(60, kFrame);
    EXPECT_NE(sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_TRUE(local.Plays("Eat"));

    const std::vector<uint8_t> looping = Stream(local.switcher);
    platform::BinaryReader whole(looping);
    ASSERT_TRUE(remote.switcher->ReadSequenceState(whole));
    Frames(5, kFrame);
    EXPECT_TRUE(remote.Plays("Eat"));
    auto* remoteSequence = remote.Sequence<SimpleAnimSequence>(SequenceTypes::SimpleAnim);
    ASSERT_NE(remoteSequence, nullptr);
    // No request was made on the remote copy itself, so the trigger and the loop flag checked
    // below have come through the stream.
    ASSERT_NE(remoteSequence->Params(), nullptr);
    EXPECT_EQ(remoteSequence->Params()->StopTriggerParameter, "Stop");
    EXPECT_TRUE(remoteSequence->Params()->IsLoop);

    // Any end mode but Success makes End stop the running action, and stopping it is what fires
    // the trigger checked below.
    sequence->End(SequenceEndModes::Cancel);
    EXPECT_FALSE(sequence->AnimationAction()->IsRunning()) << "stopped as cancelled";
    Frames(2, kFrame);
    EXPECT_TRUE(local.Plays("Idle")) << "the stop trigger leaves the loop";
}

TEST_F(CreatureSequencesTest, MissingStateEndsAtOnceWithError) {
    // Has to exist before Play, because the error is logged within that call.
    platform::LogCapture log;
    auto* sequence = local.Sequence<SimpleAnimSequence>(SequenceTypes::SimpleAnim);
    ASSERT_NE(sequence, nullptr);
    sequence->Play(1, Anim("Moonwalk", false), nullptr);
    // No frame is run in between: Play gets the error back from PlayAction and ends the sequence
    // before it returns.
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_TRUE(sequence->LastTimePlayedWasCancelled());
    EXPECT_TRUE(log.Contains("Can't find state in the animator"));
}

TEST_F(CreatureSequencesTest, SimpleAnimationRequestsDifferingInAnyFieldAreNotEqual) {
    // Each case after the first changes one field of this record: the loop flag, the state name,
    // then the stop trigger.
    const auto base = Anim("Eat", true, "Stop");
    const struct {
        std::shared_ptr<SimpleAnimSequenceParam> other;
        bool equal;
    } cases[] = {
        {Anim("Eat", true, "Stop"), true},
        {Anim("Eat", false, "Stop"), false},
        {Anim("Roar", true, "Stop"), false},
        {Anim("Eat", true, ""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base->IsEqualTo(c.other.get()), c.equal)
            << c.other->AnimatorStateName << c.other->IsLoop << c.other->StopTriggerParameter;
    // Has the same sequence type but is the plain base class, so it is the cast in IsEqualTo that
    // tells it apart.
    SequenceParam otherKind(SequenceTypes::SimpleAnim);
    EXPECT_FALSE(base->IsEqualTo(&otherKind));
    EXPECT_FALSE(base->IsEqualTo(nullptr));
}

TEST_F(CreatureSequencesTest, TakedownPlaysTheReceivedAnimationHereAndOnlyScalesTheRemoteCopy) {
    // 0.9 differs from both the usual scale of 1 and the takedown's 1.2, so the last check can
    // tell a restored scale from one reset to 1.
    local.object->transform()->SetLocalScale(Vector3(0.9f, 0.9f, 0.9f));
    auto param = std::make_shared<SneakAttackReceivedSequenceParam>();
    param->ZombieScale = Vector3(1.2f, 1.2f, 1.2f);
    ASSERT_TRUE(local.switcher->TryToChangeState(param));
    auto* received =
        local.Sequence<SneakAttackReceivedSequence>(SequenceTypes::SneakAttackReceived);
    ASSERT_NE(received, nullptr);
    EXPECT_FALSE(local.brain->IsAIEnabled());
    EXPECT_TRUE(local.brain->AIChangesLocked());
    EXPECT_EQ(received->GetCurrentStepIndex(), -1) << "the attacker's execution starts the step";

    // The remote copy takes the scale from the stream, never the AI or the step.
    const std::vector<uint8_t> waiting = Stream(local.switcher);
    ExpectEveryCutRefused(waiting);
    platform::BinaryReader whole(waiting);
    ASSERT_TRUE(remote.switcher->ReadSequenceState(whole));
    auto* remoteReceived =
        remote.Sequence<SneakAttackReceivedSequence>(SequenceTypes::SneakAttackReceived);
    ASSERT_NE(remoteReceived, nullptr);
    EXPECT_NE(remoteReceived->RunningMode(), SequenceRunningModes::None);
    EXPECT_EQ(remote.object->transform()->localScale(), Vector3(1.2f, 1.2f, 1.2f));
    EXPECT_TRUE(remote.brain->IsAIEnabled());
    EXPECT_FALSE(remote.brain->AIChangesLocked());
    // The stream carried step -1, so the passing of frames must not start the animation on the
    // remote copy.
    Frames(3, kFrame);
    EXPECT_EQ(remoteReceived->GetCurrentStepIndex(), -1);
    EXPECT_TRUE(remote.Plays("Idle"));

    // Starts the step by hand. The remote copy needs a second stream to follow, since the first
    // one still says step -1.
    received->PlayStepExecutionAnim();
    Frames(5, kFrame);
    EXPECT_TRUE(local.Plays("Sneak Attack"));
    const std::vector<uint8_t> execution = Stream(local.switcher);
    platform::BinaryReader executing(execution);
    ASSERT_TRUE(remote.switcher->ReadSequenceState(executing));
    Frames(5, kFrame);
    EXPECT_EQ(remoteReceived->GetCurrentStepIndex(),
              SneakAttackReceivedSequence::EXECUTION_ANIM_STEP);
    EXPECT_TRUE(remote.Plays("Sneak Attack"));
    EXPECT_TRUE(remote.brain->IsAIEnabled());

    // The animation ends its step; the attacker's side ends the sequence.
    for (int i = 0; i < 40 && received->GetCurrentStepIndex() != -1; ++i)
        Frames(1, kFrame);
    EXPECT_EQ(received->GetCurrentStepIndex(), -1);
    EXPECT_EQ(received->ExecutionAnimStep().LastEndMode(), SequenceEndModes::Success);
    // Step and sequence end separately: the step has succeeded, yet the sequence runs on until End
    // is called below.
    EXPECT_NE(received->RunningMode(), SequenceRunningModes::None);
    // Counted right before End, so the expected increase of one belongs to End and not to earlier
    // requests.
    const int thinks = local.brain->ThinkRequests();
    received->End(SequenceEndModes::Success);
    EXPECT_TRUE(local.brain->IsAIEnabled());
    EXPECT_FALSE(local.brain->AIChangesLocked());
    EXPECT_EQ(local.brain->ThinkRequests(), thinks + 1);
    EXPECT_EQ(local.object->transform()->localScale(), Vector3(0.9f, 0.9f, 0.9f));
}

TEST_F(CreatureSequencesTest, ReceivedAnimationMissingFromTheAnimatorEndsTheStepWithError) {
    auto* received =
        local.Sequence<SneakAttackReceivedSequence>(SequenceTypes::SneakAttackReceived);
    ASSERT_NE(received, nullptr);
    // Set on the step before it is played; the step's lookup in the animator then fails, although
    // the request itself is accepted.
    received->ExecutionAnimStep().SetAnimStateName("Backflip");
    ASSERT_TRUE(
        local.switcher->TryToChangeState(std::make_shared<SneakAttackReceivedSequenceParam>()));
    // Opened after the state change, so the message it finds comes from playing the step.
    platform::LogCapture log;
    received->PlayStepExecutionAnim();
    EXPECT_EQ(received->ExecutionAnimStep().LastEndMode(), SequenceEndModes::Error);
    // The failed step is closed within the call above, with no frame run, and leaves no current
    // step behind.
    EXPECT_EQ(received->CurrentStep(), nullptr);
    EXPECT_TRUE(log.Contains("Can't find state in the animator"));
    EXPECT_NE(received->RunningMode(), SequenceRunningModes::None) << "the takedown goes on";
}

}  // namespace
}  // namespace game
