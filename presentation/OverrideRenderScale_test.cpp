#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderPipelineAsset.h"
#include "presentation/QualityController.h"
#include "presentation/QualityObject.h"
#include "presentation/render/RenderPlanTesting.h"

namespace game {
namespace {

using OverrideRenderScaleTest = render_test::RenderPlanTest;

// The overriding camera is drawn at its own scale; the camera after it, and
// the asset once its camera ended, at the quality level's.
TEST_F(OverrideRenderScaleTest, ItsCameraIsDrawnAtItsOwnScaleAndTheOthersAtTheLevels) {
    const platform::RenderPipelineAsset* asset = UsePipeline({});
    platform::Camera* scaled = MakeCamera("Scaled", 1000, 720);
    auto* override = scaled->gameObject()->AddComponent<OverrideRenderScale>();
    override->SetRenderScaleOverride(0.5f);
    platform::Camera* plain = MakeCamera("Plain", 1000, 720);
    ASSERT_FLOAT_EQ(QualityController::RenderScale(), 1.0f);

    const platform::RenderTextureDescriptor* colour =
        Plan(*scaled).FindTarget("_CameraColorTexture");
    ASSERT_NE(colour, nullptr) << "a scaled camera draws into an intermediate target";
    EXPECT_EQ(colour->height, 360);
    EXPECT_FLOAT_EQ(asset->renderScale(), 1.0f) << "back to the level's once the camera ended";
    EXPECT_FALSE(Plan(*plain).MadeTarget("_CameraColorTexture"));

    override->SetEnabled(false);
    EXPECT_FALSE(Plan(*scaled).MadeTarget("_CameraColorTexture"))
        << "disabled, it overrides nothing";
}

}  // namespace
}  // namespace game
