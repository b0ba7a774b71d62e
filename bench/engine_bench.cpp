// Baseline of the frame loop: one engine frame over many game objects, each
// with a component that does a little work in Update.
#include <benchmark/benchmark.h>

#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace {

// The smallest useful component: at the 1/60 second frames used here, each Update adds 1.5 to the
// angle.
class Spinner : public platform::Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 90.0f * platform::Time::deltaTime(); }
};

void BM_EngineFrame(benchmark::State& state) {
    platform::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        platform::GameObject::Create("Spinner")->AddComponent<Spinner>();
    platform::Engine::RunFrame(1.0f / 60.0f);  // Start for everyone
    for (auto _ : state)
        platform::Engine::RunFrame(1.0f / 60.0f);
    // Counts one item per object per frame, so the reported rate can be compared between different
    // object counts.
    state.SetItemsProcessed(state.iterations() * count);
    platform::Engine::Reset();
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
    platform::Engine::Reset();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto* go = platform::GameObject::Create("Temp");
            go->AddComponent<Spinner>();
            platform::Object::Destroy(go);
        }
        // The frame is timed together with the creations and destructions, so work the engine puts
        // off until a frame is counted too.
        platform::Engine::RunFrame(1.0f / 60.0f);
    }
    // One item is one object created, given its component and destroyed.
    state.SetItemsProcessed(state.iterations() * 1000);
    platform::Engine::Reset();
}
BENCHMARK(BM_CreateAndDestroyObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
