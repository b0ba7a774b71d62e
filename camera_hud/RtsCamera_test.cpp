#include "camera_hud/RtsCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "camera_hud/AbstractCameraBounds.h"
#include "camera_hud/CameraRaycast.h"
#include "camera_hud/RTSPerspectiveCamera.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/MathTesting.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/time/Time.h"
#include "platform/ui/UiTesting.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/world/TerrainManager.h"
#include "ui/GameUI.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Input;
using platform::Vector2;
using platform::Vector3;
using platform::mathtest::Near;

// The virtual camera looks straight down from 10 above the ground with an
// orthographic size of 20 (the lens starts fully zoomed out) on the camera's
// 1920 x 1080 pixels: one pixel is 40 / 1080 world units, screen x is world
// x and screen y is world z.
constexpr float PIXEL = 40.0f / 1080.0f;
constexpr Vector2 CENTRE{960.0f, 540.0f};
// Frames step 0.04 s of unscaled time at a time scale of 0.5: the camera's
// clock runs 0.02 s a frame.
constexpr float FRAME = 0.04f;
constexpr float TIME_SCALE = 0.5f;
constexpr float SCALED_FRAME = FRAME * TIME_SCALE;

void Step(int frames = 1) {
    platform::Engine::RunFrames(frames, FRAME);
}

// Puts the finger down (or moves it) and runs a frame.
void Touch(Vector2 position, int finger = 0) {
    Input::SetTouch(finger, position);
    Step();
}

void Release(int finger = 0) {
    Input::ReleaseTouch(finger);
    Step();
}

class RtsCameraTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::Time::SetTimeScale(TIME_SCALE);
        BatterySavingMode::Reset();
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<platform::Camera>();
        main->AddComponent<platform::CameraBrain>()->blendStyle = platform::CameraBlendStyle::Cut;
        m_raycast = main->AddComponent<CameraRaycast>();
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        BatterySavingMode::Reset();
        UiTest::TearDown();
    }

    // The commander camera over a 20 x 20 rectangle about the origin; the
    // smoothing is fast enough to apply each translation in full.
    RtsCamera* Build(Vector3 position = {0, 10, 0}, Vector3 euler = {90, 0, 0},
                     bool withBounds = true) {
        m_vcamObject = GameObject::Create("Commander");
        m_vcamObject->SetActive(false);
        m_vcamObject->transform()->SetPosition(position);
        m_vcamObject->transform()->SetEulerAngles(euler);
        m_vcam = m_vcamObject->AddComponent<platform::VirtualCamera>();
        m_vcam->lens.orthographic = true;
        if (withBounds) {
            auto* rect = m_vcamObject->AddComponent<RectCameraBounds>();
            rect->width = 20.0f;
            rect->height = 20.0f;
        }
        m_rts = m_vcamObject->AddComponent<RtsCamera>();
        m_rts->m_smooth = 1000.0f;
        m_vcamObject->SetActive(true);
        // One frame so the brain puts the main camera where the rig is.
        Step();
        return m_rts;
    }

    Vector3 Position() const { return m_vcamObject->transform()->position(); }
    void MoveTo(Vector3 p) { m_vcamObject->transform()->SetPosition(p); }
    float Size() const { return m_vcam->lens.orthographicSize; }

    // A drag from the centre by `offset` pixels: down, past the start
    // threshold (which pans nothing), then the whole offset in one step.
    void DragBy(Vector2 offset) {
        Touch(CENTRE);
        Touch(CENTRE + Vector2(0.0f, 5.0f));
        Touch(CENTRE + offset);
    }

    void Scroll(float y) {
        Input::SetMouseScrollDelta({0.0f, y});
        Step();
    }

    CameraRaycast* m_raycast = nullptr;
    GameObject* m_vcamObject = nullptr;
    platform::VirtualCamera* m_vcam = nullptr;
    RtsCamera* m_rts = nullptr;
};

