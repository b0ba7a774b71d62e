#include "flow/LevelInitBootstrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/GenericDataContainer.h"
#include "creatures/BaseSpawnPoint.h"
#include "creatures/ILevelObject.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "flow/GameConfig.h"
#include "items/definitions/SpawnItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "player/SurvivorPlayer.h"
#include "presentation/world/DayNightManager.h"
#include "realtime/ServerEntities.h"
#include "world_map/MissionDirectory.h"

namespace game {

// A level object that is not a spawn point: records the index it was given.
class TestLevelObject : public platform::Component, public ILevelObject {
public:
    void Initialize(int index, const MissionConfig*, MissionData*, LevelConfigData*) override {
        m_index = index;
    }
    bool IsInitialized() const override { return m_index >= 0; }
    int m_index = -1;
};
REGISTER_COMPONENT(TestLevelObject);

// A spawn point that creates nothing; it comes with an item, as the level's
// selection would give it, since a point without one refuses to initialize.
class TestSpawnPoint : public BaseSpawnPoint {
public:
    TestSpawnPoint() { m_itemToSpawn = &Item(); }
    void SpawnPointTriggered(const Survivors&, LevelConfigData*) override {}
    bool IsConsumed(LevelConfigData*) override { return false; }
    bool InUse() const override { return false; }
    bool IsCompatibleWithItem(const GameItemSO*) const override { return true; }

private:
    static const SpawnItemSO& Item() {
        static const SpawnItemSO item;
        return item;
    }
};
REGISTER_COMPONENT(TestSpawnPoint);

}  // namespace game

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

namespace {

struct RunResult {
    int calls = 0;
    bool success = false;
};

class LevelInitBootstrapTest : public game::testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // Camp holds two spawn points; Hidden is inactive; Crate is a level
        // object of its own.
        WriteFile("templates/Camp.json", R"({ "name": "Camp", "children": [
            { "name": "SP1", "components": [ { "type": "TestSpawnPoint" } ] },
            { "name": "SP2", "components": [ { "type": "TestSpawnPoint" } ] } ] })");
        WriteFile("templates/Hidden.json",
                  R"({ "name": "Hidden", "active": false,
                       "components": [ { "type": "TestLevelObject" } ] })");
        WriteFile("templates/Crate.json",
                  R"({ "name": "Crate", "components": [ { "type": "TestLevelObject" } ] })");
        WriteFile("definitions/levels/Camp.json", R"({ "type": "LevelConfigAsset",
            "m_levelObjects": [ "templates/Camp", "templates/Hidden", "templates/Crate" ],
            "m_itemsLimits": [ { "m_itemId": "HardCoin", "m_applyLimit": true,
                                 "m_maxQuantity": 2 } ],
            "m_dayNight": "Night" })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

        m_mission.m_missionId = "Mission1";
        m_mission.m_travelCost = 2;
        m_mission.m_travelCostVehicle = 5;
        m_mission.m_levelConfigAssets = {platform::AssetReference("levels/Camp")};
        MissionDirectory::Initialize({&m_mission});

        Make({ItemIds::TravelPoint, 100});
        Make({ItemIds::TravelPointVehicle, 100});
        StartDatabase();
        std::string error;
        const auto config = GameConfig::FromJson(R"({ "m_useTravelPoints": true })", error);
        ASSERT_TRUE(config.has_value()) << error;
        GameConfig::SetActiveGameConfig(*config);

        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "id", 1, 0.0f, Teams::None);
        m_global = std::make_unique<Inventory>(InventoryTypes::Global, 2, "Global", 0);
        m_global->AddItems(ItemIds::TravelPoint, 10);
        m_global->AddItems(ItemIds::TravelPointVehicle, 10);
        m_player->InventoryPool().AddInventory(m_global.get());

        platform::SceneManager::SetActiveScene(platform::SceneManager::CreateScene("Mission1"));
        GameObject::Create("Day Night")->AddComponent<DayNightManager>();
    }
    void TearDown() override {
        MissionDirectory::Reset();
        GameConfig::ResetActiveGameConfig();
        InventoryTest::TearDown();
        platform::AssetDatabase::Reset();
    }

    LevelInitBootstrap* MakeLevel() {
        GameObject* go = GameObject::Create("Level");
        go->AddComponent<RandomSpawnPointGenerator>();
        return go->AddComponent<LevelInitBootstrap>();
    }

    static std::shared_ptr<RunResult> Run(LevelInitBootstrap* level,
                                          const GenericDataContainer* data) {
        auto result = std::make_shared<RunResult>();
        EXPECT_TRUE(level->SetupContextFromLoadingData(data));
        level->StartInit([result](bool success, InitBootstrap*) {
            ++result->calls;
            result->success = success;
        });
        for (int i = 0; i < 20 && !level->HasFinished(); ++i)
            Frames(1);
        return result;
    }

    int Held(ItemIds id) const { return m_global->GetItemCount(id); }

    MissionConfig m_mission;
    SurvivorPlayer* m_player = nullptr;
    std::unique_ptr<Inventory> m_global;
};

