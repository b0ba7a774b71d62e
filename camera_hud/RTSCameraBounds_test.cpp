/*
 * Checks the ground clamp by calling the pipeline callback directly on a hand-made camera state
 * and reading back its position correction. The fixture fixes the lens, aspect and fudge so that
 * each expected shift can be worked out by hand from the camera's height. The remaining test
 * covers the scene-wide rectangle through the static functions: who may clear it, and what the
 * getters return afterwards.
 */
#include "camera_hud/RTSCameraBounds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::CameraStage;
using platform::CameraState;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {

// A virtual camera looking straight down with a 90 degree lens: at height h
// its ground footprint reaches h * 1 along z and h * tan(45 * aspect) along x.
class RTSCameraBoundsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::GameObject* go = platform::GameObject::Create("CityCamera");
        m_vCam = go->AddComponent<platform::VirtualCamera>();
        m_bounds = go->AddComponent<RTSCameraBounds>();
        // A fudge of 1 keeps the numbers exact: at aspect 1 a camera 10 above the ground sees 10
        // units to each side.
        m_bounds->SetAspectFudge(1.0f);
        m_camera = platform::GameObject::Create("Main")->AddComponent<platform::Camera>();
        m_camera->SetAspect(1.0f);
        m_bounds->SetMainCamera(m_camera);
    }

    // The state's correction after the stage ran on a camera at `position`.
    Vector3 Run(Vector3 position, CameraStage stage = CameraStage::Body,
                Vector3 earlier = Vector3::zero(), Vector3 euler = Vector3(90.0f, 0.0f, 0.0f)) {
        // Each run starts from a fresh state, so a correction from one run cannot leak into the
        // next unless it is passed in as earlier.
        CameraState state;
        state.lens.fieldOfView = 90.0f;
        state.rawPosition = position;
        state.rawOrientation = Quaternion::Euler(euler);
        state.positionCorrection = earlier;
        m_bounds->PostPipelineStageCallback(*m_vCam, stage, state, 0.02f);
        return state.positionCorrection;
    }

    platform::VirtualCamera* m_vCam = nullptr;
    RTSCameraBounds* m_bounds = nullptr;
    platform::Camera* m_camera = nullptr;
};

// Compares each part separately, with a tolerance that absorbs the rounding from the tangents and
// normalised rays.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(RTSCameraBoundsTest, PushesTheViewsGroundFootprintBackInsideTheRectangle) {
    platform::GameObject* source = platform::GameObject::Create("Terrain");
    RTSCameraBounds::SetBounds(Vector3::zero(), Vector3(100.0f, 0.0f, 100.0f), source);
    // Aspect for a footprint twice as wide as it is deep: tan(45 * a) = 2.
    const float wide = std::atan(2.0f) * platform::Mathf::Rad2Deg / 45.0f;
    struct Case {
        const char* what;
        Vector3 position;
        float aspect;
        Vector3 correction;
    };
    // At height 10 the view reaches 10 each way. At z = -55 it spans -65 to -45, so only the
    // bottom corners overshoot, by 15. At x = 40.01 the right edge is at 50.01; the shift of 0.01
    // has a square of 0.0001, under the 0.001 limit.
    const Case cases[] = {
        {"inside: left alone", {0.0f, 10.0f, 0.0f}, 1.0f, {0.0f, 0.0f, 0.0f}},
        {"x from 40 to 60", {50.0f, 10.0f, 0.0f}, 1.0f, {-10.0f, 0.0f, 0.0f}},
        {"x from -60 to 60: -10, +20, 0, -20", {0.0f, 30.0f, 0.0f}, wide, {-10.0f, 0.0f, 0.0f}},
        {"over the corner", {50.0f, 10.0f, 50.0f}, 1.0f, {-10.0f, 0.0f, -10.0f}},
        {"past the bottom edge", {0.0f, 10.0f, -55.0f}, 1.0f, {0.0f, 0.0f, 15.0f}},
        {"within the negligible shift", {40.01f, 10.0f, 0.0f}, 1.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The aspect must be set for every case, because the wide one would otherwise carry over
        // to those after it.
        m_camera->SetAspect(c.aspect);
        ExpectNear(Run(c.position), c.correction, c.what);
    }
}

