/*
 * Exercises the switcher on actors built from small sequence templates: who holds the foreground,
 * when the default returns, and which state bytes are sent and accepted. The base fixture writes
 * the templates, whose relative priorities the cases depend on. The second fixture adds a
 * networked entity, managed either here, to capture sent blocks, or elsewhere, to feed in received
 * ones. Frames drives the updates, and a LogCapture checks both expected messages and silence.
 */
#include "actors/sequences/ActorStateSwitcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/sequences/SequenceTestTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "realtime/AliveEntity.h"

namespace game::sequences_test {
namespace {

using platform::LogType;
using Behaviour = TestStep::Behaviour;
using Bytes = std::vector<uint8_t>;

// The priorities are arranged around Damage at Priority5: Condition ties with it, RollSkill at 6
// outranks it, Consume at 4 falls below it, and MeleeWeapon at 2 serves as the default that the
// others can replace. Changing one of them changes the outcome of several tests.
class ActorStateSwitcherTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        WriteSequenceTemplate(
            {.id = "Idle", .sequenceType = "MeleeWeapon", .priority = "Priority2"});
        WriteSequenceTemplate({.id = "Hit", .sequenceType = "Damage", .priority = "Priority5"});
        WriteSequenceTemplate({.id = "Sick", .sequenceType = "Condition", .priority = "Priority5"});
        WriteSequenceTemplate(
            {.id = "Eat", .sequenceType = "Consume", .priority = "Priority4", .background = true});
        // Four steps make 0 to 3 the valid indices, which lets the block tests move forward twice
        // and use 4 as the first index out of range.
        WriteSequenceTemplate(
            {.id = "Roll", .sequenceType = "RollSkill", .priority = "Priority6", .steps = 4});
        // Built on a different component, whose sequence yields no record when a block is read;
        // the malformed block test needs it to reach the null record refusal.
        WriteSequenceTemplate(
            {.id = "Open", .sequenceType = "PlayerOpenWindow", .component = "OtherSequence"});
    }

    // The name is more than a label: several tests look for it inside the expected log text.
    platform::GameObject* Actor(const std::string& name = "Actor", bool paused = false,
                                bool withEntity = false) {
        return MakeActor({"Idle", "Hit", "Sick", "Eat", "Roll", "Open"}, name, paused, false,
                         withEntity);
    }
};

// Each case takes a fresh actor, starts Damage at Priority5 and makes one further request. Consume
// at Priority4 appears twice, refused in the foreground and accepted in the background, so that
// the flag is the only difference.
TEST_F(ActorStateSwitcherTest, ARequestNeedsAtLeastThePriorityOfTheForegroundSequence) {
    struct Case {
        SequenceTypes requested;
        bool runInBackground;
        bool accepted;
        SequenceRunningModes requestedMode;  // of the requested type's instance afterwards
        SequenceTypes current;               // the switcher's foreground type afterwards
    };
    const Case cases[] = {
        {SequenceTypes::Condition, false, true, SequenceRunningModes::Running,
         SequenceTypes::Condition},  // equal priority wins
        {SequenceTypes::Damage, false, true, SequenceRunningModes::Running, SequenceTypes::Damage},
        {SequenceTypes::RollSkill, false, true, SequenceRunningModes::Running,
         SequenceTypes::RollSkill},
        {SequenceTypes::Consume, false, false, SequenceRunningModes::None, SequenceTypes::Damage},
        {SequenceTypes::Consume, true, true, SequenceRunningModes::Background,
         SequenceTypes::Damage},  // the background skips the priority test
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.requested) + (c.runInBackground ? " in background" : ""));
        platform::GameObject* actor = Actor("Actor" + std::to_string(n++));
        ActorStateSwitcher* switcher = SwitcherOf(actor);
        ASSERT_TRUE(switcher->TryToChangeState(Record(SequenceTypes::Damage)));
        TestSequence* hit = InstanceOf(actor, SequenceTypes::Damage);
        // The play id tells an untouched sequence from one that was ended and started again, which
        // would also read as Running.
        const int hitPlay = hit->SequencePlayId();

        // Opened after the first change, so only messages of the request under test are counted.
        platform::LogCapture log;
        EXPECT_EQ(switcher->TryToChangeState(Record(c.requested), c.runInBackground), c.accepted);
        TestSequence* requested = InstanceOf(actor, c.requested);
        EXPECT_EQ(requested->RunningMode(), c.requestedMode);
        EXPECT_EQ(switcher->GetCurrentStateType(), c.current);
        if (c.accepted && !c.runInBackground) {
            // In the Damage case hit and requested are one instance, ended and then played again,
            // so front() picks the end of its first play.
            EXPECT_EQ(hit->Step(0).endModes.front(), SequenceEndModes::Overriden);
            EXPECT_EQ(switcher->RunningSequence(), requested);
        } else {
            EXPECT_EQ(hit->SequencePlayId(), hitPlay) << "the foreground sequence is untouched";
            EXPECT_EQ(hit->RunningMode(), SequenceRunningModes::Running);
            EXPECT_EQ(switcher->RunningSequence(), hit);
        }
        EXPECT_TRUE(log.Entries().empty()) << "a refusal writes nothing";
    }
}

