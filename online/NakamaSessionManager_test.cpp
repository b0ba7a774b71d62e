#include "online/NakamaSessionManager.h"

#include <gtest/gtest.h>

#include "platform/time/Clock.h"

using namespace game;

namespace {

TEST(NakamaSessionManagerTest, UtcNowFollowsTheDeviceClockWhileNoOffsetWasMeasured) {
    const platform::DateTime start(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
    platform::Clock::SetUtcNow(start);
    EXPECT_EQ(NakamaSessionManager::UtcNow(), start);
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(90));
    EXPECT_EQ(NakamaSessionManager::UtcNow(), start.AddSeconds(90));
    platform::Clock::UseSystemClock();
}

}  // namespace
