/*
 * Checks how a sequence of steps registers its steps, plays, moves between them, ends, follows a
 * remote state and writes that state as bytes. The fixture builds a TestSequence and records the
 * indices that StepChanged reports. Tests then drive it with Play, StartStep and a step's own End,
 * and let time pass with Frames. Much of the checking is about order: a step may end inside its
 * own start, and a report of "no step" waits for an update, so the recorded indices show which
 * report won. Later tests cover synchronisation, log texts and the exact layout of the state
 * block.
 */
#include "actors/sequences/Sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actors/sequences/ClassName.h"
#include "actors/sequences/SequenceTestTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace game::sequences_test {
namespace {

using platform::LogType;
using Behaviour = TestStep::Behaviour;
using SyncReason = BaseSequence::SequenceSyncReason;

class SequenceStepsTest : public SequenceTest {
protected:
    // Subscribes before returning, so a test that calls the sequence's own Play directly still
    // hears the first step start.
    TestSequence* Make(int steps = 3) {
        TestSequence* sequence = MakeSequence(
            {.id = "Roll", .sequenceType = "RollSkill", .priority = "Priority5", .steps = steps});
        sequence->StepChanged.Subscribe(this, [this](int index) { changes.push_back(index); });
        return sequence;
    }
    // Plays with an empty RollSkill record unless the test passes one. On a first play the
    // subscription from Make hears step 0. On a replay the new subscription comes after Play, so
    // the start of step 0 goes unheard.
    void Play(TestSequence* sequence, std::shared_ptr<TestParam> record = nullptr) {
        sequence->Play(0, record ? record : Record(SequenceTypes::RollSkill), nullptr);
        // Every play drops the subscribers at its end; keep listening.
        sequence->StepChanged.Subscribe(this, [this](int index) { changes.push_back(index); });
    }
    // Reported step indices in order of arrival, with -1 for no step. Tests clear it after the
    // setup so that they compare just what follows.
    std::vector<int> changes;
};

// The base comparison looks at the type alone: two separate Damage records are equal, while a null
// pointer equals nothing.
TEST(SequenceParamTest, RecordsCompareByTypeAndNeverEqualAnAbsentOne) {
    const SequenceParam damage(SequenceTypes::Damage);
    const SequenceParam otherDamage(SequenceTypes::Damage);
    const SequenceParam death(SequenceTypes::Death);
    EXPECT_TRUE(damage.IsEqualTo(&otherDamage));
    EXPECT_FALSE(damage.IsEqualTo(&death));
    EXPECT_FALSE(damage.IsEqualTo(nullptr));
    EXPECT_EQ(damage.ToString(), "SequenceType: Damage");
    EXPECT_EQ(SequenceParam().SequenceType(), SequenceTypes::None);
}

TEST(SequenceParamTest, ClassNamesDropTheirNamespaces) {
    EXPECT_EQ(ClassName(typeid(TestSequence)), "TestSequence");
    EXPECT_EQ(ClassName(typeid(Sequence<TestParam>)), "Sequence<TestParam>");
    // How a function-local type is spelled varies between compilers, so the test checks just that
    // no scope separator is left.
    struct Local {};
    EXPECT_EQ(ClassName(typeid(Local)).find("::"), std::string::npos);
}

// Before the first play, -1 stands for no current step, no old step and no play id.
TEST_F(SequenceStepsTest, CreationRegistersStepsInOrderAndLeavesTheInstanceIdle) {
    TestSequence* sequence = Make(3);
    EXPECT_FALSE(sequence->gameObject()->activeSelf());
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_EQ(sequence->SequenceType(), SequenceTypes::RollSkill);
    EXPECT_EQ(sequence->SequencePriority(), SequencePriorities::Priority5);
    ASSERT_EQ(sequence->GetStepsCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sequence->GetStepAtIndex(i), &sequence->Step(i));
        EXPECT_EQ(sequence->Step(i).Index(), i);
        EXPECT_EQ(sequence->Step(i).Name(), "TestStep");
        EXPECT_EQ(sequence->Step(i).Owner(), sequence->Owner()) << "SetOwner reaches every step";
    }
    EXPECT_EQ(sequence->StepIndex(), -1);
    EXPECT_EQ(sequence->OldStepIndex(), -1);
    EXPECT_EQ(sequence->SequencePlayId(), -1);
}