// While it runs, RollSkill at Priority6 would refuse Consume at Priority4. Once it has ended, the
// switcher still holds it, but the priority no longer counts.
TEST_F(ActorStateSwitcherTest, AnEndedForegroundSequenceNeverBlocks) {
    platform::GameObject* actor = Actor();
    ActorStateSwitcher* switcher = SwitcherOf(actor);
    switcher->TryToChangeState(Record(SequenceTypes::RollSkill));
    // Ending the first step with Error ends the whole sequence, although three more steps follow;
    // the next expectation confirms it.
    InstanceOf(actor, SequenceTypes::RollSkill)->Step(0).End(SequenceEndModes::Error);
    EXPECT_EQ(switcher->RunningSequence()->RunningMode(), SequenceRunningModes::None);
    EXPECT_TRUE(switcher->TryToChangeState(Record(SequenceTypes::Consume)));
    EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::Consume);

    const BaseSequence* eat = switcher->RunningSequence();
    // The limits of the rule against a running Priority4: equal passes, one lower fails, and with
    // no sequence at all even None passes.
    EXPECT_TRUE(ActorStateSwitcher::HasMajorOrEqualPriority(SequencePriorities::Priority4, eat));
    EXPECT_FALSE(ActorStateSwitcher::HasMajorOrEqualPriority(SequencePriorities::Priority3, eat));
    EXPECT_TRUE(ActorStateSwitcher::HasMajorOrEqualPriority(SequencePriorities::None, nullptr));
}

TEST_F(ActorStateSwitcherTest, TheDefaultRestartsOnTheFrameAfterTheForegroundSequenceEnds) {
    platform::GameObject* actor = Actor();
    ActorStateSwitcher* switcher = SwitcherOf(actor);
    auto idle = Record(SequenceTypes::MeleeWeapon, "sword");
    // Setting the default also plays it at once, so the idle sequence runs without a frame having
    // passed.
    ASSERT_TRUE(switcher->SetDefaultState(idle));
    EXPECT_EQ(switcher->GetDefaultStateType(), SequenceTypes::MeleeWeapon);
    TestSequence* idleSequence = InstanceOf(actor, SequenceTypes::MeleeWeapon);
    // Compares pointers: the sequence holds the very record that was given, not a copy with equal
    // contents.
    EXPECT_EQ(idleSequence->Params(), idle);

    // The reaction ends itself during a frame, after the switcher's update.
    TestSequence* hit = InstanceOf(actor, SequenceTypes::Damage);
    // Prepared before the request, so that the reaction ends in the first frame it is updated.
    hit->Step(0).behaviour = Behaviour::EndInUpdate;
    hit->Step(0).endWith = SequenceEndModes::Error;
    ASSERT_TRUE(switcher->TryToChangeState(Record(SequenceTypes::Damage)));
    EXPECT_EQ(idleSequence->RunningMode(), SequenceRunningModes::None);
    // In this frame the switcher finds the reaction still running, and the reaction ends
    // afterwards. The current type is therefore None until the second frame restarts the default.
    Frames(1);
    EXPECT_EQ(hit->RunningMode(), SequenceRunningModes::None);
    EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::None) << "not in the same frame";
    Frames(1);
    EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::MeleeWeapon);
    EXPECT_EQ(switcher->RunningSequence(), idleSequence);
    EXPECT_EQ(idleSequence->Params(), idle) << "the default record itself is replayed";
}

