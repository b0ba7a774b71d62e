/*
 * Checks the gesture lock and the tap test through a simulated UI: a button's short lock, the wait
 * that a new lock starts over, and which hits under a tap count as UI. The lock is static state
 * shared by the tests, so it is reset before each one and again before each table row. Time
 * advances only through the simulated frames.
 */
#include "city_survivors/Gestures.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UiTesting.h"

namespace game {
namespace {

class GesturesTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Gestures::Reset();
    }
};

TEST_F(GesturesTest, ShortLockHoldsForAShortTimeOfUnscaledTime) {
    EXPECT_FALSE(Gestures::IsLocked());
    platform::Time::SetTimeScale(0.0f);  // a paused game still unlocks
    Gestures::ShortLock();
    EXPECT_TRUE(Gestures::IsLocked());
    // These two steps bracket the wait: still locked at 0.14 s, open by 0.16 s.
    Frames(7, 0.02f);  // 0.14 s
    EXPECT_TRUE(Gestures::IsLocked());
    Frames(1, 0.02f);  // 0.16 s
    EXPECT_FALSE(Gestures::IsLocked());
}

TEST_F(GesturesTest, ANewerLockRestartsTheWait) {
    Gestures::ShortLock();
    Frames(5, 0.02f);
    // Without a restart the first lock would have run out, as 0.2 s pass in all; only 0.1 s of
    // them follow this second lock.
    Gestures::ShortLock();
    Frames(5, 0.02f);
    EXPECT_TRUE(Gestures::IsLocked());
}

// A tap belongs to the UI when anything under it but the drag surface is
// hit, or while a button's lock holds.
TEST_F(GesturesTest, ATapBelongsToTheUiUnlessOnlyTheDragSurfaceIsUnderIt) {
    platform::Canvas* canvas = MakeCanvas();
    platform::GameObject* surface = MakeImage(canvas, "Touch Surface", {0, 0, 400, 400});
    surface->SetTag(Gestures::TAG_TO_AVOID);
    // The bar carries no avoid tag and covers only the top 100 units of the surface, so (200, 50)
    // hits both and (200, 300) the surface alone.
    MakeImage(canvas, "Bar", {0, 0, 400, 100});

    struct Case {
        const char* what;
        platform::Vector2 point;
        bool locked;
        bool overUi;
    } cases[] = {
        {"nothing under the tap", {600, 600}, false, false},
        {"only the drag surface", {200, 300}, false, false},
        {"the bar over the surface", {200, 50}, false, true},
        {"the drag surface after a button's click", {200, 300}, true, true},
        {"nothing under the tap after a button's click", {600, 600}, true, true},
    };
    for (const Case& c : cases) {
        Gestures::Reset();
        if (c.locked)
            Gestures::ShortLock();
        EXPECT_EQ(Gestures::GetOverGameObject(c.point), c.overUi) << c.what;
    }
}

}  // namespace
}  // namespace game
