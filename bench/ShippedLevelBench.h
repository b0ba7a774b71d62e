// What the creature benches share: levels written as scene text over the
// shipped definitions, templates and animator controllers, and square
// wander zones.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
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
        platform::SceneManager::SetScenesFolder(m_root / "scenes");
    }
    ~ShippedLevelContent() {
        platform::AssetDatabase::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    ShippedLevelContent(const ShippedLevelContent&) = delete;
    ShippedLevelContent& operator=(const ShippedLevelContent&) = delete;

    void WriteScene(const std::string& name, const std::string& text) const {
        std::ofstream(m_root / "scenes" / (name + ".json")) << text;
    }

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
[[gnu::noinline]] inline void MeasuredFrame(float dt) {
    platform::Engine::RunFrame(dt);
}

// Ends a bench whose level cannot run: the log unmuted, the reason reported,
// the engine reset.
inline void SkipBench(benchmark::State& state, const char* why) {
    platform::Debug::SetMuted(false);
    state.SkipWithError(why);
    platform::Engine::Reset();
}

}  // namespace bench
