// Spatial grid: nearest-entity and ring queries over 10,000 filed entities,
// and the per-frame near-zone refresh of eight owners moving through them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/grid/GridEntityTesting.h"
#include "core/grid/GridManager.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"

namespace {

using game::EntityType;
using game::GridLayerType;
using game::IGridEntity;
using platform::Vector3;

using BenchEntity = game::PlainGridEntity;

// Inside the default bounds (−27 to 83 on x and z).
Vector3 RandomPoint() {
    return {platform::Random::Range(-27.0f, 83.0f), 0.0f, platform::Random::Range(-27.0f, 83.0f)};
}

// Fixture that each benchmark builds before its timed loop. The fixed seed is set before the first
// RandomPoint call, so every World gets the same entity positions and probes and the benchmarks
// query the same layout.
struct World {
    World() {
        platform::Engine::Reset();
        platform::Random::InitState(42);
        grid = platform::GameObject::Create("Grid")->AddComponent<game::GridManager>();
        const EntityType kinds[] = {EntityType::Enemy, EntityType::Ally, EntityType::Obstacle,
                                    EntityType::ContextualAction};
        for (int i = 0; i < 10000; ++i) {
            // The kinds take turns, so each gets 2,500 of the 10,000 entities: i = 5 gives
            // kinds[1], an Ally.
            entities.push_back(std::make_unique<BenchEntity>(kinds[i % 4], Vector3{}));
            entities.back()->MoveTo(*grid, RandomPoint());
        }
        // Probes are drawn ahead of time so that random number generation stays out of the
        // measured queries.
        for (int i = 0; i < 256; ++i)
            probes.push_back(RandomPoint());
    }
    // The destructor body runs before the members are destroyed, so the entities still exist
    // during the reset.
    ~World() { platform::Engine::Reset(); }

    game::GridManager* grid = nullptr;
    std::vector<std::unique_ptr<BenchEntity>> entities;
    std::vector<Vector3> probes;
};

void BM_FindNearestDefaultSpread(benchmark::State& state) {
    World world;
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps after the last probe: query 256 uses probe 0 again.
        IGridEntity* e =
            world.grid->FindNearest(world.probes[i++ % world.probes.size()], EntityType::Enemy);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_FindNearestDefaultSpread);

void BM_FindNearestTypes(benchmark::State& state) {
    World world;
    // Half of the filed entities, 5,000, are of a wanted type here.
    const EntityType types[] = {EntityType::Enemy, EntityType::Ally};
    size_t i = 0;
    for (auto _ : state) {
        IGridEntity* e =
            world.grid->FindNearest(world.probes[i++ % world.probes.size()], types, 16.0f);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_FindNearestTypes);

// Radius in world units: 0 searches 3 × 3 cells, 8 searches 11 × 11.
void BM_RingSearch(benchmark::State& state) {
    World world;
    const float radius = static_cast<float>(state.range(0));
    // Kept outside the loop so that queries can reuse its storage.
    std::vector<IGridEntity*> list;
    list.reserve(256);
    size_t i = 0;
    size_t found = 0;
    for (auto _ : state) {
        world.grid->Search(world.probes[i++ % world.probes.size()], EntityType::Enemy, radius,
                           list);
        found += list.size();
        benchmark::DoNotOptimize(list.data());
    }
    // Mean hits per query, which shows how much result handling is part of each radius's time.
    state.counters["found/query"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RingSearch)->Arg(0)->Arg(8)->Arg(16);

// One frame: every owner walks on (one cell every frame when range(0) is 1,
// or a short step that crosses a cell about every fourth frame) and the
// zones are refreshed.
void BM_NearZoneRefresh8Owners(benchmark::State& state) {
    World world;
    // Declared after world, so the owners are destroyed first, while its grid still exists.
    std::vector<std::unique_ptr<BenchEntity>> owners;
    std::vector<Vector3> positions;
    for (int i = 0; i < game::GridManager::MAX_NEAR_ZONES; ++i) {
        owners.push_back(std::make_unique<BenchEntity>(EntityType::Player, Vector3{}));
        // Owners start 12 units apart on x: with eight, from -20 to 64, inside the bounds.
        positions.push_back({-20.0f + 12.0f * static_cast<float>(i), 0.0f, -20.0f});
        owners.back()->MoveTo(*world.grid, positions.back());
        world.grid->RegisterNearZoneOwner(owners.back().get());
    }
    // At 0.5 a frame, four frames cover the 2 units that the other case walks in one.
    const float step = state.range(0) == 1 ? 2.0f : 0.5f;
    for (auto _ : state) {
        for (size_t i = 0; i < owners.size(); ++i) {
            Vector3& p = positions[i];
            p.z += step;
            // Wrapping before MoveTo keeps z at 80 or less, inside the bound of 83. With step 2,
            // frame 50 reaches exactly 80 and frame 51 returns to -20, for all owners at once.
            if (p.z > 80.0f)
                p.z = -20.0f;
            owners[i]->MoveTo(*world.grid, p);
        }
        // Refreshed once after all owners have moved, so the time per iteration includes the moves
        // as well.
        world.grid->RefreshNearZones();
    }
}
BENCHMARK(BM_NearZoneRefresh8Owners)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