// While the foreground sequence plays the switcher has nothing to do each
// frame; however long it played, its end restarts the default on the next
// frame, whether it ends from outside or in its own update.
TEST_F(ActorStateSwitcherTest, TheDefaultRestartsAfterALongForegroundSequence) {
    // The two ways of ending reach the switcher at different points: one between frames, the other
    // in the middle of a frame.
    for (const bool endsInItsUpdate : {false, true}) {
        SCOPED_TRACE(endsInItsUpdate ? "ends in its update" : "ended from outside");
        platform::GameObject* actor = Actor(endsInItsUpdate ? "Actor1" : "Actor0");
        ActorStateSwitcher* switcher = SwitcherOf(actor);
        ASSERT_TRUE(switcher->SetDefaultState(Record(SequenceTypes::MeleeWeapon, "sword")));
        TestSequence* idle = InstanceOf(actor, SequenceTypes::MeleeWeapon);
        TestSequence* hit = InstanceOf(actor, SequenceTypes::Damage);
        ASSERT_TRUE(switcher->TryToChangeState(Record(SequenceTypes::Damage)));
        // Long enough for the switcher to have gone to sleep, so the restart below depends on the
        // end of the sequence waking it. With only a frame or two, that wake-up would be tested
        // less clearly.
        Frames(30);
        EXPECT_EQ(switcher->RunningSequence(), hit);
        EXPECT_EQ(idle->RunningMode(), SequenceRunningModes::None);

        // Set only now, because a step that ends in its update would not have lasted the 30
        // frames. This branch also needs a frame of its own for the end to happen, while the other
        // ends the step directly.
        if (endsInItsUpdate) {
            hit->Step(0).behaviour = Behaviour::EndInUpdate;
            hit->Step(0).endWith = SequenceEndModes::Error;
            Frames(1);
        } else {
            hit->Step(0).End(SequenceEndModes::Error);
        }
        EXPECT_EQ(hit->RunningMode(), SequenceRunningModes::None);
        Frames(1);
        EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::MeleeWeapon);
        EXPECT_EQ(switcher->RunningSequence(), idle);
        EXPECT_EQ(idle->RunningMode(), SequenceRunningModes::Running);
    }
}

TEST_F(ActorStateSwitcherTest, StoppingTheForegroundTypeRestartsTheDefaultOnTheSameFreeInstance) {
    platform::GameObject* actor = Actor();
    ActorStateSwitcher* switcher = SwitcherOf(actor);
    switcher->SetDefaultState(Record(SequenceTypes::MeleeWeapon));
    TestSequence* idle = InstanceOf(actor, SequenceTypes::MeleeWeapon);
    const int firstPlay = idle->SequencePlayId();

    // The default itself is in the foreground, so a stop request for Damage does not match and
    // must leave it running.
    EXPECT_FALSE(switcher->TryToStopState(SequenceTypes::Damage));
    EXPECT_TRUE(switcher->TryToStopState(SequenceTypes::MeleeWeapon));
    EXPECT_EQ(idle->Step(0).endModes.back(), SequenceEndModes::Overriden);
    EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::None);
    EXPECT_EQ(switcher->RunningSequence(), idle) << "kept, so its end restarts the default";
    Frames(1);
    EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::MeleeWeapon);
    EXPECT_EQ(switcher->RunningSequence(), idle);
    // Exactly one more play on the same instance: the restart neither skipped a frame's attempt
    // nor played twice.
    EXPECT_EQ(idle->SequencePlayId(), firstPlay + 1);
    // A count of 1 shows that the stopped play did not remain in the player beside the new one.
    EXPECT_EQ(PlayerOf(actor)->RunningSequencesCount(), 1);
}