class TwiceRegisteringSequence : public TestSequence {
public:
    void RegisterSteps() override {
        // Runs before the base registers the steps, to show that registration fills in a name only
        // where none was set.
        steps[1]->SetName("Named");
        TestSequence::RegisterSteps();
        RegisterStep(*steps[0]);
    }
};

TEST_F(SequenceStepsTest, AStepRegisteredTwiceIsLoggedAndKeepsItsFirstPlace) {
    // Registration happens inside AddComponent, so the capture has to exist before the component
    // is added.
    platform::LogCapture log;
    platform::GameObject* go = platform::GameObject::Create("Twice");
    auto* sequence = go->AddComponent<TwiceRegisteringSequence>();
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Step TestStep of sequence: Twice already registered. Can't register it again"));
    // Three regular registrations plus the repeated one make 4. The repeat adds an entry to the
    // list, yet step 0 keeps index 0 rather than taking 3.
    EXPECT_EQ(sequence->GetStepsCount(), 4) << "the list holds the step twice";
    EXPECT_EQ(sequence->Step(0).Index(), 0);
    EXPECT_EQ(sequence->Step(1).Name(), "Named") << "a name set before registration stays";
}

class HugeSequence : public TestSequence {
public:
    // Swaps the default steps for 129, one over the limit, before RegisterSteps gets to see them.
    HugeSequence() {
        steps.clear();
        for (int i = 0; i < StepSequence::MAX_STEPS + 1; ++i)
            steps.push_back(std::make_unique<TestStep>());
    }
};

// A step index travels as one byte in which 0xFF means no step, so indices 0 to 127 stay clear of
// that marker. The 129th step, at position 128, is refused and keeps index -1.
TEST_F(SequenceStepsTest, StepsBeyondWhatTheStateBlockCanCarryAreRefused) {
    platform::LogCapture log;
    auto* sequence = platform::GameObject::Create("Huge")->AddComponent<HugeSequence>();
    EXPECT_EQ(sequence->GetStepsCount(), StepSequence::MAX_STEPS);
    EXPECT_EQ(sequence->Step(StepSequence::MAX_STEPS).Index(), -1);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Step TestStep of sequence: Huge can't be registered: a "
                             "sequence holds at most 128 steps"));
}

TEST_F(SequenceStepsTest, RunningModeRefusesBackgroundToRunningAndNoneToBackground) {
    TestSequence* sequence = Make();
    platform::LogCapture log;
    sequence->SetRunningMode(SequenceRunningModes::Background);
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Sequence TestSequence Roll can't go from None to Background. The "
                             "sequence must to be Running in order to change it to Background"));

    struct Change {
        SequenceRunningModes to;
        SequenceRunningModes expected;
    };
    // The rows form one chain: each starts in the mode the previous row left. The third asks for
    // Running while in Background and stays there; going through None first makes Running possible
    // again.
    const Change changes[] = {
        {SequenceRunningModes::Running, SequenceRunningModes::Running},
        {SequenceRunningModes::Background, SequenceRunningModes::Background},
        {SequenceRunningModes::Running, SequenceRunningModes::Background},  // refused
        {SequenceRunningModes::None, SequenceRunningModes::None},
        {SequenceRunningModes::Running, SequenceRunningModes::Running},
        {SequenceRunningModes::None, SequenceRunningModes::None},
    };
    for (const Change& c : changes) {
        sequence->SetRunningMode(c.to);
        EXPECT_EQ(sequence->RunningMode(), c.expected) << ToString(c.to);
    }
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Sequence TestSequence Roll can't go from Background to Running. The "
                             "sequence must to be ended first"));
    // One error for None to Background and one for Background to Running. The accepted changes log
    // nothing.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(SequenceStepsTest, EndOnAnIdleInstanceTouchesNothing) {
    TestSequence* sequence = Make();
    Play(sequence);
    Frames(3);
    sequence->End(SequenceEndModes::Success);
    const float runningTime = sequence->RunningTimeInSeconds();
    // The finished play left the object inactive. Switching it on by hand makes a second End
    // visible, since an End that did its work would switch it off again.
    sequence->gameObject()->SetActive(true);
    Frames(2);

    // Cancel differs from the Success of the real end, and two more frames have passed, so a
    // rewritten cancelled flag or running time would show up below.
    sequence->End(SequenceEndModes::Cancel);
    EXPECT_TRUE(sequence->gameObject()->activeSelf());
    EXPECT_FALSE(sequence->LastTimePlayedWasCancelled()) << "the last play's record stays";
    EXPECT_EQ(sequence->RunningTimeInSeconds(), runningTime);
}

