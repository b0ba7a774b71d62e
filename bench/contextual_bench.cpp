// Contextual sampling: one sample of the survivor's user over 200 registered
// sources around it (every one evaluated, a quarter of them with the
// line-of-sight rays against a few walls), the work of a frame in which the
// user samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "needs/Chest.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/time/Engine.h"
#include "realtime/ServerEntity.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// Builds the scene once and hands out the user, so the benchmark times sampling alone and none of
// the setup.
class ContextualScene {
public:
    explicit ContextualScene(int sources) {
        platform::Engine::Reset();
        // A fixed seed gives the sources the same places on each run, which keeps results
        // comparable.
        platform::Random::InitState(7);
        m_manager = GameObject::Create("Managers")->AddComponent<game::ContextualActionManager>();
        m_manager->SetVisibilityTestObstaclesLayer(platform::Physics::AllLayers);
        for (int i = 0; i < 4; ++i) {
            GameObject* wall = GameObject::Create("Wall" + std::to_string(i));
            // Quarter turns put the walls 4 m from the centre, at (4, 1, 0), then about (0, 1, 4),
            // and so on. They are not rotated: walls 1 and 3 turn their broad side to the centre,
            // walls 0 and 2 their narrow end.
            const float a = static_cast<float>(i) * 1.5708f;
            wall->transform()->SetPosition(Vector3(std::cos(a) * 4.0f, 1.0f, std::sin(a) * 4.0f));
            wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(2.0f, 2.0f, 0.2f));
        }
        for (int i = 0; i < sources; ++i) {
            GameObject* go = GameObject::Create("Source" + std::to_string(i));
            // Within 12 m, so most are beyond reach and a fair share close.
            const float radius = platform::Random::Range(0.5f, 12.0f);
            const float angle = platform::Random::Range(0.0f, 6.2832f);
            go->transform()->SetPosition(
                Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius));
            go->AddComponent<game::ServerEntity>();
            go->AddComponent<game::Chest>();
            auto* source = go->AddComponent<game::ContextualActionSource>();
            source->SetType(game::ContextualActionTypes::Loot);
            // Sources 0, 4, 8 and so on get the longer distance. With radii spread evenly from 0.5
            // to 12 m, about 48% of those 50 and 17% of the other 150 lie within their own
            // distance of the centre, roughly 50 in all.
            source->SetCanBeInteractedDistance(i % 4 == 0 ? 6.0f : 2.5f);
            // Comes after the entity and the chest are added and before the source registers, so
            // it registers with its components in place.
            source->RefreshComponents();
            source->EnableAndRegister();
        }
        GameObject* survivor = GameObject::Create("Survivor");
        m_user = survivor->AddComponent<game::ContextualActionUser>();
        m_user->Initialize("bench");
        // One frame passes before the first measured sample, so start-up work stays out of the
        // timing.
        platform::Engine::RunFrames(1, 0.02f);
    }

    game::ContextualActionUser* User() const { return m_user; }

private:
    game::ContextualActionManager* m_manager = nullptr;
    game::ContextualActionUser* m_user = nullptr;
};

void BM_ContextualSample200Sources(benchmark::State& state) {
    ContextualScene scene(static_cast<int>(state.range(0)));
    game::ContextualActionUser* user = scene.User();
    for (auto _ : state) {
        // Called directly, with no frame run between samples, so each iteration meets the same
        // sources and walls.
        user->SampleNow();
        benchmark::DoNotOptimize(user->ActiveContextualActionSource());
    }
    // Taken from the last sample; a zero here would show that the user found nothing to use.
    state.counters["usable"] = static_cast<double>(user->UsableContextualActions().size());
}
BENCHMARK(BM_ContextualSample200Sources)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
