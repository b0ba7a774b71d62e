// One frame of a small city with creatures thinking through their own shipped
// trees: city survivors ("trees/CitySurvivor") whose hunger, thirst and work
// needs ("needs/Hunger", "needs/Thirst", "needs/Work") drain every frame and
// who each carry a timed cold ("conditions/Cold": its damage tick runs down to
// the definition's minimum health), and shipped zombies ("Zombie" template,
// "trees/Zombie") wandering their zones. The survivors stroll, rest, take the
// station of their worst need from the manager (one station for every five
// survivors), walk to it and use it; a survivor finding none is refilled at
// once. No survivor has a condition sequence, so the cold never takes one
// over: the measured frame is thinking, needs, conditions and walking. The
// level is 100 x 100 m, flat, with one wander zone per quarter; half the
// creatures are survivors, half zombies; no player, so no zombie engages.
// Run at 100 and 1,000 creatures; the goal at 100 is under 100 us a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "bench/ShippedLevelBench.h"
#include "combat/BasicDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "creatures/SurvivorNPCBrain.h"
#include "needs/ConditionController.h"
#include "needs/VitalStatesNPCController.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/behavior/BehaviorTree.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "realtime/ServerEntity.h"

namespace {

using namespace game;
using nlohmann::json;
using platform::GameObject;
using platform::Vector3;

constexpr float kFrame = 0.02f;
constexpr float kHalfLevel = 50.0f;
constexpr float kZoneHalf = 15.0f;
constexpr float kZoneCentre = 25.0f;
constexpr int kSurvivorsPerStation = 5;
// Longer than any run: the cold stays timed but never lapses while measured.
constexpr float kColdSeconds = 24.0f * 3600.0f;
constexpr int kFirstServerId = 1000;

json Station(int index, const char* need, const Vector3& at) {
    return {{"name", "Station " + std::to_string(index)},
            {"position", {at.x, 0.0f, at.z}},
            {"components",
             {{{"type", "VitalCharger"},
               {"m_vitalType", need},
               {"m_actionTime", 3},
               {"m_vitalIncreaseAfterUse", 40}}}}};
}

// A city survivor from the shipped tree, needs and the survivor's animator.
json CitySurvivor(int index, const Vector3& at, float heading) {
    const auto stat = [](const char* key, float value) {
        return json{{"m_actorStatSo", key}, {"m_baseValue", value}};
    };
    return {
        {"name", "Survivor " + std::to_string(index)},
        {"layer", 8},
        {"position", {at.x, 0.0f, at.z}},
        {"rotation", {0.0f, heading, 0.0f}},
        {"components",
         {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
          {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.3}, {"height", 1.8}},
          {{"type", "ActorStatModule"},
           {"m_actorStats",
            {stat("stats/Health", 100), stat("stats/Speed", 1), stat("stats/Armor", 0)}}},
          {{"type", "HealthComponent"}},
          {{"type", "NPCDamageTarget"}, {"m_damageGroup", {"PlayerFriendly"}}},
          {{"type", "ServerEntity"}},
          {{"type", "GridEntity"}, {"m_type", "Ally"}},
          {{"type", "SequencePlayer"}},
          {{"type", "ActorStateSwitcher"}},
          {{"type", "ConditionController"}},
          {{"type", "VitalStatesNPCController"},
           {"m_vitalStates",
            {{{"m_vitalStateSO", "needs/Hunger"}},
             {{"m_vitalStateSO", "needs/Thirst"}},
             {{"m_vitalStateSO", "needs/Work"}}}}},
          {{"type", "AnimatorHelper"}},
          {{"type", "Seeker"}},
          {{"type", "VantorRichAI"}, {"maxSpeed", 2}},
          {{"type", "RichAIMovementHelper"}},
          {{"type", "NPCMovementController"}, {"floorLayerMask", 1}},
          {{"type", "BehaviorTree"}, {"m_tree", "trees/CitySurvivor"}},
          {{"type", "SurvivorNPCBrain"}, {"m_timeBetweenThinks", 0.1}}}},
        {"children",
         {{{"name", "Model"},
           {"components", {{{"type", "Animator"}, {"controller", "Survivor"}}}}}}}};
}

