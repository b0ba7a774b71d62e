// One frame of a level full of shipped zombies: each thinks through its
// behaviour tree at its think interval, hears (a looping noise of a side it
// ignores is offered to every ear twice a second), looks (ten viewers a
// frame against every registered target) and walks its wander paths on the
// navigation mesh. The level is 200 x 200 m with 100 box obstacles and 25
// wander zones; the one player holds a near zone over the whole level from
// inside a closed bunker, so every zombie senses but none engages. Run at
// 100 and 1,000 zombies: the cost per frame should grow linearly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "bench/ShippedLevelBench.h"
#include "core/grid/GridEntity.h"
#include "core/grid/GridManager.h"
#include "creatures/NPCBrain.h"
#include "creatures/VisualController.h"
#include "creatures/VisualTarget.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "presentation/AudioCue.h"

namespace {

using namespace game;
using nlohmann::json;
using platform::GameObject;
using platform::Vector3;

constexpr float kFrame = 0.02f;
constexpr float kHalfLevel = 100.0f;
constexpr int kObstacles = 100;
constexpr int kZonesPerSide = 5;
constexpr float kZoneSpacing = 40.0f;
constexpr float kZoneHalf = 15.0f;

// The level's scene text; obstacles, zombies and their headings are drawn
// from the seeded random stream.
std::string LevelText(int zombies) {
    platform::Random::InitState(1000);
    json objects = json::array();
    objects.push_back(bench::Ground(kHalfLevel));
    // The player's bunker at the centre: closed on all four sides.
    objects.push_back(bench::LevelBox("Bunker N", {0, 1.5f, 2.5f}, {5.4f, 3, 0.4f}));
    objects.push_back(bench::LevelBox("Bunker S", {0, 1.5f, -2.5f}, {5.4f, 3, 0.4f}));
    objects.push_back(bench::LevelBox("Bunker E", {2.5f, 1.5f, 0}, {0.4f, 3, 5.4f}));
    objects.push_back(bench::LevelBox("Bunker W", {-2.5f, 1.5f, 0}, {0.4f, 3, 5.4f}));
    const std::vector<Vector3> obstacles = bench::AddObstacles(objects, kObstacles, 95.0f, 6.0f);
    objects.push_back(bench::CreatureManagers(kHalfLevel, 52));
    objects.push_back(bench::NavigationObject(0.2f));
    int zoneIndex = 0;
    std::vector<Vector3> centres;
    for (int i = 0; i < kZonesPerSide; ++i) {
        for (int j = 0; j < kZonesPerSide; ++j) {
            const float x = (static_cast<float>(i) - 2.0f) * kZoneSpacing;
            const float z = (static_cast<float>(j) - 2.0f) * kZoneSpacing;
            objects.push_back(bench::SquareWanderZone(zoneIndex++, x, z, kZoneHalf));
            centres.push_back(Vector3(x, 0.0f, z));
        }
    }
    for (int placed = 0; placed < zombies;) {
        const Vector3& centre = centres[static_cast<size_t>(placed) % centres.size()];
        const Vector3 at = centre + Vector3(platform::Random::Range(-13.0f, 13.0f), 0.0f,
                                            platform::Random::Range(-13.0f, 13.0f));
        const bool clear =
            std::none_of(obstacles.begin(), obstacles.end(),
                         [&](const Vector3& o) {
                             return std::abs(o.x - at.x) < 2.5f && std::abs(o.z - at.z) < 2.5f;
                         }) &&
            (std::abs(at.x) > 4.0f || std::abs(at.z) > 4.0f);
        if (!clear)
            continue;
        objects.push_back(bench::PlacedZombie("Zombie " + std::to_string(placed), at,
                                              platform::Random::Range(0.0f, 360.0f), 8));
        ++placed;
    }
    return json{{"objects", objects}}.dump();
}

std::unique_ptr<AudioCueSO> LoopingNoise() {
    auto definition = std::make_unique<AudioCueSO>();
    platform::ContentErrors errors;
    const json node = {{"m_hearingIntensity", "Normal"}, {"m_loop", true}};
    platform::JsonReader reader(node, "noise.json", "", errors);
    definition->Deserialize(reader);
    return definition;
}

void BM_ZombiesFrame(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    platform::Debug::SetMuted(true);
    platform::Engine::Reset();
    {
        bench::ShippedLevelContent content("creatures_bench");
        content.WriteScene("Horde", LevelText(zombies));
        if (!platform::SceneManager::LoadScene("Horde"))
            return bench::SkipBench(state, "the bench level does not load");
        platform::Engine::RunFrame(kFrame);
        platform::NavigationMesh* mesh = platform::NavigationMesh::Active();

        // The player: a near zone over the whole level and a target to look for.
        GameObject* player = GameObject::Create("Player");
        auto* grid = player->AddComponent<GridEntity>();
        grid->SetType(EntityType::Player);
        auto* seen = player->AddComponent<VisualTarget>();
        seen->SetSideTag(DamageGroups::Player);
        seen->SetTargetsTags(DamageGroups::None);
        seen->Toggle(false);
        platform::Engine::RunFrame(kFrame);
        if (GridManager* manager = GridManager::Instance())
            manager->RegisterNearZoneOwner(grid);
        if (VisualController* vision = VisualController::Instance())
            vision->RegisterVisualTarget(seen, true);

        const auto noiseDefinition = LoopingNoise();
        AudioCue noise(noiseDefinition.get());
        noise.PlaySound(Vector3(50.0f, 0.0f, 50.0f), DamageGroups::Animal,
                        HearingIntensities::None);

        std::vector<NPCBrain*> brains;
        for (int i = 0; i < zombies; ++i) {
            if (GameObject* z = GameObject::Find("Zombie " + std::to_string(i)))
                brains.push_back(z->GetComponent<NPCBrain>());
        }
        const bool ready =
            mesh != nullptr && mesh->IsBuilt() && static_cast<int>(brains.size()) == zombies &&
            std::all_of(brains.begin(), brains.end(), [](NPCBrain* b) { return b != nullptr; });
        if (!ready)
            return bench::SkipBench(state, "the level's graph or zombies are missing");
        // Everyone has chosen a wander point and is on its way.
        platform::Engine::RunFrames(static_cast<int>(3.0f / kFrame), kFrame);

        for (auto _ : state)
            bench::MeasuredFrame(kFrame);

        int moving = 0;
        int engaged = 0;
        for (NPCBrain* brain : brains) {
            moving += brain->IsMoving() ? 1 : 0;
            engaged += brain->OutOfNormalPath() ? 1 : 0;
        }
        state.counters["walking"] = static_cast<double>(moving) / zombies;
        state.counters["engaged"] = engaged;
        state.counters["vision_targets"] =
            VisualController::Instance() != nullptr
                ? static_cast<double>(VisualController::Instance()->VisualTargets().size())
                : 0.0;
        platform::Engine::Reset();
    }
    platform::Debug::SetMuted(false);
}

}  // namespace

BENCHMARK(BM_ZombiesFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunBenchmarksOnHugePages(argc, argv);
}
