// The city's survivors as the shipped "City" scene loads: 50 active
// survivors, each with a weapon in its equipment, spawned one after another
// by the city's start-up (each one's actor from the survivor item's
// template, its place on a building's perimeter, its networked entity, its
// weapon on its back). One iteration loads the scene and runs its start-up
// until it reports; the scene's unloading is not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "city/CityData.h"
#include "city/CityManager.h"
#include "city_survivors/CitySurvivorGenerationData.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "core/pools/AssetLoader.h"
#include "flow/CityInitBootstrap.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "items/tasks/TaskManager.h"
#include "items/tasks/TimeManager.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/SerializableSurvivorData.h"

namespace {

using platform::GameObject;

// Both the number of records put into the player's city and the number Enter must report for a run
// to count.
constexpr int kSurvivors = 50;
constexpr float kStep = 1.0f / 30.0f;

// The constructor sets up what outlives an iteration: the asset folders, the managers, the item
// database and a player owning the 50 survivor records. Enter and Leave then work as a pair on top
// of it, so each Enter needs a Leave before the next one.
struct CityWithSurvivors {
    CityWithSurvivors() {
        platform::Engine::Reset();
        const std::filesystem::path shipped = SURVIVOR_ASSETS_DIR;
        data = std::filesystem::temp_directory_path() / "city_survivors_bench";
        platform::Application::SetPersistentDataPath(data);
        // The folders are set before anything is loaded, because the loads below find their keys
        // through them.
        platform::SceneManager::SetScenesFolder(shipped / "scenes");
        platform::ObjectTemplate::SetTemplatesFolder(shipped / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(shipped / "definitions");
        platform::AnimatorController::SetFolder(shipped / "controllers");
        GameObject::Create("Time Manager")->AddComponent<game::TimeManager>();
        GameObject::Create("Loader")->AddComponent<game::AssetLoader>();
        GameObject::Create("Tasks")->AddComponent<game::TaskManager>()->Initialize(nullptr);
        std::vector<const game::GameItemSO*> items;
        for (const char* key :
             {"items/StorageLevel1", "items/CitySurvivorMale1", "items/MeleeBluntOnehandCrowbar",
              "items/MeleeBluntOnehandKnuckles"})
            items.push_back(platform::AssetDatabase::Load<game::GameItemSO>(key));
        auto* database = GameObject::Create("Items")->AddComponent<game::ItemDatabase>();
        // The list is handed over before Init runs, so the database starts up with its four
        // definitions already there. The vector is moved from and not used again.
        database->SetItems(std::move(items));
        database->Init();
        player = GameObject::Create("Player")->AddComponent<game::SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "player-1", 1, 0.0f, game::Teams::None);
        player->SetFtueCompleted(true);
        player->SetSurvivor(GameObject::Create("Survivor")->AddComponent<game::Survivor>());
        const auto* crowbar =
            platform::AssetDatabase::Load<game::InventoryItemSO>("items/MeleeBluntOnehandCrowbar");
        // A reference into the player's own data: the records added here are the ones the city's
        // start-up finds later.
        auto& survivors = player->CityData().m_citySurvivorsData;
        survivors.reserve(kSurvivors);
        for (int i = 0; i < kSurvivors; ++i) {
            game::SerializableSurvivorData record;
            // The index keeps the IDs and names distinct, from "survivor-0" to "survivor-49". The
            // records are marked active because Enter's result is the size of the manager's active
            // list.
            record.SetUniqueID("survivor-" + std::to_string(i));
            record.SetName("Survivor " + std::to_string(i));
            record.SetIsActive(true);
            record.SetType(game::ItemIds::CitySurvivorMale1);
            survivors.push_back(std::make_unique<game::CitySurvivorData>(record, i));
            // The slots are those of the survivor just appended. Only a main weapon slot is
            // filled, each with its own item data, while all of them point to the one crowbar
            // definition.
            for (const auto& slot : survivors.back()->Inventory()->GetSlots()) {
                if (slot->SlotType() == game::InventorySlotType::MainWeapon)
                    slot->SetInventoryItemData(std::make_shared<game::InventoryItemData>(
                        crowbar, 1, game::Rarity::R1, 1.0f));
            }
        }
    }
    ~CityWithSurvivors() {
        // The engine is reset first, so the objects go before the assets they were built from. The
        // error code overload keeps a failed removal of the folder from throwing out of the
        // destructor.
        platform::Engine::Reset();
        platform::AssetDatabase::Reset();
        platform::Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    // Loads the city and runs its start-up; the number of actors spawned,
    // or -1 when the start-up failed.
    int Enter() {
        // Additive loading leaves the player and the managers from the constructor in place beside
        // the city.
        if (!platform::SceneManager::LoadScene("City", platform::LoadSceneMode::Additive))
            return -1;
        // The scene gets one frame before its manager is looked up.
        platform::Engine::RunFrames(1, kStep);
        game::CityManager* city = game::CityManager::Instance();
        if (city == nullptr)
            return -1;
        // Only the first Enter copies the initial buildings to the player. The flag stays set on
        // the player, so later iterations skip this and find the buildings already there. The data
        // is moved out of a clone, which leaves the scene's own initial city whole.
        if (!player->BuiltInitialCity()) {
            player->CityData().m_buildingData =
                std::move(city->InitialCity().Clone()->m_buildingData);
            player->SetBuiltInitialCity(true);
        }
        game::CityInitBootstrap* bootstrap = nullptr;
        // Only components on the root objects themselves are looked at, and if several roots had a
        // bootstrap the last one would be used.
        for (GameObject* root :
             platform::SceneManager::GetSceneByName("City").GetRootGameObjects()) {
            if (auto* found = root->GetComponent<game::CityInitBootstrap>())
                bootstrap = found;
        }
        if (bootstrap == nullptr)
            return -1;
        bool finished = false, success = false;
        bootstrap->StartInit([&](bool ok, game::InitBootstrap*) {
            finished = true;
            success = ok;
        });
        // Frames run until the callback has reported, at most 5,000 of them (100 for each of 50
        // survivors), about 167 seconds of game time. If the limit is reached, success is still
        // false and Enter returns -1. A report made during StartInit itself means no frame is run
        // here.
        for (int i = 0; i < 100 * kSurvivors && !finished; ++i)
            platform::Engine::RunFrames(1, kStep);
        const game::CitySurvivorsManager* manager = game::CitySurvivorsManager::Instance();
        // A result of 0 differs from -1: the start-up succeeded but left no active survivor.
        return success && manager != nullptr
                   ? static_cast<int>(manager->CitySurvivorsActive().size())
                   : -1;
    }
    void Leave() {
        // The unloading is asynchronous, so frames have to run for it to move on before the next
        // Enter loads the same scene.
        platform::SceneManager::UnloadSceneAsync("City");
        platform::Engine::RunFrames(2, kStep);
    }

    std::filesystem::path data;
    game::SurvivorPlayer* player = nullptr;
};

// "per_survivor" is one survivor's share of the city's start-up.
void BM_CitySpawns50SurvivorsAsItLoads(benchmark::State& state) {
    // Declared before the city, so it is destroyed after it and also spans the city's construction
    // and teardown.
    platform::LogCapture quiet;
    CityWithSurvivors city;
    int spawned = 0;
    for (auto _ : state) {
        spawned = city.Enter();
        // A start-up that failed (-1) or spawned too few would look faster than it is, so the run
        // is reported as an error instead of a time.
        if (spawned != kSurvivors) {
            state.SkipWithError("the city did not spawn every survivor");
            break;
        }
        state.PauseTiming();
        city.Leave();
        // Cleared while the clock is stopped, so captured messages neither pile up over the
        // iterations nor cost measured time.
        quiet.Clear();
        state.ResumeTiming();
    }
    state.counters["survivors"] = spawned;
    // The rate is survivors per second, and inverting it gives seconds per survivor: 10 iterations
    // taking 1 second in all are 500 survivors, so 0.002 seconds each.
    state.counters["per_survivor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSurvivors,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CitySpawns50SurvivorsAsItLoads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