TEST_F(RtsCameraTest, TheGroundUnderTheFingerFollowsItAndTheMotionCarriesOnAfterRelease) {
    Build();
    Touch(CENTRE);
    Touch(CENTRE + Vector2(20, 0));  // past the threshold: starts panning
    EXPECT_TRUE(m_rts->IsMoving());
    EXPECT_TRUE(Near(Position(), {0, 10, 0}, 1e-4f));
    for (int i = 2; i <= 4; ++i) {
        Touch(CENTRE + Vector2(20.0f * i, 0));
        // The camera moves against the finger, pixel for pixel from where it
        // went down.
        EXPECT_NEAR(Position().x, -20.0f * PIXEL * i, 1e-3f);
    }
    float x = Position().x;
    Release();
    // The carry is the mean of the recorded steps (40, 20 and 20 pixels)
    // scaled by 0.7, and decays by 0.9 a frame.
    float step = -(80.0f / 3.0f) * PIXEL * 0.7f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Position().x - x, step, 1e-3f) << "frame " << i;
        x = Position().x;
        step *= 0.9f;
        Step();
    }
    EXPECT_FLOAT_EQ(Position().y, 10.0f);
    EXPECT_FLOAT_EQ(Position().z, 0.0f);
}

TEST_F(RtsCameraTest, AFingerRestingBeforeReleaseCancelsTheInertiaOnTheScaledClock) {
    struct Case {
        const char* what;
        int restFrames;  // 0.02 s of scaled time each
        bool carriesOn;
    };
    const Case cases[] = {
        {"released while moving", 0, true},
        {"rested 0.04 s (0.08 s unscaled)", 2, true},
        {"rested 0.06 s", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        Touch(CENTRE);
        for (int i = 1; i <= 4; ++i)
            Touch(CENTRE + Vector2(20.0f * i, 0));
        Step(c.restFrames);  // the finger stays where it is
        const float before = Position().x;
        Release();
        Step(3);
        EXPECT_EQ(Position().x < before - 0.1f, c.carriesOn);
        Input::Reset();
        platform::Object::Destroy(m_vcamObject);
        Step();
    }
}

TEST_F(RtsCameraTest, ATouchThatStaysWithinTheStartThresholdNeverPans) {
    struct Case {
        float pixels;  // √0.0005 ≈ 0.022 world units ≈ 0.6 pixels
        bool pans;
    };
    for (const Case& c : {Case{0.5f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.pixels);
        Build();
        Touch(CENTRE);
        Touch(CENTRE + Vector2(c.pixels, 0));
        Touch(CENTRE + Vector2(c.pixels, 0.1f));
        Touch(CENTRE + Vector2(0, 0.2f));
        EXPECT_EQ(m_rts->IsMoving(), c.pans);
        EXPECT_EQ(!Near(Position(), {0, 10, 0}, 1e-5f), c.pans);
        Input::Reset();
        platform::Object::Destroy(m_vcamObject);
        Step();
    }
}

TEST_F(RtsCameraTest, ScrollingStopsAtTheSoftLimitsAndCorrectsOnlySlowlyBeyondThem) {
    Build();
    EXPECT_FLOAT_EQ(Size(), 20.0f);  // starts fully zoomed out
    int zooms = 0;
    platform::ScopedConnection counter = RtsCamera::OnZoom().Connect([&](RtsCamera*) { ++zooms; });

    // Up zooms out: 1 * 0.02 * 20 / 2 = 0.2 per frame of scaled time.
    m_rts->SetCameraZoom(10.0f);
    Scroll(1.0f);
    EXPECT_NEAR(Size(), 10.2f, 1e-4f);
    Scroll(-100.0f);  // clamped to 6
    EXPECT_NEAR(Size(), 9.0f, 1e-4f);

    // From 19.9 by +0.5 (2.5 turns): stops at 20 and flags the correction.
    m_rts->SetCameraZoom(19.9f);
    Scroll(2.5f);
    EXPECT_FLOAT_EQ(Size(), 20.0f);
    m_rts->SetCameraZoom(20.5f);
    Scroll(2.5f);  // flagged: only the 0.01 correction
    EXPECT_NEAR(Size(), 20.49f, 1e-4f);

    // A frame without scrolling inside the limits clears the flag.
    m_rts->SetCameraZoom(20.0f);
    Step();
    m_rts->SetCameraZoom(20.5f);
    Scroll(2.5f);
    EXPECT_FLOAT_EQ(Size(), 20.0f);

    m_rts->SetCameraZoom(5.1f);
    Step();
    Scroll(-2.5f);
    EXPECT_FLOAT_EQ(Size(), 5.0f);
    EXPECT_EQ(zooms, 12);  // six SetCameraZoom calls and six scrolls
}

TEST_F(RtsCameraTest, APinchZoomsUpToTheHardLimitThenTheSizeFallsBackByATenthAFrame) {
    Build();
    Touch({860, 540}, 0);
    Touch({1060, 540}, 1);
    // The fingers close from 200 to 140 pixels: the size grows by
    // 60 px * 1.65 * 20 * 0.02 s.
    Input::SetTouch(0, {890, 540});
    Touch({1030, 540}, 1);
    EXPECT_NEAR(Size(), 20.0f + 60.0f * PIXEL * 1.65f * 20.0f * SCALED_FRAME, 1e-3f);
    // Much further in: held at 22.
    Input::SetTouch(0, {955, 540});
    Touch({965, 540}, 1);
    EXPECT_FLOAT_EQ(Size(), 22.0f);
    EXPECT_TRUE(Near(Position(), {0, 10, 0}, 1e-4f));  // a pinch does not pan

    Input::ReleaseTouch(1);
    Release(0);  // both fingers still count in the frame they lift
    Step();
    EXPECT_NEAR(Size(), 21.9f, 1e-3f);
    Step(19);
    EXPECT_NEAR(Size(), 20.0f, 1e-3f);
    Step(3);
    EXPECT_NEAR(Size(), 20.0f, 0.1f);
    EXPECT_LE(Size(), 20.0f + 1e-3f);
    EXPECT_TRUE(Near(Position(), {0, 10, 0}, 1e-4f));  // and no inertia after it
}

TEST_F(RtsCameraTest, AMovementStopsAtTheBorderSlidesAlongItAndStopsAtTheCorner) {
    struct Case {
        const char* what;
        Vector3 from;
        Vector3 translation;
        Vector3 clamped;  // what BoundsClamp keeps
        Vector3 end;      // after the slide
    };
    const Case cases[] = {
        {"inside stays whole", {0, 10, 0}, {3, 0, 2}, {3, 0, 2}, {3, 10, 2}},
        {"straight across the right border", {8, 10, 0}, {7, 0, 0}, {2, 0, 0}, {10, 10, 0}},
        {"diagonal slides along it", {8, 10, 0}, {4, 0, 4}, {2, 0, 2}, {10, 10, 4}},
        {"diagonal into the corner stops there", {8, 10, 7}, {4, 0, 4}, {2, 0, 2}, {10, 10, 10}},
        {"across the bottom border", {0, 10, -9}, {1, 0, -3}, {1.0f / 3.0f, 0, -1}, {1, 10, -10}},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveTo(c.from);
        Vector3 leftOver;
        const RtsCamera::BoundsSegment* segment = nullptr;
        const Vector3 clamped = m_rts->BoundsClamp(c.translation, leftOver, segment);
        EXPECT_TRUE(Near(clamped, c.clamped, 1e-4f));
        EXPECT_TRUE(Near(leftOver, c.translation - c.clamped, 1e-4f));
        EXPECT_EQ(segment == nullptr, c.translation == c.clamped);
        MoveTo(c.from + clamped);
        if (segment != nullptr)
            MoveTo(Position() + m_rts->BordersSlide(leftOver, *segment));
        EXPECT_TRUE(Near(Position(), c.end, 1e-4f));
    }
}

TEST_F(RtsCameraTest, ADragAcrossTheBorderStopsAndKeepsPushingAlongIt) {
    Build({8, 10, 0});
    // The finger goes left and down by 108 pixels (4 world units each way):
    // the camera goes right and up, meets x = 10 and slides to z = 4.
    DragBy({-108, -108});
    EXPECT_TRUE(Near(Position(), {10, 10, 4}, 1e-3f));
    // Pushing on stops at the corner and stays inside.
    Touch(CENTRE + Vector2(-500, -500));
    Touch(CENTRE + Vector2(-900, -800));
    EXPECT_TRUE(Near(Position(), {10, 10, 10}, 1e-3f));
    Release();
    Step(5);
    EXPECT_TRUE(Near(Position(), {10, 10, 10}, 1e-3f));
}

TEST_F(RtsCameraTest, TheCameraFollowsATransformOrTheMouseNearTheScreenEdgesPerFrame) {
    Build();
    // The border 0.9: beyond 0.9 or below 0.1 of the viewport the camera
    // moves by 3 times the excess per frame, whatever the frame time.
    Input::SetMousePosition({0.0f, 540.0f});
    m_rts->m_followMouse = true;
    Step();
    EXPECT_NEAR(Position().x, -0.3f, 1e-3f);
    platform::Engine::RunFrame(0.2f);
    EXPECT_NEAR(Position().x, -0.6f, 1e-3f);
    Input::SetMousePosition(CENTRE);
    Step(3);
    EXPECT_NEAR(Position().x, -0.6f, 1e-3f);
    m_rts->m_followMouse = false;

    // A target 32 units right of the camera sits at 0.95 of the viewport
    // (35.56 units from the centre to the edge): the camera closes in until
    // it is back inside 0.9 and stops there.
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({Position().x + 0.45f * 2.0f * 20.0f * 16.0f / 9.0f, 0, 0});
    m_rts->SetTransformToFollow(target->transform());
    Step();
    EXPECT_NEAR(Position().x, -0.6f + 0.15f, 2e-3f);
    Step(80);
    const Vector3 viewport =
        m_raycast->WorldPositionToViewportPoint(target->transform()->position());
    EXPECT_NEAR(viewport.x, 0.9f, 0.01f);
    // The follow also holds the camera inside its bounds.
    target->transform()->SetPosition({200, 0, 0});
    Step(200);
    EXPECT_NEAR(Position().x, 10.0f, 1e-3f);
    m_rts->SetTransformToFollow(nullptr);
    const Vector3 stopped = Position();
    Step(3);
    EXPECT_TRUE(Near(Position(), stopped, 1e-5f));
}

TEST_F(RtsCameraTest, GoToPlacesTheForwardRayOnThePointAtOnceOrGlidesAlongTheCurve) {
    platform::GameObject::Create("Terrain")->AddComponent<TerrainManager>()->m_defaultGroundLevel =
        2.0f;
    // Pitched 45 degrees, 10 above the ground at 2: the forward ray meets the
    // ground 10 ahead on z.
    Build({0, 10, 0}, {45, 0, 0});
    EXPECT_FLOAT_EQ(Position().y, 12.0f);  // the configured height above the ground
    m_rts->GoTo({3, 0, 5});
    EXPECT_TRUE(Near(Position(), {3, 12, -5}, 1e-3f));
    EXPECT_FALSE(m_rts->IsTransitionActive());

    m_rts->m_transitionCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    int zooms = 0;
    platform::ScopedConnection counter = RtsCamera::OnZoom().Connect([&](RtsCamera*) { ++zooms; });
    m_rts->GoTo({-3, 0, 8}, 0.2f);  // to (-3, 12, -2) in 10 frames of 0.02 s
    EXPECT_TRUE(m_rts->IsTransitionActive());
    Step(3);  // progress read before it grows: 0, 0.1, 0.2
    EXPECT_TRUE(Near(Position(), Vector3::Lerp({3, 12, -5}, {-3, 12, -2}, 0.2f), 1e-3f));
    // Input waits for the glide.
    Touch(CENTRE);
    Touch(CENTRE + Vector2(300, 300));
    Step(5);
    EXPECT_TRUE(m_rts->IsTransitionActive());
    EXPECT_EQ(zooms, 0);
    Step(2);
    EXPECT_FALSE(m_rts->IsTransitionActive());
    EXPECT_TRUE(Near(Position(), {-3, 12, -2}, 1e-3f));
    EXPECT_EQ(zooms, 1);
}

TEST_F(RtsCameraTest, AGlideEndsAtTheBorderAndAsksTheBatterySaverForItsTimeAndAQuarter) {
    Build();
    BatterySavingMode::SetEnabled(true);
    m_rts->GoTo({40, 0, 0}, 1.0f);
    // Held still, the request alone is in force: 1.25 s from now.
    m_rts->SetEnabled(false);
    platform::Engine::RunFrames(6, 0.2f);
    EXPECT_TRUE(BatterySavingMode::InTransition());
    platform::Engine::RunFrame(0.1f);
    EXPECT_FALSE(BatterySavingMode::InTransition());

    m_rts->SetEnabled(true);
    Step(200);
    EXPECT_FALSE(m_rts->IsTransitionActive());
    EXPECT_TRUE(Near(Position(), {10, 10, 0}, 1e-3f));
}

TEST_F(RtsCameraTest, AnOpenWindowOrUIUnderThePointerSuspendsInputButNotAGlide) {
    Build();
    // UI under the pointer.
    platform::Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeImage(canvas, "Panel", {0, 0, 1920, 1080});
    DragBy({-100, 0});
    Scroll(-3.0f);
    EXPECT_TRUE(Near(Position(), {0, 10, 0}, 1e-5f));
    EXPECT_FLOAT_EQ(Size(), 20.0f);
    Release();
    panel->SetActive(false);

    // An open window.
    GameObject* ui = GameObject::Create("GameUI");
    ui->AddComponent<GameUI>();
    auto* manager = ui->AddComponent<WindowManager>();
    GameObject* windowObject = GameObject::Create("Window");
    windowObject->SetActive(false);
    Window* window = windowObject->AddComponent<Window>();
    ASSERT_TRUE(manager->OpenWindow(*window, WindowOpenModes::Single, {}, true, false));
    ASSERT_TRUE(manager->HasSomeWindowOpened());
    DragBy({-100, 0});
    Scroll(-3.0f);
    EXPECT_TRUE(Near(Position(), {0, 10, 0}, 1e-5f));
    EXPECT_FLOAT_EQ(Size(), 20.0f);
    Release();

    m_rts->GoTo({5, 0, 0}, 0.1f);
    Step(10);
    EXPECT_FALSE(m_rts->IsTransitionActive());
    EXPECT_TRUE(Near(Position(), {5, 10, 0}, 1e-3f));
}

TEST_F(RtsCameraTest, ToggleCameraSwitchesPanningAndZoomAndDropsTheInertia) {
    Build();
    m_rts->ToggleCamera(false, false);
    DragBy({-100, 0});
    Scroll(-3.0f);
    Release();
    EXPECT_TRUE(Near(Position(), {0, 10, 0}, 1e-5f));
    EXPECT_FLOAT_EQ(Size(), 20.0f);

    m_rts->ToggleCamera(true, true);
    Touch(CENTRE);
    for (int i = 1; i <= 4; ++i)
        Touch(CENTRE + Vector2(20.0f * i, 0));
    Release();
    m_rts->ToggleCamera(false, true);  // movement changes: the carry stops
    Step();
    const Vector3 stopped = Position();
    Step(5);
    EXPECT_TRUE(Near(Position(), stopped, 1e-3f));
    Scroll(-1.0f);
    EXPECT_NEAR(Size(), 19.8f, 1e-4f);
}

TEST_F(RtsCameraTest, WithoutABoundShapeTheCameraReportsAndSwitchesItselfOff) {
    platform::LogCapture log;
    Build({0, 10, 0}, {90, 0, 0}, false);
    EXPECT_TRUE(log.Contains(
        "[ERROR] You need a AbstractCameraBounds implementation attached to this GameObject."));
    EXPECT_FALSE(m_rts->enabled());
}

TEST_F(RtsCameraTest, DestroyingACameraDropsEveryZoomSubscriber) {
    Build();
    int zooms = 0;
    ASSERT_TRUE(RtsCamera::OnZoom().Subscribe(this, [&](RtsCamera*) { ++zooms; }));
    m_rts->SetCameraZoom(8.0f);
    EXPECT_EQ(zooms, 1);
    platform::Object::Destroy(m_vcamObject);
    Step();
    EXPECT_TRUE(RtsCamera::OnZoom().Empty());
}

TEST_F(RtsCameraTest, TheInertiaIsTheMeanOfTheRecentStepsAboveTheThreshold) {
    RtsCamera::InertiaRing ring{};
    EXPECT_EQ(RtsCamera::GetInertiaTranslation(ring), Vector3::zero());
    ring[0] = {0.3f, 0, 0};
    ring[3] = {0.1f, 0, 0.2f};
    ring[4] = {0.0005f, 0, 0};  // too short to count
    EXPECT_TRUE(Near(RtsCamera::GetInertiaTranslation(ring), {0.2f, 0, 0.1f}, 1e-5f));
    ring = {};
    ring[1] = {0.015f, 0, 0};
    EXPECT_EQ(RtsCamera::GetInertiaTranslation(ring), Vector3::zero());

    platform::Camera& cam = *platform::Camera::main();
    cam.SetNearClipPlane(2.0f);
    cam.SetFieldOfView(90.0f);
    const platform::Rect r = RtsCamera::NearPlaneDimensions(cam, 0.5f, 1.0f);
    EXPECT_NEAR(r.height, 4.0f, 1e-4f);
    EXPECT_NEAR(r.width, 2.0f * 2.0f / 1080.0f * 1920.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(r.x, -r.width / 2.0f, 1e-4f);
}

// The perspective twin over physics ground on layer 8.
constexpr int GROUND_LAYER = 8;

class RTSPerspectiveCameraTest : public platform::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        platform::Time::SetTimeScale(TIME_SCALE);
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<platform::Camera>();
        main->AddComponent<platform::CameraBrain>()->blendStyle = platform::CameraBlendStyle::Cut;
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        PhysicsTest::TearDown();
    }

    // Pitched 45 degrees, `distance` from the ground point (0, 0, 0) along
    // its forward; the rectangle about it grows from 40 x 40 to 80 x 80 as
    // the camera zooms in.
    RTSPerspectiveCamera* Build(float distance, bool ground = true) {
        if (ground)
            Box("Ground", {0, -0.5f, 0}, {400, 1, 400}, GROUND_LAYER);
        m_object = GameObject::Create("Perspective");
        m_object->SetActive(false);
        m_object->transform()->SetEulerAngles({45, 0, 0});
        m_object->transform()->SetPosition(-m_object->transform()->forward() * distance);
        m_object->AddComponent<platform::VirtualCamera>();
        m_rect = m_object->AddComponent<DynamicRectCameraBounds>();
        m_rect->minReferencePosition = m_rect->maxReferencePosition = {0, 0, -10};
        m_rect->minWidth = m_rect->minHeight = 40.0f;
        m_rect->maxWidth = m_rect->maxHeight = 80.0f;
        m_cam = m_object->AddComponent<RTSPerspectiveCamera>();
        m_cam->m_smooth = 1000.0f;
        m_cam->m_layerMask = 1 << GROUND_LAYER;
        m_object->SetActive(true);
        Step();
        return m_cam;
    }
    Vector3 Position() const { return m_object->transform()->position(); }
    Vector3 Forward() const { return m_object->transform()->forward(); }

    GameObject* m_object = nullptr;
    DynamicRectCameraBounds* m_rect = nullptr;
    RTSPerspectiveCamera* m_cam = nullptr;
};

TEST_F(RTSPerspectiveCameraTest, ScrollingMovesAlongTheViewAndTheAreaFollowsTheZoom) {
    Build(12.5f);  // progress (12.5 - 5) / 15 = 0.5
    EXPECT_NEAR(m_cam->GetNormalizedZoomProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(m_rect->currentProgress, 0.5f, 1e-4f);
    int zooms = 0;
    platform::ScopedConnection counter =
        RTSPerspectiveCamera::OnZoom().Connect([&](RTSPerspectiveCamera*) { ++zooms; });

    // Up moves towards the point under the mouse (the centre): 3 * 0.02 * 10.
    const Vector3 before = Position();
    Input::SetMousePosition(CENTRE);
    Input::SetMouseScrollDelta({0, 3});
    Step();
    EXPECT_TRUE(Near(Position() - before, Forward() * 0.6f, 2e-3f));
    EXPECT_NEAR(m_cam->GetNormalizedZoomProgress(), (11.9f - 5.0f) / 15.0f, 1e-3f);
    Step();  // the area catches up on the next frame
    EXPECT_NEAR(m_rect->currentProgress, 1.0f - (11.9f - 5.0f) / 15.0f, 1e-3f);
    EXPECT_EQ(zooms, 1);

    // Near the nearest distance the spring eases the zoom in: at progress
    // 0 it keeps (0 + 0.2) / 0.3 of it.
    m_cam->GoTo({0, 0, 0}, 0.0f);
    EXPECT_NEAR(m_cam->GetNormalizedZoomProgress(), 0.0f, 1e-4f);
    const Vector3 nearest = Position();
    Input::SetMouseScrollDelta({0, 3});
    Step();
    EXPECT_TRUE(Near(Position() - nearest, Forward() * 0.6f * (0.2f / 0.3f), 2e-3f));
}

TEST_F(RTSPerspectiveCameraTest, OutsideItsDistancesTheCameraIsPulledBack) {
    Build(12.5f);
    m_cam->GoTo({0, 0, 0}, 1.0f);
    m_object->transform()->SetPosition(Position() - Forward() * 1.5f);  // q = 1.1
    Step();
    // Pulled towards the ground by forward * 0.1 * 0.02 * 100.
    EXPECT_NEAR(m_cam->GetNormalizedZoomProgress(), 1.1f - 0.2f / 15.0f, 1e-3f);
    Step(100);
    EXPECT_NEAR(m_cam->GetNormalizedZoomProgress(), 1.0f, 1e-3f);
}

TEST_F(RTSPerspectiveCameraTest, PanningUsesPhysicsGroundAndStartsInTheThresholdFrame) {
    Build(12.5f);
    Vector3 hit;
    EXPECT_TRUE(m_cam->GetHit(CENTRE, hit));
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
    const Vector3 before = Position();
    Touch(CENTRE);
    Touch(CENTRE + Vector2(-100, 0));  // the threshold frame pans already
    EXPECT_TRUE(m_cam->IsMoving());
    const Vector3 pan = m_cam->PixelPerfectPanTranslation(CENTRE + Vector2(-100, 0), CENTRE);
    EXPECT_GT(pan.x, 0.5f);
    EXPECT_TRUE(Near(Position() - before, pan, 2e-3f));
    Release();
}

TEST_F(RTSPerspectiveCameraTest, WithoutGroundRaysMissAndNothingPans) {
    Build(12.5f, false);
    Vector3 hit{1, 1, 1};
    EXPECT_FALSE(m_cam->GetHit(CENTRE, hit));
    EXPECT_EQ(hit, Vector3::zero());
    EXPECT_EQ(m_cam->GetFloorPosition(), Vector3::zero());
    const Vector3 before = Position();
    Touch(CENTRE);
    Touch(CENTRE + Vector2(-100, 0));
    Touch(CENTRE + Vector2(-200, 0));
    EXPECT_FALSE(m_cam->IsMoving());
    EXPECT_TRUE(Near(Position(), before, 1e-4f));
}

TEST_F(RTSPerspectiveCameraTest, GoToPlacesTheCameraAtTheZoomProgressDistance) {
    Build(12.5f);
    m_cam->GoTo({1, 0, 2}, 0.25f);
    const Vector3 expected = Vector3(1, 0, 2) - Forward() * (5.0f + 0.25f * 15.0f);
    EXPECT_TRUE(Near(Position(), expected, 1e-3f));
    EXPECT_NEAR(m_cam->GetNormalizedZoomProgress(), 0.25f, 1e-3f);
    m_cam->GoTo({1, 0, 2}, 7.0f);  // clamped to the farthest
    EXPECT_NEAR(m_cam->GetNormalizedZoomProgress(), 1.0f, 1e-3f);
}

TEST_F(RTSPerspectiveCameraTest, AnOpenWindowHoldsAGlideUntilItCloses) {
    Build(12.5f);
    GameObject* ui = GameObject::Create("GameUI");
    ui->AddComponent<GameUI>();
    auto* manager = ui->AddComponent<WindowManager>();
    GameObject* windowObject = GameObject::Create("Window");
    windowObject->SetActive(false);
    Window* window = windowObject->AddComponent<Window>();
    ASSERT_TRUE(manager->OpenWindow(*window, WindowOpenModes::Single, {}, true, false));

    const Vector3 start = Position();
    m_cam->GoTo({2, 0, 0}, 0.5f, 0.1f);
    Step(10);
    EXPECT_TRUE(m_cam->IsTransitionActive());
    EXPECT_TRUE(Near(Position(), start, 1e-4f));

    WindowManager::CloseAllWindows();
    Step(10);
    EXPECT_FALSE(m_cam->IsTransitionActive());
    EXPECT_TRUE(Near(Position(), start + Vector3(2, 0, 0), 1e-3f));
}

}  // namespace
}  // namespace game
