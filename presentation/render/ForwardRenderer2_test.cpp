/*
 * Checks which passes a camera gets, which render targets are made for it and which light
 * constants are uploaded, all read back from a recorded plan instead of an image. The fixture
 * defines small feature assets as JSON, and a test then picks a pipeline with UsePipeline, makes
 * and adjusts a camera, and hands it to Plan. Everything that should influence the plan has to be
 * in place before Plan is called. Expected results are ordered lists of pass names, so a pass that
 * moves fails a test just as a missing one does. The ForwardLights2 tests skip the cameras and
 * call the light code directly with hand-built visible lights.
 */
#include "presentation/render/ForwardRenderer2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/StandardPasses.h"
#include "presentation/render/ForwardLights2.h"
#include "presentation/render/ForwardRendererData2.h"
#include "presentation/render/RenderPlanTesting.h"

using namespace game;
using namespace game::render_test;
using platform::RenderPassEvent;
using Names = std::vector<std::string>;

namespace {

// Does no work when executed: the tests only look at its name and its place in the plan.
class NamedPass : public platform::ScriptableRenderPass {
public:
    void Execute(platform::ScriptableRenderContext&, platform::RenderingData&) override {}
};

// A feature queueing one empty pass at its "m_event", or nothing with
// "m_queue" false.
class EventFeature : public platform::ScriptableRendererFeature {
public:
    // A JSON asset without "m_event" keeps this value, so its pass is created for event 450.
    int32_t event = 450;
    bool queue = true;
    // The feature owns the pass and the renderer is given only a raw pointer, so the feature has
    // to outlive the renderer's use of the queued pass.
    std::unique_ptr<NamedPass> pass;

    EventFeature() = default;
    // Written by hand because the unique_ptr member rules out a default copy. The pass is left out
    // on purpose: a copy starts with a null pass and needs its own Create before it can queue
    // anything.
    EventFeature(const EventFeature& o)
        : ScriptableRendererFeature(o), event(o.event), queue(o.queue) {}
    std::unique_ptr<platform::ScriptableRendererFeature> Clone() const override {
        return std::make_unique<EventFeature>(*this);
    }
    // Reads the event once, so Deserialize has to come first; changing the event afterwards does
    // not move a pass that already exists.
    void Create() override {
        pass = std::make_unique<NamedPass>();
        // The pass takes the asset's name, which is how "At450" and "At1000" come to appear in the
        // expected pass lists.
        pass->SetProfilingName(name());
        pass->renderPassEvent = static_cast<RenderPassEvent>(event);
    }
    void AddRenderPasses(platform::ScriptableRenderer& renderer,
                         platform::RenderingData&) override {
        // With the flag off the feature still belongs to the renderer. That is the point of the
        // "Nothing" asset: the presence of a feature alone changes the plan, even when no pass
        // comes from it.
        if (queue)
            renderer.EnqueuePass(pass.get());
    }
    void Deserialize(platform::JsonReader& reader) override {
        ScriptableRendererFeature::Deserialize(reader);
        reader.Optional("m_event", event);
        reader.Optional("m_queue", queue);
    }
};
// The "type" field of the JSON assets defined in the fixture names this class.
REGISTER_ASSET(EventFeature);

// Adds three feature assets to the base fixture. Tests refer to them by the bare file name, such
// as "At450".
class ForwardRenderer2Test : public RenderPlanTest {
protected:
    void SetUp() override {
        RenderPlanTest::SetUp();
        Define("render/features/Nothing.json", R"({ "type": "EventFeature", "m_queue": false })");
        Define("render/features/At450.json", R"({ "type": "EventFeature", "m_event": 450 })");
        Define("render/features/At1000.json", R"({ "type": "EventFeature", "m_event": 1000 })");
    }
};

// The plan of a camera that draws straight into its own target: there is no "Final Blit", because
// there is no intermediate image to copy. The shadow test uses the same list to show that nothing
// extra remains once the shadows are off.
const Names kPlainPasses = {"Render Opaques", "Draw Skybox", "Render Transparents",
                            "Render Object Callbacks"};

}  // namespace

