// The city's construction grid with its path graph kept in step: placing and
// removing 100 pieces (a building, 60 walls and 39 chests) on a 32 × 32 city
// already filled with fences and chests. Each change updates the grid and
// rescans the path graph's nodes around the piece.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "city/CityData.h"
#include "city/CityLimitsSO.h"
#include "city/CityManager.h"
#include "city/CityTestSupport.h"
#include "items/inventory/Inventory.h"
#include "platform/navigation/GridGraph.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"

namespace {

using game::CityGrid;
using game::Directions;
using game::PlacementResult;

struct Spot {
    int x, z;
    Directions rotation;
};

struct City {
    City() {
        platform::Engine::Reset();
        defs = std::make_unique<game::city_test::CityDefinitions>();
        limits.SetLimits(100000, 100000, 100000, 100000);
        graph = platform::GameObject::Create("Paths")->AddComponent<platform::GridGraph>();
        manager = platform::GameObject::Create("City")->AddComponent<game::CityManager>();
        manager->SetCityLimits(&limits);
        manager->SetCityData(&data);
        // The standing city: fences on the upper sides of every fourth row,
        // with a gap every eight nodes, and a chest on every fourth node of
        // the row above each fence's row below.
        for (int z = 3; z < CityGrid::GRID_SIZE; z += 4)
            for (int x = 0; x < CityGrid::GRID_SIZE; ++x)
                if (x % 8 != 3)
                    standing += Place(*defs->wall, {x, z, Directions::Up});
        for (int z = 1; z < CityGrid::GRID_SIZE; z += 4)
            for (int x = 0; x < CityGrid::GRID_SIZE; x += 4)
                standing += Place(*defs->chest, {x, z, Directions::None});
        // The places of the pieces that come and go.
        for (int z = 2; z < CityGrid::GRID_SIZE && walls.size() < 60; z += 4)
            for (int x = 4; x < CityGrid::GRID_SIZE && walls.size() < 60; ++x)
                walls.push_back({x, z, Directions::Down});
        for (int z = 0; z < CityGrid::GRID_SIZE && chests.size() < 39; z += 4)
            for (int x = 5; x < CityGrid::GRID_SIZE && chests.size() < 39; x += 2)
                if (z != 4)
                    chests.push_back({x, z, Directions::None});
    }
    ~City() { platform::Engine::Reset(); }

    int Place(const game::CityItemSO& item, const Spot& spot) {
        return manager->PlaceCityItem(item, spot.x, spot.z, spot.rotation, nullptr) ==
                       PlacementResult::Ok
                   ? 1
                   : 0;
    }

    std::unique_ptr<game::city_test::CityDefinitions> defs;
    game::CityLimitsSO limits;
    game::CityData data;
    platform::GridGraph* graph = nullptr;
    game::CityManager* manager = nullptr;
    int standing = 0;
    std::vector<Spot> walls;
    std::vector<Spot> chests;
};

// One iteration places the 100 pieces and takes them out again (200
// changes); "per_change" is the time of one.
void BM_CityPlaceAndRemove100Pieces(benchmark::State& state) {
    City city;
    std::vector<game::CityItemData*> placed;
    placed.reserve(100);
    int64_t changes = 0;
    for (auto _ : state) {
        game::BuildingData* workshop = nullptr;
        if (city.manager->PlaceBuilding(*city.defs->workshop, 1, 4, false, &workshop) !=
            PlacementResult::Ok) {
            state.SkipWithError("the workshop did not fit");
            break;
        }
        for (const Spot& spot : city.walls) {
            game::CityItemData* item = nullptr;
            city.manager->PlaceCityItem(*city.defs->wall, spot.x, spot.z, spot.rotation, nullptr,
                                        &item);
            placed.push_back(item);
        }
        for (const Spot& spot : city.chests) {
            game::CityItemData* item = nullptr;
            city.manager->PlaceCityItem(*city.defs->chest, spot.x, spot.z, spot.rotation, nullptr,
                                        &item);
            placed.push_back(item);
        }
        for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            if (*it != nullptr)
                city.manager->DeleteCityItem(**it);
        city.manager->DeleteBuildBuilding(city.defs->workshop.get(), 1, 4);
        changes += 2 * (1 + static_cast<int64_t>(placed.size()));
        placed.clear();
        benchmark::DoNotOptimize(city.graph->Version());
    }
    state.counters["standing"] = city.standing;
    state.counters["per_change"] = benchmark::Counter(
        static_cast<double>(changes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CityPlaceAndRemove100Pieces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
