#include "camera_hud/DragCamera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "camera_hud/RTSCameraBounds.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

using namespace game;
using platform::Vector2;
using platform::Vector3;

namespace {

// Seen by a camera pitched 60 degrees down from 50 units away, with a 60
// degree lens on a 1920 x 1080 screen: one pixel at the target is
// 2 * 50 * tan(30) / 1080 world units.
constexpr float PIXEL_AT_TARGET = 0.0534584f;
constexpr float PITCH = 60.0f;
constexpr float DISTANCE = 50.0f;

struct Rig {
    bool mainCamera = true;
    bool brain = true;
    bool virtualCamera = true;
    bool framingBody = true;
    bool target = true;
};

class DragCameraTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The windows are measured from time 0: start well past them.
        Frames(10, 0.1f);
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }

    void Build(const Rig& rig = {}) {
        if (rig.mainCamera) {
            platform::GameObject* go = platform::GameObject::Create("Main Camera");
            go->SetTag("MainCamera");
            m_camera = go->AddComponent<platform::Camera>();
            if (rig.brain)
                m_brain = go->AddComponent<platform::CameraBrain>();
        }
        if (rig.virtualCamera) {
            platform::GameObject* go = platform::GameObject::Create("VCam");
            go->transform()->SetEulerAngles({PITCH, 0.0f, 0.0f});
            m_vCam = go->AddComponent<platform::VirtualCamera>();
            if (rig.framingBody) {
                m_body = go->AddComponent<platform::FramingBody>();
                m_body->cameraDistance = DISTANCE;
            }
        }
        if (rig.target)
            m_target = platform::GameObject::Create("Target")->transform();
        platform::GameObject* ui = platform::GameObject::Create("DragSurface");
        m_hitGraphic = ui->AddComponent<platform::Image>();
        m_drag = ui->AddComponent<DragCamera>();
        if (m_brain != nullptr)
            m_brain->ManualUpdate(0.0f);
    }

    void Forget() {
        m_camera = nullptr;
        m_brain = nullptr;
        m_vCam = nullptr;
        m_body = nullptr;
        m_target = nullptr;
        m_hitGraphic = nullptr;
        m_drag = nullptr;
    }

    void Activate(bool moveToPosition = false) {
        m_drag->ActiveDragCamera(true, m_target, moveToPosition);
    }

    // Puts the main camera where the rig keeps it: DISTANCE behind the
    // target along the pitched forward.
    void FrameTarget() {
        const platform::Quaternion q = platform::Quaternion::Euler({PITCH, 0.0f, 0.0f});
        m_camera->transform()->SetPositionAndRotation(
            m_target->position() - q * Vector3::forward() * DISTANCE, q);
    }

    void Drag(Vector2 delta) {
        platform::PointerEventData data;
        data.delta = delta;
        m_drag->OnDrag(data);
    }
    void Scroll(float y) {
        platform::PointerEventData data;
        data.scrollDelta = Vector2(0.0f, y);
        m_drag->OnScroll(data);
    }

    platform::Camera* m_camera = nullptr;
    platform::CameraBrain* m_brain = nullptr;
    platform::VirtualCamera* m_vCam = nullptr;
    platform::FramingBody* m_body = nullptr;
    platform::Transform* m_target = nullptr;
    platform::Graphic* m_hitGraphic = nullptr;
    DragCamera* m_drag = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(DragCameraTest, BindsTheLiveCameraToTheTargetAndSwitchesItsHitGraphicWithIt) {
    Build();
    Activate();
    ASSERT_TRUE(m_drag->IsReady());
    EXPECT_EQ(m_vCam->follow.Get(), m_target);
    EXPECT_EQ(m_vCam->lookAt.Get(), m_target);
    EXPECT_TRUE(m_vCam->previousStateIsValid) << "no cut unless asked";

    m_drag->ActiveDragCamera(false, m_target, false);
    EXPECT_FALSE(m_drag->enabled());
    EXPECT_FALSE(m_hitGraphic->enabled()) << "the element catches no pointer while off";
    m_drag->ActiveDragCamera(true, m_target, true);
    EXPECT_TRUE(m_drag->enabled());
    EXPECT_TRUE(m_hitGraphic->enabled());
    EXPECT_FALSE(m_vCam->previousStateIsValid) << "moving to the target cuts";
}