TEST_F(ActorStateSwitcherTest, NoDefaultRestartsWhilePausedOrAfterRecycle) {
    {
        platform::GameObject* actor = Actor("Paused", true);
        ActorStateSwitcher* switcher = SwitcherOf(actor);
        // The pause does not stop this first play; it only keeps Update from bringing the default
        // back after the stop below.
        switcher->SetDefaultState(Record(SequenceTypes::MeleeWeapon));
        switcher->TryToStopState(SequenceTypes::MeleeWeapon);
        // Several frames rather than one, so that a restart which merely came late would be
        // noticed too.
        Frames(3);
        EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::None);
    }
    {
        platform::GameObject* actor = Actor("Recycled");
        ActorStateSwitcher* switcher = SwitcherOf(actor);
        switcher->SetDefaultState(Record(SequenceTypes::MeleeWeapon));
        // Puts another sequence over the default, so Recycle has both a held sequence and a
        // remembered default to forget.
        switcher->TryToChangeState(Record(SequenceTypes::Damage));
        TestSequence* hit = InstanceOf(actor, SequenceTypes::Damage);
        switcher->Recycle(false);
        EXPECT_EQ(switcher->RunningSequence(), nullptr);
        EXPECT_EQ(switcher->GetDefaultStateType(), SequenceTypes::None);
        EXPECT_TRUE(hit->StepChanged.Empty()) << "a recycled switcher hears no more steps";
        // The sequence outlives the recycling and ends only now. Had the switcher kept its default
        // and held reference, this end would bring MeleeWeapon back in the frames that follow.
        hit->End(SequenceEndModes::Success);
        Frames(3);
        EXPECT_EQ(InstanceOf(actor, SequenceTypes::MeleeWeapon)->RunningMode(),
                  SequenceRunningModes::None);
    }
}

// The play fails in two ways after the request has been accepted: the sequence refuses to start,
// or the record is of a class it does not take. Both must end in the same recovery.
TEST_F(ActorStateSwitcherTest, AChangeWhosePlayFailsStillLeavesTheActorItsDefault) {
    for (const bool wrongRecordClass : {false, true}) {
        SCOPED_TRACE(wrongRecordClass ? "record of the wrong class" : "refused readiness");
        platform::GameObject* actor = Actor(wrongRecordClass ? "Other" : "Refused");
        ActorStateSwitcher* switcher = SwitcherOf(actor);
        switcher->SetDefaultState(Record(SequenceTypes::MeleeWeapon));
        TestSequence* idle = InstanceOf(actor, SequenceTypes::MeleeWeapon);
        // Only the first case arms the refusal; in the second the sequence is willing and the
        // record's class is what fails.
        InstanceOf(actor, SequenceTypes::Damage)->refusePlay = !wrongRecordClass;

        platform::LogCapture log;
        BaseSequence* found = nullptr;
        const bool changed =
            wrongRecordClass
                ? switcher->TryToChangeState(std::make_shared<OtherParam>(SequenceTypes::Damage),
                                             false, found)
                : switcher->TryToChangeState(Record(SequenceTypes::Damage), false, found);
        EXPECT_FALSE(changed) << "a failed play is not reported as a change";
        // The out parameter reports the instance that passed the priority test, so it is set
        // although the change returns false.
        EXPECT_EQ(found, InstanceOf(actor, SequenceTypes::Damage)) << "it was accepted";
        // The held sequence is ended before the new play is tried, so a failure leaves the actor
        // with nothing running for the rest of this frame.
        EXPECT_EQ(idle->RunningMode(), SequenceRunningModes::None) << "ended by the change";
        EXPECT_TRUE(
            log.Contains(LogType::Error,
                         "[ERROR] Errors Found: 1 Context: PlaySequence Owner:" + actor->name()));
        EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::None);

        // The switcher still holds the ended idle sequence, and that is what lets the next update
        // replay the default.
        Frames(1);
        EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::MeleeWeapon);
        EXPECT_EQ(idle->RunningMode(), SequenceRunningModes::Running);
    }
}

// No template has the type Death. The first message comes from the player's search, the second
// from CanChangeToSequence. The refusal comes before anything is ended, so Damage must still be
// current.
TEST_F(ActorStateSwitcherTest, ATypeTheActorLacksIsRefusedWithBothLogs) {
    platform::GameObject* actor = Actor();
    ActorStateSwitcher* switcher = SwitcherOf(actor);
    switcher->TryToChangeState(Record(SequenceTypes::Damage));
    platform::LogCapture log;
    EXPECT_FALSE(switcher->TryToChangeState(Record(SequenceTypes::Death)));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "No sequence found with sequenceType: Death in owner: Actor in "
                             "collection: sequenceCollection"));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Sequence of type Death can't be found in the SequencePlayer: "
                             "[SequencePlayer] Actor Actor"));
    EXPECT_EQ(switcher->GetCurrentStateType(), SequenceTypes::Damage);
}

