// Throughput of the whole save record's byte format both ways, and the cost
// of one full save to disk (serialize, mode transform, synced write under a
// temporary name and the swap with the backup) in each storage mode, on one
// large, deterministic late-game save: 300 stacks on the player, a city of
// 1,000 items and 1,000 walls in 200 stretches, 50 city survivors, 100
// missions and 50 level states of 200 entities each. Then the main thread's
// share of a frame in which the game saves on a slow disk, the file writer
// taking the writes or the frame writing them itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flow/LevelConfigData.h"
#include "platform/io/Application.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/Survivor.h"
#include "save/FileSave.h"
#include "save/LocalFileSaveGameProvider.h"
#include "save/SerializableGameData.h"

namespace {

using namespace game;

// Entities of kinds the level state stores in its compact form.
constexpr ItemIds kEntityTypes[] = {
    ItemIds::ZombieMale0,   ItemIds::ZombieMale1,
    ItemIds::ZombieFemale0, ItemIds::ZombieFemale1,
    ItemIds::Wolf,          ItemIds::Rabbit,
    ItemIds::LootPoint,     ItemIds::ExplosiveBarrel,
    ItemIds::BearTrap,      ItemIds::ContextualActionLootChestTier1,
};

constexpr ItemIds kWallTypes[] = {ItemIds::FenceWallLevel1, ItemIds::FenceWallLevel2,
                                  ItemIds::FenceWallLevel3};

// The data folder of the whole program.
const std::filesystem::path& BenchFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "survivor_save_bench_data";
    return folder;
}

// A small xorshift, so every run builds the same save.
struct Random {
    uint32_t state = 0x9E3779B9u;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<uint32_t>(bound)); }
};

ItemListPtr Stacks(Random& random, int count) {
    auto list = std::make_shared<ItemList>();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<SerializableItemData>(
            ItemIds(1 + random.Below(100)), 1 + random.Below(50),
            static_cast<float>(random.Below(1000)) / 1000.0f);
        item->SetAmmo(random.Below(30));
        list->push_back(std::move(item));
    }
    return list;
}

std::shared_ptr<SerializableGameData> LargeSave() {
    Random random;
    auto record = std::make_shared<SerializableGameData>();

    SerializablePlayerData& player = record->SerializablePlayer();
    player.SetPlayerName("Benchmark Survivor");
    player.SetExperience(98765.5f);
    player.SetGlobalInventory(Stacks(random, 150));
    player.SetBag(Stacks(random, 100));
    player.SetSafeInventory(Stacks(random, 50));

    SerializableCityData& city = record->SerializableCity();
    city.SetLevel(12);
    for (int i = 0; i < 1000; ++i) {
        auto item = std::make_shared<SerializableCityItemData>();
        item->SetType(ItemIds(20 + random.Below(80)));
        item->SetGridX(random.Below(128));
        item->SetGridY(random.Below(128));
        item->SetState(random.Below(4));
        item->SetItems(Stacks(random, 4));
        city.Buildings().push_back(std::move(item));
    }
    // Stretches of five walls of one kind, over every wall kind the format
    // tells apart (type, level, broken).
    for (int run = 0; run < 200; ++run) {
        const ItemIds type = kWallTypes[run % 3];
        const int level = (run / 3) % 8;
        const bool broken = (run / 24) % 2 == 1;
        const int x = random.Below(120);
        const int y = random.Below(128);
        for (int i = 0; i < 5; ++i) {
            auto wall = std::make_shared<SerializableCityItemData>();
            wall->SetType(type);
            wall->SetLevel(level);
            wall->SetIsDestroyed(broken);
            wall->SetGridX(x + i);
            wall->SetGridY(y);
            city.Buildings().push_back(std::move(wall));
        }
    }

    for (int i = 0; i < 50; ++i) {
        auto survivor = std::make_shared<SerializableSurvivorData>();
        survivor->SetName("Survivor " + std::to_string(i));
        survivor->SetUniqueID("survivor-" + std::to_string(i));
        survivor->SetType(ItemIds(1 + random.Below(100)));
        survivor->SetIsActive(i % 2 == 0);
        survivor->SetInventory(Stacks(random, 6));
        record->Survivors().push_back(std::move(survivor));
    }

    for (int m = 0; m < 100; ++m) {
        auto mission = std::make_shared<MissionData>();
        mission->SetMissionId("Mission_" + std::to_string(m));
        mission->SetSceneName("Level " + std::to_string(m));
        if (m < 50) {
            auto level = std::make_shared<LevelConfigData>();
            level->SetMissionId(mission->MissionId());
            level->SetRandomSeed(static_cast<int>(random.Next() >> 1));
            for (int e = 0; e < 200; ++e) {
                MatchEntityData entity;
                entity.id = e;
                entity.localId = "entity_" + std::to_string(e);
                entity.state = random.Below(4);
                entity.type = kEntityTypes[random.Below(std::size(kEntityTypes))];
                entity.health = static_cast<float>(random.Below(100));
                entity.x = static_cast<float>(random.Below(2000)) / 10.0f;
                entity.z = static_cast<float>(random.Below(2000)) / 10.0f;
                entity.th = static_cast<float>(random.Below(360));
                level->CreateOrUpdateEntity(entity);
            }
            mission->LevelsData().push_back(std::move(level));
        }
        record->UserMissions().Missions().push_back(std::move(mission));
    }
    return record;
}