TEST_F(SequenceStepsTest, PlayStartsTheFirstStepAndReportsIt) {
    TestSequence* sequence = Make();
    Frames(1);
    auto record = Record(SequenceTypes::RollSkill, "go");
    sequence->Play(7, record, nullptr);
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::Running);
    EXPECT_TRUE(sequence->gameObject()->activeSelf());
    EXPECT_EQ(sequence->SequencePlayId(), 7);
    EXPECT_EQ(sequence->Params(), record);
    EXPECT_EQ(sequence->Step(0).SequenceParam(), record);
    EXPECT_EQ(sequence->CurrentStep(), &sequence->Step(0));
    EXPECT_EQ(sequence->StepIndex(), 0);
    EXPECT_TRUE(sequence->Step(0).IsRunning());
    EXPECT_EQ(changes, (std::vector<int>{0}));
    EXPECT_EQ(sequence->TimeWhenPlayed(), platform::Time::time());
    EXPECT_FALSE(sequence->LastTimePlayedWasCancelled());
}

// Ending step 0 starts step 1 within the same call. The -1 that the end would have caused is
// dropped by that start, so listeners see 1 and never a gap between the two.
TEST_F(SequenceStepsTest, AStepFollowedInTheSameCallReportsOnlyTheNewIndex) {
    TestSequence* sequence = Make();
    Play(sequence);
    changes.clear();
    sequence->Step(0).End(SequenceEndModes::Success);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(sequence->StepIndex(), 1);
    EXPECT_EQ(sequence->OldStepIndex(), 0);
    EXPECT_EQ(sequence->OldStepEndMode(), SequenceEndModes::Success);
    // A report left pending would arrive in an update, so frames must pass before its absence
    // means anything.
    Frames(2);
    EXPECT_EQ(changes, (std::vector<int>{1})) << "no -1 between two steps";
}

TEST_F(SequenceStepsTest, AStepWithoutSuccessorReportsNoStepAtTheNextUpdate) {
    TestSequence* sequence = Make();
    // Without automatic advance the end of step 0 starts no other step, which leaves the sequence
    // running with no current step.
    sequence->autoAdvance = false;
    Play(sequence);
    Frames(1);
    changes.clear();
    // The count is taken just before the step is told to end, so exactly one more update is
    // expected, whatever number ran earlier.
    const int updates = sequence->Step(0).updates;
    EXPECT_GT(updates, 0) << "a running step is updated every frame";
    sequence->Step(0).behaviour = Behaviour::EndInUpdate;
    Frames(1);
    EXPECT_EQ(sequence->Step(0).updates, updates + 1);
    EXPECT_EQ(changes, (std::vector<int>{-1})) << "reported in the update that ended it";
    EXPECT_EQ(sequence->CurrentStep(), nullptr);
    EXPECT_EQ(sequence->StepIndex(), -1);
    Frames(2);
    EXPECT_EQ(changes, (std::vector<int>{-1})) << "reported once";
    EXPECT_EQ(sequence->Step(0).updates, updates + 1) << "a step that ended gets no more updates";
}

// The step's End runs while its start is still on the call stack. The start then finishes, reports
// 0 and cancels the waiting -1, so the index stays 0 although CurrentStep is already null.
TEST_F(SequenceStepsTest, AStepEndingInsideItsStartKeepsItsIndex) {
    TestSequence* sequence = Make();
    sequence->autoAdvance = false;
    sequence->Step(0).behaviour = Behaviour::EndInStart;
    Play(sequence);
    EXPECT_EQ(sequence->CurrentStep(), nullptr);
    EXPECT_EQ(sequence->StepIndex(), 0);
    EXPECT_EQ(changes, (std::vector<int>{0}));
    Frames(1);
    EXPECT_EQ(changes, (std::vector<int>{0})) << "its start dropped the pending -1";
}