TEST_F(DragCameraTest, StaysNotReadyWithoutAPartOfTheRigButSnapsAnExistingTarget) {
    struct Case {
        const char* what;
        Rig rig;
    };
    const Case cases[] = {
        {"no main camera", {.mainCamera = false}},
        {"no brain", {.brain = false}},
        {"no live virtual camera", {.virtualCamera = false}},
        {"no framing body", {.framingBody = false}},
        {"no target", {.target = false}},
    };
    for (const Case& c : cases) {
        platform::Engine::Reset();
        Forget();
        Frames(10, 0.1f);
        Build(c.rig);
        RTSCameraBounds::SetBounds(Vector3::zero(), {1000.0f, 0.0f, 1000.0f}, nullptr);
        Activate();
        EXPECT_FALSE(m_drag->IsReady()) << c.what;
        Scroll(-10.0f);
        if (m_body != nullptr) {
            EXPECT_EQ(m_body->cameraDistance, DISTANCE) << c.what;
        }
        if (m_target == nullptr) {
            m_drag->SnapTo({1.0f, 0.0f, 1.0f});
            continue;
        }
        if (m_camera != nullptr)
            FrameTarget();
        Drag({100.0f, 100.0f});
        ExpectNear(m_target->position(), Vector3::zero(), c.what);
        m_drag->SnapTo({3.0f, 9.0f, 4.0f});
        ExpectNear(m_target->position(), {3.0f, 0.0f, 4.0f}, c.what);
    }
}

TEST_F(DragCameraTest, PanMovesTheGroundUnderTheFingerInUnscaledTime) {
    Build();
    RTSCameraBounds::SetBounds(Vector3::zero(), {1000.0f, 0.0f, 1000.0f}, nullptr);
    Activate();
    platform::Time::SetTimeScale(0.0f);  // the world is paused; the map still pans
    FrameTarget();
    EXPECT_FALSE(m_drag->IsMoving());

    Drag({100.0f, 0.0f});
    ExpectNear(m_target->position(), {-1.25f * 100.0f * PIXEL_AT_TARGET, 0.0f, 0.0f}, "right");
    EXPECT_TRUE(m_drag->IsMoving());
    FrameTarget();
    const Vector3 before = m_target->position();
    Drag({0.0f, -40.0f});
    ExpectNear(m_target->position() - before, {0.0f, 0.0f, 1.25f * 40.0f * PIXEL_AT_TARGET},
               "down the screen moves the target forward");

    Frames(1, 0.1f);
    EXPECT_TRUE(m_drag->IsMoving());
    Frames(1, 0.1f);
    EXPECT_FALSE(m_drag->IsMoving()) << "0.15 s of unscaled time";
    // Half a pixel or less moves the target but is no move of the camera.
    FrameTarget();
    Drag({0.4f, 0.2f});
    EXPECT_FALSE(m_drag->IsMoving());
}

TEST_F(DragCameraTest, DragIsIgnoredRightAfterAPinch) {
    Build();
    RTSCameraBounds::SetBounds(Vector3::zero(), {1000.0f, 0.0f, 1000.0f}, nullptr);
    Activate();
    platform::Input::SetTouch(0, {900.0f, 500.0f});
    platform::Input::SetTouch(1, {1000.0f, 500.0f});
    Frames(1, 0.1f);
    platform::Input::SetTouch(0, {850.0f, 500.0f});
    platform::Input::SetTouch(1, {1050.0f, 500.0f});
    Frames(1, 0.1f);
    EXPECT_LT(m_body->cameraDistance, DISTANCE) << "spreading the fingers comes closer";
    platform::Input::ReleaseTouch(0);
    platform::Input::ReleaseTouch(1);
    Frames(1, 0.1f);
    for (int i = 0; i < 3 && platform::Input::touchCount() > 0; ++i)
        Frames(1, 0.1f);
    // The last zoom input was the last frame that saw two fingers.
    Frames(2, 0.1f);
    FrameTarget();
    Drag({100.0f, 0.0f});
    ExpectNear(m_target->position(), Vector3::zero(), "0.3 s after the pinch");
    Frames(1, 0.1f);
    FrameTarget();
    Drag({100.0f, 0.0f});
    EXPECT_LT(m_target->position().x, -1.0f) << "0.4 s after the pinch";
}