// --- Realtime: the state block -------------------------------------------

class SwitcherStateBlockTest : public ActorStateSwitcherTest {
protected:
    // An actor whose entity another device manages.
    void MakeRemote() {
        actor = Actor("Remote", false, true);
        entity = actor->GetComponent<AliveEntity>();
        switcher = SwitcherOf(actor);
        roll = InstanceOf(actor, SequenceTypes::RollSkill);
        roll->autoAdvance = false;
    }
    // An actor managed on this device, linked with the match.
    void MakeLocal() {
        actor = Actor("Local", false, true);
        entity = actor->GetComponent<AliveEntity>();
        entity->SetIsManagedLocally(true);
        entity->SetServerId(9);
        // Keeps a copy of each sent record, so tests can count the updates as well as compare
        // their bytes.
        entity->ModificationSent.Subscribe(
            this, [this](const EntityModification& m) { sent.push_back(m.Record); });
        switcher = SwitcherOf(actor);
    }
    // Goes through the entity's own read instead of calling ReadSequenceState, so the tests also
    // cover how the block reaches the switcher and how its result comes back.
    bool Receive(const Bytes& block) {
        platform::BinaryReader reader(block);
        return entity->ReadBytesFromServer(entity->ServerEntityData(), true, &reader);
    }

    platform::GameObject* actor = nullptr;
    AliveEntity* entity = nullptr;
    ActorStateSwitcher* switcher = nullptr;
    TestSequence* roll = nullptr;
    std::vector<Bytes> sent;
};

TEST_F(SwitcherStateBlockTest, TheSentBlockMatchesItsLayout) {
    MakeLocal();
    TestSequence* hit = InstanceOf(actor, SequenceTypes::Damage);
    {
        platform::LogCapture log;
        // Asks for a modification in the middle of the change, while the first step starts.
        // Without the lock this would send an update of its own, and the count of one below would
        // fail.
        hit->Step(0).onStart = [this] {
            entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
        };
        ASSERT_TRUE(switcher->TryToChangeState(
            std::make_shared<TestParam>(SequenceTypes::Damage, "ab", true)));
        EXPECT_TRUE(log.Contains(LogType::Log, "MODIFY ENTITY: Local LOCKED"))
            << "sends are held back while the sequence changes";
        // Removed so that the hook cannot add updates to the counts that follow.
        hit->Step(0).onStart = nullptr;
    }
    // One update per change: the type, the first step, old step -1, end mode
    // None, then the record's text and flag.
    ASSERT_EQ(sent.size(), 1u);
    // 0xFF is -1 as a signed byte, and 0x02 is the length of the text "ab" that follows it.
    EXPECT_EQ(sent[0], (Bytes{0x07, 0x00, 0xFF, 0x00, 0x02, 'a', 'b', 0x01}));

    hit->Step(0).End(SequenceEndModes::Success);
    ASSERT_EQ(sent.size(), 2u) << "each step change sends the block again";
    // Compared with the first block, the step is now 1, the old step 0 and its end mode 1, which
    // is Success. The record's bytes are the same.
    EXPECT_EQ(sent[1], (Bytes{0x07, 0x01, 0x00, 0x01, 0x02, 'a', 'b', 0x01}));

    hit->Step(1).End(SequenceEndModes::Error);
    EXPECT_EQ(sent.size(), 2u) << "the end of the whole sequence raises no step change";
    // The end sent nothing by itself, so an update is requested by hand to see what the block
    // looks like with no sequence in the foreground.
    entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], (Bytes{0x00})) << "no running sequence: the single byte 0";
}

TEST_F(SwitcherStateBlockTest, TheDefaultRestartSendsItsBlock) {
    MakeLocal();
    switcher->SetDefaultState(Record(SequenceTypes::MeleeWeapon));
    switcher->TryToChangeState(Record(SequenceTypes::Damage));
    switcher->TryToStopState(SequenceTypes::Damage);
    // The changes above have sent updates of their own; only what the restart sends is to be
    // counted.
    sent.clear();
    Frames(1);
    ASSERT_EQ(sent.size(), 1u);
    // A fresh start of MeleeWeapon: type 5, step 0, old step -1, end mode 0, then an empty text of
    // length 0 and a false flag.
    EXPECT_EQ(sent[0], (Bytes{0x05, 0x00, 0xFF, 0x00, 0x00, 0x00}));
}

