/*
 * Checks that the clock follows the session's measured offset and the device's time, that stamps
 * convert both ways within the range of DateTime, and that the first clock alone is registered.
 * The device's clock is set by hand, so expected values are exact. Server measurements are played
 * by answering the session's held calls with a chosen time.
 */
#include "realtime/RTClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"

namespace game {
namespace {

class RTClockTest : public platform::testkit::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        // The clock set by a test is shared by the whole process, so it has to be put back or
        // later tests would run on a frozen time.
        platform::Clock::UseSystemClock();
    }
    // The session measures the server's clock at `serverMs` while the
    // device's stands still (a round trip of 0 ms).
    void MeasureServerTime(NakamaSessionManager* session, int64_t serverMs) {
        // The request has to be made first: it leaves the held call in m_calls that the next line
        // answers.
        session->GetServerTime();
        testing::AnswerNext(m_calls, R"({"server_time":")" + std::to_string(serverMs) + R"("})");
    }

    std::vector<testing::HeldProcedures::Call> m_calls;
};

TEST_F(RTClockTest, TheClockReadsTheSessionsCorrectedTimeAtEveryCall) {
    const auto device = platform::DateTime(2026, 3, 4, 10, 20, 30, 0, platform::DateTimeKind::Utc);
    platform::Clock::SetUtcNow(device);
    RTClock* clock = platform::GameObject::Create("Clock")->AddComponent<RTClock>();
    EXPECT_EQ(clock->ServerClock(), device) << "no offset measured yet";
    EXPECT_EQ(clock->GetNowStringDate(), "03/04/2026 10:20:30");

    NakamaSessionManager* session = testing::AddSignedInSession(m_calls);
    const int64_t deviceMs = device.ToUnixTimeMilliseconds();
    // 3,723,000 ms is 1 h 2 min 3 s, which takes 10:20:30 to 11:22:33.
    MeasureServerTime(session, deviceMs + 3'723'000);
    ASSERT_EQ(NakamaSessionManager::ServerTimeOffsetMS(), 3'723'000);
    EXPECT_EQ(clock->GetNowStringDate(), "03/04/2026 11:22:33");
    EXPECT_EQ(clock->GetUnixTime(), deviceMs + 3'723'000);

    // A new measurement moves the clock at once, by the whole change.
    MeasureServerTime(session, deviceMs - 500);
    EXPECT_EQ(clock->GetUnixTime(), deviceMs - 500);
    EXPECT_EQ(clock->ServerClock(), NakamaSessionManager::UtcNow());
    // The offset stays at -500 ms while the device gains 1000 ms, so the result is 500 ms past the
    // starting time.
    platform::Clock::SetUtcNow(device.AddSeconds(1.0));
    EXPECT_EQ(clock->GetUnixTime(), deviceMs + 500) << "the device's clock moves it too";
}

TEST_F(RTClockTest, UnixMillisecondsAreTruncatedAndConvertBack) {
    RTClock* clock = platform::GameObject::Create("Clock")->AddComponent<RTClock>();
    EXPECT_EQ(RTClock::UNIX_REFERENCE_TIME, platform::DateTime(1970, 1, 1));
    // One tick short of a full second: 999 ms plus 9,999 of the 10,000 ticks in a millisecond.
    // Rounding would give 1000, truncation gives 999.
    const platform::DateTime almostOneSecond = RTClock::UNIX_REFERENCE_TIME.AddTicks(
        999 * platform::TimeSpan::TicksPerMillisecond + 9'999);
    platform::Clock::SetUtcNow(almostOneSecond);
    EXPECT_EQ(clock->GetUnixTime(), 999);
    EXPECT_EQ(RTClock::UnixTimeStampToDateTime(999),
              RTClock::UNIX_REFERENCE_TIME.AddMilliseconds(999.0));
    EXPECT_EQ(RTClock::UnixTimeStampToDateTime(0), RTClock::UNIX_REFERENCE_TIME);
    // 86,400,000 ms is one day, so a negative stamp lands before the epoch.
    EXPECT_EQ(RTClock::UnixTimeStampToDateTime(-86'400'000), platform::DateTime(1969, 12, 31));

    // A stamp from another device beyond the dates a DateTime holds gives
    // the nearest one, never an overflow.
    EXPECT_EQ(RTClock::UnixTimeStampToDateTime(std::numeric_limits<int64_t>::max()),
              platform::DateTime::FromUnixTimeMilliseconds(253'402'300'799'999));
    // The lower bound falls exactly on the first instant of year 1, so clamping yields MinValue
    // itself.
    EXPECT_EQ(RTClock::UnixTimeStampToDateTime(std::numeric_limits<int64_t>::min()),
              platform::DateTime::MinValue());
}

TEST_F(RTClockTest, FirstClockStaysRegisteredUntilDestroyed) {
    RTClock* first = platform::GameObject::Create("First")->AddComponent<RTClock>();
    platform::GameObject::Create("Second")->AddComponent<RTClock>();
    EXPECT_EQ(RTClock::Instance(), first);

    platform::Object::Destroy(first->gameObject());
    // Destroy takes effect at the end of a frame, so one has to pass before OnDestroy clears the
    // instance. The second clock still exists, yet Instance is null.
    Frames(1);
    EXPECT_EQ(RTClock::Instance(), nullptr);
}

}  // namespace
}  // namespace game
