// One update of the camera rig's brain: 8 virtual cameras, each with a
// framing body following a moving target and an extension that listens to
// impulses, a blend in progress between two of them, and 3 live impulses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/time/Engine.h"

namespace {

using namespace platform;

// Adds the shake felt at the camera to its correction, as the game's
// impulse listener does.
class ShakeListener : public CameraExtension {
public:
    void PostPipelineStageCallback(VirtualCamera& /*camera*/, CameraStage stage, CameraState& state,
                                   float /*deltaTime*/) override {
        if (stage != CameraStage::Noise)
            return;
        Vector3 offset;
        Quaternion rotation;
        if (CameraImpulse::GetImpulseAt(state.rawPosition, false, ~0, offset, rotation)) {
            state.positionCorrection += offset;
            state.orientationCorrection = state.orientationCorrection * rotation;
        }
    }
};

void BM_CameraBrainUpdate(benchmark::State& state) {
    Engine::Reset();
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>();
    CameraBrain* brain = main->AddComponent<CameraBrain>();
    brain->blendTime = 1e9f;  // the blend never ends while measured

    std::vector<Transform*> targets;
    std::vector<VirtualCamera*> cameras;
    for (int i = 0; i < 8; ++i) {
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({static_cast<float>(i) * 3.0f, 0.0f, 0.0f});
        targets.push_back(target->transform());
        GameObject* go = GameObject::Create("Virtual Camera");
        go->transform()->SetRotation(Quaternion::Euler(40.0f, 0.0f, 0.0f));
        VirtualCamera* camera = go->AddComponent<VirtualCamera>();
        camera->SetPriority(i < 7 ? 10 : 5);
        camera->follow = target->transform();
        FramingBody* body = go->AddComponent<FramingBody>();
        body->deadZoneWidth = 0.2f;
        body->deadZoneHeight = 0.1f;
        go->AddComponent<ShakeListener>();
        cameras.push_back(camera);
    }
    Engine::RunFrame(1.0f / 60.0f);  // the last camera of priority 10 is live
    cameras[0]->SetPriority(20);     // and blends to the first
    GameObject* sourceObject = GameObject::Create("Impulses");
    ImpulseSource* source = sourceObject->AddComponent<ImpulseSource>();
    source->sustainTime = 1e9f;
    source->impactRadius = 100.0f;
    for (int i = 0; i < 3; ++i)
        source->GenerateImpulseAt({static_cast<float>(i), 0.0f, 0.0f}, {0.0f, 0.2f, 0.1f});
    brain->ManualUpdate(1.0f / 60.0f);

    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.05f;
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->SetPosition(
                {static_cast<float>(i) * 3.0f + std::sin(phase) * 4.0f, 0.0f, std::cos(phase)});
        brain->ManualUpdate(1.0f / 60.0f);
        benchmark::DoNotOptimize(brain->CurrentState());
    }
    if (!brain->IsBlending())
        state.SkipWithError("the blend ended");
    Engine::Reset();
}
BENCHMARK(BM_CameraBrainUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