// The calls nest here: step 0 ends in its start, which starts step 1, and then control returns
// into the unfinished start of step 0. If that start still reported its own index, it would
// overwrite 1 with 0, and the next end would lead to step 1 a second time.
TEST_F(SequenceStepsTest, AStepEndingInsideItsStartLeavesTheIndexToItsSuccessor) {
    TestSequence* sequence = Make();
    sequence->Step(0).behaviour = Behaviour::EndInStart;
    Play(sequence);
    EXPECT_EQ(sequence->CurrentStep(), &sequence->Step(1));
    EXPECT_EQ(sequence->StepIndex(), 1) << "the first step's late report must not win";
    EXPECT_EQ(changes, (std::vector<int>{1}));
    sequence->Step(1).End(SequenceEndModes::Success);
    EXPECT_EQ(sequence->CurrentStep(), &sequence->Step(2));
    EXPECT_EQ(sequence->OldStepIndex(), 1);
    EXPECT_EQ(sequence->Step(1).starts, 1) << "no step runs twice";
}

// Each start nests inside the one before, and the end of the last step ends the sequence with
// Success. As the calls unwind, no outer start may set an index or bring the instance back to
// life.
TEST_F(SequenceStepsTest, AllStepsEndingInsideTheirStartEndTheSequenceOnce) {
    TestSequence* sequence = Make();
    for (int i = 0; i < 3; ++i)
        sequence->Step(i).behaviour = Behaviour::EndInStart;
    Play(sequence);
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_EQ(sequence->StepIndex(), -1) << "an ended sequence runs no step";
    EXPECT_FALSE(sequence->gameObject()->activeSelf());
    EXPECT_FALSE(sequence->LastTimePlayedWasCancelled());
}

TEST_F(SequenceStepsTest, EndingTheSequenceEndsTheRunningStepAndRecordsThePlay) {
    struct Case {
        SequenceEndModes mode;
        bool cancelled;
        int oldStep;
        SequenceEndModes oldMode;
    };
    // Before each end, step 0 was ended with Success to start step 1, so the old values are 0 and
    // Success. Ending with Cancel replaces them with 1 and Cancel; ending with OnlineSync leaves
    // them at 0 and Success.
    const Case cases[] = {
        {SequenceEndModes::Success, false, 1, SequenceEndModes::Success},
        {SequenceEndModes::Cancel, true, 1, SequenceEndModes::Cancel},
        {SequenceEndModes::Overriden, true, 1, SequenceEndModes::Overriden},
        // A step ended to follow the peer keeps the received old-step values.
        {SequenceEndModes::OnlineSync, true, 0, SequenceEndModes::Success},
    };
    TestSequence* sequence = Make();
    sequence->autoAdvance = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.mode));
        Play(sequence);
        // Automatic advance is off, so ending step 0 with Success doesn't start a successor of its
        // own, and step 1 is started by this call alone.
        sequence->StartStep(1, true, SequenceEndModes::Success);
        Frames(5);
        changes.clear();
        sequence->End(c.mode);
        EXPECT_EQ(sequence->Step(1).endModes.back(), c.mode);
        EXPECT_FALSE(sequence->Step(1).IsRunning());
        EXPECT_EQ(sequence->OldStepIndex(), c.oldStep);
        EXPECT_EQ(sequence->OldStepEndMode(), c.oldMode);
        EXPECT_EQ(sequence->LastTimePlayedWasCancelled(), c.cancelled);
        // Five frames of 0.02 seconds give 0.1; the tolerance absorbs float rounding from adding
        // up frame times.
        EXPECT_NEAR(sequence->RunningTimeInSeconds(), 5 * 0.02f, 1e-4f);
        EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
        EXPECT_FALSE(sequence->gameObject()->activeSelf());
        EXPECT_EQ(sequence->Params(), nullptr);
        EXPECT_EQ(sequence->SequencePlayId(), -1);
        EXPECT_EQ(sequence->StepIndex(), -1);
        EXPECT_TRUE(sequence->StepChanged.Empty()) << "subscribers are dropped";
        Frames(1);
        EXPECT_TRUE(changes.empty()) << "no -1 when the whole sequence ends";
    }
    Play(sequence);
    EXPECT_FALSE(sequence->LastTimePlayedWasCancelled()) << "a new play resets it";
    EXPECT_EQ(sequence->GetStepsCount(), 3) << "recycling keeps the steps";
}

