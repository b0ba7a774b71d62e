// The realtime lightmap's two heavy moments: one bake with 250 registered
// mixed lights around the view (gathering the 50 drawn ones, filling the
// light tables and the material, both passes, and gathering the scene's
// static parts, of which there are none here), and the rebuild of one full
// merged mesh of the static scenery (100 parts of 500 vertices, merged in
// world space). Time per bake and per rebuild.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/time/Engine.h"
#include "presentation/render/Batchable.h"
#include "presentation/render/BatchedMesh.h"
#include "presentation/world/MixedLight.h"
#include "presentation/world/RealtimeLightmap.h"

namespace {

using platform::GameObject;
using platform::Vector3;

void BM_BakeTheLightmapWithTwoHundredFiftyLights(benchmark::State& state) {
    platform::Engine::Reset();
    GameObject* view = GameObject::Create("Main Camera");
    view->SetTag("MainCamera");
    view->AddComponent<platform::Camera>();
    view->transform()->SetPosition({0, 30, -20});
    view->transform()->SetEulerAngles({60, 0, 0});
    auto* lightmap = GameObject::Create("Lightmap")->AddComponent<game::RealtimeLightmap>();
    auto* camera = GameObject::Create("Lightmap Camera")->AddComponent<platform::Camera>();
    camera->SetOrthographic(true);
    camera->transform()->SetPosition({0, 50, 0});
    lightmap->SetCamera(camera);
    for (int i = 0; i < game::RealtimeLightmap::MAX_LIGHT_CULL; ++i) {
        GameObject* object = GameObject::Create("Lamp");
        object->transform()->SetPosition(
            {static_cast<float>(i % 25) * 3.0f - 36.0f, 3.0f, static_cast<float>(i / 25) * 5.0f});
        object->AddComponent<platform::Light>()->SetType(i % 2 == 0 ? platform::LightType::Point
                                                                    : platform::LightType::Spot);
        object->AddComponent<game::MixedLight>();
    }
    platform::Engine::RunFrames(20, 0.02f);
    platform::LogCapture quiet;  // each bake logs a line
    for (auto _ : state) {
        lightmap->RebakeNow();
        quiet.Clear();
    }
    state.counters["drawn"] = static_cast<double>(lightmap->Lights().size());
    platform::Engine::Reset();
}
BENCHMARK(BM_BakeTheLightmapWithTwoHundredFiftyLights)->Unit(benchmark::kMicrosecond);

void BM_RebuildAFullMergedMesh(benchmark::State& state) {
    platform::Engine::Reset();
    auto material = std::make_shared<platform::Material>("Rock");
    auto mesh = std::make_shared<platform::Mesh>("Rock");
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int i = 0; i < 500; ++i)
        vertices.emplace_back(static_cast<float>(i % 10), static_cast<float>(i / 10), 0.0f);
    for (int i = 0; i + 2 < 500; i += 3)
        triangles.insert(triangles.end(), {i, i + 1, i + 2});
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateNormals();
    game::BatchedMesh* batched = game::BatchedMesh::Create(nullptr, material);
    for (int i = 0; i < 100; ++i) {
        GameObject* object = GameObject::Create("Rock");
        object->transform()->SetPosition({static_cast<float>(i) * 2.0f, 0.0f, 0.0f});
        object->transform()->SetEulerAngles({0, static_cast<float>(i) * 7.0f, 0});
        object->AddComponent<platform::MeshFilter>()->SetMesh(mesh);
        object->AddComponent<platform::MeshRenderer>();
        auto* part = object->AddComponent<game::Batchable>();
        part->Setup();
        batched->AddBatch(part);
    }
    for (auto _ : state) {
        batched->BakeNow();
        benchmark::DoNotOptimize(batched->Mesh()->vertexCount());
    }
    state.counters["vertices"] = batched->Mesh()->vertexCount();
    platform::Engine::Reset();
}
BENCHMARK(BM_RebuildAFullMergedMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
