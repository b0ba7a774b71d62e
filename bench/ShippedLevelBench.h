// What the creature benches share: levels written as scene text over the
// shipped definitions, templates and animator controllers (ground, box
// obstacles, the creatures' scene managers, the navigation mesh, square
// wander zones, shipped zombies), and their main on huge pages.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerSettings.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"

namespace bench {

// Points the content folders at the shipped assets and the scenes at a
// temporary folder of its own, removed again with it.
class ShippedLevelContent {
public:
    explicit ShippedLevelContent(const std::string& prefix) {
        const std::filesystem::path shipped = SURVIVOR_ASSETS_DIR;
        m_root =
            std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "scenes");
        platform::AssetDatabase::SetDefinitionsFolder(shipped / "definitions");
        platform::ObjectTemplate::SetTemplatesFolder(shipped / "templates");
        platform::AnimatorController::SetFolder(shipped / "controllers");
        platform::LayerSettings::Load(shipped / "config" / "Layers.json");
        platform::SceneManager::SetScenesFolder(m_root / "scenes");
    }
    ~ShippedLevelContent() {
        platform::LayerSettings::Reset();
        platform::AssetDatabase::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    ShippedLevelContent(const ShippedLevelContent&) = delete;
    ShippedLevelContent& operator=(const ShippedLevelContent&) = delete;

    void WriteScene(const std::string& name, const std::string& text) const {
        std::ofstream(m_root / "scenes" / (name + ".json")) << text;
    }
    // The bench's own folder (its scenes under "scenes").
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// A crowd of a thousand creatures spreads its objects over tens of
// megabytes; on 4 KB pages its frame measures the machine's page-table walks
// more than our code. The benches keep their heap on transparent huge pages:
// glibc's malloc reads that setting only at start-up, so the program starts
// itself once more with it set (and goes on as it is if that fails).
inline void RunOnHugePages(char** argv) {
    constexpr const char* kSetting = "glibc.malloc.hugetlb=1";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables != nullptr && std::strstr(tunables, "glibc.malloc.hugetlb") != nullptr)
        return;
    const std::string value = tunables != nullptr && *tunables != '\0'
                                  ? std::string(tunables) + ":" + kSetting
                                  : std::string(kSetting);
    if (::setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
}

// The creature benches' main: the heap on huge pages, then the benchmarks
// as Google Benchmark's own main runs them.
inline int RunBenchmarksOnHugePages(int argc, char** argv) {
    RunOnHugePages(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A solid box of the level, on the level's layer (0).
inline nlohmann::json LevelBox(const std::string& name, const platform::Vector3& at,
                               const platform::Vector3& size) {
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
}

// The flat ground, its top at y = 0, `half` metres each way around the origin.
inline nlohmann::json Ground(float half) {
    return LevelBox("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
}

// `count` 3 x 3 m box obstacles, 2.5 m high, drawn from the seeded random
// stream within `range` of the origin each way and none within `keepClear`
// of it; added to `objects`, their centres returned.
inline std::vector<platform::Vector3> AddObstacles(nlohmann::json& objects, int count, float range,
                                                   float keepClear) {
    std::vector<platform::Vector3> obstacles;
    while (static_cast<int>(obstacles.size()) < count) {
        const platform::Vector3 at(platform::Random::Range(-range, range), 1.25f,
                                   platform::Random::Range(-range, range));
        if (std::abs(at.x) < keepClear && std::abs(at.z) < keepClear)
            continue;
        obstacles.push_back(at);
        objects.push_back(
            LevelBox("Obstacle " + std::to_string(obstacles.size()), at, {3, 2.5f, 3}));
    }
    return obstacles;
}

// The scene managers every creature level has: damage, sound through the
// hearing system, hearing, sight rays that test the level (layer 0) and not
// the characters, wander areas and the grid over a level `half` metres each
// way in 2 m cells, its near zones `nearZone` cells wide. A bench adds its
// own components to "components".
inline nlohmann::json CreatureManagers(float half, int nearZone) {
    return {{"name", "SceneManagers"},
            {"components",
             {{{"type", "DamageManager"}},
              {{"type", "SoundManager"}, {"m_useHearingSystem", true}},
              {{"type", "HearingController"}},
              {{"type", "VisualController"}, {"m_rayCastLayerMask", 1}},
              {{"type", "WanderAreaManager"}},
              {{"type", "ContextualActionManager"}},
              {{"type", "GridManager"},
               {"m_settings",
                {{"m_x0", -half},
                 {"m_z0", -half},
                 {"m_x1", half},
                 {"m_z1", half},
                 {"m_cellSize", 2},
                 {"m_nearZone", nearZone}}}}}}};
}

// The navigation mesh, rasterised from the level's colliders when it starts.
inline nlohmann::json NavigationObject(float cellSize) {
    return {{"name", "Navigation"},
            {"components", {{{"type", "NavigationMesh"}, {"cellSize", cellSize}}}}};
}

// A shipped zombie standing at `at` (on the floor) turned `heading` degrees,
// on `layer` or its template's own.
inline nlohmann::json PlacedZombie(const std::string& name, const platform::Vector3& at,
                                   float heading, std::optional<int> layer = std::nullopt) {
    nlohmann::json zombie = {{"template", "Zombie"},
                             {"name", name},
                             {"position", {at.x, 0.0f, at.z}},
                             {"rotation", {0.0f, heading, 0.0f}}};
    if (layer.has_value())
        zombie["layer"] = *layer;
    return zombie;
}

// A wander zone: a square outline of straight cubic segments, `half` metres
// each way around (x, z).
inline nlohmann::json SquareWanderZone(int index, float x, float z, float half) {
    nlohmann::json points = nlohmann::json::array();
    const float corners[5][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int edge = 0; edge < 4; ++edge) {
        for (int step = 0; step < 3; ++step) {
            const float t = static_cast<float>(step) / 3.0f;
            const float px = corners[edge][0] + (corners[edge + 1][0] - corners[edge][0]) * t;
            const float pz = corners[edge][1] + (corners[edge + 1][1] - corners[edge][1]) * t;
            points.push_back({px * half, 0.0f, pz * half});
        }
    }
    points.push_back({-half, 0.0f, -half});
    return {{"name", "Zone " + std::to_string(index)},
            {"position", {x, 0.0f, z}},
            {"components",
             {{{"type", "OutlineSpline"},
               {"loop", true},
               {"m_collisionDetectionMode", "Convex"},
               {"points", points}},
              {{"type", "WanderZone"}}}}};
}

// One measured frame, kept out of line so that a profiler can collect it
// alone (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
// The barrier after the call keeps it from becoming a jump, which would
// leave this frame off the stacks perf records.
[[gnu::noinline]] inline void MeasuredFrame(float dt) {
    platform::Engine::RunFrame(dt);
    benchmark::ClobberMemory();
}

// Ends a bench whose level cannot run: the log unmuted, the reason reported,
// the engine reset.
inline void SkipBench(benchmark::State& state, const char* why) {
    platform::Debug::SetMuted(false);
    state.SkipWithError(why);
    platform::Engine::Reset();
}

}  // namespace bench