// The index is checked before the running step is cancelled, so a refused call leaves step 0
// running with no end recorded. With 2 steps the valid indices are 0 and 1, hence "max: 1" in the
// last message.
TEST_F(SequenceStepsTest, StartStepRefusesIndicesOutsideTheSteps) {
    TestSequence* sequence = Make(2);
    Play(sequence);
    platform::LogCapture log;
    sequence->StartStep(2, true, SequenceEndModes::Overriden);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Out of range StepIndex: 2 in Sequence: Roll Max Step Counts: 2"));
    sequence->StartStep(-1, true, SequenceEndModes::Overriden);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] StepIndex cthran't be negative. Don't forget to RegisterStep "
                             "in the Sequence before using it in: RollSkill Owner: Owner"));
    EXPECT_EQ(sequence->CurrentStep(), &sequence->Step(0));
    EXPECT_TRUE(sequence->Step(0).IsRunning());
    EXPECT_EQ(sequence->Step(0).ends, 0);

    EXPECT_EQ(sequence->GetStepAtIndex(2), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] stepIndex: 2 is out of range, max: 1"));
    EXPECT_EQ(sequence->GetStepAtIndex(-1), nullptr);
}

// Here a step that ends with Error takes the whole sequence down with it. StartStep therefore has
// to look again after cancelling step 0; going on would start step 2 on an instance that is
// already idle.
TEST_F(SequenceStepsTest, CancellingAStepThatEndsTheSequenceStartsNothing) {
    TestSequence* sequence = Make();
    Play(sequence);
    platform::LogCapture log;
    sequence->StartStep(2, true, SequenceEndModes::Error);
    EXPECT_EQ(sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_EQ(sequence->Step(2).starts, 0);
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Canceling the current step TestStep, Index: 0, IsRunning: False to start a new "
        "one: TestStep, Index: 2, IsRunning: False ended the whole sequence: Roll. This shouldn't "
        "happen. You should provide more context in order to end a sequence when an step ends."));
}

// Passing false makes step 2 current without ending step 0, so two steps run at once. The next
// call cancels the current step, which is 2, and uses Overriden when no end mode is given.
TEST_F(SequenceStepsTest, StartingWithoutCancellingLeavesTheOldStepRunning) {
    TestSequence* sequence = Make();
    Play(sequence);
    sequence->StartStep(sequence->Step(2), false);
    EXPECT_TRUE(sequence->Step(0).IsRunning());
    EXPECT_EQ(sequence->CurrentStep(), &sequence->Step(2));
    sequence->StartStep(sequence->Step(1), true);
    EXPECT_EQ(sequence->Step(2).endModes,
              (std::vector<SequenceEndModes>{SequenceEndModes::Overriden}));
    EXPECT_EQ(sequence->StepIndex(), 1);
}

// A different record decides the result whatever the step is. With equal records, a requested step
// of -1 names no step and so asks for no sync, while another index than the running 1 does.
TEST_F(SequenceStepsTest, HaveToSyncSequenceComparesTheRecordBeforeTheStep) {
    TestSequence* sequence = Make(4);
    const auto same = Record(SequenceTypes::RollSkill, "a");
    const auto different = Record(SequenceTypes::RollSkill, "b");
    // Records are compared by content here: this one and the one played below are separate objects
    // holding the same text.
    EXPECT_EQ(sequence->HaveToSyncSequence(same.get(), 1), SyncReason::ParamsAreDifferent)
        << "an idle sequence has no record";
    Play(sequence, Record(SequenceTypes::RollSkill, "a"));
    sequence->Step(0).End(SequenceEndModes::Success);  // step 1 runs
    struct Case {
        const SequenceParam* record;
        int step;
        SyncReason expected;
    };
    const Case cases[] = {
        {same.get(), 1, SyncReason::NoNeedToSync},
        {same.get(), -1, SyncReason::NoNeedToSync},
        {same.get(), 3, SyncReason::DifferentStepIndex},
        {same.get(), 0, SyncReason::DifferentStepIndex},
        {different.get(), 1, SyncReason::ParamsAreDifferent},
        {different.get(), -1, SyncReason::ParamsAreDifferent},
        {nullptr, 3, SyncReason::ParamsAreDifferent},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sequence->HaveToSyncSequence(c.record, c.step), c.expected) << c.step;
}

