// 10,000 sounds played through the shipped sound manager while every one of
// its 25 general sources is busy, so each play cuts one: busy with one-shots
// (the second pass of the pool's look-up finds the first one-shot) and busy
// with loops (the third pass cuts the first loop). Time per play and the heap
// allocations per play after warm-up (counted by a replaced global operator
// new); a play must never allocate.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/HeapAllocations.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "presentation/SoundManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlays = 10'000;
const fs::path kAssets = SURVIVOR_ASSETS_DIR;

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The object of `node`'s tree that carries the SoundManager, reduced to that
// component and its reference source; null when there is none.
nlohmann::json FindSoundManager(const nlohmann::json& node) {
    if (node.contains("components")) {
        for (const auto& component : node["components"]) {
            if (component.value("type", "") != "SoundManager")
                continue;
            nlohmann::json object = {{"name", "Sounds"}, {"components", {component}}};
            const std::string reference = component.value("m_referenceAudioSource", "");
            for (const auto& child : node.value("children", nlohmann::json::array()))
                if (!reference.empty() && child.value("name", "") == reference)
                    object["children"] = {child};
            return object;
        }
    }
    for (const char* list : {"objects", "children"}) {
        if (!node.contains(list))
            continue;
        for (const auto& child : node[list]) {
            nlohmann::json found = FindSoundManager(child);
            if (!found.is_null())
                return found;
        }
    }
    return nullptr;
}

// The shipped manager, with its mixer, group table and reference source.
class ShippedSounds {
public:
    ShippedSounds() {
        platform::Engine::Reset();
        m_folder = fs::temp_directory_path() / ("sound_bench_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        platform::AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
        platform::ObjectTemplate::SetTemplatesFolder(m_folder);
        nlohmann::json object =
            FindSoundManager(ReadJson(kAssets / "templates" / "Master Gameplay.json"));
        if (object.is_null())
            object = FindSoundManager(ReadJson(kAssets / "scenes" / "Mission1.json"));
        if (!object.is_null()) {
            std::ofstream(m_folder / "Sounds.json") << object.dump();
            if (platform::GameObject* go = platform::Instantiate("Sounds"))
                manager = go->GetComponent<game::SoundManager>();
        }
        platform::Engine::RunFrames(1, 0.02f);
    }
    ~ShippedSounds() {
        platform::Engine::Reset();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    game::SoundManager* manager = nullptr;

private:
    fs::path m_folder;
};

void FullPoolPlays(benchmark::State& state, bool looping) {
    ShippedSounds sounds;
    game::SoundManager* manager = sounds.manager;
    if (manager == nullptr || manager->MasterAudioMixer() == nullptr) {
        state.SkipWithError("no shipped sound manager with a mixer");
        return;
    }
    const platform::AudioClip busy(60.0f);
    const platform::AudioClip shot(0.5f);
    for (int i = 0; i < game::SoundManager::MAX_GENERAL_AUDIO_SOURCES; ++i)
        manager->Play3DSound(&busy, {1, 0, 0}, looping, 1.0f, 1.0f,
                             game::SoundMangerAudiomixers::NORMAL, nullptr);
    const auto play = [&](int i) {
        const bool is2D = (i & 1) != 0;
        return manager->MainPlaySound(&shot, {static_cast<float>(i & 7), 0, 2}, looping, 1.0f, 0.9f,
                                      is2D, game::SoundMangerAudiomixers::FOOTSTEPS, false,
                                      nullptr);
    };
    // Warm-up: every source has carried both kinds of sound once.
    for (int i = 0; i < 100; ++i)
        play(i);
    bench::CountHeapAllocationsOnThisThread();
    const long long before = bench::HeapAllocations();
    long long missed = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPlays; ++i)
            missed += play(i) == nullptr ? 1 : 0;
    }
    const double plays = static_cast<double>(state.iterations()) * kPlays;
    state.counters["allocs_per_play"] =
        benchmark::Counter(static_cast<double>(bench::HeapAllocations() - before) / plays);
    // Seconds per play, shown with its prefix ("54ns").
    state.counters["time_per_play"] = benchmark::Counter(
        static_cast<double>(kPlays),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    int playing = 0;
    for (const auto& source : manager->GeneralPool().GetPool())
        playing += source && source->isPlaying() ? 1 : 0;
    if (missed != 0 || playing != game::SoundManager::MAX_GENERAL_AUDIO_SOURCES)
        state.SkipWithError("a play found no source, or the pool was not full");
}

void BM_PlaysThroughAPoolBusyWithOneShots(benchmark::State& state) {
    FullPoolPlays(state, false);
}
void BM_PlaysThroughAPoolBusyWithLoops(benchmark::State& state) {
    FullPoolPlays(state, true);
}
BENCHMARK(BM_PlaysThroughAPoolBusyWithOneShots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaysThroughAPoolBusyWithLoops)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