// Raw x 45 plus the earlier 5 puts the view at 40 to 60, and the resulting -10 takes the place of
// the 5. From x 0 with an earlier 1 it spans -9 to 11, so nothing is written and the 1 survives.
TEST_F(RTSCameraBoundsTest, ReplacesEarlierCorrectionsOnlyWhenItShifts) {
    RTSCameraBounds::SetBounds(Vector3::zero(), Vector3(100.0f, 0.0f, 100.0f), nullptr);
    // The earlier correction counts in the position the footprint is seen from.
    ExpectNear(Run({45.0f, 10.0f, 0.0f}, CameraStage::Body, {5.0f, 0.0f, 0.0f}),
               {-10.0f, 0.0f, 0.0f}, "replaced");
    ExpectNear(Run({0.0f, 10.0f, 0.0f}, CameraStage::Body, {1.0f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.0f},
               "kept");
    // The same position would give -10 after the body stage, so a zero here shows that the other
    // stages return early.
    for (CameraStage stage : {CameraStage::Aim, CameraStage::Noise, CameraStage::Finalize})
        ExpectNear(Run({50.0f, 10.0f, 0.0f}, stage), Vector3::zero(), "only after the body");
}

// The camera is at 15 and the target at 5, so the view reaches 10 and spans 40 to 60. Measured
// from y = 0 it would reach 15 and the shift would be -15.
TEST_F(RTSCameraBoundsTest, MeasuresTheGroundAtTheFollowTargetsHeight) {
    RTSCameraBounds::SetBounds(Vector3::zero(), Vector3(100.0f, 0.0f, 100.0f), nullptr);
    platform::GameObject* target = platform::GameObject::Create("Target");
    target->transform()->SetPosition({0.0f, 5.0f, 0.0f});
    m_vCam->follow = target->transform();
    ExpectNear(Run({50.0f, 15.0f, 0.0f}), {-10.0f, 0.0f, 0.0f}, "10 above the target");
}

// The camera's own rectangle spans x 90 to 110. At height 5 the view from x 108 spans 103 to 113,
// hence -3. The first run comes before any SetBounds, so the callback finds neither rectangle.
TEST_F(RTSCameraBoundsTest, UsesItsOwnRectangleWhenOverridingAndIsInertWithoutAnother) {
    ExpectNear(Run({50.0f, 10.0f, 0.0f}), Vector3::zero(), "no scene-wide rectangle yet");
    m_bounds->SetOverrideBounds(true, {100.0f, 0.0f}, {20.0f, 20.0f});
    ExpectNear(Run({100.0f, 5.0f, 0.0f}), Vector3::zero(), "inside its own");
    ExpectNear(Run({108.0f, 5.0f, 0.0f}), {-3.0f, 0.0f, 0.0f}, "past its own");
}

// The lens opens 45 degrees above a view pitched 30 degrees down, so the top edge points 15
// degrees above the horizon and the callback gives up on the whole view.
TEST_F(RTSCameraBoundsTest, LeavesAViewThatReachesTheHorizonAlone) {
    RTSCameraBounds::SetBounds(Vector3::zero(), Vector3(100.0f, 0.0f, 100.0f), nullptr);
    // Pitched 30 degrees with a 90 degree lens: the top edge looks upwards.
    const Vector3 c =
        Run({50.0f, 10.0f, 0.0f}, CameraStage::Body, Vector3::zero(), Vector3(30.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.z));
    ExpectNear(c, Vector3::zero(), "no ground point for the top corners");
}

TEST_F(RTSCameraBoundsTest, SceneWideRectangleIsSetAndClearedByItsSourceOnly) {
    platform::GameObject* terrain = platform::GameObject::Create("Terrain");
    platform::GameObject* other = platform::GameObject::Create("Other");
    EXPECT_FALSE(RTSCameraBounds::BoundsSet());

    // A zero size still stores the centre and the source; only the set flag stays false.
    RTSCameraBounds::SetBounds({1.0f, 7.0f, 2.0f}, Vector3::zero(), terrain);
    EXPECT_FALSE(RTSCameraBounds::BoundsSet()) << "a zero size leaves it unset";

    RTSCameraBounds::SetBounds({1.0f, 7.0f, 2.0f}, {30.0f, 5.0f, 40.0f}, terrain);
    EXPECT_TRUE(RTSCameraBounds::BoundsSet());
    // Only x and z are kept, so the heights 7 and 5 do not appear in the centre or the size.
    EXPECT_EQ(RTSCameraBounds::BoundsCenter(), Vector2(1.0f, 2.0f));
    EXPECT_EQ(RTSCameraBounds::BoundsSize(), Vector2(30.0f, 40.0f));

    RTSCameraBounds::NotifyBoundsDestroyed(other);
    RTSCameraBounds::NotifyBoundsDestroyed(nullptr);
    EXPECT_TRUE(RTSCameraBounds::BoundsSet()) << "only the source clears it";
    RTSCameraBounds::NotifyBoundsDestroyed(terrain);
    EXPECT_FALSE(RTSCameraBounds::BoundsSet());
    EXPECT_EQ(RTSCameraBounds::BoundsSize(), Vector2(30.0f, 40.0f)) << "the last values stay";

    // The rectangle outlives scene loads but not an engine reset.
    platform::Engine::Reset();
    // With the holder gone the getters fall back to their defaults, unlike after
    // NotifyBoundsDestroyed, which keeps the last values.
    EXPECT_FALSE(RTSCameraBounds::BoundsSet());
    EXPECT_EQ(RTSCameraBounds::BoundsSize(), Vector2());
}

}  // namespace
