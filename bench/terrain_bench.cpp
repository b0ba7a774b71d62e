// The camera-following terrain grid under the game's combat camera (16:9,
// 25 degrees of view, pitched 62 degrees, 12 from the survivor), one cell per
// unit, with one grass batch: a frame of the terrain while the camera
// slides, a full recompute of every cell, and filling the batch's instances
// from the grid.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/time/Engine.h"
#include "presentation/world/GPUBatch.h"
#include "presentation/world/TerrainManager.h"

namespace {

using platform::Vector3;

struct Terrain {
    Terrain() {
        platform::Engine::Reset();
        platform::GameObject* go = platform::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<platform::Camera>();
        camera->SetPixelRect({0.0f, 0.0f, 1920.0f, 1080.0f});
        camera->SetFieldOfView(25.0f);
        const platform::Quaternion pitch = platform::Quaternion::Euler(62.0f, 0.0f, 0.0f);
        go->transform()->SetPositionAndRotation(pitch * Vector3(0.0f, 0.0f, -12.0f), pitch);
        terrain = platform::GameObject::Create("Terrain")->AddComponent<game::TerrainManager>();
        game::GPUBatch batch;
        batch.m_mesh = std::make_shared<platform::Mesh>("Grass");
        batch.m_material = std::make_shared<platform::Material>("Grass");
        terrain->m_batches.push_back(std::move(batch));
        platform::Engine::RunFrame(0.02f);
    }
    ~Terrain() { platform::Engine::Reset(); }

    platform::Camera* camera = nullptr;
    game::TerrainManager* terrain = nullptr;
};

// The camera moves 0.3 units a frame along x and z: every other frame the
// grid slides one cell and computes the uncovered row and column.
void BM_TerrainSlideFrame(benchmark::State& state) {
    Terrain t;
    platform::Transform* view = t.camera->transform();
    float step = 0.3f;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 200 == 0)
            step = -step;  // back and forth, so the positions stay small
        view->SetPosition(view->position() + Vector3(step, 0.0f, step));
        t.terrain->Update();
    }
    state.SetLabel("cells " +
                   std::to_string(t.terrain->Grid().GetLength(0) * t.terrain->Grid().GetLength(1)));
}
BENCHMARK(BM_TerrainSlideFrame)->Unit(benchmark::kMicrosecond);

void BM_TerrainFullRecompute(benchmark::State& state) {
    Terrain t;
    for (auto _ : state)
        t.terrain->RecalculateVisibilityNow();
    benchmark::DoNotOptimize(t.terrain->Grid()(0, 0));
}
BENCHMARK(BM_TerrainFullRecompute)->Unit(benchmark::kMicrosecond);

void BM_TerrainFillGrass(benchmark::State& state) {
    Terrain t;
    game::GPUBatch& batch = t.terrain->m_batches.front();
    for (auto _ : state) {
        batch.Fill(t.terrain->Grid(), 0.0f);
        benchmark::DoNotOptimize(batch.Count());
    }
    state.SetLabel("instances " + std::to_string(batch.Count()));
}
BENCHMARK(BM_TerrainFillGrass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