TEST_F(DragCameraTest, ZoomHoldsTheHardLimitsAndTheSoftSpringPullsBack) {
    Build();
    RTSCameraBounds::SetBounds(Vector3::zero(), {1000.0f, 0.0f, 1000.0f}, nullptr);
    Activate();
    // The spring runs on unscaled time: half the time scale changes nothing.
    platform::Time::SetTimeScale(0.5f);
    struct Case {
        const char* what;
        float distance;
        float scroll;
        float after;  // one frame of 0.1 s later
    };
    const Case cases[] = {
        {"middle stays", 50.0f, 0.0f, 50.0f},
        {"near the far limit: 25 * clamp01(25 * 0.1 * 0.2)", 95.0f, 0.0f, 82.5f},
        {"near the near limit", 12.0f, 0.0f, 12.0f + 28.0f * 0.56f},
        {"scroll out stops at 100", 50.0f, -100.0f, 100.0f - 30.0f * 0.6f},
        {"scroll in stops at 10", 50.0f, 100.0f, 10.0f + 30.0f * 0.6f},
        {"scroll in by 2 steps of 1.5", 50.0f, 2.0f, 47.0f},
    };
    for (const Case& c : cases) {
        m_body->cameraDistance = c.distance;
        if (c.scroll != 0.0f)
            Scroll(c.scroll);
        Frames(1, 0.1f);
        EXPECT_NEAR(m_body->cameraDistance, c.after, 1e-3f) << c.what;
    }
    m_body->cameraDistance = 15.0f;
    Frames(300, 0.1f);
    EXPECT_NEAR(m_body->cameraDistance, 40.0f, 0.5f) << "drifts out of the soft zone";
}

TEST_F(DragCameraTest, OrthographicLensGrowsAtMostToItsLimit) {
    Build();
    RTSCameraBounds::SetBounds(Vector3::zero(), {1000.0f, 0.0f, 1000.0f}, nullptr);
    m_vCam->lens.orthographic = true;
    m_vCam->lens.orthographicSize = 4.9f;
    Activate();
    float largest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        Scroll(-1.0f);
        Frames(1, 0.1f);
        largest = std::max(largest, m_vCam->lens.orthographicSize);
    }
    EXPECT_LE(largest, 5.0f);
    EXPECT_GT(largest, 4.9f);
    EXPECT_EQ(m_body->cameraDistance, DISTANCE) << "the lens zooms, not the distance";
}

TEST_F(DragCameraTest, CustomRectangleHoldsTheTargetOnEachAxis) {
    Build();
    auto* custom = m_vCam->gameObject()->AddComponent<CustomCameraBounds>();
    custom->SetBoundsXz({10.0f, 20.0f});
    Activate();
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 to;
    };
    const Case cases[] = {
        {"inside", {1.0f, 2.0f, -3.0f}, {1.0f, 2.0f, -3.0f}},
        {"past a corner", {8.0f, 2.0f, -15.0f}, {5.0f, 2.0f, -10.0f}},
        {"slides along the right edge", {7.0f, 2.0f, 4.0f}, {5.0f, 2.0f, 4.0f}},
        {"past the top edge", {-2.0f, 2.0f, 11.0f}, {-2.0f, 2.0f, 10.0f}},
    };
    for (const Case& c : cases)
        ExpectNear(m_drag->CheckBounds(c.from), c.to, c.what);

    // A drag that would leave the rectangle stops at its border.
    FrameTarget();
    Drag({1000.0f, 0.0f});
    ExpectNear(m_target->position(), {-5.0f, 0.0f, 0.0f}, "dragged far right");
}

TEST_F(DragCameraTest, SceneRectangleKeepsTheViewInsideAndStopsAtItsCorners) {
    Build();
    RTSCameraBounds::SetBounds(Vector3::zero(), {200.0f, 0.0f, 200.0f}, nullptr);
    Activate();
    FrameTarget();
    // Seen from 43.3 above the ground: 25 of ground behind the look point,
    // 50 ahead, and 81.6 to each side (50 * tan(30 degrees * 16 / 9) +
    // tan(30 degrees) * 50 / 2).
    constexpr float SIDE = 100.0f - 81.5954f;
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 to;
    };
    const Case cases[] = {
        {"inside", {3.0f, 0.0f, -4.0f}, {3.0f, 0.0f, -4.0f}},
        {"slides along the right border", {100.0f, 0.0f, 20.0f}, {SIDE, 0.0f, 20.0f}},
        {"stops at the far right corner", {100.0f, 0.0f, 100.0f}, {SIDE, 0.0f, 50.0f}},
        {"stops at the near left corner", {-100.0f, 0.0f, -100.0f}, {-SIDE, 0.0f, -75.0f}},
    };
    for (const Case& c : cases)
        ExpectNear(m_drag->CheckBounds(c.from), c.to, c.what);

    // Narrower than the view: the upper bound wins.
    RTSCameraBounds::SetBounds(Vector3::zero(), {20.0f, 0.0f, 200.0f}, nullptr);
    EXPECT_NEAR(m_drag->CheckBounds(Vector3::zero()).x, 10.0f - 81.5954f, 1e-3f);
}

