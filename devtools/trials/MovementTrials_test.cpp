/*
 * Runs three small movement components in a test scene and checks the transform they leave behind.
 * A test creates its object, sets the start pose, advances frames by hand and compares the
 * position or the forward vector within a small tolerance. In the two timed tests the expected
 * numbers follow from the 0.25 s frame length, so step, frame counts and results have to change
 * together.
 */
#include <gtest/gtest.h>

#include "devtools/trials/TrialMovers.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

class MoverTest : public platform::testkit::EngineTest {};

void ExpectNear(const Vector3& got, const Vector3& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-3f);
}

TEST_F(MoverTest, MoveTestPingPongsXWithTheGameTimeAndKeepsYAndZ) {
    auto* mover = GameObject::Create("Mover")->AddComponent<MoveTest>();
    mover->SetMax(2.0f);
    // The x of 9 lies outside the 0 to 2 swing and must be replaced, while y and z must come
    // through untouched.
    mover->transform()->SetPosition(Vector3(9, 4, -3));
    // Game time after each batch of 0.25 s frames, and the x it gives.
    const struct {
        // Counts add up over the run: 2 + 4 + 2 + 2 frames reach 2.5 s, where x is on its way back
        // at 2 - 0.5 = 1.5.
        int frames;
        float x;
    } steps[] = {{2, 0.5f}, {4, 1.5f}, {2, 2.0f}, {2, 1.5f}, {6, 0.0f}, {2, 0.5f}};
    for (const auto& step : steps) {
        Frames(step.frames, 0.25f);
        SCOPED_TRACE(platform::Time::time());
        ExpectNear(mover->transform()->position(), Vector3(step.x, 4, -3));
    }
}

TEST_F(MoverTest, TestAutoMoveSwingsAroundItsStartWithPeriodTwoOverSpeed) {
    struct Case {
        float time;
        float speed;
        float wave;
    };
    // The wave is a triangle and not a sine: at 0.25 s and speed 1, an eighth of the period, it is
    // 0.5, where a sine would give about 0.71.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},   {0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f},
        {1.5f, 1.0f, -1.0f},  {2.0f, 1.0f, 0.0f}, {0.25f, 2.0f, 1.0f},
        {0.75f, 2.0f, -1.0f}, {1.0f, 2.0f, 0.0f}, {0.25f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " s at speed " << c.speed);
        EXPECT_NEAR(TestAutoMove::Wave(c.time, c.speed), c.wave, 1e-5f);
    }

    auto* mover = GameObject::Create("Walker")->AddComponent<TestAutoMove>();
    mover->SetMotion(Vector3(0, 0, 2), 3.0f, 1.0f);
    // Set before the first frame, because the swing is centred on the position the mover has when
    // it starts.
    mover->transform()->SetPosition(Vector3(1, 1, 1));
    Frames(1, 0.25f);  // starts, then steps at 0.25 s
    const float t = platform::Time::time();
    ExpectNear(mover->transform()->position(),
               Vector3(1, 1, 1) + Vector3(0, 0, 2) * 3.0f * TestAutoMove::Wave(t, 1.0f));
    Frames(1, 0.25f);  // the peak, 0.5 s
    // The offset counts from the start and not from the last position: 1 + 2 * 3 * 1 = 7.
    ExpectNear(mover->transform()->position(), Vector3(1, 1, 7));
}

TEST_F(MoverTest, PolergetLooksAwayFromTheTargetInTheGroundPlane) {
    auto* turner = GameObject::Create("Turner")->AddComponent<PolergetPositionController>();
    platform::Transform* target = GameObject::Create("Target")->transform();
    turner->SetTarget(target);
    turner->transform()->SetPosition(Vector3(0, 0, 0));
    const struct {
        Vector3 target;
        Vector3 forward;
    } cases[] = {
        {Vector3(0, 0, 5), Vector3(0, 0, -1)},
        {Vector3(4, 10, 0), Vector3(-1, 0, 0)},  // height does not count
        {Vector3(-3, -2, -4), Vector3(0.6f, 0, 0.8f)},
    };
    // One frame per case is enough, so the turn is immediate. In the last case the ground offset
    // (-3, -4) is reversed to (3, 4) and divided by its length 5.
    for (const auto& c : cases) {
        target->SetPosition(c.target);
        Frames(1);
        ExpectNear(turner->transform()->forward(), c.forward);
    }
}

}  // namespace
