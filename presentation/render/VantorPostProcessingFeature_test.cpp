/*
 * Plans frames for a camera carrying post-processing settings and checks what the render plan
 * records: the order of shader passes, the temporary targets made and released, the globals bound
 * and the values written to the material. The tests build a camera through the fixture, change
 * settings, call Plan and compare the outcome. The integers in the expected lists are
 * PostProcessType values, so renumbering that enum breaks them. The last test stands apart and
 * checks the id pool without any camera.
 */
#include "presentation/render/VantorPostProcessingFeature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/render/RenderPlanTesting.h"

using namespace game;
using namespace game::render_test;
using Names = std::vector<std::string>;

namespace {

// Runs the planner with the post-processing feature alone, so the extra pass and its blits in a
// plan come from that feature.
class PostProcessPlanTest : public RenderPlanTest {
protected:
    void SetUp() override {
        RenderPlanTest::SetUp();
        UsePipeline({"PostProcessing"});
    }
    // A camera with settings whose bloom is on (three steps, anti-flicker)
    // and whose grading has no table yet.
    PostProcessingSettings* MakeSettings(int width = 1920, int height = 1080) {
        // Each call makes a new camera and points m_camera at it, so settings changed for an
        // earlier camera do not carry over to the next one.
        m_camera = MakeCamera("Main", width, height);
        m_camera->SetAllowHDR(true);
        auto* settings = m_camera->gameObject()->AddComponent<PostProcessingSettings>();
        settings->m_shader = "Test/Bloom";
        settings->m_blendShader3D = "Test/Blend3D";
        return settings;
    }
    // The shader passes of the post-processing pass's material draws.
    std::vector<int> EffectPasses(const platform::CameraPlan& plan) const {
        std::vector<int> out;
        for (const platform::RenderCommand* blit :
             plan.Commands(platform::RenderCommandType::Blit)) {
            // A blit with a negative pass index belongs to no entry of plan.passes, so the index
            // is tested before it is used.
            if (blit->passIndex >= 0 && plan.passes[blit->passIndex].name == "PostProcessing")
                out.push_back(blit->shaderPass);
        }
        return out;
    }
    // An empty string means that the plan bound no texture to the property, which lets a test
    // check for absence with a plain comparison.
    static std::string Global(const platform::CameraPlan& plan, std::string_view property) {
        platform::RenderTargetIdentifier target;
        return plan.GlobalTexture(property, target) ? std::string(target.name()) : "";
    }
    platform::Camera* m_camera = nullptr;
};

}  // namespace

TEST_F(PostProcessPlanTest, BloomOfThreeStepsRunsThePassesInTheirOrder) {
    PostProcessingSettings* settings = MakeSettings();
    const platform::CameraPlan& plan = Plan(*m_camera);
    EXPECT_EQ(plan.PassNames(), (Names{"Render Opaques", "Draw Skybox", "Render Transparents",
                                       "PostProcessing", "Render Object Callbacks", "Final Blit"}));
    EXPECT_EQ(plan.passes[3].event, 500);
    // Read with PostProcessType: anti-flicker (2) and a safe copy (0) reduce the image, two full
    // blurs (4, 5) and a last horizontal one (4) follow, CombineBlur (6) joins the steps, then
    // come the source copy (1) and FinalPassNoCorr (8), as no table is loaded.
    EXPECT_EQ(EffectPasses(plan), (std::vector<int>{2, 0, 4, 5, 4, 5, 4, 6, 1, 8}))
        << "then the copy of the source and the final pass without grading";
    EXPECT_EQ(Global(plan, "_TexBlurred"), "_TempTarget3");
    EXPECT_EQ(Global(plan, "_TexBlurred2"), "_TempTarget4");
    // The final pass writes into the camera's colour texture and also needs it as input, so it
    // reads a copy made just before. Indexes 8 and 9 are the last two of the ten effect blits.
    EXPECT_EQ(BlitNames(plan)[8], "_CameraColorTexture>_TempSourceCopy");
    EXPECT_EQ(BlitNames(plan)[9], "_TempSourceCopy>_CameraColorTexture");

    platform::Material* material = settings->PostProcessMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->GetFloat("_Scale"), 1.225f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.45f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Intensity"), 1.65f);

    // Two switches change two entries: without anti-flicker the first pass is Threshold (3)
    // instead of 2, and with a loaded table the last is FinalPass (7) instead of 8. The blur chain
    // between them stays the same.
    settings->m_antiFlicker = false;
    settings->SetLUT("LUT/Warm", 0.0f, false);
    EXPECT_EQ(EffectPasses(Plan(*m_camera)), (std::vector<int>{3, 0, 4, 5, 4, 5, 4, 6, 1, 7}));
    EXPECT_NE(material->GetTexture("_TexLut3D"), nullptr) << "the 3D table of the grading";
}

