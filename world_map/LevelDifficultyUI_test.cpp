#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city_survivors/ColorPaletteSO.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LoadingScreen.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"
#include "world_map/LevelDifficultyUI.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

// A weapon whose loot level sets the player's equipment-and-bag level
// (0.375 x loot level for a main weapon alone).
class WeaponSO : public InventoryItemSO {
public:
    explicit WeaponSO(int lootLevel) {
        m_id = ItemIds::HardCoin;
        m_lootLevel = lootLevel;
        m_maxStackPerSlot = 1;
        m_slotType = InventorySlotType::MainWeapon;
    }
};

const platform::Color kEasy(0, 1, 0, 1), kNormal(1, 1, 0, 1), kHard(1, 0.5f, 0, 1),
    kImpossible(1, 0, 0, 1);

// A bar of four blocks, a main local player with a bag, the palette, and
// three levels: "levels/Dense" (density 3, level 10), "levels/Crowded"
// (density 6, level 20) and "levels/Empty" (no density).
class LevelDifficultyUITest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("definitions/levels/Dense.json", R"({ "type": "LevelConfigAsset",
            "m_enemyDensity": 3,
            "m_difficultyLevel": { "m_levelMode": "UseFixedLevel", "m_levelValue": 10 } })");
        WriteFile("definitions/levels/Crowded.json", R"({ "type": "LevelConfigAsset",
            "m_enemyDensity": 6,
            "m_difficultyLevel": { "m_levelMode": "UseFixedLevel", "m_levelValue": 20 } })");
        WriteFile("definitions/levels/Empty.json", R"({ "type": "LevelConfigAsset",
            "m_difficultyLevel": { "m_levelMode": "UseFixedLevel", "m_levelValue": 10 } })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

        m_palette.m_difficultyLevelColor = {kEasy, kNormal, kHard, kImpossible};
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetGameColors(&m_palette);

        player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        player->InventoryPool().AddInventory(&bag);

        GameObject* barObject = GameObject::Create("Difficulty");
        barObject->SetActive(false);
        bar = barObject->AddComponent<LevelDifficultyUI>();
        std::vector<platform::Image*> images;
        for (int i = 0; i < 4; ++i) {
            GameObject* block = GameObject::Create("Block" + std::to_string(i));
            block->transform()->SetParent(barObject->transform(), false);
            blocks.push_back(block->AddComponent<platform::Image>());
        }
        bar->SetBlocks(blocks);

        mission.m_missionId = "Mission7";
        mission.m_missionType = MissionTypes::CampaignMission;
        mission.m_sceneName = "Mission1";
        mission.m_levelConfigAssets = {platform::AssetReference("levels/Dense"),
                                       platform::AssetReference("levels/Crowded"),
                                       platform::AssetReference("levels/Empty")};
    }
    void TearDown() override {
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
    }

    void Arm(int lootLevel) {
        m_weapon = std::make_unique<WeaponSO>(lootLevel);
        int index = -1;
        ASSERT_TRUE(bag.GetFirstSlotFree(InventorySlotType::All, index));
        bag.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(m_weapon.get(), 1, Rarity::R1, 1.0f));
        player->CalculatePlayerInventoriesLevel();
    }
    void PlayLevel(int index) {
        std::shared_ptr<MissionData> data;
        ASSERT_TRUE(player->UserMissions().GetOrCreateMissionData(mission.m_missionId, data, true));
        data->SetCurrentLevelIndex(index);
    }
    int ActiveBlocks() const {
        int active = 0;
        for (const platform::Image* block : blocks)
            active += block->gameObject()->activeSelf() ? 1 : 0;
        return active;
    }

    Inventory bag{InventoryTypes::Bag, 4, "Bag", 0};
    SurvivorPlayer* player = nullptr;
    LevelDifficultyUI* bar = nullptr;
    std::vector<platform::Image*> blocks;
    MissionConfig mission;

private:
    ColorPaletteSO m_palette;
    std::unique_ptr<WeaponSO> m_weapon;
};

