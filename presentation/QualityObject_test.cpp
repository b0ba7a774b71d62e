#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/ShaderVariantCollection.h"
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

namespace game {
namespace {

using PrewarmShadersTest = render_test::RenderPlanTest;

// A scene's collection is warmed up once, when the scene starts; a component
// without one does nothing, and a key that names no collection is an error
// of the scene's content.
TEST_F(PrewarmShadersTest, TheScenesCollectionIsWarmedUpOnceAtItsStart) {
    Define("render/Variants.json",
           R"({ "type": "ShaderVariantCollection", "m_shaders": ["FX/Fire"] })");
    const auto* collection =
        platform::AssetDatabase::Load<platform::ShaderVariantCollection>("render/Variants");
    ASSERT_NE(collection, nullptr);
    auto* prewarm = platform::GameObject::Create("Prewarm")->AddComponent<PrewarmShaders>();
    prewarm->SetCollection(collection);
    platform::GameObject::Create("Empty")->AddComponent<PrewarmShaders>();
    EXPECT_FALSE(collection->isWarmedUp());
    Frames(3);
    EXPECT_EQ(collection->warmUps(), 1);

    platform::ContentErrors errors;
    const nlohmann::json fields = {{"m_shaderVariantCollection", "render/Missing"}};
    platform::JsonReader reader(fields, "Scene.json", "Prewarm", errors);
    PrewarmShaders fromContent;
    fromContent.Deserialize(reader);
    EXPECT_NE(errors.ToString().find("m_shaderVariantCollection"), std::string::npos);
}

}  // namespace
}  // namespace game