TEST_F(PostProcessPlanTest, OneBloomStepUsesFourTargetsAndBlursIntoTheFourth) {
    PostProcessingSettings* settings = MakeSettings();
    settings->m_iterations = 1;
    const platform::CameraPlan& plan = Plan(*m_camera);
    for (const char* target : {"_TempTarget1", "_TempTarget2", "_TempTarget3", "_TempTarget4"})
        EXPECT_TRUE(plan.MadeTarget(target)) << target;
    // Targets 5 and 6 belong to longer chains, so a single step must not allocate them.
    EXPECT_FALSE(plan.MadeTarget("_TempTarget5"));
    EXPECT_FALSE(plan.MadeTarget("_TempTarget6"));
    // With one step there is nothing to combine: one horizontal and one vertical blur run and
    // CombineBlur (6) is absent. The second blurred texture therefore stays unbound as well.
    EXPECT_EQ(EffectPasses(plan), (std::vector<int>{2, 0, 4, 5, 1, 8}));
    EXPECT_EQ(Global(plan, "_TexBlurred"), "_TempTarget4");
    EXPECT_EQ(Global(plan, "_TexBlurred2"), "");
    // Comparing the whole list catches both a target that is never released and a release of one
    // that was not acquired. The prefix filter drops the releases of the renderer's own targets.
    Names released;
    for (const platform::RenderCommand* c :
         plan.Commands(platform::RenderCommandType::ReleaseTemporaryRT)) {
        const std::string name(platform::Shader::PropertyName(c->nameId));
        if (name.starts_with("_Temp"))
            released.push_back(name);
    }
    EXPECT_EQ(released, (Names{"_TempTarget1", "_TempTarget2", "_TempTarget3", "_TempTarget4",
                               "_TempSourceCopy"}));
}

// Each case lists the complete pass sequence, so an effect that runs when it should not fails the
// test just as a missing one does.
TEST_F(PostProcessPlanTest, TheFinalPassFollowsTheSwitches) {
    struct Case {
        const char* what;
        void (*set)(PostProcessingSettings&);
        std::vector<int> passes;
    };
    const Case cases[] = {
        {"bloom off, grading on: neither depth of field nor fog of war",
         [](PostProcessingSettings& s) {
             // Depth of field and fog of war are switched on here too, yet only the copy (1) and
             // FinalPassNoBloom (9) are expected, because both effects depend on bloom being on.
             s.m_bloom = false;
             s.SetLUT("LUT/Warm", 0.0f, false);
             s.m_depthOfField = true;
             s.m_fogOfWar = true;
         },
         {1, 9}},
        {"fog of war",
         [](PostProcessingSettings& s) {
             s.m_iterations = 1;
             s.m_fogOfWar = true;
         },
         {2, 0, 4, 5, 1, 12}},
        {"depth of field",
         [](PostProcessingSettings& s) {
             // Depth of field adds its own copy (0) and a blur that runs vertical (5) before
             // horizontal (4), the reverse of the bloom's order, and then ends in FinalPassDof
             // (11).
             s.m_iterations = 1;
             s.m_depthOfField = true;
         },
         {2, 0, 4, 5, 0, 5, 4, 1, 11}},
        {"depth debug view",
         [](PostProcessingSettings& s) { s.m_mode = PostProcessingSettings::Mode::DebugDepth; },
         {1, 10}},
        {"HDR debug view",
         [](PostProcessingSettings& s) { s.m_mode = PostProcessingSettings::Mode::DebugHDR; },
         {1, 13}},
    };
    // Bloom is on by default in MakeSettings, so the two debug cases also show that a debug view
    // skips the whole blur chain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostProcessingSettings* settings = MakeSettings();
        c.set(*settings);
        EXPECT_EQ(EffectPasses(Plan(*m_camera)), c.passes);
    }
}

