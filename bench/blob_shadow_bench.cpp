// One frame of the blob shadows: 1,000 casters in view, placed, faded and
// drawn in one instanced draw (with the culling every half second that the
// frames bring). Time per engine frame, which also steps the casters' ground
// probes. Characters and creatures stand on their own ground probe; the
// second case leaves every other caster without one, so that the manager
// casts 500 ground rays of its own each frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/math/PhysicsExt.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/time/Engine.h"
#include "presentation/render/BlobShadow.h"
#include "presentation/render/BlobShadowManager.h"
#include "presentation/world/GroundRaycaster.h"

namespace {

using platform::GameObject;

void BM_AFrameOfAThousandBlobShadows(benchmark::State& state) {
    const int managerRays = static_cast<int>(state.range(0));
    // Every n-th caster has no probe (none without manager rays).
    const int every = managerRays > 0 ? 1000 / managerRays : 0;
    platform::Engine::Reset();
    GameObject* view = GameObject::Create("Main Camera");
    view->SetTag("MainCamera");
    view->AddComponent<platform::Camera>();
    view->transform()->SetPosition({0, 30, 0});
    view->transform()->SetEulerAngles({90, 0, 0});
    GameObject* ground = GameObject::Create("Terrain");
    ground->SetLayer(game::PhysicsExt::TERRAIN);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<platform::BoxCollider>()->SetSize({100, 1, 100});
    auto* manager = GameObject::Create("Shadows")->AddComponent<game::BlobShadowManager>();
    manager->SetMesh(std::make_shared<platform::Mesh>("Blob"));
    manager->SetMaterial(std::make_shared<platform::Material>("Blob Shadow"));
    manager->m_raycast = true;
    for (int i = 0; i < 1000; ++i) {
        GameObject* caster = GameObject::Create("Caster");
        caster->transform()->SetPosition({static_cast<float>(i % 40) * 0.5f - 10.0f,
                                          static_cast<float>(i % 7) * 0.1f,
                                          static_cast<float>(i / 40) * 0.5f - 6.0f});
        caster->transform()->SetEulerAngles({0, static_cast<float>(i), 0});
        auto* shadow = caster->AddComponent<game::BlobShadow>();
        if (every == 0 || i % every != every - 1) {
            auto* probe = caster->AddComponent<game::GroundRaycaster>();
            probe->m_currentDepth = static_cast<float>(i % 3) * 0.1f;
            shadow->SetRaycaster(probe);
        }
    }
    platform::Engine::RunFrames(30, 0.02f);
    for (auto _ : state)
        platform::Engine::RunFrames(1, 0.02f);
    state.counters["drawn"] = static_cast<double>(manager->Count());
    platform::Engine::Reset();
}
BENCHMARK(BM_AFrameOfAThousandBlobShadows)
    ->ArgName("managerRays")
    ->Arg(0)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