// The level's scene text; places and headings come from the seeded stream.
std::string LevelText(int survivors, int zombies) {
    platform::Random::InitState(2100);
    json objects = json::array();
    objects.push_back(bench::Ground(kHalfLevel));
    json managers = bench::CreatureManagers(kHalfLevel, 30);
    json& components = managers["components"];
    // Before the grid: the stations' manager, and the database through which
    // conditions are added by type.
    const auto grid = components.end() - 1;
    components.insert(grid,
                      {json{{"type", "VitalChargerManager"}},
                       json{{"type", "ItemDatabase"}, {"m_conditions", {"conditions/Cold"}}}});
    objects.push_back(managers);
    objects.push_back(bench::NavigationObject(0.25f));
    std::vector<Vector3> centres;
    for (const float x : {-kZoneCentre, kZoneCentre}) {
        for (const float z : {-kZoneCentre, kZoneCentre}) {
            objects.push_back(
                bench::SquareWanderZone(static_cast<int>(centres.size()), x, z, kZoneHalf));
            centres.emplace_back(x, 0.0f, z);
        }
    }
    const char* needs[] = {"Hungry", "Thirst", "NPCWork"};
    const int stations = std::max(1, survivors / kSurvivorsPerStation);
    for (int i = 0; i < stations; ++i) {
        const Vector3 at(platform::Random::Range(-45.0f, 45.0f), 0.0f,
                         platform::Random::Range(-45.0f, 45.0f));
        objects.push_back(Station(i, needs[i % 3], at));
    }
    for (int i = 0; i < survivors; ++i) {
        const Vector3 at(platform::Random::Range(-45.0f, 45.0f), 0.0f,
                         platform::Random::Range(-45.0f, 45.0f));
        objects.push_back(CitySurvivor(i, at, platform::Random::Range(0.0f, 360.0f)));
    }
    for (int i = 0; i < zombies; ++i) {
        const Vector3& centre = centres[static_cast<size_t>(i) % centres.size()];
        const Vector3 at = centre + Vector3(platform::Random::Range(-13.0f, 13.0f), 0.0f,
                                            platform::Random::Range(-13.0f, 13.0f));
        objects.push_back(bench::PlacedZombie("Zombie " + std::to_string(i), at,
                                              platform::Random::Range(0.0f, 360.0f), 8));
    }
    return json{{"objects", objects}}.dump();
}

// What the creatures have done so far, read between measured runs.
struct Progress {
    long ticks = 0;        // behaviour tree ticks, all creatures
    double needTotal = 0;  // sum of every survivor's need values
    double health = 0;     // sum of the survivors' health fractions
    int colds = 0;         // survivors still holding their cold
    int atStations = 0;    // survivors holding a station
};

Progress Read(const std::vector<NPCBrain*>& brains,
              const std::vector<SurvivorNPCBrain*>& survivors) {
    Progress p;
    for (NPCBrain* brain : brains)
        if (const platform::BehaviorTree* tree = brain->BehaviorTree())
            p.ticks += tree->TickCount();
    for (SurvivorNPCBrain* survivor : survivors) {
        if (const VitalStatesNPCController* vitals = survivor->VitalsStateController())
            for (const auto& need : vitals->GetAllVitalStates())
                p.needTotal += need != nullptr ? need->ActualValue() : 0.0f;
        if (const auto* conditions = survivor->GetComponent<ConditionController>())
            p.colds += conditions->HasCondition(ConditionTypes::Cold) ? 1 : 0;
        if (const auto* target = survivor->GetComponent<BasicDamageTarget>())
            p.health += target->GetHealthProgress();
        p.atStations += survivor->HasVitalCharger() ? 1 : 0;
    }
    return p;
}