TEST_F(SwitcherStateBlockTest, OnlyALocallyManagedEntityIsLockedAndTold) {
    platform::LogCapture log;
    // One actor has no entity and the other has one managed elsewhere, the two ways in which the
    // switcher must leave the entity alone.
    for (const char* name : {"Plain", "Remote"}) {
        platform::GameObject* a = Actor(name, false, std::string(name) == "Remote");
        ActorStateSwitcher* s = SwitcherOf(a);
        s->SetDefaultState(Record(SequenceTypes::MeleeWeapon));
        // Together with the default set above, the next steps pass through the places that would
        // touch a locally managed entity: a foreground change, a step change and a background
        // play.
        s->TryToChangeState(Record(SequenceTypes::Damage));
        InstanceOf(a, SequenceTypes::Damage)->Step(0).End(SequenceEndModes::Success);
        s->TryToChangeState(Record(SequenceTypes::Consume), true);
        Frames(2);
    }
    EXPECT_TRUE(log.Entries().empty()) << "no lock, unlock or modification was attempted";
}

TEST_F(SwitcherStateBlockTest, AReceivedStepOfTheSameRecordMovesTheSequenceThere) {
    MakeRemote();
    platform::LogCapture log;
    // A new sequence starts at its first step and is moved to the received one;
    // the received old-step values are not used on that path.
    ASSERT_TRUE(Receive({0x12, 0x02, 0x01, 0x01, 0x01, 'a', 0x00}));
    // This message is written only where ChangeStateOfClass moves a new sequence to a received
    // step, so it shows which path was taken.
    EXPECT_TRUE(log.Contains(LogType::Log, "RollSkill SYNC STEP 2 SequenceType: RollSkill"));
    EXPECT_EQ(switcher->RunningSequence(), roll);
    EXPECT_EQ(roll->StepIndex(), 2);
    EXPECT_EQ(roll->Step(0).endModes,
              (std::vector<SequenceEndModes>{SequenceEndModes::OnlineSync}));
    // The block named old step 1 with Success. The expected 0 and Overriden are the values
    // ChangeStateOfClass supplies for a new play.
    EXPECT_EQ(roll->OldStepIndex(), 0);
    EXPECT_EQ(roll->OldStepEndMode(), SequenceEndModes::Overriden);
    EXPECT_EQ(roll->Params()->m_text, "a");
    // Kept to tell a move within this play from a replay.
    const int play = roll->SequencePlayId();

    // Same record, step 3 while step 2 runs: step 2 ends to follow the peer.
    ASSERT_TRUE(Receive({0x12, 0x03, 0x02, 0x01, 0x01, 'a', 0x00}));
    EXPECT_EQ(roll->Step(2).endModes,
              (std::vector<SequenceEndModes>{SequenceEndModes::OnlineSync}));
    EXPECT_EQ(roll->StepIndex(), 3);
    // Now the received values do count: the held sequence is moved directly, and old step 2 with
    // Success comes from the block's third and fourth bytes.
    EXPECT_EQ(roll->OldStepIndex(), 2);
    EXPECT_EQ(roll->OldStepEndMode(), SequenceEndModes::Success);
    EXPECT_EQ(roll->SequencePlayId(), play);

    // Nothing differs: nothing changes.
    ASSERT_TRUE(Receive({0x12, 0x03, 0x02, 0x01, 0x01, 'a', 0x00}));
    // Step 3 must not have ended even once, which a needless move to the same step would have
    // caused.
    EXPECT_EQ(roll->Step(3).ends, 0);
    EXPECT_EQ(roll->SequencePlayId(), play);

    // Another record plays anew, ending the running one to follow the peer.
    ASSERT_TRUE(Receive({0x12, 0x01, 0x00, 0x01, 0x01, 'b', 0x00}));
    EXPECT_EQ(roll->Step(3).endModes,
              (std::vector<SequenceEndModes>{SequenceEndModes::OnlineSync}));
    // The text changed from "a" to "b", so the same instance starts a new play, which is then
    // moved from its first step to the received step 1.
    EXPECT_NE(roll->SequencePlayId(), play);
    EXPECT_EQ(roll->Params()->m_text, "b");
    EXPECT_EQ(roll->StepIndex(), 1);
}