TEST_F(ForwardRenderer2Test, CameraPlansFollowWhatTheCameraAndTheFeaturesNeed) {
    // One row of the table: a pipeline, a change to the camera and the plan expected from the two.
    struct Case {
        const char* what;
        std::vector<std::string> features;
        // A fragment of JSON that is either empty or starts with a comma, since it continues an
        // object that already has fields.
        const char* assetFields;
        // A plain function pointer, so the lambdas in the table cannot capture anything and must
        // do all their work through the camera they are given.
        void (*prepare)(platform::Camera&);
        Names passes;
        bool intermediateColour;
    };
    // Each row changes one thing from the plain camera in the first row, so a failure points at a
    // single cause. Rows with an intermediate colour target end in a pass that brings the image to
    // the camera's target: "Final Blit", or "Final PostProcessing" in the post-processing row. The
    // depth texture row shows that a depth copy alone does not force an intermediate colour
    // target.
    const Case cases[] = {
        {"no feature, plain camera", {}, "", [](platform::Camera&) {}, kPlainPasses, false},
        {"a feature that queues nothing",
         {"Nothing"},
         "",
         [](platform::Camera&) {},
         {"Render Opaques", "Draw Skybox", "Render Transparents", "Render Object Callbacks",
          "Final Blit"},
         true},
        {"HDR",
         {},
         "",
         [](platform::Camera& c) { c.SetAllowHDR(true); },
         {"Render Opaques", "Draw Skybox", "Render Transparents", "Render Object Callbacks",
          "Final Blit"},
         true},
        {"a render scale below 1",
         {},
         R"(, "m_RenderScale": 0.5)",
         [](platform::Camera&) {},
         {"Render Opaques", "Draw Skybox", "Render Transparents", "Render Object Callbacks",
          "Final Blit"},
         true},
        {"the opaque texture",
         {},
         R"(, "m_SupportsCameraOpaqueTexture": true)",
         [](platform::Camera&) {},
         {"Render Opaques", "Draw Skybox", "Copy Color", "Render Transparents",
          "Render Object Callbacks", "Final Blit"},
         true},
        {"the depth texture, copied",
         {},
         R"(, "m_SupportsCameraDepthTexture": true)",
         [](platform::Camera&) {},
         {"Render Opaques", "Copy Depth", "Draw Skybox", "Render Transparents",
          "Render Object Callbacks"},
         false},
        {"a camera clearing to its colour",
         {},
         "",
         [](platform::Camera& c) { c.SetClearsToSkybox(false); },
         {"Render Opaques", "Render Transparents", "Render Object Callbacks"},
         false},
        {"pipeline post-processing with fast anti-aliasing",
         {},
         "",
         [](platform::Camera& c) {
             // Post-processing is switched on per camera, through a component on the camera's own
             // object. It adds work at both ends of the plan: the grading table is made before the
             // opaque objects are drawn, and the effects run after the object callbacks.
             auto* data = c.gameObject()->AddComponent<platform::AdditionalCameraData>();
             data->SetRenderPostProcessing(true);
             data->SetAntialiasing(1);
         },
         {"Color Grading LUT", "Render Opaques", "Draw Skybox", "Render Transparents",
          "Render Object Callbacks", "Render PostProcessing Effects", "Final PostProcessing"},
         true},
        {"a capture action",
         {},
         "",
         [](platform::Camera& c) {
             // The action does nothing, since having one registered is enough to add "Capture
             // Pass". That pass must come before "Final Blit".
             c.AddCaptureAction([](platform::RenderTargetIdentifier, platform::CommandBuffer&) {});
         },
         {"Render Opaques", "Draw Skybox", "Render Transparents", "Render Object Callbacks",
          "Capture Pass", "Final Blit"},
         true},
    };
    // The rows share one test body, so the trace label is what tells a failing row from the
    // others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest calls SetUp once per test, not once per row, so the fixture is rebuilt here
        // to keep cameras and assets of one row out of the next. Tearing down first keeps the
        // calls paired: the first row undoes GoogleTest's own SetUp, and GoogleTest's final
        // TearDown undoes the last one made here.
        TearDown();
        SetUp();
        UsePipeline(c.features, c.assetFields);
        platform::Camera* camera = MakeCamera();
        c.prepare(*camera);
        const platform::CameraPlan& plan = Plan(*camera);
        EXPECT_EQ(plan.PassNames(), c.passes);
        // The flag is checked from two sides: whether the target was made, and whether the camera
        // draws into it. A target that is made but never attached would pass the first check and
        // fail the second.
        EXPECT_EQ(plan.MadeTarget("_CameraColorTexture"), c.intermediateColour);
        EXPECT_EQ(plan.colorAttachment.isCameraTarget(), !c.intermediateColour);
    }
}

