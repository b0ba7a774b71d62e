/*
 * Drives SmartRoutine frame by frame through the test engine and checks which steps run, in what
 * order and how the end is reported. The helper coroutines write to a log or a counter, and a
 * listener on onEnded collects the killed flags, so a test compares plain vectors after running
 * frames. Work advances only while frames run, hence the pattern of start, Frames or RunUntil,
 * then expectations. The last tests switch off or destroy the RoutineManager that hosts the work.
 */
#include "core/timing/SmartRoutine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/timing/RoutineManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

using namespace game;
using platform::Routine;

namespace {

// An empty component, needed because the outer routine is started through a component's
// StartCoroutine.
class Host : public platform::Component {};

// Logs "<name> step" at each of its steps, waiting one frame between them.
Routine Steps(std::vector<std::string>& log, std::string name, int yields) {
    // The name is a by-value parameter, so the coroutine frame owns its copy across the waits; the
    // log is a reference and must outlive the routine. With yields = 2 it logs two steps and, on
    // the third resume, the end.
    for (int i = 0; i < yields; ++i) {
        log.push_back(name + " step");
        co_await platform::NextFrame();
    }
    log.push_back(name + " end");
}

// Has no end of its own: a Kill of the SmartRoutine or the loss of its host stops the stepping.
// The counter is held by reference and must live as long as the routine is stepped.
Routine Forever(int& steps) {
    for (;;) {
        ++steps;
        co_await platform::NextFrame();
    }
}

// The log and the endings are fixture members, so they outlive the SmartRoutine locals of a test
// body. An entry in ended is the killed flag of one ending.
class SmartRoutineTest : public platform::testkit::EngineTest {
protected:
    // Records every onEnded of the routine.
    void Watch(SmartRoutine& routine) {
        routine.onEnded().Subscribe(this, [this](bool killed) { ended.push_back(killed); });
    }
    bool RunUntilEnded(int maxFrames = 50) {
        // Gives up after maxFrames, by default 50 frames of 0.02 s or one second of game time, so
        // a routine that hangs fails the test instead of blocking it.
        return platform::Engine::RunUntil([this] { return !ended.empty(); }, maxFrames, 0.02f);
    }

    std::vector<std::string> log;
    std::vector<bool> ended;
};

}  // namespace

TEST_F(SmartRoutineTest, MainRoutineYieldingThreeTimesEndsAfterFourFrames) {
    SmartRoutine routine(Steps(log, "main", 3), true);
    // Subscribing after the start still catches the end, because the work waits a frame before it
    // does anything.
    Watch(routine);
    EXPECT_TRUE(routine.isRunning());
    EXPECT_TRUE(log.empty()) << "the work waits one frame before its first step";
    Frames(3);
    EXPECT_TRUE(ended.empty());
    ASSERT_TRUE(RunUntilEnded());
    // One frame of initial wait plus three yields makes four: the steps fall on frames 1 to 3 and
    // the end on frame 4.
    EXPECT_GE(platform::Time::frameCount(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"main step", "main step", "main step", "main end"}));
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_FALSE(routine.isRunning());
    EXPECT_FALSE(routine.isKilled());
    Frames(5);
    EXPECT_EQ(ended.size(), 1u) << "onEnded is raised once per start";
}

TEST_F(SmartRoutineTest, MainRoutineWaitsAreHonouredByTheWork) {
    bool done = false;
    // A coroutine lambda reaches its captures through the closure object, so the closure is named
    // to stay alive while the routine runs.
    auto body = [&]() -> Routine {
        co_await platform::WaitForSeconds(1.0f);
        done = true;
    };
    SmartRoutine routine(body(), true);
    // The wait begins on frame 1, at 0.2 s, and is due at about 1.2 s. Four frames reach 0.8 s,
    // seven reach 1.4 s.
    Frames(4, 0.2f);
    EXPECT_FALSE(done);
    Frames(3, 0.2f);
    EXPECT_TRUE(done);
}

TEST_F(SmartRoutineTest, KillStopsTheMainRoutineBeforeItsNextStepAndSkipsSubRoutines) {
    int steps = 0;
    SmartRoutine routine(Forever(steps), false);
    auto sub = routine.CreateAndAddSubRoutine(Steps(log, "sub", 0));
    Watch(routine);
    routine.Start();
    Frames(3);
    // Kill just sets flags. The work sees them when it next resumes and leaves its loop before
    // calling MoveNext, so this count must not grow.
    const int stepsAtKill = steps;
    EXPECT_GT(stepsAtKill, 0);
    routine.Kill();
    EXPECT_FALSE(routine.isRunning());
    EXPECT_TRUE(routine.isKilled());
    ASSERT_TRUE(RunUntilEnded());
    Frames(3);
    EXPECT_EQ(steps, stepsAtKill);
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_TRUE(log.empty()) << "sub-routines do not run after a kill";
    EXPECT_FALSE(sub->isRunning());
}

