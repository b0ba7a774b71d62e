/*
 * Runs routines on a real component and advances the engine frame by frame, checking when each
 * body goes on. The small coroutines below report through references to the test's locals, which
 * must therefore outlive them. The cases cover frame and time waits, predicates, nesting, stopping
 * and release, a refused start, and a routine stepped by hand.
 */
#include "platform/routine/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

class Host : public Component {};

// Sets its flag when the routine frame holding it is destroyed.
struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};

class RoutineTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// Records one entry for the first segment and one per yield, so 3 yields give 4 entries.
Routine CountFrames(int yields, std::vector<int>& frames) {
    frames.push_back(Time::frameCount());
    for (int i = 0; i < yields; ++i) {
        co_await NextFrame();
        frames.push_back(Time::frameCount());
    }
}

Routine WaitScaled(float seconds, bool& done) {
    co_await WaitForSeconds(seconds);
    done = true;
}

Routine WaitRealtime(float seconds, bool& done) {
    co_await WaitForSecondsRealtime(seconds);
    done = true;
}

Routine Child(std::vector<std::string>& log, int frames) {
    log.push_back("child start");
    // With frames at 0 the body never suspends, so it ends within the awaiting routine's own step.
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Child(log, 2);
    log.push_back("after slow child");
    co_await Child(log, 0);
    log.push_back("parent end");
}

}  // namespace

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    std::vector<int> frames;
    host->StartCoroutine(CountFrames(3, frames));
    EXPECT_EQ(frames, (std::vector<int>{0})) << "the first segment runs at once";
    // Runs two frames more than the three yields need, to show that nothing is recorded after the
    // end.
    Engine::RunFrames(5, 0.02f);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitStopsWithTimeScaleZeroButRealtimeGoesOn) {
    bool scaled = false, realtime = false;
    host->StartCoroutine(WaitScaled(0.5f, scaled));
    host->StartCoroutine(WaitRealtime(0.5f, realtime));
    Time::SetTimeScale(0.0f);
    // Ten frames of 0.1 make 1.0 second of unscaled time, past the 0.5 wait, while the scaled
    // clock stands still.
    Engine::RunFrames(10, 0.1f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(realtime);
    Time::SetTimeScale(1.0f);
    // Scaled time reaches about 0.4 here and about 0.6 after the next two frames, so rounding near
    // 0.5 does not affect the result.
    Engine::RunFrames(4, 0.1f);
    EXPECT_FALSE(scaled);
    Engine::RunFrames(2, 0.1f);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitsForSecondsTheRightNumberOfFrames) {
    bool done = false;
    host->StartCoroutine(WaitScaled(1.0f, done));
    int frames = 0;
    // The cap ends the loop if the wait never does.
    while (!done && frames < 100) {
        Engine::RunFrame(0.25f);
        ++frames;
    }
    // 0.25 is exact in binary, so four frames add up to exactly 1.0 and the >= test passes on the
    // fourth.
    EXPECT_EQ(frames, 4);
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileFollowTheirPredicate) {
    bool flag = false;
    std::vector<std::string> log;
    // The coroutine reaches its captures through the lambda object, so body must stay alive as
    // long as the routine runs. Calling a temporary capturing lambda would leave them dangling.
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        log.push_back("until");
        co_await WaitWhile([&] { return flag; });
        log.push_back("while");
    };
    host->StartCoroutine(body());
    Engine::RunFrames(3, 0.02f);
    EXPECT_TRUE(log.empty());
    flag = true;
    // The first frame ends WaitUntil and logs; WaitWhile then finds the flag still true and holds
    // through the second.
    Engine::RunFrames(2, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"until"}));
    flag = false;
    Engine::RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "while"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<std::string> log;
    host->StartCoroutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Engine::RunFrame(0.02f);
    // The child has used only the first of its two yields, so nothing new is logged.
    EXPECT_EQ(log.size(), 2u);
    Engine::RunFrame(0.02f);
    // The slow child ends; the parent goes on in the same frame and the
    // instant child does not cost a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end",
                                             "after slow child", "child start", "child end",
                                             "parent end"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirHostAndReleaseTheirState) {
    bool releasedOnDisable = false, releasedOnDestroy = false;
    // The flag comes in as a parameter, which is copied into the routine's frame, so this lambda
    // needs no captures.
    auto body = [](bool* flag) -> Routine {
        Guard g{flag};
        // The loop has no exit, so Guard can fire only when the suspended frame is destroyed.
        for (;;)
            co_await NextFrame();
    };
    host->StartCoroutine(body(&releasedOnDisable));
    Engine::RunFrame(0.02f);
    host->SetEnabled(false);
    // Checked before another frame runs: disabling the host must release the routine at once.
    EXPECT_TRUE(releasedOnDisable);
    host->SetEnabled(true);
    host->StartCoroutine(body(&releasedOnDestroy));
    Object::Destroy(host->gameObject());
    Engine::RunFrame(0.02f);
    EXPECT_TRUE(releasedOnDestroy);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnHostEndsSafely) {
    int steps = 0;
    auto body = [&]() -> Routine {
        co_await NextFrame();
        ++steps;
        // The routine is running here, so its frame must not be freed yet. It is only marked, runs
        // on to the next co_await and is never resumed, which leaves steps at 1.
        host->StopAllCoroutines();
        co_await NextFrame();
        ++steps;
    };
    host->StartCoroutine(body());
    Engine::RunFrames(3, 0.02f);
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, StartOnInactiveHostIsRefused) {
    host->gameObject()->SetActive(false);
    LogCapture log;
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    EXPECT_FALSE(host->StartCoroutine(body()));
    // Calling body() only creates the suspended routine, so a refused start destroys it without
    // running a line of it.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, WrapperSteppingByHandPassesTheInnerWaitsOn) {
    // A wrapper advances an inner routine itself and waits what it waits.
    bool innerDone = false;
    auto wrapper = [&](Routine inner) -> Routine {
        // Each MoveNext runs the inner routine to its next wait, and awaiting Current() makes the
        // wrapper wait for the same thing from the same start. Two frames of 0.2 give 0.4, short
        // of 0.5; the third gives 0.6.
        while (inner.MoveNext())
            co_await inner.Current();
    };
    host->StartCoroutine(wrapper(WaitScaled(0.5f, innerDone)));
    Engine::RunFrames(2, 0.2f);
    EXPECT_FALSE(innerDone);
    Engine::RunFrame(0.2f);
    EXPECT_TRUE(innerDone);
}

TEST_F(RoutineTest, OwningPredicateInANamedLocalReleasesItsStateOnce) {
    auto state = std::make_shared<bool>(false);
    // The routine holds the state through its parameter and through the predicate's capture, and
    // both must be gone for the count to return to 1.
    auto body = [](std::shared_ptr<bool> s) -> Routine {
        auto ready = WaitUntil::Owning([s] { return *s; });
        co_await std::move(ready);
    };
    host->StartCoroutine(body(state));
    Engine::RunFrame(0.02f);
    *state = true;
    Engine::RunFrame(0.02f);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    EXPECT_EQ(state.use_count(), 1) << "the predicate's copy is released exactly once";
}