TEST_F(DragCameraTest, ConstructionModeBlocksDragButZoomsAndFollowsTheItem) {
    Build();
    RTSCameraBounds::SetBounds(Vector3::zero(), {1000.0f, 0.0f, 1000.0f}, nullptr);
    Activate();
    m_target->SetPosition({0.0f, 2.0f, 0.0f});
    platform::Transform* item = platform::GameObject::Create("Tent")->transform();
    item->SetPosition({30.0f, 5.0f, 40.0f});
    m_drag->ActiveConstructionMode(item, {1.0f, 7.0f, 2.0f});
    m_drag->SetConstructionDeadZone(0.3f, 0.2f);
    EXPECT_EQ(m_body->deadZoneWidth, 0.3f);
    EXPECT_EQ(m_body->deadZoneHeight, 0.2f);
    Frames(1, 0.1f);
    ExpectNear(m_target->position(), {31.0f, 2.0f, 42.0f}, "sticks to the item");

    FrameTarget();
    Drag({100.0f, 0.0f});
    ExpectNear(m_target->position(), {31.0f, 2.0f, 42.0f}, "dragging does nothing");
    Scroll(2.0f);
    EXPECT_NEAR(m_body->cameraDistance, DISTANCE - 3.0f, 1e-4f) << "scroll still zooms";
    item->SetPosition({-10.0f, 0.0f, 0.0f});
    Frames(1, 0.1f);
    ExpectNear(m_target->position(), {-9.0f, 2.0f, 2.0f}, "keeps the item in view");

    m_drag->DisableConstructionMode();
    EXPECT_FALSE(m_drag->IsUserMoveBlocked());
    EXPECT_EQ(m_body->deadZoneWidth, 0.0f);
    EXPECT_EQ(m_body->deadZoneHeight, 0.0f);
    Frames(4, 0.1f);  // past the scroll's window
    FrameTarget();
    Drag({100.0f, 0.0f});
    EXPECT_LT(m_target->position().x, -10.0f) << "dragging again";
}

TEST_F(DragCameraTest, BlockedCameraLeavesDistanceAndTargetAlone) {
    Build();
    auto* custom = m_vCam->gameObject()->AddComponent<CustomCameraBounds>();
    custom->SetBoundsXz({10.0f, 10.0f});
    Activate();
    m_drag->BlockUserMove(true);
    m_body->cameraDistance = 95.0f;
    m_target->SetPosition({20.0f, 0.0f, 0.0f});
    Scroll(5.0f);
    FrameTarget();
    Drag({100.0f, 0.0f});
    Frames(3, 0.1f);
    EXPECT_EQ(m_body->cameraDistance, 95.0f) << "no zoom and no spring";
    ExpectNear(m_target->position(), {20.0f, 0.0f, 0.0f}, "no drag and no bounds");

    m_drag->BlockUserMove(false);
    Frames(1, 0.1f);
    ExpectNear(m_target->position(), {5.0f, 0.0f, 0.0f}, "bounds again");
}

TEST_F(DragCameraTest, SnapsKeepTheTargetsHeightAndInstantSnapCuts) {
    Build();
    RTSCameraBounds::SetBounds(Vector3::zero(), {1000.0f, 0.0f, 1000.0f}, nullptr);
    Activate();
    m_target->SetPosition({0.0f, 3.0f, 0.0f});
    m_drag->SnapTo({5.0f, 99.0f, 6.0f});
    ExpectNear(m_target->position(), {5.0f, 3.0f, 6.0f});
    EXPECT_TRUE(m_drag->IsMoving());
    EXPECT_TRUE(m_vCam->previousStateIsValid);
    Frames(2, 0.1f);
    EXPECT_FALSE(m_drag->IsMoving());

    m_drag->InstantSnapTo({-5.0f, 0.0f, 1.0f});
    ExpectNear(m_target->position(), {-5.0f, 3.0f, 1.0f});
    EXPECT_FALSE(m_vCam->previousStateIsValid) << "the next pass cuts";
    EXPECT_TRUE(m_drag->IsMoving());
}

}  // namespace