TEST_F(SwitcherStateBlockTest, AReceivedZeroTypeEndsTheHeldSequence) {
    MakeRemote();
    // Starts the sequence the way a peer would, at step 0 with no old step, so there is something
    // to end.
    ASSERT_TRUE(Receive({0x12, 0x00, 0xFF, 0x00, 0x00, 0x00}));
    ASSERT_EQ(roll->RunningMode(), SequenceRunningModes::Running);
    ASSERT_TRUE(Receive({0x00}));
    EXPECT_EQ(roll->RunningMode(), SequenceRunningModes::None);
    // The end mode marks the end as following the peer, not as overridden by a local request.
    EXPECT_EQ(roll->Step(0).endModes.back(), SequenceEndModes::OnlineSync);
}

TEST_F(SwitcherStateBlockTest, AMalformedBlockIsRefusedAndChangesNothing) {
    MakeRemote();
    // The state that each refused block has to leave alone: RollSkill at step 2 with the text "a".
    ASSERT_TRUE(Receive({0x12, 0x02, 0x01, 0x01, 0x01, 'a', 0x00}));
    const int play = roll->SequencePlayId();
    const int running = PlayerOf(actor)->RunningSequencesCount();
    struct Case {
        const char* name;
        Bytes block;
        const char* error;
    };
    // The cases follow the order of the checks in ReadSequenceState, and each block is sound up to
    // the part it tests. As signed bytes 0x80 reads as -128 and 0xFE as -2; the cut text announces
    // 5 characters and brings one. The last case passes those checks and is refused only in
    // TryToSyncSequenceWithServer, for want of a record.
    const Case cases[] = {
        {"empty", {}, "is malformed: the block is empty"},
        {"unknown type", {0x63, 0x00, 0xFF, 0x00}, "no sequence type has that number"},
        {"cut after the step", {0x12, 0x01}, "the block ends early"},
        {"cut inside the text", {0x12, 0x01, 0x00, 0x01, 0x05, 'a'}, "the block ends early"},
        {"unknown end mode", {0x12, 0x01, 0x00, 0x09, 0x00, 0x00}, "no end mode has the number 9"},
        {"step past the last",
         {0x12, 0x04, 0x00, 0x01, 0x01, 'a', 0x00},
         "step 4 is outside the sequence's 4 steps"},
        {"negative step",
         {0x12, 0x80, 0x00, 0x01, 0x01, 'a', 0x00},
         "step -128 is outside the sequence's 4 steps"},
        {"old step before -1",
         {0x12, 0x01, 0xFE, 0x01, 0x01, 'a', 0x00},
         "old step -2 is outside the sequence's 4 steps"},
        {"a type the actor lacks",
         {0x08, 0x00, 0xFF, 0x00},
         "No sequence found with sequenceType: Death in owner: Remote"},
        {"a sequence that reads no record",
         {0x0A, 0x00, 0xFF, 0x00},
         "[ERROR] Sequence params can't be null for sequence PlayerOpenWindow. You have to "
         "implement Serialize and Deserialize methods."},
    };
    // The cases share one actor on purpose of comparison with one starting state, so damage left
    // by one block would also show in the checks after the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        EXPECT_FALSE(Receive(c.block));
        EXPECT_TRUE(log.Contains(LogType::Error, c.error));
        EXPECT_EQ(roll->RunningMode(), SequenceRunningModes::Running);
        // The unchanged id rules out a replay that happened to end up at the same step with the
        // same text.
        EXPECT_EQ(roll->SequencePlayId(), play);
        EXPECT_EQ(roll->StepIndex(), 2);
        EXPECT_EQ(roll->Params()->m_text, "a");
        EXPECT_EQ(switcher->RunningSequence(), roll);
        // Catches a play started beside the held sequence, which the checks on roll alone would
        // not show.
        EXPECT_EQ(PlayerOf(actor)->RunningSequencesCount(), running);
    }
}

}  // namespace
}  // namespace game::sequences_test
