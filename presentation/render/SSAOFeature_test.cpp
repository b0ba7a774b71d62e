/*
 * Plans cameras through a pipeline with the SSAO feature and checks the recorded plan: the order
 * of shader passes, the targets made, and the values given to the material. MakeSettings adds a
 * new camera with its settings, which a test then changes before it plans. EffectPasses reduces a
 * plan to the shader pass numbers of this effect, where -1 is a plain copy. Planning also updates
 * the feature's static activity state, which several tests read afterwards.
 */
#include "presentation/render/SSAOFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/render/RenderPlanTesting.h"

using namespace game;
using namespace game::render_test;
using Names = std::vector<std::string>;

namespace {

class SSAOPlanTest : public RenderPlanTest {
protected:
    void SetUp() override {
        RenderPlanTest::SetUp();
        m_asset = UsePipeline({"SSAO"});
    }
    // Settings with ambient occlusion (divisor x2, blur 1.8), sharpening and
    // anti-aliasing on.
    PostProcessingSettings* MakeSettings(int height = 1080) {
        // The multiplication comes first because this is integer arithmetic: 1080 gives 1920 and
        // 1200 gives 2133, whereas 16 / 9 on its own would be 1.
        m_camera = MakeCamera("Main", height * 16 / 9, height);
        m_camera->SetAllowHDR(true);
        auto* settings = m_camera->gameObject()->AddComponent<PostProcessingSettings>();
        settings->m_shaderSSAO = "Test/SSAO";
        settings->SetConfigSSAO(ConfigSSAO());
        return settings;
    }
    std::vector<int> EffectPasses(const platform::CameraPlan& plan) const {
        std::vector<int> out;
        for (const platform::RenderCommand* blit :
             plan.Commands(platform::RenderCommandType::Blit)) {
            // A negative passIndex cannot index plan.passes, so it is tested first. The name then
            // leaves out blits of other passes, such as the final one.
            if (blit->passIndex >= 0 && plan.passes[blit->passIndex].name == "SSAO")
                out.push_back(blit->shaderPass);
        }
        return out;
    }
    const platform::RenderPipelineAsset* m_asset = nullptr;
    platform::Camera* m_camera = nullptr;
};

}  // namespace

TEST_F(SSAOPlanTest, OcclusionRowsFollowTheDivisorTheRenderScaleAndTheCap) {
    // The render heights of a 1080-row screen at full, two-thirds and half
    // scale, and a taller screen.
    struct Case {
        ConfigSSAO::Downsample divisor;
        int screenHeight;
        float renderScale;
        int rows;
    };
    // The cap applies to the height after the render scale. None at 1080 rows starts with factor 1
    // and is lowered to 0.5, hence 540; x2 at two-thirds scale has 720 rows and stays at 0.5,
    // hence 360.
    const Case cases[] = {
        {ConfigSSAO::Downsample::x4, 1080, 1.0f, 270},
        {ConfigSSAO::Downsample::None, 1080, 1.0f, 540},
        {ConfigSSAO::Downsample::None, 1200, 1.0f, 540},
        {ConfigSSAO::Downsample::x2, 1080, 1.0f, 540},
        {ConfigSSAO::Downsample::x2, 1080, 2.0f / 3.0f, 360},
        {ConfigSSAO::Downsample::x2, 1080, 0.5f, 270},
        {ConfigSSAO::Downsample::x4, 1080, 0.5f, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.divisor) << " " << c.screenHeight
                                        << " " << c.renderScale);
        // Set before planning, as the scale decides the size of the camera target that the
        // occlusion size is taken from.
        m_asset->SetRenderScale(c.renderScale);
        PostProcessingSettings* settings = MakeSettings(c.screenHeight);
        ConfigSSAO config;
        config.m_downsampling = c.divisor;
        settings->SetConfigSSAO(config);
        const platform::RenderTextureDescriptor* target =
            Plan(*m_camera).FindTarget("_SSAOTarget1");
        // The next line dereferences the target, so a missing one has to end the test here.
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->height, c.rows);
    }
    float factor = 0.0f;
    int width = 0;
    int height = 0;
    // 1 x 1200 exceeds the cap, so the factor becomes 540 / 1200 = 0.45 and the width follows it:
    // 0.45 x 1600 = 720.
    SSAOPass::OcclusionSize(1.0f, 1600, 1200, factor, width, height);
    EXPECT_FLOAT_EQ(factor, 0.45f);
    EXPECT_EQ(width, 720);
}