TEST_F(LevelInitBootstrapTest, ALevelIsBuiltFromItsConfigurationAndSavedState) {
    LevelInitBootstrap* level = MakeLevel();
    const GenericDataContainer data =
        LevelInitBootstrap::PrepareDataForLoading("Mission1", false, nullptr);
    const auto result = Run(level, &data);
    ASSERT_EQ(result->calls, 1);
    ASSERT_TRUE(result->success) << level->InitErrors().ToString();
    EXPECT_EQ(LevelInitBootstrap::Active(), level);
    EXPECT_EQ(level->MissionConfig(), &m_mission);

    // The player's record of the mission was made and its level state is the
    // one the level uses and the entity store.
    std::shared_ptr<MissionData> record;
    ASSERT_TRUE(m_player->UserMissions().GetOrCreateMissionData("Mission1", record, false));
    EXPECT_EQ(level->MissionData(), record);
    EXPECT_EQ(record->SceneName(), "Mission1");
    ASSERT_EQ(record->LevelsData().size(), 1u);
    EXPECT_EQ(record->LevelsData()[0].get(), level->LevelData());
    EXPECT_EQ(ServerEntities::LocalEntityStorage(), level->LevelData());
    const int seed = level->LevelData()->RandomSeed();
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, 9999);
    EXPECT_FALSE(level->LevelData()->IsNew());
    EXPECT_EQ(level->LevelData()->MissionId(), "Mission1");

    // A copy of the configuration, with its time of day applied.
    const auto* shipped = platform::AssetDatabase::Load<LevelConfigAsset>("levels/Camp");
    ASSERT_NE(level->LoadedLevelConfig(), nullptr);
    EXPECT_NE(level->LoadedLevelConfig(), shipped);
    EXPECT_FALSE(DayNightManager::IsDay());

    // Spawn points first, then level objects; the inactive one gets no index.
    const std::vector<GameObject*> objects = level->LevelObjects();
    ASSERT_EQ(objects.size(), 3u);
    const auto points = objects[0]->GetComponentsInChildren<BaseSpawnPoint>();
    ASSERT_EQ(points.size(), 2u);
    // The seeded draw decides which placed point comes first.
    EXPECT_EQ(points[0]->Index() + points[1]->Index(), 1);
    EXPECT_NE(points[0]->Index(), points[1]->Index());
    EXPECT_EQ(points[0]->LevelData(), level->LevelData());
    EXPECT_EQ(objects[1]->GetComponent<TestLevelObject>()->m_index, -1);
    EXPECT_EQ(objects[2]->GetComponent<TestLevelObject>()->m_index, 2);

    // On foot: the regular cost from TravelPoint.
    EXPECT_EQ(Held(ItemIds::TravelPoint), 8);
    EXPECT_EQ(Held(ItemIds::TravelPointVehicle), 10);

    // Leaving and entering again keeps the seed; the last played mission
    // costs nothing.
    level->InitBootstrapRecycle(false);
    EXPECT_EQ(LevelInitBootstrap::Active(), nullptr);
    EXPECT_EQ(ServerEntities::LocalEntityStorage(), nullptr);
    m_player->UserMissions().SetLastPlayedMissionId("Mission1");
    const auto again = Run(level, &data);
    ASSERT_TRUE(again->success) << level->InitErrors().ToString();
    EXPECT_EQ(level->LevelData()->RandomSeed(), seed);
    EXPECT_EQ(record->LevelsData().size(), 1u);
    EXPECT_EQ(Held(ItemIds::TravelPoint), 8);
}

TEST_F(LevelInitBootstrapTest, AVehicleTripChargesTheVehicleCostAndAFailedStartChargesNothing) {
    LevelInitBootstrap* level = MakeLevel();
    const GenericDataContainer byVehicle =
        LevelInitBootstrap::PrepareDataForLoading("Mission1", true, nullptr);
    ASSERT_TRUE(Run(level, &byVehicle)->success);
    EXPECT_EQ(Held(ItemIds::TravelPointVehicle), 5);
    EXPECT_EQ(Held(ItemIds::TravelPoint), 10);
    level->InitBootstrapRecycle(false);

    // A test mission without a definition: the level fails, nothing is paid.
    level->m_useTestMission = true;
    const GenericDataContainer noMission =
        LevelInitBootstrap::PrepareDataForLoadingWithoutMission();
    LogCapture log;
    const auto failed = Run(level, &noMission);
    EXPECT_EQ(failed->calls, 1);
    EXPECT_FALSE(failed->success);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "You need to set a Mission Config and a Mission Data to initialize a "
                             "Level"));
    EXPECT_EQ(LevelInitBootstrap::Active(), level);
    EXPECT_EQ(Held(ItemIds::TravelPointVehicle), 5);
    EXPECT_EQ(Held(ItemIds::TravelPoint), 10);
}