SerializableGameData& Save() {
    static const std::shared_ptr<SerializableGameData> record = LargeSave();
    return *record;
}

void BM_SerializeLargeSave(benchmark::State& state) {
    SerializableGameData& record = Save();
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = record.Serialize(true);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["save_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SerializeLargeSave)->Unit(benchmark::kMicrosecond);

void BM_DeserializeLargeSave(benchmark::State& state) {
    const std::vector<uint8_t> written = Save().Serialize(true);
    std::vector<uint8_t> bytes;
    // Reading logs a line or two per record; printing them is not reading.
    platform::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        bytes = written;  // reading unscrambles in place
        SerializableGameData record;
        state.ResumeTiming();
        const SaveBlockVerdict verdict = record.Deserialize(bytes);
        if (verdict != SaveBlockVerdict::Readable || record.HasErrors()) {
            state.SkipWithError("the large save does not read back");
            break;
        }
        benchmark::DoNotOptimize(&record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(written.size()));
}
BENCHMARK(BM_DeserializeLargeSave)->Unit(benchmark::kMicrosecond);

// Reading, then making the entity records of every level state, as if each
// level were entered once: a level keeps its records' bytes until its state
// is first used, so this is the whole cost of what the read leaves for later.
void BM_DeserializeLargeSaveAndEveryLevelState(benchmark::State& state) {
    const std::vector<uint8_t> written = Save().Serialize(true);
    std::vector<uint8_t> bytes;
    platform::LogCapture quiet;
    size_t entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bytes = written;
        SerializableGameData record;
        state.ResumeTiming();
        if (record.Deserialize(bytes) != SaveBlockVerdict::Readable || record.HasErrors()) {
            state.SkipWithError("the large save does not read back");
            break;
        }
        entities = 0;
        for (const auto& mission : record.UserMissions().Missions()) {
            for (const auto& level : mission->LevelsData())
                entities += level->Entities().size();
        }
        benchmark::DoNotOptimize(entities);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(written.size()));
    state.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(BM_DeserializeLargeSaveAndEveryLevelState)->Unit(benchmark::kMicrosecond);

// Serialize and store, as a provider does on every save.
void BM_FullSaveToDisk(benchmark::State& state) {
    const auto mode = static_cast<FileSaveModes>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "survivor_save_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::Application::SetPersistentDataPath(folder);
    SerializableGameData& record = Save();
    size_t size = 0;
    platform::LogCapture quiet;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = record.Serialize(true);
        size = bytes.size();
        if (!FileSave::Save("SaveGame", bytes, mode)) {
            state.SkipWithError("the save was not stored");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.SetLabel(mode == FileSaveModes::Plain        ? "plain"
                   : mode == FileSaveModes::Compressed ? "compressed"
                                                       : "encrypted");
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(
        FileSave::GetCompleteAndUniquePath("SaveGame", mode, false, false)));
    platform::Application::SetPersistentDataPath(BenchFolder());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FullSaveToDisk)
    ->Arg(static_cast<int>(FileSaveModes::Plain))
    ->Arg(static_cast<int>(FileSaveModes::Compressed))
    ->Arg(static_cast<int>(FileSaveModes::CompressedAndEncrypted))
    ->UseRealTime()  // the synced write waits for the disk, not the processor
    ->Unit(benchmark::kMillisecond);

// One frame of the main thread in which the game saves on a disk that takes
// 4 ms per write (the writer's slow-disk stand-in): the provider serializes
// the record and hands it on, a preference changes and is saved, and the
// frame ends. Through the file writer (arg 1) the frame pays for the
// serialization only; in the caller (arg 0), as the game did before the
// writer, it waits for both writes. Arg 2 is the floor: the same frame that
// serializes the record and writes nothing. Between frames the writer is
// left to finish, outside the timing, as the frames after a save give it
// time to; the floor idles as long instead, so every frame starts alike.
void BM_FrameThatSavesOnASlowDisk(benchmark::State& state) {
    enum Way { InTheFrame = 0, ThroughTheWriter = 1, SerializationOnly = 2 };
    const auto way = static_cast<Way>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "survivor_save_frame_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::Application::SetPersistentDataPath(folder);
    platform::IoWorker::SetSynchronous(way == InTheFrame);
    constexpr auto kWriteTime = std::chrono::milliseconds(4);
    platform::IoWorker::SetWriteDelayForTests(kWriteTime);
    const std::shared_ptr<SerializableGameData> record(&Save(), [](SerializableGameData*) {});
    LocalFileSaveGameProvider provider;
    provider.SetFileMode(FileSaveModes::Compressed);
    platform::LogCapture quiet;
    int frame = 0;
    int stored = 0;
    for (auto _ : state) {
        ++frame;
        if (way == SerializationOnly) {
            std::vector<uint8_t> bytes = record->Serialize(true);
            benchmark::DoNotOptimize(bytes.data());
            platform::PlayerPrefs::SetInt("bench_frame", frame);
            ++stored;
        } else {
            provider.SaveGame(
                record, [&stored](bool saved) { stored += saved ? 1 : 0; }, false, false);
            platform::PlayerPrefs::SetInt("bench_frame", frame);
            platform::PlayerPrefs::Save();
        }
        platform::IoWorker::EndOfFrame();
        state.PauseTiming();
        if (way == SerializationOnly)
            std::this_thread::sleep_for(2 * kWriteTime);
        platform::IoWorker::Flush();
        state.ResumeTiming();
    }
    if (stored != frame)
        state.SkipWithError("a save was not stored");
    state.SetLabel(way == InTheFrame         ? "written in the frame"
                   : way == ThroughTheWriter ? "through the file writer"
                                             : "serialization only");
    platform::IoWorker::SetWriteDelayForTests(std::chrono::microseconds(0));
    platform::IoWorker::SetSynchronous(false);
    platform::Application::SetPersistentDataPath(BenchFolder());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameThatSavesOnASlowDisk)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()  // the frame's wall time is what a player sees
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Serializing writes the options' preferences: the whole program keeps its
// files in a data folder of its own, never in the folder of whoever runs it.
int main(int argc, char** argv) {
    std::filesystem::remove_all(BenchFolder());
    std::filesystem::create_directories(BenchFolder());
    platform::Application::SetPersistentDataPath(BenchFolder());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::Application::SetPersistentDataPath({});
    std::filesystem::remove_all(BenchFolder());
    return 0;
}
