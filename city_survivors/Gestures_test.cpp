#include "city_survivors/Gestures.h"

#include <gtest/gtest.h>

#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

namespace game {
namespace {

class GesturesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Gestures::Reset();
    }
};

TEST_F(GesturesTest, ShortLockHoldsForAShortTimeOfUnscaledTime) {
    EXPECT_FALSE(Gestures::IsPointerOverUI());
    platform::Time::SetTimeScale(0.0f);  // a paused game still unlocks
    Gestures::ShortLock();
    EXPECT_TRUE(Gestures::IsPointerOverUI());
    Frames(7, 0.02f);  // 0.14 s
    EXPECT_TRUE(Gestures::IsPointerOverUI());
    Frames(1, 0.02f);  // 0.16 s
    EXPECT_FALSE(Gestures::IsPointerOverUI());
}

TEST_F(GesturesTest, ANewerLockRestartsTheWait) {
    Gestures::ShortLock();
    Frames(5, 0.02f);
    Gestures::ShortLock();
    Frames(5, 0.02f);
    EXPECT_TRUE(Gestures::IsPointerOverUI());
}

}  // namespace
}  // namespace game
