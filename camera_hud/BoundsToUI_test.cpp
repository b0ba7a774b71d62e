#include "camera_hud/BoundsToUI.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/UiWriteCounter.h"

using namespace game;
using platform::Vector2;
using platform::Vector3;

namespace {

// A camera at the origin looking along +z with a 60 degree lens on a
// 1920 x 1080 screen: at depth 10 one world unit is 540 / (10 tan 30) pixels.
constexpr float PIXELS_PER_UNIT_AT_10 = 93.5307f;

class BoundsToUITest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_canvas = MakeCanvas();
        platform::GameObject* marker = MakeElement(m_canvas, "Marker", {0, 0, 100, 100});
        m_image =
            MakeImage(marker, "Frame", {0, 0, 10, 10})->GetComponent<platform::RectTransform>();
        m_image->SetPivot({0.5f, 0.5f});
        m_bounds = marker->AddComponent<BoundsToUI>();
        m_bounds->SetImage(m_image);
        m_camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
        m_box = platform::GameObject::Create("Mission")->AddComponent<platform::BoxCollider>();
        m_box->SetSize({2.0f, 2.0f, 2.0f});
        m_box->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    }

    void ExpectImage(Vector2 size, Vector2 position, const char* what) {
        EXPECT_NEAR(m_image->sizeDelta().x, size.x, 0.05f) << what;
        EXPECT_NEAR(m_image->sizeDelta().y, size.y, 0.05f) << what;
        EXPECT_NEAR(m_image->position().x, position.x, 0.05f) << what;
        EXPECT_NEAR(m_image->position().y, position.y, 0.05f) << what;
    }

    platform::Canvas* m_canvas = nullptr;
    platform::RectTransform* m_image = nullptr;
    BoundsToUI* m_bounds = nullptr;
    platform::Camera* m_camera = nullptr;
    platform::BoxCollider* m_box = nullptr;
};

TEST_F(BoundsToUITest, ShowsTheImageOnlyWhenCameraCanvasAndColliderAreGiven) {
    m_bounds->Initialize(m_camera, m_canvas, nullptr);
    EXPECT_FALSE(m_bounds->Initialized());
    EXPECT_FALSE(m_image->gameObject()->activeSelf());
    m_bounds->Initialize(m_camera, m_canvas, m_box);
    EXPECT_TRUE(m_bounds->Initialized());
    EXPECT_TRUE(m_image->gameObject()->activeSelf());

    m_bounds->SetEnabled(false);
    EXPECT_FALSE(m_bounds->Initialized()) << "the collider is forgotten";
    EXPECT_FALSE(m_image->gameObject()->activeSelf());
    m_bounds->SetEnabled(true);
    Frames(1);
    EXPECT_FALSE(m_image->gameObject()->activeSelf()) << "until initialised again";
}

TEST_F(BoundsToUITest, FramesTheCollidersScreenRectangle) {
    m_bounds->SetSizeOffset(1.5f);
    m_bounds->Initialize(m_camera, m_canvas, m_box);
    Frames(1);
    const float side = 2.0f * PIXELS_PER_UNIT_AT_10 * 1.5f;
    ExpectImage({side, side}, {960.0f, 540.0f}, "perspective, centred");

    m_box->transform()->SetPosition({1.0f, 0.0f, 10.0f});
    Frames(1);
    ExpectImage({side, side}, {960.0f + PIXELS_PER_UNIT_AT_10, 540.0f}, "follows the object");

    // Orthographic, half-height 5: 108 pixels per unit; the box's own height
    // counts on y.
    m_camera->SetOrthographic(true);
    m_box->transform()->SetPosition({2.0f, 0.0f, 10.0f});
    m_box->SetSize({2.0f, 4.0f, 2.0f});
    m_bounds->SetSizeOffset(1.0f);
    Frames(1);
    ExpectImage({216.0f, 432.0f}, {960.0f + 216.0f, 540.0f}, "orthographic");
}

TEST_F(BoundsToUITest, KeepsItsSizeUnderAScaledParentAndWritesNothingWhileStill) {
    m_bounds->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    m_bounds->Initialize(m_camera, m_canvas, m_box);
    Frames(1);
    EXPECT_EQ(m_image->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));

    platform::UiWriteCounter::Reset();
    Frames(100);
    EXPECT_EQ(platform::UiWriteCounter::Count(), 0);
}

}  // namespace