TEST_F(ForwardRenderer2Test, IntermediateTargetsAreMadeFromTheScaledCameraAndReleased) {
    UsePipeline({"Nothing"}, R"(, "m_RenderScale": 0.5, "m_SupportsCameraDepthTexture": true)");
    // Odd sizes are chosen so that halving leaves a fraction: 1001 by 721 at scale 0.5 is 500.5 by
    // 360.5, and the target has to be 500 by 360.
    platform::Camera* camera = MakeCamera("Main", 1001, 721);
    const platform::CameraPlan& plan = Plan(*camera);
    const platform::RenderTextureDescriptor* colour = plan.FindTarget("_CameraColorTexture");
    const platform::RenderTextureDescriptor* depth = plan.FindTarget("_CameraDepthAttachment");
    // These two stop the test on a null result, because the lines below read through both
    // pointers.
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(colour->width, 500);
    EXPECT_EQ(colour->height, 360);
    EXPECT_EQ(colour->depthBufferBits, 0) << "a separate depth target carries the depth";
    EXPECT_EQ(depth->colorFormat, platform::RenderTextureFormat::Depth);
    EXPECT_EQ(depth->depthBufferBits, 32);
    EXPECT_EQ(plan.colorAttachment.name(), "_CameraColorTexture");
    EXPECT_EQ(plan.depthAttachment.name(), "_CameraDepthAttachment");
    // Each entry reads "source>destination". The depth attachment is copied into the texture that
    // shaders sample, and the colour image goes to the camera's target last.
    EXPECT_EQ(BlitNames(plan), (Names{"_CameraDepthAttachment>_CameraDepthTexture",
                                      "_CameraColorTexture>CameraTarget"}));
    Names released;
    for (const platform::RenderCommand* c :
         plan.Commands(platform::RenderCommandType::ReleaseTemporaryRT))
        released.push_back(std::string(platform::Shader::PropertyName(c->nameId)));
    // The order counts as well as the set: the copied depth texture goes first, then the colour
    // and depth attachments. A temporary target missing from this list would mean it was taken and
    // not given back.
    EXPECT_EQ(released,
              (Names{"_CameraDepthTexture", "_CameraColorTexture", "_CameraDepthAttachment"}));
}

// "Copy Color" is the pass to watch: the feature's pass has to land before it and after the
// skybox, so what the feature draws is already in the image when the opaque texture is copied.
TEST_F(ForwardRenderer2Test, AFeaturePassRunsFirstAmongThePassesOfItsEvent) {
    UsePipeline({"At450"}, R"(, "m_SupportsCameraOpaqueTexture": true)");
    const platform::CameraPlan& plan = Plan(*MakeCamera());
    EXPECT_EQ(plan.PassNames(),
              (Names{"Render Opaques", "Draw Skybox", "At450", "Copy Color", "Render Transparents",
                     "Render Object Callbacks", "Final Blit"}));
    const platform::RenderTextureDescriptor* opaque = plan.FindTarget("_CameraOpaqueTexture");
    ASSERT_NE(opaque, nullptr);
    // 960 is half of a 1920 pixel wide camera image.
    EXPECT_EQ(opaque->width, 960) << "halved, as the asset asks";
}

// Event 1000 is late enough to fall behind the object callbacks, yet the blit still has to follow
// it, or the feature's output would miss the camera's target. The renderer's flag is checked too,
// as the pass order alone does not show that the renderer noticed such a pass.
TEST_F(ForwardRenderer2Test, AnAfterRenderingPassKeepsTheFinalBlitLast) {
    UsePipeline({"At1000"});
    const platform::CameraPlan& plan = Plan(*MakeCamera());
    EXPECT_EQ(plan.PassNames(), (Names{"Render Opaques", "Draw Skybox", "Render Transparents",
                                       "Render Object Callbacks", "At1000", "Final Blit"}));
    EXPECT_TRUE(dynamic_cast<ForwardRenderer2*>(platform::RenderPipelineManager::currentRenderer())
                    ->hasAfterRenderingPass());
}

