/*
 * Runs whole frames with a game camera, the switch and water surfaces, and checks both the option
 * written to the camera data and whether the planned frame really made the copy. Moving the
 * water's bounds in front of or behind the camera drives its visibility, and a quality controller
 * with a restricted Low level drives the permission. Many expectations depend on exact frame
 * counts, because visibility, request and copy can each take effect in a different frame.
 */
#include "presentation/render/OpaqueTextureSettings.h"

#include <gtest/gtest.h>

#include "platform/math/Bounds.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "presentation/QualityController.h"
#include "presentation/render/RenderPlanTesting.h"
#include "presentation/render/RequiresOpaqueTexture.h"

namespace game {
namespace {

using platform::CameraOverrideOption;

// The camera looks along +z from the origin, so z = 10 lies in front of it and z = -10 behind it.
const platform::Bounds kOnScreen({0.0f, 0.0f, 10.0f}, platform::Vector3::one());
const platform::Bounds kOffScreen({0.0f, 0.0f, -10.0f}, platform::Vector3::one());

// The game camera at the origin, looking along +z, with the switch; the
// pipeline asks for the opaque copy unless a camera says otherwise.
class OpaqueTextureTest : public render_test::RenderPlanTest {
protected:
    void SetUp() override {
        RenderPlanTest::SetUp();
        // With the copy on in the pipeline, a camera left at UsePipelineSettings makes it too, so
        // a missing copy proves that the switch wrote Off.
        UsePipeline({}, R"(, "m_SupportsCameraOpaqueTexture": true)");
        m_camera = MakeCamera("Main");
        m_data = m_camera->gameObject()->AddComponent<platform::AdditionalCameraData>();
        m_settings = m_camera->gameObject()->AddComponent<OpaqueTextureSettings>();
    }
    // A water surface whose renderer covers the bounds.
    static RequiresOpaqueTexture* MakeWater(const platform::Bounds& bounds) {
        platform::GameObject* go = platform::GameObject::Create("Water");
        go->AddComponent<platform::Renderer>()->SetBounds(bounds);
        return go->AddComponent<RequiresOpaqueTexture>();
    }
    static void Move(RequiresOpaqueTexture* water, const platform::Bounds& bounds) {
        water->GetComponent<platform::Renderer>()->SetBounds(bounds);
    }
    // Gives false as well when the camera has no plan.
    bool CopyMade() const {
        const platform::CameraPlan* plan = platform::RenderPipelineManager::PlanOf(m_camera);
        return plan != nullptr && plan->MadeTarget("_CameraOpaqueTexture");
    }
    // A quality controller whose Low level does not allow the copy.
    static void AddQuality() {
        platform::GameObject* object = platform::GameObject::Create("Quality");
        // The object is inactive while the controller is set up, so it comes alive with the Low
        // level already changed.
        object->SetActive(false);
        auto* controller = object->AddComponent<QualityController>();
        controller->SetLoadAndSaveQualitySettings(false);
        controller->Settings(QualityEnum::Low)->m_opaqueTexture = false;
        object->SetActive(true);
    }
    platform::Camera* m_camera = nullptr;
    platform::AdditionalCameraData* m_data = nullptr;
    OpaqueTextureSettings* m_settings = nullptr;
};

}  // namespace

TEST_F(OpaqueTextureTest, TheCameraCopiesTheOpaqueImageOnlyWhileWaterIsOnScreen) {
    RequiresOpaqueTexture* water = MakeWater(kOffScreen);
    // Uses up the default m_ignoreFrames of 5; the next frame brings the first real check.
    Frames(5);
    EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::UsePipelineSettings)
        << "the first five frames change nothing";
    EXPECT_TRUE(CopyMade());
    Frames(1);
    EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::Off);
    EXPECT_FALSE(CopyMade());
    EXPECT_TRUE(water->IsRegistered()) << "registered as it started, though never seen";
    EXPECT_FALSE(water->IsVisible());

    // Registered already: the next frame's check asks for the copy.
    Move(water, kOnScreen);
    // The water becomes visible in this frame, but the switch's check still saw it hidden, so the
    // request follows one frame later.
    Frames(1);
    EXPECT_TRUE(water->IsVisible());
    EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::Off);
    Frames(1);
    EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::On);
    EXPECT_TRUE(CopyMade());

    // Leaving the screen deregisters it; the next frame's check withdraws
    // the request.
    Move(water, kOffScreen);
    // Deregister writes nothing to the camera, so the option stays On until the next Update finds
    // nothing visible.
    Frames(1);
    EXPECT_FALSE(water->IsVisible());
    EXPECT_FALSE(water->IsRegistered());
    EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::On);
    Frames(1);
    EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::Off);
    EXPECT_FALSE(CopyMade());

    // Coming back registers it, and registering a visible object asks at
    // once, before the next frame's check.
    Move(water, kOnScreen);
    // Here Register itself writes On, one frame sooner than in the first appearance, where the
    // water was registered already and had to wait for Update.
    Frames(1);
    EXPECT_TRUE(water->IsRegistered());
    EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::On);
    Frames(1);
    EXPECT_TRUE(CopyMade());
}