void BM_BrainsFrame(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    const int survivorCount = creatures / 2;
    const int zombieCount = creatures - survivorCount;
    platform::Debug::SetMuted(true);
    platform::Engine::Reset();
    {
        bench::ShippedLevelContent content("brains_bench");
        content.WriteScene("City", LevelText(survivorCount, zombieCount));
        if (!platform::SceneManager::LoadScene("City"))
            return bench::SkipBench(state, "the bench level does not load");
        platform::Engine::RunFrame(kFrame);
        const platform::NavigationMesh* mesh = platform::NavigationMesh::Active();

        std::vector<NPCBrain*> brains;
        std::vector<SurvivorNPCBrain*> survivors;
        for (int i = 0; i < survivorCount; ++i) {
            GameObject* object = GameObject::Find("Survivor " + std::to_string(i));
            auto* survivor = object != nullptr ? object->GetComponent<SurvivorNPCBrain>() : nullptr;
            auto* conditions =
                object != nullptr ? object->GetComponent<ConditionController>() : nullptr;
            auto* target = object != nullptr ? object->GetComponent<BasicDamageTarget>() : nullptr;
            auto* entity = object != nullptr ? object->GetComponent<ServerEntity>() : nullptr;
            if (survivor == nullptr || conditions == nullptr || target == nullptr ||
                entity == nullptr)
                return bench::SkipBench(state, "a city survivor is incomplete");
            // What the city's set-up gives a recruited survivor: a networked
            // id and full health, so that the cold's damage lands.
            entity->SetServerId(kFirstServerId + i);
            target->Initialize(100.0f);
            conditions->AddCondition(ConditionTypes::Cold, kColdSeconds, -1, true);
            survivors.push_back(survivor);
            brains.push_back(survivor);
        }
        for (int i = 0; i < zombieCount; ++i) {
            GameObject* object = GameObject::Find("Zombie " + std::to_string(i));
            NPCBrain* brain = object != nullptr ? object->GetComponent<NPCBrain>() : nullptr;
            if (brain == nullptr)
                return bench::SkipBench(state, "a zombie is missing");
            brains.push_back(brain);
        }
        const bool ready = mesh != nullptr && mesh->IsBuilt() &&
                           std::all_of(brains.begin(), brains.end(),
                                       [](NPCBrain* b) { return b->BehaviorTree() != nullptr; }) &&
                           std::all_of(survivors.begin(), survivors.end(), [](SurvivorNPCBrain* s) {
                               const auto* c = s->GetComponent<ConditionController>();
                               const auto* v = s->VitalsStateController();
                               return c->HasCondition(ConditionTypes::Cold) && v != nullptr &&
                                      v->Initialized() && v->GetAllVitalStates().size() == 3;
                           });
        if (!ready)
            return bench::SkipBench(state, "the level's mesh, trees, needs or colds are missing");
        // Everyone has thought a few times and is on its way somewhere.
        platform::Engine::RunFrames(static_cast<int>(3.0f / kFrame), kFrame);

        // Station uses and at-once refills, counted while measured.
        long refills = 0;
        std::vector<platform::ScopedConnection> listening;
        for (SurvivorNPCBrain* survivor : survivors)
            listening.push_back(
                survivor->VitalsStateController()->VitalStateStatusObjectConsumed.Connect(
                    [&refills](VitalState*) { ++refills; }));
        const Progress before = Read(brains, survivors);
        int64_t frames = 0;
        for (auto _ : state) {
            bench::MeasuredFrame(kFrame);
            ++frames;
        }
        const Progress after = Read(brains, survivors);

        const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
        state.counters["ticks_per_frame"] =
            static_cast<double>(after.ticks - before.ticks) * perFrame;
        // Net change of all needs (drain less station refills): non-zero
        // shows the needs live; a survivor's drain alone is a few hundredths
        // a second.
        state.counters["need_change_per_frame"] = (after.needTotal - before.needTotal) * perFrame;
        state.counters["refills_per_s"] =
            frames > 0 ? static_cast<double>(refills) / (static_cast<double>(frames) * kFrame)
                       : 0.0;
        state.counters["survivor_health"] = after.health / std::max(1, survivorCount);
        state.counters["colds"] = static_cast<double>(after.colds) / std::max(1, survivorCount);
        state.counters["at_stations"] = after.atStations;
        int moving = 0;
        for (NPCBrain* brain : brains)
            moving += brain->IsMoving() ? 1 : 0;
        state.counters["walking"] = static_cast<double>(moving) / creatures;
        listening.clear();
        platform::Engine::Reset();
    }
    platform::Debug::SetMuted(false);
}

}  // namespace

BENCHMARK(BM_BrainsFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunBenchmarksOnHugePages(argc, argv);
}
