// The scene's entity registry: n creatures registering (in the client and,
// outside a match, with a locally generated id) as a level spawns them, the
// same n recycled first to last as they return to their pools (each leaving
// its record pending), and coming back to bind to those records. The time
// per entity must not grow with n.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "realtime/AliveEntity.h"
#include "realtime/ServerEntities.h"

namespace {

std::vector<game::AliveEntity*> MakeCreatures(int count) {
    std::vector<game::AliveEntity*> entities;
    entities.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* entity = platform::GameObject::Create("Zombie")->AddComponent<game::AliveEntity>();
        entity->SetLocalId("spawn-" + std::to_string(i));
        entity->SetType(game::ItemIds::ZombieMale0);
        entity->SetIsManagedLocally(true);
        entities.push_back(entity);
    }
    return entities;
}

void Clear() {
    game::ServerEntities::ResetAll();
    platform::Engine::Reset();
}

// Time per entity: the iterations' time over every entity they handled.
void CountPerEntity(benchmark::State& state, int count) {
    state.counters["per_entity"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RegisterEntities(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The registry's log lines are still written, not printed.
    platform::Debug::SetMuted(true);
    Clear();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<game::AliveEntity*> entities = MakeCreatures(count);
        state.ResumeTiming();
        for (game::AliveEntity* entity : entities)
            entity->RegisterInServer(std::string_view(), false);
        state.PauseTiming();
        if (game::ServerEntities::GetEntitiesCount() != count ||
            !entities.back()->IsLinkedWithServer())
            state.SkipWithError("an entity did not register");
        Clear();
        state.ResumeTiming();
    }
    CountPerEntity(state, count);
}
BENCHMARK(BM_RegisterEntities)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RecycleEntities(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The registry's log lines are still written, not printed.
    platform::Debug::SetMuted(true);
    Clear();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<game::AliveEntity*> entities = MakeCreatures(count);
        for (game::AliveEntity* entity : entities)
            entity->RegisterInServer(std::string_view(), false);
        state.ResumeTiming();
        for (game::AliveEntity* entity : entities)
            entity->Recycle(false);
        state.PauseTiming();
        if (game::ServerEntities::GetEntitiesCount() != 0)
            state.SkipWithError("an entity stayed registered");
        Clear();
        state.ResumeTiming();
    }
    CountPerEntity(state, count);
}
BENCHMARK(BM_RecycleEntities)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The recycled creatures come back under their ids: each binds again to the
// record its last object left pending.
void BM_RespawnEntities(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The registry's log lines are still written, not printed.
    platform::Debug::SetMuted(true);
    Clear();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<game::AliveEntity*> entities = MakeCreatures(count);
        for (game::AliveEntity* entity : entities)
            entity->RegisterInServer(std::string_view(), false);
        for (int i = 0; i < count; ++i) {
            entities[static_cast<size_t>(i)]->Recycle(false);
            entities[static_cast<size_t>(i)]->SetLocalId("spawn-" + std::to_string(i));
        }
        state.ResumeTiming();
        for (game::AliveEntity* entity : entities)
            entity->RegisterInClient(std::string_view());
        state.PauseTiming();
        if (!game::ServerEntities::PendingEntities().empty() ||
            !entities.back()->IsLinkedWithServer())
            state.SkipWithError("an entity did not bind to its pending record");
        Clear();
        state.ResumeTiming();
    }
    CountPerEntity(state, count);
}
BENCHMARK(BM_RespawnEntities)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