// The asset asks for the opaque texture, which for an ordinary camera adds "Copy Color", "Final
// Blit" and an intermediate target. With a target that holds only depth all three must be absent,
// and the object callbacks as well, while the feature's pass still runs.
TEST_F(ForwardRenderer2Test, ADepthOnlyCameraGetsTheFeaturesAndTheObjectDrawsOnly) {
    UsePipeline({"At450"}, R"(, "m_SupportsCameraOpaqueTexture": true)");
    platform::Camera* camera = MakeCamera();
    platform::RenderTextureDescriptor depthOnly(512, 512, platform::RenderTextureFormat::Depth, 24);
    // The target's format is what marks the camera as depth only, so it must be set before the
    // camera is planned.
    camera->SetTargetTexture(std::make_shared<platform::RenderTexture>(depthOnly));
    const platform::CameraPlan& plan = Plan(*camera);
    EXPECT_EQ(plan.PassNames(),
              (Names{"Render Opaques", "Draw Skybox", "At450", "Render Transparents"}));
    EXPECT_TRUE(plan.colorAttachment.isCameraTarget());
    EXPECT_FALSE(plan.MadeTarget("_CameraColorTexture"));
}

// Shadow maps have to be drawn before anything reads them, and resolving shadows in screen space
// needs the scene's depth, hence a depth prepass between the shadow maps and "Resolve Shadows".
// Soft and hard shadows are both used, one on each light.
TEST_F(ForwardRenderer2Test, ShadowPassesRunForLightsThatCastThem) {
    UsePipeline({}, R"(, "m_AdditionalLightShadowsSupported": true, "m_ScreenSpaceShadows": true)");
    auto* sun = platform::GameObject::Create("Sun")->AddComponent<platform::Light>();
    sun->SetType(platform::LightType::Directional);
    sun->SetShadows(platform::LightShadows::Soft);
    auto* torch = platform::GameObject::Create("Torch")->AddComponent<platform::Light>();
    torch->SetShadows(platform::LightShadows::Hard);
    const platform::CameraPlan& plan = Plan(*MakeCamera());
    EXPECT_EQ(plan.PassNames(),
              (Names{"Render Main Shadowmap", "Render Additional Shadows", "Depth Prepass",
                     "Resolve Shadows", "Render Opaques", "Draw Skybox", "Render Transparents",
                     "Render Object Callbacks"}));
    const platform::RenderTextureDescriptor* atlas =
        plan.FindTarget("_AdditionalLightsShadowmapTexture");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->depthBufferBits, 16);

    // The pipeline settings stay as they are and only the lights change. The plain plan that
    // follows shows that the depth prepass and the resolve depend on a light casting shadows, not
    // on the settings alone.
    sun->SetShadows(platform::LightShadows::None);
    torch->SetShadows(platform::LightShadows::None);
    EXPECT_EQ(Plan(*MakeCamera("Second")).PassNames(), kPlainPasses);
}

TEST_F(ForwardRenderer2Test, TheMainCameraSetsTheDeviceSampleCount) {
    UsePipeline({}, R"(, "m_MSAA": 4)");
    // Set before the first plan, as the expected count of 4 is for a device that can resolve
    // multisampled images by itself.
    platform::GraphicsDevice::supportsMultisampleAutoResolve = true;
    platform::Camera* camera = MakeCamera("Main");
    camera->gameObject()->SetTag("MainCamera");
    Plan(*camera);
    EXPECT_EQ(platform::GraphicsDevice::antiAliasing, 4) << "drawn into its own target";
    // HDR forces an intermediate target, as in the table of camera plans, so multisampling the
    // device's own target is no longer wanted and the count drops from 4 to 1.
    camera->SetAllowHDR(true);
    Plan(*camera);
    EXPECT_EQ(platform::GraphicsDevice::antiAliasing, 1) << "drawn into an intermediate target";
    // 7 is neither of the values the earlier plans produced, so any write by the second camera
    // would show.
    platform::GraphicsDevice::antiAliasing = 7;
    Plan(*MakeCamera("Other"));
    EXPECT_EQ(platform::GraphicsDevice::antiAliasing, 7) << "another camera leaves it alone";
}

