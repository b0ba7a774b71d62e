// Planning and recording the main camera of a mission at the highest
// quality, with the shipped renderer data and pipeline asset: ambient
// occlusion, sharpening, anti-aliasing, bloom of three steps and colour
// grading on a 1920 x 1080 camera, under a shadow-casting sun and eight
// lamps. Time per camera and frame, and heap allocations per plan after
// warm-up (a plan should not allocate once its storage is grown).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/HeapAllocations.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderPipelineManager.h"
#include "platform/time/Engine.h"
#include "presentation/PostProcessingSettings.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SURVIVOR_ASSETS_DIR;

void BM_PlanTheMainCameraAtTheHighestLevel(benchmark::State& state) {
    platform::Engine::Reset();
    platform::AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
    const auto* asset = platform::AssetDatabase::Load<platform::RenderPipelineAsset>(
        "render/pipelines/HighQuality");
    if (asset == nullptr || asset->rendererData() == nullptr) {
        state.SkipWithError("no shipped high-quality pipeline with renderer data");
        return;
    }
    platform::GraphicsSettings::SetRenderPipelineAsset(asset);

    platform::GameObject* go = platform::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<platform::Camera>();
    auto* settings = go->AddComponent<game::PostProcessingSettings>();
    settings->m_shader = "Hidden/Vantor/Bloom";
    settings->m_shaderSSAO = "Hidden/Vantor/SSAO";
    settings->m_blendShader3D = "Hidden/Vantor/Blend Lut 3D";
    settings->SetConfigSSAO(game::ConfigSSAO());
    settings->SetLUT("LUT/Day", 0.0f, false);
    auto* sun = platform::GameObject::Create("Sun")->AddComponent<platform::Light>();
    sun->SetType(platform::LightType::Directional);
    sun->SetShadows(platform::LightShadows::Soft);
    for (int i = 0; i < 8; ++i) {
        auto* lamp = platform::GameObject::Create("Lamp")->AddComponent<platform::Light>();
        lamp->transform()->SetPosition({static_cast<float>(i), 2.0f, 0.0f});
    }
    platform::Engine::RunFrame(1.0f / 30.0f);

    platform::CameraPlan plan;
    for (int i = 0; i < 10; ++i)
        platform::RenderPipelineManager::RenderCamera(*camera, plan);
    if (!plan.MadeTarget("_SSAOTarget1") || !plan.MadeTarget("_TempTarget5")) {
        state.SkipWithError("the plan lacks the ambient occlusion or the bloom");
        return;
    }
    bench::CountHeapAllocationsOnThisThread();
    const long long before = bench::HeapAllocations();
    for (auto _ : state) {
        platform::RenderPipelineManager::RenderCamera(*camera, plan);
        benchmark::DoNotOptimize(plan.commands.data());
    }
    state.counters["allocs_per_plan"] =
        benchmark::Counter(static_cast<double>(bench::HeapAllocations() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["passes"] = static_cast<double>(plan.passes.size());
    state.counters["commands"] = static_cast<double>(plan.commands.size());
    platform::Engine::Reset();
}
BENCHMARK(BM_PlanTheMainCameraAtTheHighestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