TEST_F(SSAOPlanTest, OcclusionBlursCompositesAndAntiAliases) {
    PostProcessingSettings* settings = MakeSettings();
    const platform::CameraPlan& plan = Plan(*m_camera);
    EXPECT_EQ(plan.PassNames(),
              (Names{"Render Opaques", "Draw Skybox", "SSAO", "Render Transparents",
                     "Render Object Callbacks", "Final Blit"}));
    // The third pass, between the skybox and the transparent objects, carries the event that
    // AddRenderPasses picks when the debug view is off.
    EXPECT_EQ(plan.passes[2].event, 450);
    // Occlusion, two blurs, anti-aliasing of the camera image into its own target, then the
    // composite that reads it. No -1 appears, because that target stands in for the source copy.
    EXPECT_EQ(EffectPasses(plan), (std::vector<int>{0, 1, 2, 3, 4}));
    platform::RenderTargetIdentifier blurred;
    ASSERT_TRUE(plan.GlobalTexture("_TexBlurred", blurred));
    EXPECT_EQ(blurred.name(), "_SSAOTarget1");
    EXPECT_FALSE(plan.MadeTarget("_SSAOSourceCopy")) << "the anti-aliased image is drawn back";
    EXPECT_TRUE(SSAOFeature::IsSSAOActive());

    // 1920 x 1080, 60 degrees, factor 0.5: 960 x 540 occlusion pixels.
    platform::Material* material = settings->MaterialSSAO();
    const float t = std::tan(30.0f * platform::Mathf::Deg2Rad);
    // Written as t x width / height, which is what the nested reciprocals in Execute reduce to.
    const float x = t * 960.0f / 540.0f;
    EXPECT_EQ(material->GetVector("_AO_Target_TexelSize"),
              platform::Vector4(1.0f / 960.0f, 1.0f / 540.0f, 960.0f, 540.0f));
    const platform::Vector4 uvToView = material->GetVector("_AO_UVToView");
    EXPECT_FLOAT_EQ(uvToView.x, 2.0f * x);
    EXPECT_FLOAT_EQ(uvToView.w, -t);
    EXPECT_FLOAT_EQ(material->GetFloat("_AO_HalfProjScale"), 540.0f / (4.0f * t));
    // The blur of 1.8 times the factor 0.5.
    EXPECT_FLOAT_EQ(material->GetFloat("_Blur"), 0.9f);
    // The sharpening amount is passed on even though the composite, not the sharpening pass, is
    // the final draw.
    EXPECT_EQ(material->GetVector("_DataVector"), platform::Vector4(0.125f, 0.0f, 0.0f, 0.0f));
}

