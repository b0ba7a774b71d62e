/*
 * Drives a water surface in and out of one camera's view by moving its renderer bounds, then
 * compares the component's flags with the settings' count. Visibility changes only reach the
 * component when frames run, so each move is followed by at least one frame.
 */
#include "presentation/world/ReflectiveObject.h"

#include <gtest/gtest.h>

#include "platform/math/Bounds.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "presentation/render/PlanarReflectionSettings.h"
#include "presentation/render/RenderPlanTesting.h"

using namespace game;
using platform::Bounds;
using platform::Vector3;

namespace {

constexpr Vector3 IN_VIEW{0.0f, 0.0f, 10.0f};
constexpr Vector3 BEHIND{0.0f, 0.0f, -10.0f};

class ReflectiveObjectTest : public render_test::RenderPlanTest {
protected:
    void SetUp() override {
        RenderPlanTest::SetUp();
        UsePipeline({});
        m_camera = MakeCamera("Main");
    }
    void TearDown() override {
        // Shader globals are static state and would otherwise carry over into the next test.
        platform::Shader::ResetGlobals();
        RenderPlanTest::TearDown();
    }
    PlanarReflectionSettings* MakeSettings() {
        return m_camera->gameObject()->AddComponent<PlanarReflectionSettings>();
    }
    // A water surface whose renderer covers a unit box at the point.
    ReflectiveObject* MakeWater(Vector3 at) {
        platform::GameObject* go = platform::GameObject::Create("Water");
        m_renderer = go->AddComponent<platform::Renderer>();
        m_renderer->SetBounds(Bounds(at, Vector3::one()));
        return go->AddComponent<ReflectiveObject>();
    }
    void MoveWater(Vector3 at) {
        // Needs an earlier MakeWater, which sets m_renderer; with several surfaces only the last
        // one made would move.
        m_renderer->SetBounds(Bounds(at, Vector3::one()));
        Frames(1);
    }
    platform::Camera* m_camera = nullptr;
    platform::Renderer* m_renderer = nullptr;
};

TEST_F(ReflectiveObjectTest, ASurfaceIsListedWhileSomeCameraSeesIt) {
    PlanarReflectionSettings* settings = MakeSettings();
    ReflectiveObject* water = MakeWater(BEHIND);
    Frames(2);
    EXPECT_FALSE(water->IsRegistered());
    EXPECT_EQ(settings->Count(), 0);

    MoveWater(IN_VIEW);
    EXPECT_TRUE(water->IsVisible());
    EXPECT_TRUE(water->IsRegistered());
    EXPECT_EQ(settings->Count(), 1);
    // Called by hand while already listed: the flag makes Register return before it reaches the
    // settings, so the count stays 1.
    water->OnBecameVisible();
    EXPECT_EQ(settings->Count(), 1) << "becoming visible twice registers once";

    MoveWater(BEHIND);
    EXPECT_FALSE(water->IsRegistered());
    EXPECT_EQ(settings->Count(), 0);

    MoveWater(IN_VIEW);
    EXPECT_EQ(settings->Count(), 1);
    // Destroyed while still in view, so that the entry has to be removed as part of the
    // destruction rather than by an earlier move out of view.
    platform::Object::Destroy(water->gameObject());
    Frames(1);
    EXPECT_EQ(settings->Count(), 0) << "a destroyed surface leaves the list";
}

TEST_F(ReflectiveObjectTest, ASurfaceSeenBeforeAnySettingsWaitsUntilItIsSeenAgain) {
    ReflectiveObject* water = MakeWater(IN_VIEW);
    Frames(1);
    EXPECT_TRUE(water->IsVisible());
    EXPECT_FALSE(water->IsRegistered());

    PlanarReflectionSettings* settings = MakeSettings();
    // The surface is already visible and has already started, so neither callback comes again and
    // the new settings stay empty.
    Frames(2);
    EXPECT_FALSE(water->IsRegistered());
    EXPECT_EQ(settings->Count(), 0);

    // Leaving the view only clears m_isVisible here, as Deregister has nothing to undo; coming
    // back raises OnBecameVisible, which now finds the settings.
    MoveWater(BEHIND);
    MoveWater(IN_VIEW);
    EXPECT_TRUE(water->IsRegistered());
    EXPECT_EQ(settings->Count(), 1);
}

}  // namespace