// The second argument is the mode that ends the running step; the last two are the old-step values
// received from the peer. Step 2 is ended with OnlineSync, yet the old end mode reads Error, which
// shows that the received value was kept.
TEST_F(SequenceStepsTest, SyncStepKeepsTheReceivedOldStepValues) {
    TestSequence* sequence = Make(4);
    Play(sequence);
    sequence->Step(0).End(SequenceEndModes::Success);
    sequence->Step(1).End(SequenceEndModes::Success);  // step 2 runs
    changes.clear();
    sequence->SyncStep(3, SequenceEndModes::OnlineSync, 2, SequenceEndModes::Error);
    EXPECT_EQ(sequence->Step(2).endModes.back(), SequenceEndModes::OnlineSync);
    EXPECT_EQ(sequence->CurrentStep(), &sequence->Step(3));
    EXPECT_EQ(sequence->StepIndex(), 3);
    EXPECT_EQ(sequence->OldStepIndex(), 2);
    EXPECT_EQ(sequence->OldStepEndMode(), SequenceEndModes::Error);
    EXPECT_EQ(changes, (std::vector<int>{3}));
}

TEST_F(SequenceStepsTest, NotifyWhenStepChangedAddsAndRemovesOneHandlerPerListener) {
    TestSequence* sequence = Make();
    Play(sequence);
    int heard = 0;
    // Only the address matters: it is the key under which the handler is added and later removed.
    const int listener = 0;
    sequence->NotifyWhenStepChanged(
        &listener, [&heard](int) { ++heard; }, true);
    // This second handler under the same key is ignored. Had it replaced the first, heard would be
    // 100, and had both stayed, 101.
    sequence->NotifyWhenStepChanged(
        &listener, [&heard](int) { heard += 100; }, true);
    sequence->Step(0).End(SequenceEndModes::Success);
    EXPECT_EQ(heard, 1);
    sequence->NotifyWhenStepChanged(&listener, nullptr, false);
    sequence->Step(1).End(SequenceEndModes::Success);
    EXPECT_EQ(heard, 1);
}

// The sequence is built from a template file so that showLogs and the step count are read as
// content rather than set in code.
TEST_F(SequenceStepsTest, ShowLogsWritesEveryStepStartAndEnd) {
    WriteFile("templates/Loud.json",
              R"({ "name": "Loud", "components": [ { "type": "TestSequence",
                   "sequenceType": "Damage", "showLogs": true, "stepCount": 2 } ] })");
    auto* sequence = platform::Instantiate("Loud")->GetComponent<TestSequence>();
    sequence->SetOwner(platform::GameObject::Create("Zed"));
    platform::LogCapture log;
    sequence->Play(0, Record(SequenceTypes::Damage), nullptr);
    // Two frames of 0.02 seconds give the 0.04 expected in the end line.
    Frames(2);
    sequence->Step(0).End(SequenceEndModes::Error);
    EXPECT_TRUE(
        log.Contains(LogType::Log, "<color='#05308E'>++++++ [Zed] Damage 0:TestStep </color>"));
    EXPECT_TRUE(
        log.Contains(LogType::Log,
                     "<color='#3d000f'>----- [Zed] Damage End: 0:TestStep Cancelled?: Error "
                     "Running Time: 0.04 </color>"));
}

TEST_F(SequenceStepsTest, TextsNameTheObjectModeStepAndOwner) {
    TestSequence* sequence = Make();
    EXPECT_EQ(sequence->ToString(),
              "Roll IsRunning: None CurrentStep: Null SequencePlayId: -1 Executer: Owner");
    // The qualified call skips the override and reads the base text, which lists the type,
    // priority and mode instead of the current step.
    EXPECT_EQ(sequence->BaseSequence::ToString(),
              "Roll, m_sequenceType: RollSkill, m_sequencePriority: Priority5, m_player: , "
              "m_runningMode: None");
    sequence->Play(4, Record(SequenceTypes::RollSkill), nullptr);
    EXPECT_EQ(sequence->ToString(),
              "Roll IsRunning: Running CurrentStep: TestStep, Index: 0, IsRunning: True "
              "SequencePlayId: 4 Executer: Owner");
}

