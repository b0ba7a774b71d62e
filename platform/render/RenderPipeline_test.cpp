/*
 * Checks the pipeline end to end with a renderer whose passes only leave marks. JSON definitions
 * written for each test load into an asset, its renderer runs MarkPass objects, and each pass
 * records one blit tagged with its index in its feature. Most tests then run frames and read the
 * plans, where pass order, camera order and renderer lifetime show up as names and numbers. One
 * test checks loading alone, and another drives a context and a command buffer by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderPipelineManager.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScriptableRenderer.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

// A pass that blits once with its own shader pass number, so the plan shows
// which pass drew what.
class MarkPass : public ScriptableRenderPass {
public:
    MarkPass(std::string_view name, RenderPassEvent event, int mark) : m_mark(mark) {
        SetProfilingName(name);
        renderPassEvent = event;
    }
    // The blit reaches the plan when the context executes the buffer, so the buffer can go back to
    // the pool straight after. Only the pass number matters to the tests, hence the camera's
    // target on both sides.
    void Execute(ScriptableRenderContext& context, RenderingData&) override {
        CommandBuffer* cmd = CommandBufferPool::Get(profilingName());
        cmd->Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier::CameraTarget(),
                  &m_material, m_mark);
        context.ExecuteCommandBuffer(*cmd);
        CommandBufferPool::Release(cmd);
        ++executions;
    }
    // Counts runs of this one object, so a test can tell a kept renderer from a rebuilt one.
    int executions = 0;

private:
    Material m_material;
    int m_mark;
};

// Queues one pass per entry of "m_events", named after the feature and
// the entry, in the order listed.
class MarkFeature : public ScriptableRendererFeature {
public:
    std::vector<int32_t> events;
    // Owned here while the renderer's queue gets bare pointers, so the feature must outlive the
    // execution of the queue.
    std::vector<std::unique_ptr<MarkPass>> passes;
    int created = 0;

    MarkFeature() = default;
    // Copies the settings only. The passes are unique_ptrs and can't be copied, and created starts
    // again at 0, so a clone's counts are its own.
    MarkFeature(const MarkFeature& other)
        : ScriptableRendererFeature(other), events(other.events) {}
    std::unique_ptr<ScriptableRendererFeature> Clone() const override {
        return std::make_unique<MarkFeature>(*this);
    }
    // Counts its calls so that a test can prove it ran once per renderer. For the events 450, 250,
    // 450 on feature A it makes A0, A1 and A2 with marks 0, 1 and 2.
    void Create() override {
        ++created;
        for (size_t i = 0; i < events.size(); ++i) {
            passes.push_back(std::make_unique<MarkPass>(name() + std::to_string(i),
                                                        static_cast<RenderPassEvent>(events[i]),
                                                        static_cast<int>(i)));
        }
    }
    // Queues in list order, not event order; sorting by event is left to the renderer.
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) override {
        for (auto& pass : passes)
            renderer.EnqueuePass(pass.get());
    }
    void Deserialize(JsonReader& reader) override {
        ScriptableRendererFeature::Deserialize(reader);
        reader.Required("m_events", events);
    }
};

// The smallest renderer: every active feature queues its passes; the
// camera's own target is used throughout.
class MarkRenderer : public ScriptableRenderer {
public:
    using ScriptableRenderer::ScriptableRenderer;
    void Setup(ScriptableRenderContext&, RenderingData& renderingData) override {
        seenScale = renderingData.cameraData.renderScale;
        for (const auto& feature : rendererFeatures()) {
            if (feature->isActive())
                feature->AddRenderPasses(*this, renderingData);
        }
    }
    float seenScale = 0.0f;
};

class MarkRendererData : public ScriptableRendererData {
public:
    std::unique_ptr<ScriptableRenderer> Create() const override {
        return std::make_unique<MarkRenderer>(*this);
    }
};

REGISTER_ASSET(MarkFeature);
REGISTER_ASSET(MarkRendererData);

class RenderPipelineTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    }
    // The definitions folder is global to the process, so it is put back for whatever test runs
    // next.
    void TearDown() override {
        EngineTest::TearDown();
        AssetDatabase::SetDefinitionsFolder("assets/definitions");
    }
    void Define(std::string_view relative, std::string_view text) {
        WriteFile("definitions/" + std::string(relative), text);
    }
    // A pipeline whose renderer has the features A (events 450, 250, 450)
    // and B (event 450).
    const RenderPipelineAsset* DefinePipeline() {
        Define("render/A.json", R"({ "type": "MarkFeature", "m_events": [450, 250, 450] })");
        Define("render/B.json", R"({ "type": "MarkFeature", "m_events": [450] })");
        Define("render/Data.json",
               R"({ "type": "MarkRendererData", "m_RendererFeatures": ["render/A", "render/B"] })");
        Define("render/Pipeline.json",
               R"({ "type": "RenderPipelineAsset", "m_RendererData": "render/Data" })");
        // Loading the pipeline follows its references to the data and both features, so all four
        // files must be written first.
        return AssetDatabase::Load<RenderPipelineAsset>("render/Pipeline");
    }
    // The camera sits on a new object of the given name and starts enabled, so the next frame
    // renders it if an asset is active.
    static Camera* MakeCamera(std::string_view name, float depth) {
        auto* camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->SetDepth(depth);
        return camera;
    }
};

}  // namespace

TEST_F(RenderPipelineTest, AssetReadsItsSettingsAndNamesEveryBadField) {
    Define("render/Data.json", R"({ "type": "MarkRendererData" })");
    Define("render/Good.json", R"({ "type": "RenderPipelineAsset", "m_RendererData": "render/Data",
        "m_RenderScale": 0.75, "m_SupportsCameraOpaqueTexture": true, "m_MSAA": 4,
        "m_OpaqueDownsampling": "_4xBox", "m_ShadowDistance": 30 })");
    struct Case {
        const char* json;
        const char* field;
    };
    // The first two hold numbers that aren't accepted, the third points at a definition that
    // doesn't exist, the fourth names no known downsampling, and the last lists a pipeline asset,
    // which loads well but is no feature.
    const Case cases[] = {
        {R"({ "type": "RenderPipelineAsset", "m_RenderScale": 3 })", "m_RenderScale"},
        {R"({ "type": "RenderPipelineAsset", "m_MSAA": 3 })", "m_MSAA"},
        {R"({ "type": "RenderPipelineAsset", "m_RendererData": "render/Missing" })",
         "m_RendererData"},
        {R"({ "type": "RenderPipelineAsset", "m_OpaqueDownsampling": "_3x" })",
         "m_OpaqueDownsampling"},
        {R"({ "type": "MarkRendererData", "m_RendererFeatures": ["render/Good"] })",
         "m_RendererFeatures"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        Define("render/Bad" + std::to_string(i) + ".json", cases[i].json);
    ContentErrors errors;
    const auto* good = AssetDatabase::Load<RenderPipelineAsset>("render/Good", &errors);
    ASSERT_NE(good, nullptr);
    // The same pointer from both loads shows that the database shares one object per key.
    EXPECT_EQ(good->rendererData(), AssetDatabase::Load<ScriptableRendererData>("render/Data"));
    EXPECT_FLOAT_EQ(good->renderScale(), 0.75f);
    EXPECT_TRUE(good->supportsCameraOpaqueTexture());
    EXPECT_FALSE(good->supportsCameraDepthTexture());
    EXPECT_EQ(good->msaaSampleCount(), 4);
    EXPECT_EQ(good->opaqueDownsampling(), Downsampling::_4xBox);
    EXPECT_FLOAT_EQ(good->shadowDistance(), 30.0f);

    int index = 0;
    for (const Case& c : cases) {
        const std::string key = "render/Bad" + std::to_string(index++);
        ContentErrors badErrors;
        EXPECT_EQ(AssetDatabase::LoadAny(key, &badErrors), nullptr) << c.json;
        bool named = false;
        for (const ContentError& e : badErrors)
            named = named || e.ToString().find(c.field) != std::string::npos;
        EXPECT_TRUE(named) << c.json;
    }
}

TEST_F(RenderPipelineTest, RenderScaleIsRunTimeStateKeptWithinItsRange) {
    const RenderPipelineAsset* asset = DefinePipeline();
    ASSERT_NE(asset, nullptr);
    // Values from 0.1 to 2.0 pass unchanged, while 0.05 rises to 0.1 and 2.5 falls to 2.0. The
    // setter works through a const pointer, since the scale is run-time state.
    const struct {
        float set;
        float read;
    } cases[] = {{0.5f, 0.5f}, {0.05f, 0.1f}, {2.5f, 2.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        asset->SetRenderScale(c.set);
        EXPECT_FLOAT_EQ(asset->renderScale(), c.read) << c.set;
    }
    // The loop ended on 1.0, so a 0.5 seen by the renderer can only come from this call.
    asset->SetRenderScale(0.5f);
    GraphicsSettings::SetRenderPipelineAsset(asset);
    MakeCamera("Main", 0.0f);
    Frames(1);
    const auto* renderer = dynamic_cast<MarkRenderer*>(RenderPipelineManager::currentRenderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_FLOAT_EQ(renderer->seenScale, 0.5f) << "the renderer reads the scale every frame";
}

TEST_F(RenderPipelineTest, QueueRunsByEventAndEqualEventsInQueueOrder) {
    GraphicsSettings::SetRenderPipelineAsset(DefinePipeline());
    Camera* camera = MakeCamera("Main", 0.0f);
    Frames(1);
    const CameraPlan* plan = RenderPipelineManager::PlanOf(camera);
    ASSERT_NE(plan, nullptr);
    // Queued as A0, A1, A2, B0 with events 450, 250, 450, 450: A1 moves to the front and the three
    // equal ones keep their order.
    EXPECT_EQ(plan->PassNames(), (std::vector<std::string>{"A1", "A0", "A2", "B0"}));
    EXPECT_EQ(plan->passes[0].event, 250);
    // The marks restart at 0 in each feature, so the last 0 is B0's and not A0's.
    EXPECT_EQ(plan->MaterialPasses(), (std::vector<int>{1, 0, 2, 0}));
    for (const RenderCommand* blit : plan->Commands(RenderCommandType::Blit))
        EXPECT_GE(blit->passIndex, 0) << "each blit is tagged with the pass that drew it";
}

TEST_F(RenderPipelineTest, EveryEnabledCameraIsPlannedByDepthBetweenItsNotifications) {
    // Far is made before Near, so the order checked below must come from depth and not from
    // creation.
    Camera* far = MakeCamera("Far", 5.0f);
    Camera* near = MakeCamera("Near", -1.0f);
    Camera* off = MakeCamera("Off", 0.0f);
    // Its depth of 0 lies between the others, so it would split them if it were rendered.
    off->SetEnabled(false);
    std::vector<std::string> calls;
    auto begin = RenderPipelineManager::beginCameraRendering().Connect(
        [&](ScriptableRenderContext&, Camera* camera) {
            calls.push_back("begin " + camera->name());
        });
    auto end = RenderPipelineManager::endCameraRendering().Connect(
        [&](ScriptableRenderContext&, Camera* camera) {
            calls.push_back("end " + camera->name());
        });

    Frames(1);
    EXPECT_TRUE(RenderPipelineManager::framePlans().empty()) << "no asset, no rendering";
    EXPECT_TRUE(calls.empty());

    GraphicsSettings::SetRenderPipelineAsset(DefinePipeline());
    // Two frames give eight calls but only two plans, since Render starts its plan count from zero
    // each time.
    Frames(2);
    const auto plans = RenderPipelineManager::framePlans();
    ASSERT_EQ(plans.size(), 2u) << "the plans are this frame's only";
    EXPECT_EQ(plans[0].camera, near);
    EXPECT_EQ(plans[1].camera, far);
    EXPECT_EQ(plans[1].cameraName, "Far");
    EXPECT_EQ(RenderPipelineManager::PlanOf(off), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin Near", "end Near", "begin Far", "end Far",
                                               "begin Near", "end Near", "begin Far", "end Far"}));
    // The first frame, run with no asset, planned nothing and isn't counted.
    EXPECT_EQ(RenderPipelineManager::renderedFrames(), 2);
}

TEST_F(RenderPipelineTest, RendererIsBuiltOncePerAssetFromCopiesOfTheFeatures) {
    // Other shares render/Data with the first pipeline, so the rebuild below is owed to the change
    // of asset alone.
    Define("render/Other.json",
           R"({ "type": "RenderPipelineAsset", "m_RendererData": "render/Data" })");
    const RenderPipelineAsset* first = DefinePipeline();
    const auto* second = AssetDatabase::Load<RenderPipelineAsset>("render/Other");
    GraphicsSettings::SetRenderPipelineAsset(first);
    MakeCamera("Main", 0.0f);
    Frames(3);
    ScriptableRenderer* renderer = RenderPipelineManager::currentRenderer();
    ASSERT_NE(renderer, nullptr);
    auto* feature = dynamic_cast<MarkFeature*>(renderer->rendererFeatures()[0].get());
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->created, 1);
    EXPECT_EQ(feature->passes[0]->executions, 3) << "one renderer across frames";
    // Create ran on the renderer's clones, so the asset in the database has no passes.
    const auto* shared = AssetDatabase::Load<MarkFeature>("render/A");
    EXPECT_TRUE(shared->passes.empty()) << "the shared feature asset is not run";

    GraphicsSettings::SetRenderPipelineAsset(second);
    Frames(1);
    auto* rebuilt = dynamic_cast<MarkFeature*>(
        RenderPipelineManager::currentRenderer()->rendererFeatures()[0].get());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, feature);
    // A kept renderer would have reached 4 here.
    EXPECT_EQ(rebuilt->passes[0]->executions, 1) << "a new renderer for a new asset";
}

TEST_F(RenderPipelineTest, ExecutedBuffersSetTheShadersGlobalValues) {
    // No camera, asset or frame is needed: a context over an empty plan records what the buffer
    // holds.
    CameraPlan plan;
    ScriptableRenderContext context(plan);
    CommandBuffer cmd("Globals");
    RenderTargetHandle blurred;
    blurred.Init("_TestBlurred");
    cmd.GetTemporaryRT(blurred.id, RenderTextureDescriptor(500, 250), FilterMode::Bilinear);
    cmd.SetGlobalTexture(Shader::PropertyToID("_TestTex"), blurred.Identifier());
    cmd.SetGlobalFloat(Shader::PropertyToID("_TestFloat"), 2.5f);
    Matrix4x4 m;
    m.m03 = 7.0f;
    cmd.SetGlobalMatrix(Shader::PropertyToID("_TestMatrix"), m);
    cmd.EnableShaderKeyword("_TEST_KEYWORD");
    context.BeginPass("Globals", 450);
    // Runs the commands recorded above; the checks that follow look for their effect both in the
    // shader globals and in the plan.
    context.ExecuteCommandBuffer(cmd);

    EXPECT_EQ(Shader::GetGlobalTextureTarget(Shader::PropertyToID("_TestTex")), blurred.id);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_TestFloat")), 2.5f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalMatrix(Shader::PropertyToID("_TestMatrix")).m03, 7.0f);
    EXPECT_TRUE(Shader::IsKeywordEnabled("_TEST_KEYWORD"));
    const RenderTextureDescriptor* made = plan.FindTarget("_TestBlurred");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 500);
    RenderTargetIdentifier bound;
    ASSERT_TRUE(plan.GlobalTexture("_TestTex", bound));
    EXPECT_EQ(bound.name(), "_TestBlurred");
    // These globals are shared by the whole process, so clearing them keeps the values from
    // reaching other tests; the last check shows that the keyword is gone.
    Shader::ResetGlobals();
    EXPECT_FALSE(Shader::IsKeywordEnabled("_TEST_KEYWORD"));
}
