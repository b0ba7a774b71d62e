#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/GameConfig.h"
#include "items/definitions/ItemDatabase.h"
#include "items/transactions/PaymentWindowsTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/LevelDifficultyUI.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionInfoWindow.h"
#include "world_map/MissionManager.h"
#include "world_map/RecoverEnergyWindow.h"
#include "world_map/WorldMapMarker.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

// Both windows under the game UI, and a main local player who pays from a
// global inventory.
class WorldMapWindowsTest : public testing::PaymentWindowsTest {
protected:
    void SetUp() override {
        PaymentWindowsTest::SetUp();
        m_travelPoint = std::make_unique<testing::PricedItemSO>(ItemIds::TravelPoint, 1.0f, 99);
        travelPoint = m_travelPoint.get();
        ItemDatabase::Instance()->SetItems({coin, log, rope, tarp, travelPoint});
        ItemDatabase::Instance()->Init();
        WindowDirectory* directory = nullptr;
        GameObject* root = CreateGameUi(
            "LEVEL_M3_NAME,Old Mill\nLEVEL_M3_DESC,Flour and zombies\n"
            "NOT_ENOUGH_TRAVEL_POINTS,Too tired to travel\n",
            directory);

        GameObject* infoObject = Child(root, "MissionInfo");
        info = infoObject->AddComponent<MissionInfoWindow>();
        info->SetParts(Text(infoObject, "Name"), Text(infoObject, "Description"),
                       Text(infoObject, "Cost"), Text(infoObject, "Error"),
                       MakeButton(infoObject, "Travel"));
        GameObject* energyObject = Child(root, "RecoverEnergy");
        energy = energyObject->AddComponent<RecoverEnergyWindow>();
        energy->SetParts(Text(energyObject, "Quantity"), Text(energyObject, "Price"),
                         MakeButton(energyObject, "Buy"));
        energy->SetHardCoinsPerTravelPoint(10);
        directory->SetWindows({info, energy});
        root->SetActive(true);

        mission.m_missionId = "Mission3";
        mission.m_worldMapNodeIndex = 3;
        mission.m_travelCost = 2;
        mission.m_sceneName = "Mission1";
        mission.m_sceneInfo.SetLevelNameKey("LEVEL_M3_NAME");
        mission.m_sceneInfo.SetSceneDesc("LEVEL_M3_DESC");
        player = SurvivorPlayer::MainLocalPlayer();
    }
    void TearDown() override {
        platform::AssetDatabase::Reset();
        PaymentWindowsTest::TearDown();
    }

    const InventoryItemSO* travelPoint = nullptr;
    MissionInfoWindow* info = nullptr;
    RecoverEnergyWindow* energy = nullptr;
    MissionConfig mission;
    SurvivorPlayer* player = nullptr;

private:
    std::unique_ptr<testing::PricedItemSO> m_travelPoint;
};

TEST_F(WorldMapWindowsTest, BothWindowsOpenWithTheirKeysAndShowWhatTheyWereGiven) {
    ASSERT_NE(player, nullptr);
    Window* window = nullptr;
    ASSERT_TRUE(
        WindowDirectory::OpenMissionInfoWindow(WindowOpenModes::Overlay, player, &mission, window));
    EXPECT_EQ(window, info);
    EXPECT_TRUE(info->IsActive());
    EXPECT_EQ(info->Mission(), &mission);
    EXPECT_EQ(info->Player(), player);
    EXPECT_EQ(info->NameText()->text(), "Old Mill");
    EXPECT_EQ(info->DescriptionText()->text(), "Flour and zombies");
    EXPECT_EQ(info->CostText()->text(), "2");
    EXPECT_FALSE(info->ErrorText()->gameObject()->activeSelf());

    ASSERT_TRUE(
        WindowDirectory::OpenEnergyTravelWindow(WindowOpenModes::Overlay, player, 3, window));
    EXPECT_EQ(window, energy);
    EXPECT_EQ(energy->TravelPointsToBuy(), 3);
    EXPECT_EQ(energy->QuantityText()->text(), "3");
    EXPECT_EQ(energy->PriceText()->text(), "30");
}

TEST_F(WorldMapWindowsTest, AWindowWithoutItsKeysRefusesTheOpeningAndSaysWhichKey) {
    struct Case {
        const char* what;
        WindowTypes type;
        WindowParametersPtr table;
        const char* logged;
    };
    auto table = [](auto fill) {
        WindowParametersPtr parameters = MakeWindowParameters();
        fill(*parameters);
        return parameters;
    };
    const Case cases[] = {
        {"info without the mission", WindowTypes::CampaignInfo,
         table([&](WindowParameters& p) { p.Set("SURVIVOR_PLAYER", player); }), "MISSION_CONFIG"},
        {"info without the player", WindowTypes::CampaignInfo, table([&](WindowParameters& p) {
             p.Set("SURVIVOR_PLAYER", nullptr);
             p.Set("MISSION_CONFIG", &mission);
         }),
         "SURVIVOR_PLAYER"},
        {"energy with the player's key spelled right", WindowTypes::RecoverTravelEnergy,
         table([&](WindowParameters& p) {
             p.Set("SURVIVOR_PLAYER", player);
             p.Set("TRAVEL_POINTS_TO_BUY", 2);
         }),
         "SURVIVOR_PLEYR"},
        {"energy without the points", WindowTypes::RecoverTravelEnergy,
         table([&](WindowParameters& p) { p.Set("SURVIVOR_PLEYR", player); }),
         "TRAVEL_POINTS_TO_BUY"},
        {"energy for no points", WindowTypes::RecoverTravelEnergy, table([&](WindowParameters& p) {
             p.Set("SURVIVOR_PLEYR", player);
             p.Set("TRAVEL_POINTS_TO_BUY", 0);
         }),
         "can't sell 0 travel points"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Window* window = nullptr;
        EXPECT_FALSE(
            WindowDirectory::OpenWindowByEnum(c.type, window, WindowOpenModes::Overlay, c.table))
            << c.what;
        EXPECT_FALSE(window != nullptr && window->IsActive()) << c.what;
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged)) << c.what;
    }
}

