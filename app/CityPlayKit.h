// Steps of the city's play tests that several of them take as a player
// would: a bunkhouse placed from the commander view and built, and a data
// folder seeded with a save whose city has hired survivors.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/PlayDriver.h"
#include "app/testing/SeedSave.h"
#include "city/CityData.h"
#include "city/CityGrid.h"
#include "city/CommanderManager.h"
#include "city/ConstructionEditBuildingStep.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/inventory/Inventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/time/Clock.h"

namespace game::play {

// A shipped game on a device whose clock stands at a fixed day and moves only
// as the test advances it: timed tasks such as a construction follow it.
class CityClockPlayTest : public ShippedGameTest {
protected:
    void SetUp() override {
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc));
        ShippedGameTest::SetUp();
    }
    void TearDown() override {
        ShippedGameTest::TearDown();
        platform::Clock::UseSystemClock();
    }
};

// A bunkhouse (its beds) placed on a free node from the HUD menu's commander
// entry, paid from the bag, and built once its ten minutes pass on the
// device's clock. Callers check HasFatalFailure() after it.
inline void BuildBunkhouse() {
    Inventory* bag = Body()->GetBag();
    bag->AddItems(ItemIds::Wood1Log, 20);
    bag->AddItems(ItemIds::Stone1, 10);
    OpenHudMenu();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(Tap("Menu/Background/Commander")) << DescribeScreen();
    CommanderManager* commander = CommanderManager::Instance();
    ASSERT_TRUE(StepUntil([commander] { return commander->IsInCommanderMode(); }, 100))
        << DescribeScreen();
    ASSERT_TRUE(commander->StartBuildingPlacement(
        platform::AssetDatabase::Load<CraftRecipeSO>("recipes/Bunkhouse1Level1")))
        << "the bunkhouse's blueprint; " << DescribeScreen();
    ConstructionEditBuildingStep* step = commander->BuildingStep();
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->MoveGhost(20, 20), PlacementResult::Ok);
    BuildingData* placed = nullptr;
    ASSERT_EQ(step->Confirm([&placed](BuildingData* building) { placed = building; }),
              PlacementResult::Ok);
    ASSERT_NE(placed, nullptr);
    const std::string id = placed->m_uniqueId;
    ASSERT_TRUE(commander->ExitCommanderMode());
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(601.0));
    ASSERT_TRUE(StepUntil(
        [&id] {
            const BuildingData* built = Player()->CityData().GetBuildingData(id);
            return built != nullptr && !built->m_buildingInConstruction;
        },
        600))
        << "the bunkhouse is built; " << DescribeScreen();
}

// The game's own save of a player past the tutorial whose city has
// `survivors` hired survivors drawn with `seed`, written into `dataDir`, as
// `survivor-seed-save --survivors N` writes it.
inline void SeedSurvivorsSave(const std::filesystem::path& assetsDir,
                              const std::filesystem::path& dataDir, int survivors, int seed) {
    std::string error;
    platform::LogCapture quiet;
    survivor::seed::SeedOptions options;
    options.assetsDir = assetsDir;
    options.dataDir = dataDir;
    options.survivors = survivors;
    options.seed = seed;
    ASSERT_EQ(survivor::seed::SeedSave(options, error), 0) << error;
}

}  // namespace game::play