TEST_F(LevelDifficultyUITest, BlocksFollowTheDensityAndTakeTheColourOfTheGearAgainstTheLevel) {
    struct Case {
        int weaponLootLevel;  // equipment-and-bag level 0.375 x this, against level 10
        DifficultyTypes difficulty;
        platform::Color color;
    };
    const Case cases[] = {
        {48, DifficultyTypes::Easy, kEasy},      // 18 / 10 = 1.8
        {40, DifficultyTypes::Normal, kNormal},  // 15 / 10 = 1.5 is not above 1.5
        {16, DifficultyTypes::Hard, kHard},      // 6 / 10 = 0.6
        {0, DifficultyTypes::Impossible, kImpossible},
    };
    for (const Case& c : cases) {
        bag.Clear();
        Arm(c.weaponLootLevel);
        bar->Initialize(player, &mission);
        EXPECT_TRUE(bar->gameObject()->activeSelf()) << c.weaponLootLevel;
        EXPECT_EQ(bar->ShownBlocks(), 3) << c.weaponLootLevel;
        EXPECT_EQ(ActiveBlocks(), 3) << c.weaponLootLevel;
        EXPECT_FALSE(blocks[3]->gameObject()->activeSelf()) << "the fourth block is beyond 3";
        EXPECT_EQ(bar->Difficulty(), c.difficulty) << c.weaponLootLevel;
        EXPECT_EQ(blocks[0]->color(), c.color) << c.weaponLootLevel;
    }
}

TEST_F(LevelDifficultyUITest, TheBarRatesTheLevelThePlayerIsAtInTheMission) {
    Arm(48);  // 18: Easy against level 10, Hard against level 20 (0.9 is Normal)
    PlayLevel(1);
    bar->Initialize(player, &mission);
    EXPECT_EQ(bar->Difficulty(), DifficultyTypes::Normal);
    EXPECT_EQ(bar->ShownBlocks(), 4) << "density 6, but the bar has four blocks";

    PlayLevel(0);
    bar->Initialize(player, &mission);
    EXPECT_EQ(bar->Difficulty(), DifficultyTypes::Easy);
    EXPECT_EQ(ActiveBlocks(), 3) << "a shorter level hides the blocks a longer one showed";
}

TEST_F(LevelDifficultyUITest, NoMissionNoLevelOrNoDensityHidesTheBar) {
    MissionConfig noId = mission;
    noId.m_missionId.clear();
    MissionConfig city;
    city.m_missionId = "City";
    city.m_missionType = MissionTypes::City;
    struct Case {
        const char* what;
        bool withPlayer;
        const MissionConfig* config;
        int levelIndex;
        const char* logged;  // "" when nothing is logged
    };
    const Case cases[] = {
        {"no mission", true, nullptr, 0, ""},
        {"a mission without an id", true, &noId, 0, ""},
        {"no player", false, &mission, 0, ""},
        {"a mission without levels", true, &city, 0, ""},
        {"a level without enemy density", true, &mission, 2, ""},
        {"a level index the mission does not have", true, &mission, 5,
         "Level config asset reference: 5 is null. Mission7"},
    };
    for (const Case& c : cases) {
        PlayLevel(c.levelIndex);
        bar->Initialize(player, &mission);  // shown before
        ASSERT_TRUE(bar->gameObject()->activeSelf() || c.levelIndex >= 2) << c.what;
        LogCapture log;
        bar->Initialize(c.withPlayer ? player : nullptr, c.config);
        EXPECT_FALSE(bar->gameObject()->activeSelf()) << c.what;
        EXPECT_EQ(bar->ShownBlocks(), 0) << c.what;
        if (*c.logged != '\0')
            EXPECT_TRUE(log.Contains(LogType::Error, c.logged)) << c.what;
        else
            EXPECT_FALSE(log.Contains(LogType::Error, "")) << c.what;
    }
}

TEST_F(LevelDifficultyUITest, ANegativeEnemyDensityIsReportedAndShowsNoBar) {
    WriteFile("definitions/levels/Negative.json",
              R"({ "type": "LevelConfigAsset", "m_enemyDensity": -2 })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    platform::ContentErrors errors;
    const LevelConfigAsset* level =
        platform::AssetDatabase::Load<LevelConfigAsset>("levels/Negative", &errors);
    bool reported = false;
    for (const platform::ContentError& error : errors)
        reported = reported || error.field.find("m_enemyDensity") != std::string::npos;
    EXPECT_TRUE(reported);
    if (level != nullptr) {
        EXPECT_EQ(level->EnemyDensity(), 0);
    }
}

TEST_F(LevelDifficultyUITest, TheLoadingScreenShowsTheMissionsBarAndHidesItForTheCity) {
    LogCapture quiet;  // no language: the texts' look-ups log
    GameObject* screenObject = GameObject::Create("Loading Screen");
    screenObject->AddComponent<platform::CanvasGroup>();
    auto* screen = screenObject->AddComponent<LoadingScreen>();
    bar->transform()->SetParent(screenObject->transform(), false);
    screen->SetDifficulty(bar->gameObject());
    Arm(16);

    screen->SetSceneInfo(mission.m_sceneName, &mission, false);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_EQ(bar->ShownBlocks(), 3);
    EXPECT_EQ(bar->Difficulty(), DifficultyTypes::Hard);

    screen->SetSceneInfo("City", nullptr, false);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
