/*
 * Runs both components through real engine frames with simulated input. The flying camera's checks
 * form one sequence in which each starts from the pose the last one left, so their order matters.
 * Frames last one fixed time step, which makes each of them a single physics step.
 */
#include "devtools/trials/TrialCameras.h"

#include <gtest/gtest.h>

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

using namespace game;
using platform::GameObject;
using platform::Input;
using platform::KeyCode;
using platform::Vector3;

namespace {

class TrialCamerasTest : public platform::testkit::EngineTest {};

TEST_F(TrialCamerasTest, TheCursorIsHiddenAtStartAndLockedEveryFrame) {
    EXPECT_TRUE(platform::Cursor::visible());
    GameObject::Create("Cursor")->AddComponent<CursorLockHide>();
    Frames(1);
    EXPECT_FALSE(platform::Cursor::visible());
    EXPECT_EQ(platform::Cursor::lockState(), platform::CursorLockMode::Locked);
    // Releases the lock by hand to show that it is taken again, not just set once.
    platform::Cursor::SetLockState(platform::CursorLockMode::None);
    Frames(1);
    EXPECT_EQ(platform::Cursor::lockState(), platform::CursorLockMode::Locked);
}

TEST_F(TrialCamerasTest, TheFlyingCameraEasesTowardWhereItsKeysAndMouseSteerIt) {
    const float step = platform::Time::fixedDeltaTime();
    auto* fly = GameObject::Create("Camera")->AddComponent<FlyThrough>();
    // Has to come before the first frame, because Start copies this position into the target.
    fly->transform()->SetPosition(Vector3(0, 1, 0));
    Frames(1, step);  // started: yaw 0, pitch 0

    // Each key's axis moves the target by the move speed (2) a step, Shift
    // five times as far; the camera covers a tenth of what is left.
    const struct {
        KeyCode key;
        bool fast;
        Vector3 move;
    } keys[] = {
        {KeyCode::W, false, Vector3(0, 0, 2)}, {KeyCode::DownArrow, false, Vector3(0, 0, -2)},
        {KeyCode::D, false, Vector3(2, 0, 0)}, {KeyCode::LeftArrow, false, Vector3(-2, 0, 0)},
        {KeyCode::E, false, Vector3(0, 2, 0)}, {KeyCode::Q, true, Vector3(0, -10, 0)},
    };
    // For W the target goes from (0, 1, 0) to (0, 1, 2) and the camera to z = 0.2. The camera is
    // not turned yet, so the keys move it along the world axes.
    for (const auto& k : keys) {
        SCOPED_TRACE(static_cast<int>(k.key));
        const Vector3 target = fly->TargetPosition();
        const Vector3 position = fly->transform()->position();
        Input::SetKey(k.key, true);
        Input::SetKey(KeyCode::LeftShift, k.fast);
        Frames(1, step);
        Input::SetKey(k.key, false);
        Input::SetKey(KeyCode::LeftShift, false);
        const Vector3 newTarget = target + k.move;
        EXPECT_NEAR((fly->TargetPosition() - newTarget).magnitude(), 0.0f, 1e-4f);
        const Vector3 eased = position * 0.9f + newTarget * 0.1f;
        EXPECT_NEAR((fly->transform()->position() - eased).magnitude(), 0.0f, 1e-4f);
    }

    // The mouse turns it only while the right button is held; pitch stops at 90.
    Input::SetMousePosition(platform::Vector2(100, 100));
    // With the button up this step just records the pointer, so the next move is measured from
    // (100, 100).
    Frames(1, step);
    EXPECT_FLOAT_EQ(fly->Yaw(), 0.0f);
    Input::SetMouseButton(1, true);
    Input::SetMousePosition(platform::Vector2(150, 400));
    Frames(1, step);
    // 50 pixels x 0.1 x the look speed of 4 gives 20 degrees.
    EXPECT_NEAR(fly->Yaw(), 50 * 0.1f * 4.0f, 1e-3f);
    EXPECT_NEAR(fly->Pitch(), 90.0f, 1e-3f) << "300 px up is 120 degrees, clamped";
    Input::SetMouseButton(1, false);
    // A tenth of the rest is covered per step, so after 200 steps practically nothing of the turn
    // remains.
    for (int i = 0; i < 200; ++i)
        Frames(1, step);
    const platform::Quaternion expected = platform::Quaternion::AngleAxis(20.0f, Vector3::up()) *
                                          platform::Quaternion::AngleAxis(90.0f, Vector3::left());
    EXPECT_NEAR(platform::Quaternion::Angle(fly->transform()->rotation(), expected), 0.0f, 0.1f);
    EXPECT_NEAR(fly->transform()->forward().y, 1.0f, 1e-3f) << "looking straight up";
}

}  // namespace
