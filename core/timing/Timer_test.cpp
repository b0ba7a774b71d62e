/*
 * Checks the countdown with hand-fed steps, so no engine or clock is involved. The tests cover
 * finishing and rewinding, counting past the end, one-shot events, clamped progress and the
 * rounding of the text.
 */
#include "core/timing/Timer.h"

#include <gtest/gtest.h>

using namespace game;

TEST(TimerTest, FinishesOnTheStepThatReachesTheDurationAndRewindKeepsTheExcess) {
    Timer t(1.0f);
    EXPECT_FALSE(t.Update(0.4f));
    EXPECT_FALSE(t.Update(0.4f));
    EXPECT_TRUE(t.Update(0.4f));
    // Three steps of 0.4 make 1.2, which is 0.2 past the end; such decimals are inexact in binary,
    // hence the tolerance.
    EXPECT_NEAR(t.GetTimeExcess(), 0.2f, 1e-6f);
    t.Rewind(true);
    EXPECT_NEAR(t.Elapsed(), 0.2f, 1e-6f);
    t.Rewind(false);
    EXPECT_EQ(t.Elapsed(), 0.0f);
    EXPECT_EQ(t.Duration(), 1.0f);
}

TEST(TimerTest, KeepsCountingPastTheEndAndLapsSubtractTheDuration) {
    Timer t(1.0f);
    t.Update(3.0f);
    EXPECT_EQ(t.GetProgress(), 3.0f);
    EXPECT_EQ(t.GetTimeLeft(), -2.0f);
    Timer lap(1.0f);
    lap.Update(2.5f);
    lap.NewLap();
    // One lap takes off one duration: 2.5 - 1 = 1.5, still past the end, so a second lap is due.
    EXPECT_EQ(lap.Elapsed(), 1.5f);
    EXPECT_TRUE(lap.HasFinished());
    EXPECT_TRUE(Timer().HasFinished()) << "a zero duration is finished from the start";
}

TEST(TimerTest, TimeEventsReportOnceAndRestartsClearThem) {
    Timer t(1.0f);
    t.RegisterTimeEvent(TimerEvents::Timer1, 0.5f);
    t.Update(0.4f);
    EXPECT_FALSE(t.TimeEventReached(TimerEvents::Timer1));
    t.Update(0.2f);
    EXPECT_TRUE(t.TimeEventReached(TimerEvents::Timer1));
    EXPECT_FALSE(t.TimeEventReached(TimerEvents::Timer1));

    // SetTime, Reset and Rewind clear the events: due at 0, reported at the next check.
    t.RegisterTimeEvent(TimerEvents::Timer2, 0.9f);
    t.SetTime(2.0f);
    // A cleared slot holds time 0 and counts as unreported, so it is due even with nothing
    // elapsed.
    EXPECT_TRUE(t.TimeEventReached(TimerEvents::Timer2));

    // Clamped progress 1 of the 2 s duration puts the event at 2 s, so 1.99 falls short.
    t.RegisterTimeEventWithProgress(TimerEvents::Timer3, 1.5f);  // clamped to progress 1
    t.Update(1.99f);
    EXPECT_FALSE(t.TimeEventReached(TimerEvents::Timer3));
    t.Update(0.01f);
    EXPECT_TRUE(t.TimeEventReached(TimerEvents::Timer3));
    EXPECT_FALSE(t.TimeEventReached(9)) << "slots outside 0..4 never report";
}

TEST(TimerTest, BetweenIncludesBothEndsAndProgressCanBeSet) {
    Timer t(4.0f);
    t.SetProgress(0.25f);
    EXPECT_TRUE(t.Between(1.0f, 2.0f));
    t.SetProgress(0.5f);
    EXPECT_TRUE(t.Between(1.0f, 2.0f));
    t.SetProgress(7.0f);
    EXPECT_EQ(t.Elapsed(), 4.0f);
    EXPECT_TRUE(t.Major(4.0f));
}

TEST(TimerTest, TextRoundsThePercentHalfToEven) {
    struct Case {
        float duration, elapsed;
        const char* text;
    } cases[] = {
        {1.0f, 0.125f, "Time: 0.125 Total: 1 [12%]"},
        {10.0f, 0.625f, "Time: 0.625 Total: 10 [6%]"},
        {2.0f, 3.0f, "Time: 3 Total: 2 [150%]"},
    };
    // 12.5 % becomes 12, where rounding halves up would give 13; 6.25 % is no tie and becomes 6;
    // 150 % shows that the text is not capped.
    for (const auto& c : cases) {
        Timer t(c.duration);
        t.Update(c.elapsed);
        EXPECT_EQ(t.ToString(), c.text);
    }
}
