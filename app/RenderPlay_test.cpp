// The renderer's plan of the shipped scenes' cameras: in "City" the main
// camera, without post-processing settings, draws through the intermediate
// colour target that the renderer's features need; in "Mission1" its
// settings add the ambient-occlusion pass before the transparent objects
// and the post-processing pass after them, every frame, its fur shells are
// drawn before the prepasses, and once its first frames are past it stops
// copying the opaque image, which nothing on screen samples. The run logs
// no error, no warning of the shipped blit (it has no material and stays
// switched off) and forces no camera's HDR on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/PlayDriver.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderPipelineManager.h"
#include "presentation/PostProcessingSettings.h"

namespace game {
namespace {

namespace p = play;
using Names = std::vector<std::string>;

class RenderPlayTest : public p::ShippedGameTest {
protected:
    // The shipped high-quality pipeline, made active as a quality level does.
    static void UseHighQuality() {
        const auto* asset = platform::AssetDatabase::Load<platform::RenderPipelineAsset>(
            "render/pipelines/HighQuality");
        ASSERT_NE(asset, nullptr);
        platform::GraphicsSettings::SetRenderPipelineAsset(asset);
    }
    static const platform::CameraPlan* MainPlan() {
        return platform::RenderPipelineManager::PlanOf(platform::Camera::main());
    }
};

TEST_F(RenderPlayTest, TheShippedCamerasArePlannedEveryFrameWithTheirEffects) {
    platform::LogCapture log;
    const platform::Random::ScopedSeed seed(p::PlaySeed(3));
    UseHighQuality();
    ASSERT_FALSE(HasFatalFailure());
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    const int before = platform::RenderPipelineManager::renderedFrames();
    p::Step(10);
    EXPECT_EQ(platform::RenderPipelineManager::renderedFrames(), before + 10);
    const platform::CameraPlan* city = MainPlan();
    ASSERT_NE(city, nullptr) << p::DescribeScreen();
    EXPECT_EQ(city->colorAttachment.name(), "_CameraColorTexture");
    EXPECT_EQ(city->PassNames().back(), "Final Blit");

    p::TravelFromCityTo("Mission1");
    ASSERT_FALSE(HasFatalFailure());
    p::Step(5);
    const platform::CameraPlan* mission = MainPlan();
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(platform::Camera::main()->GetComponent<PostProcessingSettings>(), nullptr);
    const Names passes = mission->PassNames();
    const auto at = [&](const char* name) {
        return std::find(passes.begin(), passes.end(), name) - passes.begin();
    };
    ASSERT_LT(at("SSAO"), static_cast<long>(passes.size())) << ::testing::PrintToString(passes);
    ASSERT_LT(at("PostProcessing"), static_cast<long>(passes.size()));
    EXPECT_LT(at("Draw Skybox"), at("SSAO"));
    EXPECT_LT(at("SSAO"), at("Render Transparents"));
    EXPECT_LT(at("Render Transparents"), at("PostProcessing"));
    EXPECT_TRUE(mission->MadeTarget("_CameraDepthAttachment"))
        << "the settings ask for the depth texture of the occlusion";
    ASSERT_LT(at("FurPass"), static_cast<long>(passes.size()));
    EXPECT_LT(at("FurPass"), at("Render Opaques"));
    EXPECT_EQ(at("Blit"), static_cast<long>(passes.size()));
    EXPECT_EQ(p::LoggedErrors(log), "");
    EXPECT_FALSE(log.Contains(platform::LogType::Warning, "Missing Blit Material"));
    p::Step(6);
    EXPECT_FALSE(MainPlan()->MadeTarget("_CameraOpaqueTexture"))
        << "nothing on screen samples the opaque image, so it is not copied";
    EXPECT_FALSE(
        log.Contains(platform::LogType::Warning, PostProcessingSettings::HDR_FORCED_WARNING));
}

}  // namespace
}  // namespace game