TEST_F(ForwardRenderer2Test, ShadowCastersAreCulledOnlyWithAShadowDistance) {
    const auto* asset = UsePipeline({});
    // Built directly from the asset's data, since setting up culling needs neither a camera nor a
    // plan.
    ForwardRenderer2 renderer(*dynamic_cast<const ForwardRendererData2*>(asset->rendererData()));
    // The middle row shows that the test for zero has a tolerance: 1e-7 counts as no shadows. The
    // distance itself is still passed on unchanged in all three rows.
    const struct {
        float distance;
        bool cullShadowCasters;
    } cases[] = {{0.0f, false}, {1e-7f, false}, {25.0f, true}};
    for (const auto& c : cases) {
        platform::CameraData data;
        data.maxShadowDistance = c.distance;
        platform::ScriptableCullingParameters parameters;
        renderer.SetupCullingParameters(parameters, data);
        EXPECT_EQ(parameters.cullShadowCasters, c.cullShadowCasters) << c.distance;
        EXPECT_FLOAT_EQ(parameters.shadowDistance, c.distance);
    }
}

TEST(ForwardLights2Test, LightConstantsFollowEachLightsKindAndBaking) {
    platform::VisibleLight spot;
    spot.lightType = platform::LightType::Spot;
    spot.range = 10.0f;
    spot.spotAngle = 90.0f;
    spot.finalColor = platform::Color(1.0f, 0.5f, 0.25f, 1.0f);
    spot.localToWorldMatrix = platform::Matrix4x4::TRS({1, 2, 3}, {}, platform::Vector3::one());
    platform::Vector4 position, colour, attenuation, direction, probe, mask;
    ForwardLights2::InitializeLightConstants(spot, position, colour, attenuation, direction, probe,
                                             mask);
    EXPECT_EQ(position, platform::Vector4(1, 2, 3, 1));
    EXPECT_EQ(colour, platform::Vector4(1.0f, 0.5f, 0.25f, 1.0f));
    // The first component is one over the range squared: 1 / (10 * 10) = 0.01.
    EXPECT_FLOAT_EQ(attenuation.x, 0.01f);
    // The fade starts at 0.8 of the range, and 8 squared is 64. The expected value is therefore
    // -100 / -36, about 2.78.
    EXPECT_FLOAT_EQ(attenuation.y, -100.0f / (64.0f - 100.0f));
    // No light object: the inner angle is 2 atan(tan(45) 46 / 64).
    const float cosOuter = std::cos(platform::Mathf::Deg2Rad * 45.0f);
    // The inner cosine is about 0.812 and the outer one 0.707, so z is about 9.53 and w about
    // -6.74. Multiplying the cosine of an angle by z and adding w then gives 0 at the outer edge
    // of the cone and 1 at the inner edge.
    const float cosInner = std::cos(std::atan(46.0f / 64.0f));
    EXPECT_NEAR(attenuation.z, 1.0f / (cosInner - cosOuter), 1e-3f);
    EXPECT_NEAR(attenuation.w, -cosOuter / (cosInner - cosOuter), 1e-3f);
    EXPECT_EQ(direction, platform::Vector4(0, 0, -1, 0));
    EXPECT_EQ(mask, platform::Vector4(1, 1, 1, 1)) << "no light object: every channel";
    EXPECT_EQ(probe, platform::Vector4(0, 1, -1, -1));

    platform::VisibleLight sun;
    sun.lightType = platform::LightType::Directional;
    ForwardLights2::InitializeLightConstants(sun, position, colour, attenuation, direction, probe,
                                             mask);
    // For a directional light the position slot carries a direction, marked by w = 0, where the
    // spot light above has w = 1.
    EXPECT_EQ(position, platform::Vector4(0, 0, -1, 0));
    EXPECT_EQ(attenuation, platform::Vector4(0, 1, 0, 1)) << "no fall-off for the sun";
}

