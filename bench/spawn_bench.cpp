// One seeded choice of a level's spawn points: 450 placed creature points,
// each drawing its item from a two-entry list, and one spawn area of 50 rolls
// that places new points at free positions inside its outline (500 points).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/grid/GridManager.h"
#include "creatures/NPCSpawnPoint.h"
#include "creatures/OutlineSpline.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "creatures/SpawnPointsArea.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Engine.h"
#include "world_map/MissionConfig.h"

#include <nlohmann/json.hpp>

namespace {

using platform::GameObject;
using platform::Vector3;

// The constructor fills in the inherited id and category directly, so an item exists here without
// any definition being loaded.
class BenchSpawnItem : public game::SpawnItemSO {
public:
    explicit BenchSpawnItem(game::ItemIds id) {
        m_id = id;
        m_category = game::ItemCategories::CommonZombies;
    }
};

// 450 placed points and 50 area rolls make up the 500 points of the benchmark's name, so changing
// either number makes that name wrong.
constexpr int kPlacedPoints = 450;
constexpr int kAreaRolls = 50;

// Everything built here hangs under root, which the destructor destroys. The spawn lists are given
// the addresses of walker and runner, so both must outlive the level.
struct Level {
    Level(const BenchSpawnItem& walker, const BenchSpawnItem& runner) {
        root = GameObject::Create("Level");
        for (int i = 0; i < kPlacedPoints; ++i) {
            GameObject* object = GameObject::Create("Placed");
            object->transform()->SetParent(root->transform(), true);
            // Rows of 50, one unit apart: i = 0 lands at (-25, -25) and i = 449 at (24, -17) in x
            // and z. That keeps them outside the area's square, which starts at 10 on both axes.
            object->transform()->SetPosition(
                {-25.0f + static_cast<float>(i % 50), 0.0f, -25.0f + static_cast<float>(i / 50)});
            auto* point = object->AddComponent<game::NPCSpawnPoint>();
            point->SpawnItems() = game::SerializableSpawnItems(
                {game::ItemWeightData(&walker, 1.0f), game::ItemWeightData(&runner, 2.0f)});
        }
        GameObject* areaObject = GameObject::Create("Field");
        areaObject->transform()->SetParent(root->transform(), true);
        auto* outline = areaObject->AddComponent<game::OutlineSpline>();
        // Centre 40 and half side 30 give a square from 10 to 70 in x and z.
        const Vector3 c{40.0f, 0.0f, 40.0f};
        const float h = 30.0f;
        const Vector3 corners[] = {{c.x - h, 0, c.z - h},
                                   {c.x + h, 0, c.z - h},
                                   {c.x + h, 0, c.z + h},
                                   {c.x - h, 0, c.z + h}};
        std::vector<Vector3> points;
        // Each side adds its starting corner and the points at one and two thirds of its length:
        // the first side gives x = 10, 30 and 50 at z = 10. The modulo leads the fourth side back
        // to corner 0.
        for (int i = 0; i < 4; ++i) {
            const Vector3 a = corners[i];
            const Vector3 b = corners[(i + 1) % 4];
            points.push_back(a);
            points.push_back(a + (b - a) * (1.0f / 3.0f));
            points.push_back(a + (b - a) * (2.0f / 3.0f));
        }
        // The first corner again, as the thirteenth point, ends the last side where the outline
        // began.
        points.push_back(corners[0]);
        outline->SetPoints(points);
        outline->SetLoop(true);
        auto* area = areaObject->AddComponent<game::SpawnPointsArea>();
        area->SetAreaName("Field");
        // Equal bounds leave no range, so the number of rolls stays the same in every iteration.
        area->SetQuantity(kAreaRolls, kAreaRolls);
        area->SpawnItems() = game::SerializableSpawnItems(
            {game::ItemWeightData(&walker, 1.0f), game::ItemWeightData(&runner, 1.0f)});
        // The name must match the one given to the area above, since it is all this entry says
        // about it.
        const nlohmann::json node =
            nlohmann::json::parse(R"({"m_levelAreas": [{"m_areaName": "Field"}]})");
        platform::ContentErrors errors;
        platform::JsonReader reader(node, "bench", "", errors);
        config.Deserialize(reader);
    }
    ~Level() { GameObject::DestroyImmediate(root); }

    GameObject* root = nullptr;
    game::LevelConfigAsset config;
};

void BM_SeededSpawnAreaDraw500Points(benchmark::State& state) {
    platform::Engine::Reset();
    GameObject::Create("Grid")->AddComponent<game::GridManager>();
    auto* generator =
        GameObject::Create("Generator")->AddComponent<game::RandomSpawnPointGenerator>();
    const BenchSpawnItem walker(game::ItemIds::ZombieMale0);
    const BenchSpawnItem runner(game::ItemIds::ZombieMale1);
    game::MissionConfig mission;
    mission.m_fixedSeed = 100;
    game::LevelConfigData levelData;
    levelData.SetRandomSeed(7);
    size_t chosen = 0;
    // Creating spawn points adds to the level, so each iteration gets a new one, built and
    // destroyed with the clock stopped.
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(walker, runner);
        state.ResumeTiming();
        const std::vector<game::BaseSpawnPoint*> points = generator->SetupAndCreateLevelSpawnPoints(
            &mission, &level->config, &levelData, {level->root});
        chosen += points.size();
        benchmark::DoNotOptimize(points.data());
        state.PauseTiming();
        // Destroyed explicitly while timing is paused; left to the end of the loop body, the
        // teardown would run after ResumeTiming and be measured.
        level.reset();
        state.ResumeTiming();
    }
    // Average per iteration: 10 iterations of 500 points sum to 5000 and report 500.
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(chosen) / static_cast<double>(state.iterations()));
    platform::Engine::Reset();
}
BENCHMARK(BM_SeededSpawnAreaDraw500Points)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