TEST_F(SmartRoutineTest, SubRoutinesRunOneAfterAnotherAfterTheMainRoutine) {
    SmartRoutine routine(Steps(log, "main", 1), false);
    auto a = routine.CreateAndAddSubRoutine(Steps(log, "A", 2));
    auto b = std::make_shared<SmartRoutine>(Steps(log, "B", 2), false);
    routine.AddSubRoutine(b);
    std::vector<std::string> endings;
    a->onEnded().Subscribe(this, [&](bool) { endings.push_back("A"); });
    b->onEnded().Subscribe(this, [&](bool) { endings.push_back("B"); });
    routine.onEnded().Subscribe(&endings, [&](bool) { endings.push_back("main"); });
    EXPECT_FALSE(a->isRunning()) << "a created sub-routine is not started";

    routine.Start();
    // A sub-routine raises its own end before the parent goes on to the next one, and the parent
    // raises its end last, which gives A, B, main.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return endings.size() == 3; }, 100, 0.02f));
    EXPECT_EQ(log, (std::vector<std::string>{"main step", "main end", "A step", "A step", "A end",
                                             "B step", "B step", "B end"}));
    EXPECT_EQ(endings, (std::vector<std::string>{"A", "B", "main"}));
    // The list is cleared after the run but stays allocated, so the pointer is non-null and the
    // vector empty.
    ASSERT_NE(routine.subRoutinesList(), nullptr);
    EXPECT_TRUE(routine.subRoutinesList()->empty());
    EXPECT_FALSE(routine.isRunning());
}

TEST_F(SmartRoutineTest, RemovedSubRoutineDoesNotRun) {
    SmartRoutine routine(SmartRoutine::GetDefaultRoutine(), false);
    EXPECT_EQ(routine.subRoutinesList(), nullptr);
    auto a = routine.CreateAndAddSubRoutine(Steps(log, "A", 0));
    auto b = routine.CreateAndAddSubRoutine(Steps(log, "B", 0));
    routine.RemoveSubRoutine(a);
    // The second removal finds nothing and leaves the list as it is, so B remains.
    routine.RemoveSubRoutine(a);
    ASSERT_EQ(routine.subRoutinesList()->size(), 1u);
    Watch(routine);
    routine.Start();
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_EQ(log, std::vector<std::string>{"B end"});
}

TEST_F(SmartRoutineTest, StartAsRoutineLetsAnotherRoutineWaitForTheEnd) {
    SmartRoutine inner(Steps(log, "inner", 2), false);
    auto outer = [&]() -> Routine {
        co_await inner.StartAsRoutine();
        log.push_back("outer goes on");
    };
    auto* host = platform::GameObject::Create("Host")->AddComponent<Host>();
    host->StartCoroutine(outer());
    // StartAndWait marks the routine as running before its first wait, so this holds without a
    // frame having passed.
    EXPECT_TRUE(inner.isRunning());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return log.size() == 4; }, 50, 0.02f));
    EXPECT_EQ(log,
              (std::vector<std::string>{"inner step", "inner step", "inner end", "outer goes on"}));
}

TEST_F(SmartRoutineTest, StartingTwiceKeepsOneWorkStepping) {
    int steps = 0;
    SmartRoutine routine(Forever(steps), true);
    // The second Start finds the work alive and adds none; two works would step the shared main
    // routine twice a frame and give about 6.
    routine.Start();
    Frames(3);
    EXPECT_EQ(steps, 3) << "the main routine is stepped once per frame";
    routine.Kill();
    // Lets the killed work notice the flag and finish before the local counter it refers to goes
    // out of scope.
    Frames(2);
}

TEST_F(SmartRoutineTest, ListenerCanStartTheRoutineAgainWhenItEnds) {
    SmartRoutine routine(SmartRoutine::GetDefaultRoutine(), true);
    int endings = 0;
    routine.onEnded().Subscribe(this, [&](bool) {
        // Restarting on the first ending alone keeps this from looping for ever. The restart is
        // accepted because the work clears its alive flag before it invokes the event.
        if (++endings == 1)
            routine.Start();
    });
    Frames(6);
    EXPECT_EQ(endings, 2);
    EXPECT_FALSE(routine.isRunning());
}

TEST_F(SmartRoutineTest, DroppedSmartRoutineFinishesItsWorkSafely) {
    auto routine = std::make_unique<SmartRoutine>(Steps(log, "main", 2), false);
    routine->CreateAndAddSubRoutine(Steps(log, "sub", 1));
    routine->Start();
    // Dropped before the first frame: from here on the shared state, held by the work, keeps the
    // main routine and the sub-routine list alive.
    routine.reset();
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"main step", "main step", "main end", "sub step",
                                             "sub end"}));
}

TEST_F(SmartRoutineTest, RefusedStartDoesNotClaimToRun) {
    // Has to come before the constructor below, which starts at once; the capture is likewise
    // opened first so that it sees the error.
    RoutineManager::Instance()->gameObject()->SetActive(false);
    platform::LogCapture capture;
    SmartRoutine routine(Steps(log, "main", 0), true);
    EXPECT_FALSE(routine.isRunning());
    EXPECT_TRUE(capture.Contains(platform::LogType::Error, "inactive"));
}

TEST_F(SmartRoutineTest, DestroyedManagerStopsTheWorkAndReleasesIt) {
    int steps = 0;
    SmartRoutine routine(Forever(steps), true);
    Frames(2);
    platform::Object::Destroy(RoutineManager::Instance()->gameObject());
    Frames(1);
    // Counted after one more frame, which gives the destruction time to take effect.
    const int stepsAtDestroy = steps;
    Frames(3);
    EXPECT_EQ(steps, stepsAtDestroy);
    // The work is gone, so a new start makes a new one on a new manager.
    routine.Start();
    // The main routine lives in the shared state, not in the destroyed work, so the new work
    // resumes it where it stopped and the same counter grows again.
    Frames(2);
    EXPECT_GT(steps, stepsAtDestroy);
}