TEST_F(ForwardRenderer2Test, AdditionalLightsUploadTheirMaskChannelsAndAtMost32GetAnIndex) {
    UsePipeline({});
    auto* sun = platform::GameObject::Create("Sun")->AddComponent<platform::Light>();
    sun->SetType(platform::LightType::Directional);
    sun->SetIntensity(2.0f);
    // One light without a channel and two with one, in an order that differs from the channel
    // numbers, so a mix-up of light index and channel would show.
    const int channels[] = {-1, 2, 0};
    for (int channel : channels) {
        auto* light = platform::GameObject::Create("Baked")->AddComponent<platform::Light>();
        platform::LightBakingOutput baking;
        baking.occlusionMaskChannel = channel;
        baking.lightmapBakeType = platform::LightmapBakeType::Mixed;
        baking.mixedLightingMode = platform::MixedLightingMode::Subtractive;
        light->SetBakingOutput(baking);
    }
    // Together with the three baked lights this makes 33 additional lights, one more than the 32
    // that get an index.
    for (int i = 0; i < 30; ++i)
        platform::GameObject::Create("More")->AddComponent<platform::Light>();
    platform::Camera* camera = MakeCamera();
    Plan(*camera);
    const auto* renderer =
        dynamic_cast<ForwardRenderer2*>(platform::RenderPipelineManager::currentRenderer());
    ASSERT_NE(renderer, nullptr);
    const ForwardLights2& lights = renderer->forwardLights();
    // The sun takes no slot here, so slot 0 belongs to the first baked light. Its channel of -1
    // selects all four components, while channel 2 sets only the third and channel 0 only the
    // first.
    EXPECT_EQ(lights.occlusionMaskChannels()[0], platform::Vector4(1, 1, 1, 1));
    EXPECT_EQ(lights.occlusionMaskChannels()[1], platform::Vector4(0, 0, 1, 0));
    EXPECT_EQ(lights.occlusionMaskChannels()[2], platform::Vector4(1, 0, 0, 0));
    // Channel 2 appears as the first component, with 0 in the second; a light without a light
    // object has 0 and 1 there instead.
    EXPECT_EQ(lights.occlusionProbeChannels()[1], platform::Vector4(2, 0, -1, -1));
    EXPECT_EQ(lights.mixedLightingSetup(), platform::MixedLightingMode::IndexedShadows)
        << "no subtractive light casts shadows";

    const auto uploaded = platform::GlobalVectorArrays::Get("_AdditionalLightsOcclusionMask");
    // The uploaded array stays at 32 entries even though 33 additional lights exist.
    ASSERT_EQ(uploaded.size(), 32u);
    EXPECT_EQ(uploaded[1], platform::Vector4(0, 0, 1, 0));
    // White at intensity 2 gives 2 in each colour component, and alpha stays at 1.
    EXPECT_EQ(platform::Shader::GetGlobalVector(platform::Shader::PropertyToID("_MainLightColor")),
              platform::Vector4(2, 2, 2, 1));
}

TEST(ForwardLights2Test, The33rdAdditionalLightGetsNoIndex) {
    platform::CameraPlan plan;
    platform::ScriptableRenderContext context(plan);
    // Default visible lights with no light object are enough, as only their number matters here.
    std::vector<platform::VisibleLight> visible(33);
    std::vector<int> indices;
    platform::RenderingData data;
    data.lightData.visibleLights = &visible;
    data.perObjectLightIndices = &indices;
    ForwardLights2 lights;
    lights.Setup(context, data);
    // The list keeps one entry per visible light, so a light beyond the limit is marked with -1
    // instead of being dropped. Index 31 is the last one handed out.
    ASSERT_EQ(indices.size(), 33u);
    EXPECT_EQ(indices[31], 31);
    EXPECT_EQ(indices[32], -1);
    EXPECT_EQ(
        platform::Shader::GetGlobalVector(platform::Shader::PropertyToID("_AdditionalLightsCount"))
            .x,
        4.0f)
        << "objects take at most the per-object count";
}
