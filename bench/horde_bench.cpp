// One frame of a horde wave: 200 shipped horde zombies, set up as a horde
// event sets them up (the target known at once, a seeded running gait, no
// sight), running at the survivor over a 120 x 120 m level's navigation
// mesh from a ring 8 to 18 m around it (the event spawns only where the
// path to the survivor is at most 20 m).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/ShippedLevelBench.h"
#include "combat/BasicDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "creatures/HordeEvent.h"
#include "creatures/HordeZombie.h"
#include "creatures/NPCBrain.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"

namespace {

using namespace game;
using nlohmann::json;
using platform::GameObject;
using platform::Vector3;

constexpr float kFrame = 0.02f;
constexpr float kHalfLevel = 60.0f;

std::string LevelText(int zombies) {
    platform::Random::InitState(2000);
    json objects = json::array();
    objects.push_back(bench::Ground(kHalfLevel));
    json managers = bench::CreatureManagers(kHalfLevel, 40);
    json& components = managers["components"];
    // First the pools the horde event spawns from and their items.
    components.insert(components.begin(),
                      {json{{"type", "AssetLoader"}}, json{{"type", "PoolManager"}},
                       json{{"type", "ItemDatabase"},
                            {"m_items",
                             {"items/HordeZombieMale0", "items/HordeZombieMale1",
                              "items/HordeZombieFemale0", "items/HordeZombieFemale1"}}}});
    objects.push_back(managers);
    objects.push_back(bench::NavigationObject(0.2f));
    // The survivor: a damage target of the players' group the horde runs at.
    objects.push_back({{"name", "Survivor"},
                       {"layer", 8},
                       {"components",
                        {{{"type", "CapsuleCollider"},
                          {"center", {0, 0.9f, 0}},
                          {"radius", 0.3f},
                          {"height", 1.8f}},
                         {{"type", "HealthComponent"}},
                         {{"type", "BasicDamageTarget"}, {"m_damageGroup", {"Player"}}},
                         {{"type", "GridEntity"}, {"m_type", "Player"}},
                         {{"type", "VisualTarget"},
                          {"m_checkVision", false},
                          {"m_sideTag", {"Player"}},
                          {"m_targetsTags", {"None"}}}}}});
    // The horde event spawns the wave as in a level, one enemy per point.
    json points = json::array();
    for (int i = 0; i < zombies; ++i) {
        const float angle = platform::Random::Range(0.0f, 6.2831853f);
        const float radius = platform::Random::Range(8.0f, 18.0f);
        points.push_back(
            {{"position", {radius * std::cos(angle), 0.0f, radius * std::sin(angle)}}});
    }
    objects.push_back({{"name", "Horde"},
                       {"components",
                        {{{"type", "HordeEvent"},
                          {"m_spawnMode", "FixedPoints"},
                          {"m_teleportMode", "None"},
                          {"m_spawnPoints", points},
                          {"m_waves",
                           {{{"m_minNumberToSpawn", zombies},
                             {"m_maxNumberToSpawn", zombies},
                             {"m_nextWaveThreshold", 0}}}}}}}});
    return json{{"objects", objects}}.dump();
}

void BM_HordeWaveFrame(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    platform::Debug::SetMuted(true);
    platform::Engine::Reset();
    {
        bench::ShippedLevelContent content("horde_bench");
        content.WriteScene("Horde", LevelText(zombies));
        if (!platform::SceneManager::LoadScene("Horde"))
            return bench::SkipBench(state, "the bench level does not load");
        platform::Engine::RunFrame(kFrame);
        GameObject* survivor = GameObject::Find("Survivor");
        if (GridManager* manager = GridManager::Instance(); manager != nullptr && survivor)
            manager->RegisterNearZoneOwner(survivor->GetComponent<GridEntity>());
        GameObject* hordeObject = GameObject::Find("Horde");
        HordeEvent* event =
            hordeObject != nullptr ? hordeObject->GetComponent<HordeEvent>() : nullptr;
        std::vector<GameObject*> horde;
        // What the player's set-up does: the survivor joins the damage targets.
        if (survivor != nullptr) {
            if (auto* target = survivor->GetComponent<BasicDamageTarget>())
                target->Initialize(100.0f);
        }
        if (event != nullptr) {
            event->Play();
            platform::Engine::RunUntil([&] { return HordeZombie::ActiveCount() >= zombies; }, 500,
                                       kFrame);
            for (const auto& ref : event->TrackedObjects())
                if (GameObject* z = ref.Get())
                    horde.push_back(z);
        }
        platform::NavigationMesh* mesh = platform::NavigationMesh::Active();
        if (mesh == nullptr || !mesh->IsBuilt() || survivor == nullptr ||
            static_cast<int>(horde.size()) != zombies)
            return bench::SkipBench(state, "the level's graph, survivor or horde is missing");
        // The wave is under way.
        platform::Engine::RunFrames(static_cast<int>(1.0f / kFrame), kFrame);
        auto closing = [&] {
            double sum = 0.0;
            for (GameObject* z : horde) {
                Vector3 d = z->transform()->position();
                d.y = 0.0f;
                sum += d.magnitude();
            }
            return sum / static_cast<double>(horde.size());
        };
        const double before = closing();

        for (auto _ : state)
            bench::MeasuredFrame(kFrame);

        int targeted = 0;
        for (GameObject* z : horde) {
            const NPCBrain* brain = z->GetComponent<NPCBrain>();
            targeted += brain != nullptr && brain->CurrentDamageTarget() != nullptr ? 1 : 0;
        }
        state.counters["registered"] = HordeZombie::ActiveCount();
        state.counters["targeted"] = targeted;
        state.counters["closed_in_m"] = before - closing();
        platform::Engine::Reset();
    }
    HordeZombie::SetActiveCount(0);
    platform::Debug::SetMuted(false);
}

}  // namespace

// A fixed 2 s of game time per run: left to the library's own count the
// frames would outlast the wave and time an empty level.
BENCHMARK(BM_HordeWaveFrame)->Arg(200)->Iterations(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunBenchmarksOnHugePages(argc, argv);
}
