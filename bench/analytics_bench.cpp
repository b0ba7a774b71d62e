// One analytics event sent with a live main player: the shipped game started
// as `survivor run` starts it, on an empty data folder, up to live gameplay in
// the tutorial level (the shipped survivor in the scene with its bag, the
// player record, the shop's inventory), then "level_up" tracked again and
// again through the game's tracker. Each event recomputes the ten common
// parameters (equipment, stats, the bag's tools and food, the city totals)
// and asks the stored preferences to be written; the write itself waits for
// the frame's end, so it is not in the figure.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Runner.h"
#include "bench/ShippedContent.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/AnalyticsService.h"

namespace {

using namespace platform;

constexpr float kStep = bench::kShippedStep;
constexpr int kFrameLimit = bench::kStartFrameLimit;

bool InLiveGameplay() {
    const game::SurvivorPlayer* player = game::SurvivorPlayer::MainLocalPlayer();
    return bench::InTutorialGameplay() && player != nullptr && player->GetSurvivor() != nullptr;
}

void BM_OneEventWithALiveMainPlayer(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "survivor_analytics_bench";
    std::filesystem::remove_all(data);
    Debug::SetMuted(true);
    bench::PointAtShippedContent(survivor::DefaultAssetsDir(), data);
    int frames = 0;
    if (SceneManager::LoadScene("Splash")) {
        while (!InLiveGameplay() && frames < kFrameLimit && !Engine::quitRequested()) {
            Engine::RunFrame(kStep);
            ++frames;
        }
    }
    if (!InLiveGameplay() || !game::AnalyticsService::IsInitialized()) {
        state.SkipWithError("no live gameplay with analytics on the shipped game");
    } else {
        int sent = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(game::LevelUp::Track(1, 2, "0_0_10_0_0_5"));
            // The stand-in client keeps what it was sent, where a device's
            // sends it on: forget it now and then.
            if (++sent % 1024 == 0)
                AnalyticsClient::Reset();
        }
        Engine::RunFrame(kStep);  // the deferred preferences write
    }
    Engine::Reset();
    Debug::SetMuted(false);
    PlayerPrefs::ResetForTests();
    std::filesystem::remove_all(data);
    state.counters["frames_to_gameplay"] = frames;
}
BENCHMARK(BM_OneEventWithALiveMainPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