TEST_F(WorldMapWindowsTest, BuyingTravelPointsPaysHardCoinsAndFillsTheGlobalInventory) {
    Put(global, coin, 45);
    Window* window = nullptr;
    ASSERT_TRUE(
        WindowDirectory::OpenEnergyTravelWindow(WindowOpenModes::Overlay, player, 4, window));
    energy->BuyButton()->OnPointerUpEvent.Invoke(energy->BuyButton()->gameObject());
    EXPECT_EQ(Stock(coin), 5);
    EXPECT_EQ(global.GetItemCount(ItemIds::TravelPoint), 4);
    EXPECT_FALSE(energy->IsActive()) << "closed once paid";
}

TEST_F(WorldMapWindowsTest, ATripTheHeldPointsDoNotPayShowsItsErrorAndOffersTheMissingPoints) {
    std::string error;
    const auto config = GameConfig::FromJson(R"({ "m_useTravelPoints": true })", error);
    ASSERT_TRUE(config.has_value()) << error;
    GameConfig::SetActiveGameConfig(*config);
    GameObject::Create("Missions")->AddComponent<MissionManager>();
    Put(global, travelPoint, 1);
    Window* window = nullptr;
    ASSERT_TRUE(
        WindowDirectory::OpenMissionInfoWindow(WindowOpenModes::Overlay, player, &mission, window));
    info->TravelButton()->OnPointerUpEvent.Invoke(info->TravelButton()->gameObject());
    EXPECT_EQ(info->LastErrorKey(), MissionManager::NOT_ENOUGH_TRAVEL_POINTS_KEY);
    EXPECT_TRUE(info->ErrorText()->gameObject()->activeSelf());
    EXPECT_EQ(info->ErrorText()->text(), "Too tired to travel");
    EXPECT_TRUE(energy->IsActive());
    EXPECT_EQ(energy->TravelPointsToBuy(), 1) << "the cost of 2 less the point held";
    EXPECT_EQ(global.GetItemCount(ItemIds::TravelPoint), 1) << "nothing charged";
    GameConfig::ResetActiveGameConfig();
}

TEST_F(WorldMapWindowsTest, TheInfoWindowShowsTheDifficultyOfTheMissionsLevelWhenItsInfoAsks) {
    WriteFile("definitions/levels/Mill.json", R"({ "type": "LevelConfigAsset",
        "m_enemyDensity": 2,
        "m_difficultyLevel": { "m_levelMode": "UseFixedLevel", "m_levelValue": 4 } })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    mission.m_levelConfigAssets = {platform::AssetReference("levels/Mill")};
    GameObject* barObject = Child(info->gameObject(), "Difficulty");
    auto* bar = barObject->AddComponent<LevelDifficultyUI>();
    std::vector<platform::Image*> blocks;
    for (const char* name : {"A", "B", "C"})
        blocks.push_back(Child(barObject, name)->AddComponent<platform::Image>());
    bar->SetBlocks(blocks);
    info->SetParts(info->NameText(), info->DescriptionText(), info->CostText(), info->ErrorText(),
                   info->TravelButton(), bar);

    Window* window = nullptr;
    ASSERT_TRUE(
        WindowDirectory::OpenMissionInfoWindow(WindowOpenModes::Overlay, player, &mission, window));
    EXPECT_TRUE(barObject->activeSelf());
    EXPECT_EQ(bar->ShownBlocks(), 2);
    EXPECT_EQ(bar->Difficulty(), DifficultyTypes::Impossible) << "no gear against level 4";
    info->Close(WindowCloseModes::NonUserControlled);

    mission.m_sceneInfo.SetShowDifficulty(false);
    ASSERT_TRUE(
        WindowDirectory::OpenMissionInfoWindow(WindowOpenModes::Overlay, player, &mission, window));
    EXPECT_FALSE(barObject->activeSelf());
}

TEST_F(WorldMapWindowsTest,
       AMissionMarkerOpensItsMissionsWindowWhenTappedOnlyOnceItsNodeIsReached) {
    GameObject* canvas = GameObject::Create("Map UI");
    canvas->AddComponent<platform::Canvas>();
    GameObject* markerObject = Child(canvas, "Mission3 Marker");
    auto* marker = markerObject->AddComponent<WorldMapMissionMarker>();
    marker->SetMission(&mission);
    marker->SetParts(MakeButton(markerObject, "Button"), nullptr);

    marker->Refresh(player);
    EXPECT_FALSE(markerObject->activeSelf()) << "no connection reaches node 3";
    platform::EventSystem::Click(marker->Button()->gameObject());
    EXPECT_FALSE(info->IsActive()) << "a hidden marker takes no tap";

    player->UserMissionConnectionData().AddConnection(ConnectionData(2, 3), true);
    marker->Refresh(player);
    ASSERT_TRUE(markerObject->activeSelf());
    platform::EventSystem::Click(marker->Button()->gameObject());
    ASSERT_TRUE(info->IsActive()) << "the tap opens the mission's window";
    EXPECT_EQ(info->Mission(), &mission);
    EXPECT_EQ(info->Player(), player);
    EXPECT_EQ(info->NameText()->text(), "Old Mill");
}

}  // namespace
}  // namespace game
