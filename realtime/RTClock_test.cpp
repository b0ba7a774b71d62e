#include "realtime/RTClock.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"

namespace game {
namespace {

class RTClockTest : public platform::testkit::EngineTest {
protected:
    void TearDown() override {
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
};

TEST_F(RTClockTest, ServerClockIsDeviceTimePlusTheMeasuredOffset) {
    platform::Clock::SetUtcNow(platform::DateTime(2026, 3, 4, 10, 20, 30));
    RTClock* clock = platform::GameObject::Create("Clock")->AddComponent<RTClock>();
    EXPECT_EQ(clock->GetNowStringDate(), "03/04/2026 10:20:30");

    clock->SetServerOffset(platform::TimeSpan(1, 2, 3));
    EXPECT_EQ(clock->ServerClock(), platform::DateTime(2026, 3, 4, 11, 22, 33));
    EXPECT_EQ(clock->GetNowStringDate(), "03/04/2026 11:22:33");
}

TEST_F(RTClockTest, FirstClockStaysRegisteredUntilDestroyed) {
    RTClock* first = platform::GameObject::Create("First")->AddComponent<RTClock>();
    platform::GameObject::Create("Second")->AddComponent<RTClock>();
    EXPECT_EQ(RTClock::Instance(), first);

    platform::Object::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(RTClock::Instance(), nullptr);
}

}  // namespace
}  // namespace game