// The state block, bytes 1 on (the type byte belongs to the entity code).
TEST_F(SequenceStepsTest, SerializeWritesTheStepStateThenTheRecordFields) {
    struct Case {
        const char* name;
        std::function<void(TestSequence&)> reach;
        std::vector<uint8_t> bytes;
    };
    const std::string longText(200, 'x');
    // The first three bytes are the current step, the old step and the old end mode, with 0xFF for
    // no step. Then come the text, led by its length, and the flag. In the second case step 1 runs
    // after step 0 ended with Success (1), giving 01 00 01, then length 2, "ab" and a true flag.
    const Case cases[] = {
        {"first step of a fresh play, empty record",
         [](TestSequence& s) {
             s.Play(0, std::make_shared<TestParam>(SequenceTypes::RollSkill), nullptr);
         },
         {0x00, 0xFF, 0x00, /*text*/ 0x00, /*flag*/ 0x00}},
        {"second step after the first succeeded",
         [](TestSequence& s) {
             s.Play(0, std::make_shared<TestParam>(SequenceTypes::RollSkill, "ab", true), nullptr);
             s.Step(0).End(SequenceEndModes::Success);
         },
         {0x01, 0x00, 0x01, 0x02, 'a', 'b', 0x01}},
        {"no step after the last one failed",
         [](TestSequence& s) {
             // Keeps the sequence playing, with its record, after step 2 fails. No frame passes
             // before the block is written, yet its first byte already says that no step is
             // current.
             s.autoAdvance = false;
             s.Play(0, std::make_shared<TestParam>(SequenceTypes::RollSkill), nullptr);
             s.StartStep(2, true, SequenceEndModes::Overriden);
             s.Step(2).End(SequenceEndModes::Error);
         },
         {0xFF, 0x02, 0x02, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSequence* sequence = Make();
        c.reach(*sequence);
        platform::BinaryWriter writer;
        sequence->Serialize(writer);
        EXPECT_EQ(writer.Data(), c.bytes);
        sequence->End(SequenceEndModes::Cancel);
    }

    // A text's length goes in 7-bit groups, low group first.
    TestSequence* sequence = Make();
    // 200 is 1 * 128 + 72. The low group 72 (0x48) with the continuation bit 0x80 gives 0xC8, and
    // the high group gives 0x01. The length thus takes two bytes and the whole block 3 + 2 + 200 +
    // 1 = 206.
    sequence->Play(0, std::make_shared<TestParam>(SequenceTypes::RollSkill, longText), nullptr);
    platform::BinaryWriter writer;
    sequence->Serialize(writer);
    ASSERT_EQ(writer.Data().size(), 3u + 2u + 200u + 1u);
    EXPECT_EQ(writer.Data()[3], 0xC8);
    EXPECT_EQ(writer.Data()[4], 0x01);
}

TEST_F(SequenceStepsTest, DeserializeReadsTheBlockWithoutChangingTheSequence) {
    TestSequence* sequence = Make();
    Play(sequence, Record(SequenceTypes::RollSkill, "mine"));
    // Current step 2, old step 1, old end mode 3 (Overriden), a text of length 2 and a true flag.
    const std::vector<uint8_t> bytes = {0x02, 0x01, 0x03, 0x02, 'h', 'i', 0x01};
    platform::BinaryReader reader(bytes);
    const SequenceState state = sequence->Deserialize(reader);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(state.StepIndex, 2);
    EXPECT_EQ(state.OldStepIndex, 1);
    EXPECT_EQ(state.OldStepEndMode, SequenceEndModes::Overriden);
    auto record = std::dynamic_pointer_cast<TestParam>(state.Params);
    ASSERT_NE(record, nullptr);
    // None of the bytes above holds the type, so the record gets it from the sequence that reads
    // it.
    EXPECT_EQ(record->SequenceType(), SequenceTypes::RollSkill);
    EXPECT_EQ(record->m_text, "hi");
    EXPECT_TRUE(record->m_flag);

    // Reading just returns the received state; the running step and the record in use stay as they
    // were, so applying it is a separate act.
    EXPECT_EQ(sequence->StepIndex(), 0);
    EXPECT_EQ(sequence->Params()->m_text, "mine");

    // The generic part alone gives no record.
    platform::BinaryReader generic(bytes);
    // The base version reads its three bytes and stops where the record's fields begin, so a
    // derived reader can carry on from there.
    EXPECT_EQ(sequence->StepSequence::Deserialize(generic).Params, nullptr);
    EXPECT_EQ(generic.Position(), 3u);
}

}  // namespace
}  // namespace game::sequences_test
