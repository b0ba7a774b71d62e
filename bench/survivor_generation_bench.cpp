// Generating one recruit from a seed with the shipped tables: rarity and
// point picks restored from and written to the save record, the attribute
// spread, profession, weapon and survivor item loot rolls, look, name and
// language.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorProfessionTableSO.h"
#include "city_survivors/CitySurvivorStatsTableSO.h"
#include "city_survivors/CitySurvivorsLootRarityPointTable.h"
#include "city_survivors/CitySurvivorsNamesSO.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/loot/CitySurvivorEquipmentTableSO.h"
#include "items/loot/LootTableSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "save/SaveGameManager.h"

namespace {

using platform::AssetDatabase;

// Loads the tables once, outside the timing, and then draws one recruit per iteration from
// consecutive seeds.
void BM_GenerateOneSurvivor(benchmark::State& state) {
    platform::Engine::Reset();
    game::LootTableSO::RunOnStart();
    // The folder comes from a path set at build time and must be in place before the first load
    // below.
    AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) + "/definitions");
    auto* database = platform::GameObject::Create("Database")->AddComponent<game::ItemDatabase>();
    database->SetItems(AssetDatabase::LoadAll<game::GameItemSO>("items"));
    database->Init();
    platform::GameObject::Create("Saves")->AddComponent<game::SaveGameManager>();
    auto* factory =
        platform::GameObject::Create("Factory")->AddComponent<game::CitySurvivorFactoryManager>();
    // The tables are passed by position. Single tables are loaded by name, while professions and
    // equipment are collected from whole folders.
    factory->SetTables(
        AssetDatabase::Load<game::CitySurvivorsLootRarityPointTable>(
            "citysurvivors/SurvivorRarities"),
        AssetDatabase::Load<game::CitySurvivorsNamesSO>("citysurvivors/SurvivorNames"),
        AssetDatabase::LoadAll<game::CitySurvivorProfessionTableSO>("citysurvivors"),
        AssetDatabase::LoadAll<game::CitySurvivorEquipmentTableSO>("loot"),
        AssetDatabase::Load<game::LootTableSO>("loot/CitySurvivorItems"),
        AssetDatabase::Load<game::CitySurvivorStatsTableSO>("citysurvivors/SurvivorStats"));
    // Supplies the generation data used by every draw.
    const auto* walkie = AssetDatabase::Load<game::WalkieSO>("items/Walkie2");
    platform::LogCapture quiet;
    // Each iteration makes a different recruit, so the time averages over many outcomes. Every run
    // begins at 1 again and repeats the same recruits.
    int32_t seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            factory->GenerateCitySurvivorData(walkie->CitySurvivorGenerationData(), seed++));
    // Adds recruits per second to the report.
    state.SetItemsProcessed(state.iterations());
    // A broken table would log an error on every draw: no figure then.
    for (const platform::LogEntry& entry : quiet.Entries()) {
        // The first warning or error replaces the result with its message; other log types are
        // ignored.
        if (entry.type == platform::LogType::Error || entry.type == platform::LogType::Warning) {
            state.SkipWithError(entry.message.c_str());
            break;
        }
    }
    game::LootTableSO::RunOnStart();
    platform::Engine::Reset();
    // The assets go last, after the engine's objects that were given pointers to them.
    AssetDatabase::Reset();
}
BENCHMARK(BM_GenerateOneSurvivor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
