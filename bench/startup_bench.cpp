// The cost of a first start: from the first frame of "Splash" to live
// gameplay in the tutorial level ("FTUE Level" active and its level
// bootstrap finished), the way `survivor run` starts the game on the
// shipped content with an empty data folder. Reports the frames it takes at
// the runner's 60 frames per second and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/Runner.h"
#include "bench/ShippedContent.h"
#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace {

using namespace platform;

constexpr float kStep = bench::kShippedStep;
// A start that takes longer is a failure.
constexpr int kFrameLimit = bench::kStartFrameLimit;
using bench::InTutorialGameplay;

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_StartupToLiveGameplay(benchmark::State& state) {
    const std::filesystem::path assets = survivor::DefaultAssetsDir();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "survivor_startup_bench";
    // The start logs every bootstrap step; printing them is not starting.
    Debug::SetMuted(true);
    int frames = 0;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        PlayerPrefs::ResetForTests();
        bench::PointAtShippedContent(assets, data);
        state.ResumeTiming();

        if (!SceneManager::LoadScene("Splash")) {
            state.SkipWithError("the scene Splash did not load");
            break;
        }
        frames = 0;
        while (!InTutorialGameplay() && frames < kFrameLimit && !Engine::quitRequested()) {
            Engine::RunFrame(kStep);
            ++frames;
        }
        gameSeconds = Time::time();
        const bool live = InTutorialGameplay();
        const std::string stoppedIn = SceneManager::GetActiveScene().name();

        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
        if (!live) {
            state.SkipWithError(("no live gameplay after " + std::to_string(frames) +
                                 " frames; active scene '" + stoppedIn + "'")
                                    .c_str());
            break;
        }
    }
    Debug::SetMuted(false);
    PlayerPrefs::ResetForTests();
    std::filesystem::remove_all(data);
    state.counters["frames"] = frames;
    state.counters["game_s"] = gameSeconds;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_StartupToLiveGameplay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