TEST_F(PostProcessPlanTest, TheFeatureWritesTheViewsAndOverlaysValues) {
    PostProcessingSettings* settings = MakeSettings();
    settings->m_mode = PostProcessingSettings::Mode::DebugDepth;
    // With the range at zero, the expected vector still holds 0.001 in its second component.
    settings->m_depthRange = 0.0f;
    Plan(*m_camera);
    platform::Material* material = settings->PostProcessMaterial();
    EXPECT_EQ(material->GetVector("_DataVector"), platform::Vector4(2.8f, 0.001f, 0.0f, 0.0f));

    settings->m_mode = PostProcessingSettings::Mode::Render;
    settings->m_depthOfField = true;
    settings->m_dofRadius = 0.5f;
    Plan(*m_camera);
    EXPECT_EQ(material->GetVector("_DataVector2"), settings->DofVector());
    // The bloom test finds its own radius, 1.225, in this same property. With depth of field on,
    // the value left after planning is the depth-of-field radius.
    EXPECT_FLOAT_EQ(material->GetFloat("_Scale"), 0.5f) << "the depth-of-field blur's radius";

    // Depth of field stays on from the step before, so both effects now compete for _DataVector2
    // and the overlay has to win.
    settings->m_fogOfWar = true;
    settings->m_fogOfWarMask = "Masks/Fog";
    Plan(*m_camera);
    EXPECT_EQ(material->GetVector("_DataVector2"), settings->FogOfWarVector1())
        << "the overlay's vector replaces the depth of field's";
    EXPECT_EQ(material->GetVector("_DataVector3"), settings->FogOfWarVector2());
    ASSERT_NE(material->GetTexture("_TexMask"), nullptr);
    EXPECT_EQ(material->GetTexture("_TexMask")->name(), "Masks/Fog");
}

TEST_F(PostProcessPlanTest, NothingIsQueuedWithoutGradingOrBloom) {
    PostProcessingSettings* settings = MakeSettings();
    settings->m_colorCorrection = false;
    // The bloom switch itself is left alone: an intensity of zero is enough to count as no bloom.
    settings->m_intensity = 0.0f;
    EXPECT_EQ(Plan(*m_camera).PassNames(),
              (Names{"Render Opaques", "Draw Skybox", "Render Transparents",
                     "Render Object Callbacks", "Final Blit"}));
    // Bloom is made wanted again first, so that the disabled component alone accounts for the
    // empty list.
    settings->m_intensity = 1.0f;
    settings->SetEnabled(false);
    EXPECT_TRUE(EffectPasses(Plan(*m_camera)).empty()) << "switched-off settings";
}

// Half of 1001 is 500.5 and half of 601 is 300.5; rounding to even gives 500 and 300, where
// rounding halves up would give 501 and 301. The source copy keeps the full odd size.
TEST_F(PostProcessPlanTest, OddTargetSizesHalveRoundingHalvesToEven) {
    MakeSettings(1001, 601);
    const platform::CameraPlan& plan = Plan(*m_camera);
    const struct {
        const char* target;
        int width;
        int height;
    } cases[] = {{"_TempTarget1", 500, 300},
                 {"_TempTarget2", 250, 150},
                 {"_TempTarget3", 125, 75},
                 {"_TempTarget5", 125, 75},
                 {"_TempSourceCopy", 1001, 601}};
    for (const auto& c : cases) {
        const platform::RenderTextureDescriptor* made = plan.FindTarget(c.target);
        ASSERT_NE(made, nullptr) << c.target;
        EXPECT_EQ(made->width, c.width) << c.target;
        EXPECT_EQ(made->height, c.height) << c.target;
        EXPECT_EQ(made->depthBufferBits, 0) << c.target;
    }
}

// A new pool hands out number 1 first, while after Reset the turn starts at 0. Asking for index 4
// grows the pool but does not move the turn, so the next id is number 2.
TEST(TargetIdPoolTest, IdsAreHandedOutInTurnAndGrowOnDemand) {
    TargetIdPool pool;
    EXPECT_EQ(pool.Get(), platform::Shader::PropertyToID("_TargetPool1"));
    EXPECT_EQ(pool.Get(4), platform::Shader::PropertyToID("_TargetPool4"));
    EXPECT_EQ(pool.Get(), platform::Shader::PropertyToID("_TargetPool2"));
    pool.Reset();
    EXPECT_EQ(pool.Get(), platform::Shader::PropertyToID("_TargetPool0"));
}
