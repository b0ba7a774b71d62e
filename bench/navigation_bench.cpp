// Path finding on a 200 x 200 m level with about 100 box obstacles: one path
// query between seeded random points, and one movement step of 1,000 agents
// following their paths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/RichAI.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Engine.h"

namespace {

using platform::Vector3;

// Times path queries and agent steps on a level drawn from a fixed random seed. BuildLevel resets
// the engine, seeds the generator, places boxes and builds the mesh; WalkablePoints then draws
// from the same random stream, so an added or moved draw shifts the layout or the points after it.
// Both benchmarks skip with an error when the build fails, and prepare points and agents before
// their timed loops.
void Box(const Vector3& position, const Vector3& size) {
    platform::GameObject* go = platform::GameObject::Create("Box");
    go->transform()->SetPosition(position);
    go->AddComponent<platform::BoxCollider>()->SetSize(size);
}

// The level, built; null when the build failed.
platform::NavigationMesh* BuildLevel() {
    platform::Engine::Reset();
    platform::Random::InitState(20);
    // The floor is 0.2 thick and centred at y = -0.1, so its top lies at y = 0, the height at
    // which WalkablePoints samples.
    Box({0, -0.1f, 0}, {200, 0.2f, 200});
    for (int i = 0; i < 100; ++i) {
        // Centres stay within 95 m and half a side is at most 4 m, so a box reaches 99 m at the
        // furthest and stays on the floor's 100 m half-width.
        Box({platform::Random::Range(-95.0f, 95.0f), 1.0f, platform::Random::Range(-95.0f, 95.0f)},
            {platform::Random::Range(1.0f, 8.0f), 2.0f, platform::Random::Range(1.0f, 8.0f)});
    }
    auto* mesh =
        platform::GameObject::Create("Navigation")->AddComponent<platform::NavigationMesh>();
    return mesh->Build() ? mesh : nullptr;
}

// Seeded points on the walkable floor.
std::vector<Vector3> WalkablePoints(const platform::NavigationMesh& mesh, int count) {
    std::vector<Vector3> points;
    // Rejected candidates are drawn again, so the loop ends only once the mesh has yielded enough
    // points; it needs a mesh with floor in this range.
    while (static_cast<int>(points.size()) < count) {
        const Vector3 p(platform::Random::Range(-98.0f, 98.0f), 0.0f,
                        platform::Random::Range(-98.0f, 98.0f));
        Vector3 nearest;
        if (mesh.GetNearest(p, 0.5f, nearest))
            points.push_back(nearest);
    }
    return points;
}

void BM_PathQuery(benchmark::State& state) {
    platform::NavigationMesh* mesh = BuildLevel();
    if (mesh == nullptr) {
        state.SkipWithError("the level built no graph");
        return;
    }
    const std::vector<Vector3> points = WalkablePoints(*mesh, 512);
    std::vector<Vector3> corners;
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        const Vector3& from = points[i % points.size()];
        // Query 0 runs from point 0 to point 3, query 100 from 100 to 703 % 512 = 191. The two
        // indices never coincide: they differ by 6i + 3, which is odd, while 512 is even.
        const Vector3& to = points[(i * 7 + 3) % points.size()];
        found += mesh->FindPath(from, to, corners) ? 1 : 0;
        benchmark::DoNotOptimize(corners.data());
        ++i;
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) /
                                                 static_cast<double>(std::max<size_t>(i, 1)));
    state.SetItemsProcessed(state.iterations());
    platform::Engine::Reset();
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

void BM_RichAIStep(benchmark::State& state) {
    platform::NavigationMesh* mesh = BuildLevel();
    if (mesh == nullptr) {
        state.SkipWithError("the level built no graph");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    // The first half are starts and the second half destinations: with 1,000 agents, agent 0 goes
    // from point 0 to point 1000.
    const std::vector<Vector3> points = WalkablePoints(*mesh, count * 2);
    std::vector<platform::RichAI*> agents;
    for (int i = 0; i < count; ++i) {
        platform::GameObject* go = platform::GameObject::Create("Agent");
        go->AddComponent<platform::Seeker>();
        auto* ai = go->AddComponent<platform::RichAI>();
        ai->Teleport(points[static_cast<size_t>(i)]);
        ai->SetDestination(points[static_cast<size_t>(count + i)]);
        ai->SearchPath();
        agents.push_back(ai);
    }
    platform::Engine::RunFrames(2, 1.0f / 60.0f);  // the paths arrive
    for (auto _ : state) {
        // No engine frame runs in here; an iteration moves the agents by 1/60 s through these two
        // calls, the first filling the pose that the second takes.
        for (platform::RichAI* ai : agents) {
            Vector3 next;
            platform::Quaternion rotation;
            ai->MovementUpdate(1.0f / 60.0f, next, rotation);
            ai->FinalizeMovement(next, rotation);
        }
    }
    // Agents keep their progress between iterations, so a long run may bring many to their goal;
    // this counts those still under way at the end.
    int walking = 0;
    for (const platform::RichAI* ai : agents)
        walking += ai->HasPath() && !ai->ReachedEndOfPath() ? 1 : 0;
    state.counters["walking"] = walking;
    state.SetItemsProcessed(state.iterations() * count);
    platform::Engine::Reset();
}
BENCHMARK(BM_RichAIStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