TEST_F(OpaqueTextureTest, AQualityWithoutTheCopySwitchesTheWaterOff) {
    // What the camera asks for once the quality no longer allows the copy,
    // by mode; the water is switched off in every mode and back on with the
    // quality.
    struct Case {
        OpaqueTextureMode mode;
        CameraOverrideOption asked;
    };
    const Case cases[] = {
        {OpaqueTextureMode::EnabledOnlyIfRequired, CameraOverrideOption::Off},
        {OpaqueTextureMode::EnabledOnQuality, CameraOverrideOption::Off},
        {OpaqueTextureMode::AlwaysEnabled, CameraOverrideOption::On},
    };
    AddQuality();
    // Starts from a level that allows the copy, so that the later change to Low is a real change
    // of permission.
    QualityController::SetQualityLevel(QualityEnum::High, 0, false);
    for (const Case& c : cases) {
        const int mode = static_cast<int>(c.mode);
        m_settings->SetMode(c.mode);
        RequiresOpaqueTexture* water = MakeWater(kOnScreen);
        // Eight frames outlast the five ignored ones in the first case; in later cases that
        // countdown has already run out.
        Frames(8);
        ASSERT_TRUE(water->IsRegistered()) << mode;
        EXPECT_TRUE(CopyMade()) << mode;

        // The permission is pushed to the water within this call, so it is inactive before any
        // frame runs. The camera's option is only checked after the frames below, which give
        // Update its turn.
        QualityController::SetQualityLevel(QualityEnum::Low, 0, false);
        EXPECT_FALSE(water->gameObject()->activeSelf()) << mode;
        EXPECT_FALSE(m_settings->FeatureEnabled()) << mode;
        Frames(2);
        // In AlwaysEnabled mode Update wants no copy, as the permission is off, yet the request
        // written for that mode is still On.
        EXPECT_EQ(m_data->requiresColorOption(), c.asked) << mode;
        EXPECT_EQ(CopyMade(), c.asked == CameraOverrideOption::On) << mode;
        EXPECT_TRUE(water->IsRegistered()) << mode << ": kept, to be switched on again";

        QualityController::SetQualityLevel(QualityEnum::High, 0, false);
        EXPECT_TRUE(water->gameObject()->activeSelf()) << mode;
        Frames(2);
        EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::On) << mode;
        // Removes this case's water so that the next mode starts with an empty list; the frame
        // after it lets the destruction take effect.
        platform::GameObject::Destroy(water->gameObject());
        Frames(1);
        EXPECT_TRUE(m_settings->Objects().empty()) << mode << ": a destroyed water leaves";
    }
}

TEST_F(OpaqueTextureTest, ASecondSwitchStaysPassiveAndWaterWithoutASwitchIsNotRegistered) {
    platform::Camera* other = MakeCamera("Other");
    auto* otherData = other->gameObject()->AddComponent<platform::AdditionalCameraData>();
    other->gameObject()->AddComponent<OpaqueTextureSettings>();
    // Enough frames for the second switch to have written something if it were active. It found
    // s_instance taken when enabled, so its Update returns early and its camera keeps the
    // pipeline's setting.
    Frames(8);
    EXPECT_EQ(OpaqueTextureSettings::Instance(), m_settings);
    EXPECT_EQ(m_data->requiresColorOption(), CameraOverrideOption::Off);
    EXPECT_EQ(otherData->requiresColorOption(), CameraOverrideOption::UsePipelineSettings);

    // m_camera, m_data and m_settings must not be used after this.
    platform::GameObject::Destroy(m_camera->gameObject());
    platform::GameObject::Destroy(other->gameObject());
    Frames(1);
    EXPECT_EQ(OpaqueTextureSettings::Instance(), nullptr);
    RequiresOpaqueTexture* water = MakeWater(kOnScreen);
    // A camera without a switch still makes the water visible, which separates being seen from
    // being registered.
    MakeCamera("Plain");
    Frames(2);
    EXPECT_TRUE(water->IsVisible());
    EXPECT_FALSE(water->IsRegistered());
}

}  // namespace game