TEST_F(SSAOPlanTest, WithoutOcclusionThePassSharpensOrAntiAliasesAlone) {
    struct Case {
        const char* what;
        bool antiAliasing;
        float sharpening;
        std::vector<int> passes;
        bool copiesSource;
    };
    // With both effects, anti-aliasing (3) writes its own target and sharpening (5) reads it, so
    // nothing is copied. With one effect alone, that effect is the final draw and the camera image
    // is first copied (-1).
    const Case cases[] = {
        {"sharpening and anti-aliasing", true, 0.125f, {3, 5}, false},
        {"sharpening alone", false, 0.125f, {-1, 5}, true},
        {"anti-aliasing alone", true, 0.0f, {-1, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostProcessingSettings* settings = MakeSettings();
        ConfigSSAO transparent;
        // A tint with zero alpha turns occlusion off, as the HasSSAO check below confirms, while
        // the rest of the settings stays in force.
        transparent.m_color.a = 0.0f;
        settings->SetConfigSSAO(transparent);
        settings->m_antiAliasing = c.antiAliasing;
        settings->m_sharpening = c.sharpening;
        EXPECT_FALSE(settings->HasSSAO());
        const platform::CameraPlan& plan = Plan(*m_camera);
        EXPECT_EQ(EffectPasses(plan), c.passes);
        EXPECT_EQ(plan.MadeTarget("_SSAOSourceCopy"), c.copiesSource);
        EXPECT_FALSE(plan.MadeTarget("_SSAOTarget1"));
        EXPECT_FALSE(SSAOFeature::IsSSAOActive()) << "the last camera ran no occlusion";
    }
}

TEST_F(SSAOPlanTest, NoBlurLeavesTheOcclusionUnblurredInOneTarget) {
    PostProcessingSettings* settings = MakeSettings();
    ConfigSSAO config;
    config.m_blur = 0.0f;
    settings->SetConfigSSAO(config);
    // With anti-aliasing off the composite needs the source copy, which is the -1 between
    // occlusion and composite in the expected list.
    settings->m_antiAliasing = false;
    const platform::CameraPlan& plan = Plan(*m_camera);
    EXPECT_FALSE(plan.MadeTarget("_SSAOTarget2"));
    EXPECT_EQ(EffectPasses(plan), (std::vector<int>{0, -1, 4}));
    platform::RenderTargetIdentifier blurred;
    ASSERT_TRUE(plan.GlobalTexture("_TexBlurred", blurred));
    EXPECT_EQ(blurred.name(), "_SSAOTarget1");
}

TEST_F(SSAOPlanTest, TheDebugViewRunsAfterRenderingWithoutAntiAliasing) {
    PostProcessingSettings* settings = MakeSettings();
    // This mode also makes AntiAliasing() return false, so pass 3 is absent from the expected list
    // although the settings started with it on.
    settings->m_mode = PostProcessingSettings::Mode::DebugSSAO;
    const platform::CameraPlan& plan = Plan(*m_camera);
    EXPECT_EQ(plan.PassNames(), (Names{"Render Opaques", "Draw Skybox", "Render Transparents",
                                       "Render Object Callbacks", "SSAO", "Final Blit"}));
    EXPECT_EQ(plan.passes[4].event, 1000);
    EXPECT_FALSE(settings->AntiAliasing());
    EXPECT_EQ(EffectPasses(plan), (std::vector<int>{0, 1, 2, 4}));
    // The list holds the blits of the whole plan, and Final Blit comes after this effect, so the
    // composite is picked by its index 3 and not as the last entry.
    const platform::RenderCommand* last = plan.Commands(platform::RenderCommandType::Blit)[3];
    EXPECT_EQ(last->source.name(), "None") << "the occlusion alone";
}

TEST_F(SSAOPlanTest, OcclusionCountsAsActiveForTwoFrameTimesAfterItRan) {
    MakeSettings();
    // This camera has no settings, and being planned second it clears the active flag. Only the
    // time window can then make the later checks true.
    MakeCamera("Plain");
    EXPECT_FALSE(SSAOFeature::IsSSAOActive());
    // Each frame plans the occlusion camera, then the plain one.
    Frames(1, 0.125f);
    EXPECT_NE(platform::RenderPipelineManager::framePlans().size(), 0u);
    EXPECT_TRUE(SSAOFeature::IsSSAOActive()) << "within two frame times of the last run";
    m_camera->SetEnabled(false);
    Frames(1, 0.125f);
    EXPECT_TRUE(SSAOFeature::IsSSAOActive());
    // If occlusion last ran at time T, the previous check was at T + 0.125 and this one is at T +
    // 0.25, where the strict comparison with T + 2 x 0.125 fails. The step of 0.125 is exact in
    // binary, so rounding does not blur the boundary.
    Frames(1, 0.125f);
    EXPECT_FALSE(SSAOFeature::IsSSAOActive());
}
