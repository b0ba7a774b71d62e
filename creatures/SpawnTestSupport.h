// Test fixture for the spawn points and areas: spawnable items the test
// defines in a definitions file of its own, a spatial grid, and a mission
// whose fixed seed the points' seeds start from.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "core/grid/GridManager.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "world_map/MissionConfig.h"

namespace game::testing {

// One spawnable item: its asset id (loaded as "items/<id>"), its "m_id" and
// "m_category", and where the loaded definition is kept.
struct Spawnable {
    const char* id;
    const char* itemId;
    const char* category;
    const SpawnItemSO** loaded;
};

class SpawnTest : public DefinitionsTest {
protected:
    // Writes the items as "definitions/items/Spawnables.json" and loads each
    // (a failure when one does not load), then creates the grid and gives
    // the mission the fixed seed 100. Call it under ASSERT_NO_FATAL_FAILURE.
    void SetUpSpawning(std::initializer_list<Spawnable> items) {
        nlohmann::json assets = nlohmann::json::array();
        for (const Spawnable& item : items)
            assets.push_back({{"id", item.id},
                              {"type", "SpawnItemSO"},
                              {"m_id", item.itemId},
                              {"m_category", item.category}});
        WriteFile("definitions/items/Spawnables.json", nlohmann::json{{"assets", assets}}.dump());
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        for (const Spawnable& item : items) {
            *item.loaded =
                platform::AssetDatabase::Load<SpawnItemSO>(std::string("items/") + item.id);
            ASSERT_NE(*item.loaded, nullptr) << item.id;
        }
        m_grid = platform::GameObject::Create("Grid")->AddComponent<GridManager>();
        m_mission.m_fixedSeed = 100;
    }

    GridManager* m_grid = nullptr;
    MissionConfig m_mission;
};

}  // namespace game::testing