TEST_F(LevelInitBootstrapTest, TheContextComesFromTheLoadDataOrTheScenesTestMission) {
    MissionConfig testMission;
    testMission.m_missionId = "Ftue";
    LevelInitBootstrap* level = MakeLevel();
    level->m_testMissionConfig = &testMission;

    {
        // An unknown mission without the test switch cannot start.
        const GenericDataContainer unknown =
            LevelInitBootstrap::PrepareDataForLoading("Nowhere", false, nullptr);
        LogCapture log;
        EXPECT_FALSE(level->SetupContextFromLoadingData(&unknown));
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "[ERROR] Can't initialize an scene without a "
                                 "Mission Config"));
        level->m_useTestMission = true;
        EXPECT_TRUE(level->SetupContextFromLoadingData(&unknown));
        EXPECT_EQ(level->MissionConfig(), nullptr);
    }

    // The test mission answers for its own id.
    const MissionConfig* found = nullptr;
    const GenericDataContainer ftue =
        LevelInitBootstrap::PrepareDataForLoading("Ftue", false, nullptr);
    EXPECT_TRUE(LevelInitBootstrap::GetContextFromLoadingData(&ftue, found));
    EXPECT_EQ(found, &testMission);

    // A record in the data is used as it is, even when the player has one.
    std::shared_ptr<MissionData> own;
    m_player->UserMissions().GetOrCreateMissionData("Mission1", own, true);
    auto received = std::make_shared<MissionData>();
    received->SetMissionId("Mission1");
    const GenericDataContainer withRecord =
        LevelInitBootstrap::PrepareDataForLoading("Mission1", true, received);
    EXPECT_TRUE(level->SetupContextFromLoadingData(&withRecord));
    EXPECT_EQ(level->MissionData(), received);
    EXPECT_TRUE(level->HasVehicle());
    EXPECT_FALSE(level->m_useTestMission);

    // The tutorial's data names no mission: the scene's settings stay.
    level->m_useTestMission = true;
    const GenericDataContainer noMission =
        LevelInitBootstrap::PrepareDataForLoadingWithoutMission();
    EXPECT_TRUE(noMission.HasValue(LevelInitBootstrap::NO_MISSION_DATA_KEY));
    EXPECT_FALSE(noMission.HasValue(LevelInitBootstrap::VEHICLE_KEY));
    EXPECT_TRUE(level->SetupContextFromLoadingData(&noMission));
    EXPECT_TRUE(level->m_useTestMission);
}

TEST_F(LevelInitBootstrapTest, ATestMissionRunsAsADeveloperMissionOfTheTutorialScene) {
    MissionConfig testMission;
    testMission.m_missionId = "Ftue";
    testMission.m_travelCost = 3;
    LevelInitBootstrap* level = MakeLevel();
    level->m_useTestMission = true;
    level->m_testMissionConfig = &testMission;
    const GenericDataContainer noMission =
        LevelInitBootstrap::PrepareDataForLoadingWithoutMission();
    LogCapture log;
    const auto result = Run(level, &noMission);
    ASSERT_TRUE(result->success) << level->InitErrors().ToString();
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    ASSERT_NE(level->MissionData(), nullptr);
    EXPECT_TRUE(level->MissionData()->DevMission());
    EXPECT_EQ(level->MissionData()->MissionId(), "Ftue");
    // A mission without level configurations has no spawn points or objects.
    EXPECT_EQ(level->LoadedLevelConfig(), nullptr);
    EXPECT_TRUE(level->LevelObjects().empty());
    // The travel cost is that of the test mission: 3 regular points.
    EXPECT_EQ(Held(ItemIds::TravelPoint), 7);
}

TEST(LevelInitBootstrapQualityTest, QualityLevelsMapToTheirIndices) {
    const struct {
        QualityEnum quality;
        int index;
    } cases[] = {{QualityEnum::VeryLow, 0},       {QualityEnum::Low, 1},
                 {QualityEnum::Medium, 2},        {QualityEnum::High, 3},
                 {QualityEnum::VeryHigh, 4},      {QualityEnum::Ultra, 5},
                 {static_cast<QualityEnum>(7), 3}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelInitBootstrap::GetQualityInt(c.quality), c.index)
            << static_cast<int>(c.quality);
}

}  // namespace
