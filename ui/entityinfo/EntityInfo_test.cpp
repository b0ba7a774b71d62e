#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "city_survivors/ColorPaletteSO.h"
#include "combat/BasicDamageTarget.h"
#include "core/pools/Prefabs.h"
#include "creatures/EnemyDifficultyLevelModule.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/BaseGatherSource.h"
#include "needs/LootableInventory.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/UiTesting.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "screens/ItemSlotUI.h"
#include "ui/entityinfo/EntityInfoController.h"
#include "ui/entityinfo/EntityInfoUi.h"
#include "ui/entityinfo/GameUiEntityInfoDrawer.h"
#include "ui/localization/LocalizationManager.h"

namespace game {
namespace {

using platform::GameObject;

struct TestItem : InventoryItemSO {
    TestItem(ItemIds id, std::string nameKey, std::string icon) {
        m_id = id;
        m_nameKey = std::move(nameKey);
        m_icon = std::move(icon);
        m_maxStackPerSlot = 10;
    }
};

// A controller whose activity and changes the test decides, counting the
// refreshes that filled its panel.
class TestController : public EntityInfoController {
public:
    bool IsActive() const override { return active; }
    bool HasChanged() override { return changed; }
    void UpdateUI(bool firstTime) override { updates.push_back(firstTime); }

    bool active = true;
    bool changed = false;
    std::vector<bool> updates;
};

// A drawer, English texts and a plain panel template with a canvas group.
class EntityInfoTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN",
                  "ZOMBIE_KEY,Walker\n_LOOT,Loot\nCHEST_KEY,Chest\nWOOD_KEY,Wood\n");
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        WriteFile("templates/Panel.json", R"({"name": "Panel", "components": [
            {"type": "RectTransform"}, {"type": "CanvasGroup"},
            {"type": "EntityInfoUi", "m_nameLabel": "Name"}],
          "children": [{"name": "Name", "components": [{"type": "RectTransform"},
            {"type": "Text"}]}]})");
        m_canvas = MakeCanvas("Gameplay");
        GameObject* drawerObject = MakeElement(m_canvas, "EntityInfo", {0, 0, 300, 100});
        m_drawer = drawerObject->AddComponent<GameUiEntityInfoDrawer>();
        Frames(1);
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        platform::Application::SetDataPath(m_previousDataPath);
        UiTest::TearDown();
    }

    TestController* MakeController(std::string_view name, int priority, bool autoDisable = false) {
        auto* controller = GameObject::Create(name)->AddComponent<TestController>();
        controller->SetPriority(priority);
        controller->SetAutoDisable(autoDisable);
        controller->SetEntityInfoUiPrefab(Prefabs::Get("Panel"));
        return controller;
    }
    EntityInfoController* Shown() const { return m_drawer->ActiveController(); }

    platform::Canvas* m_canvas = nullptr;
    GameUiEntityInfoDrawer* m_drawer = nullptr;

private:
    std::filesystem::path m_previousDataPath;
};

TEST_F(EntityInfoTest, HigherPriorityWinsLowerWaitsAndEqualReplaces) {
    TestController* two = MakeController("Two", 2);
    TestController* one = MakeController("One", 1);
    GameUiEntityInfoDrawer::ShowEntityInfo(two);
    GameUiEntityInfoDrawer::ShowEntityInfo(one);
    EXPECT_EQ(Shown(), two);
    EXPECT_TRUE(two->InUse());
    EXPECT_FALSE(one->InUse()) << "a queued controller is not in use";
    EXPECT_EQ(m_drawer->PendingController(0), one);

    GameUiEntityInfoDrawer::StopEntityInfo(two);
    EXPECT_EQ(Shown(), one);
    EXPECT_FALSE(two->InUse());
    EXPECT_EQ(m_drawer->PendingController(0), nullptr);

    TestController* three = MakeController("Three", 3);
    GameUiEntityInfoDrawer::ShowEntityInfo(three);
    EXPECT_EQ(Shown(), three);
    EXPECT_EQ(m_drawer->PendingController(0), one) << "the replaced lower one waits";

    TestController* otherThree = MakeController("OtherThree", 3);
    GameUiEntityInfoDrawer::ShowEntityInfo(otherThree);
    EXPECT_EQ(Shown(), otherThree);
    EXPECT_EQ(m_drawer->PendingController(1), nullptr) << "an equal one is dropped";
    GameUiEntityInfoDrawer::StopEntityInfo(otherThree->gameObject());
    EXPECT_EQ(Shown(), one);

    // One panel per template, reused under the drawer.
    EntityInfoUi* panel = m_drawer->PanelOf(Prefabs::Get("Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(one->EntityInfoUiInUse(), panel);
    EXPECT_EQ(panel->transform()->parent(), m_drawer->transform());
    EXPECT_EQ(m_drawer->transform()->childCount(), 1);
}

TEST_F(EntityInfoTest, QueueHoldsTenAndGivesTheBestActiveLowestSlotFirst) {
    GameUiEntityInfoDrawer::ShowEntityInfo(MakeController("Shown", 9));
    std::vector<TestController*> queued;
    const int priorities[] = {1, 2, 5, 1, 3, 2, 1, 5, 4, 6};
    for (int i = 0; i < 10; ++i) {
        queued.push_back(MakeController("Q" + std::to_string(i), priorities[i]));
        GameUiEntityInfoDrawer::ShowEntityInfo(queued.back());
    }
    {
        platform::LogCapture log;
        GameUiEntityInfoDrawer::ShowEntityInfo(MakeController("Eleventh", 8));
        EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                                 "[WARNING] Maximum num of pending controllers reached: 10"));
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_drawer->PendingController(i), queued[static_cast<size_t>(i)]);

    // The 6 has gone quiet: it leaves the queue; of the two 5s, slot 2 first.
    queued[9]->active = false;
    const std::vector<std::string> expected = {"Q2", "Q7", "Q8", "Q4", "Q1",
                                               "Q5", "Q0", "Q3", "Q6"};
    for (const std::string& name : expected) {
        GameUiEntityInfoDrawer::StopEntityInfo(Shown());
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->gameObject()->name(), name);
    }
    EXPECT_EQ(m_drawer->PendingController(9), nullptr);
    GameUiEntityInfoDrawer::StopEntityInfo(Shown());
    EXPECT_EQ(Shown(), nullptr) << "the eleventh was lost";
}

TEST_F(EntityInfoTest, RefreshRunsEveryFifthOfARealSecondAndOnlyRefillsOnChange) {
    TestController* controller = MakeController("Enemy", 1);
    platform::Time::SetTimeScale(0.0f);
    GameUiEntityInfoDrawer::ShowEntityInfo(controller);
    EXPECT_EQ(controller->updates, std::vector<bool>{true}) << "the first refresh at once";
    Frames(10, 0.1f);
    EXPECT_EQ(controller->updates.size(), 1u) << "nothing changed";
    controller->changed = true;
    Frames(10, 0.1f);  // one second of real time, paused game
    EXPECT_EQ(controller->updates, (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(EntityInfoTest, AutoDisablingPanelGoesTwoSecondsAfterTheLastRequest) {
    TestController* waiting = MakeController("Waiting", 1);
    TestController* quiet = MakeController("Quiet", 2);
    TestController* shown = MakeController("Shown", 3, true);
    GameUiEntityInfoDrawer::ShowEntityInfo(shown);
    GameUiEntityInfoDrawer::ShowEntityInfo(waiting);
    GameUiEntityInfoDrawer::ShowEntityInfo(quiet);
    quiet->active = false;
    for (int i = 0; i < 50; ++i) {  // five seconds of asking every frame
        GameUiEntityInfoDrawer::ShowEntityInfo(shown);
        Frames(1, 0.1f);
    }
    EXPECT_EQ(Shown(), shown);
    Frames(17, 0.1f);
    EXPECT_EQ(Shown(), shown);
    Frames(4, 0.1f);
    EXPECT_EQ(Shown(), waiting) << "the best queued active controller follows";
    EXPECT_FALSE(shown->InUse());
}

TEST_F(EntityInfoTest, InactiveEntitiesAndObjectsWithoutControllerShowNothing) {
    TestController* controller = MakeController("Asleep", 1);
    controller->active = false;
    platform::LogCapture log;
    GameUiEntityInfoDrawer::ShowEntityInfo(controller);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] Entity isn't active. Showing info will be ignored Asleep"));
    EXPECT_EQ(Shown(), nullptr);

    GameUiEntityInfoDrawer::ShowEntityInfoSlow(GameObject::Create("Rock"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Rock has no EntityInfoController"));
    TestController* found = MakeController("Found", 1);
    GameUiEntityInfoDrawer::ShowEntityInfoSlow(found->gameObject());
    EXPECT_EQ(Shown(), found);

    // A shown controller that goes quiet is dropped by the next frame's check.
    found->active = false;
    Frames(1);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(found->InUse());
}

TEST_F(EntityInfoTest, ControllerOnAnInactiveObjectStopsAtOnceForTheBestQueued) {
    TestController* waiting = MakeController("Waiting", 1);
    TestController* high = MakeController("High", 5);
    GameUiEntityInfoDrawer::ShowEntityInfo(MakeController("Low", 0));
    GameUiEntityInfoDrawer::ShowEntityInfo(waiting);
    high->gameObject()->SetActive(false);
    GameUiEntityInfoDrawer::ShowEntityInfo(high);
    EXPECT_FALSE(high->InUse());
    EXPECT_EQ(Shown(), waiting);
}

TEST_F(EntityInfoTest, PanelFadesInGameTimeAndSwitchesOffAfterFadingOut) {
    TestController* controller = MakeController("Enemy", 1);
    Frames(1, 0.025f);
    GameUiEntityInfoDrawer::ShowEntityInfo(controller);
    EntityInfoUi* panel = controller->EntityInfoUiInUse();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Alpha(), 0.0f);
    Frames(6, 0.025f);
    EXPECT_NEAR(panel->Alpha(), 0.6f, 0.01f);
    platform::Time::SetTimeScale(0.0f);
    Frames(1, 0.025f);
    const float held = panel->Alpha();
    Frames(10, 0.025f);
    EXPECT_EQ(panel->Alpha(), held) << "a paused game holds the fade";
    EXPECT_LT(held, 1.0f);
    platform::Time::SetTimeScale(1.0f);
    Frames(6, 0.025f);
    EXPECT_EQ(panel->Alpha(), 1.0f);

    GameUiEntityInfoDrawer::StopEntityInfo(controller);
    Frames(3, 0.025f);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_LT(panel->Alpha(), 0.5f);
    Frames(4, 0.025f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// An enemy of 100 health with its entity id, a palette and the main player.
class EnemyInfoTest : public EntityInfoTest {
protected:
    void SetUp() override {
        EntityInfoTest::SetUp();
        WriteFile("templates/EnemyPanel.json", R"({"name": "EnemyPanel", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 40]}, {"type": "CanvasGroup"},
            {"type": "EnemyInfoUi", "m_nameLabel": "Name", "m_healthSlider": "Bar",
             "m_healthValueLabel": "Value", "m_levelLabel": "Level", "m_dangerIcon": "Danger",
             "m_lifeRemoveImage": "Chunk"}],
          "children": [
            {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
            {"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Danger", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Chunk", "components": [{"type": "RectTransform", "sizeDelta": [0, 12],
              "anchoredPosition": [0, 5]}, {"type": "Image", "color": [1, 0, 0, 1]}]}]})");
        m_palette.m_difficultyLevelColor = {
            {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0.5f, 0, 1}, {1, 0, 0, 1}};
        m_database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        m_database->SetItems({&m_zombie});
        m_database->SetGameColors(&m_palette);
        m_database->Init();
        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "id", 1, 0.0f, Teams::None);
        m_player->SetEquipmentLevel(30.0f);

        GameObject* enemy = GameObject::Create("Walker");
        enemy->SetActive(false);
        enemy->AddComponent<ServerEntity>()->SetType(ItemIds::ZombieMale0);
        m_target = enemy->AddComponent<BasicDamageTarget>();
        m_module = enemy->AddComponent<EnemyDifficultyLevelModule>();
        m_controller = enemy->AddComponent<EnemyEntityInfoController>();
        m_controller->SetEntityInfoUiPrefab(Prefabs::Get("EnemyPanel"));
        enemy->SetActive(true);
        m_target->Initialize(100.0f);
    }
    EnemyInfoUi* Panel() const {
        return dynamic_cast<EnemyInfoUi*>(m_controller->EntityInfoUiInUse());
    }

    TestItem m_zombie{ItemIds::ZombieMale0, "ZOMBIE_KEY", "Icons/Zombie"};
    ColorPaletteSO m_palette;
    ItemDatabase* m_database = nullptr;
    SurvivorPlayer* m_player = nullptr;
    BasicDamageTarget* m_target = nullptr;
    EnemyDifficultyLevelModule* m_module = nullptr;
    EnemyEntityInfoController* m_controller = nullptr;
};

TEST_F(EnemyInfoTest, EnemyPanelShowsNameLevelDangerAndRoundedUpHealth) {
    struct Case {
        int difficultyLevel;
        std::string level;
        platform::Color danger;
    };
    const Case cases[] = {
        {0, "1", {0, 1, 0, 1}},       // a level-0 creature shows level 1
        {15, "16", {0, 1, 0, 1}},     // ratio 2: Easy
        {50, "51", {1, 0.5f, 0, 1}},  // ratio 0.6: Hard
        {40, "41", {1, 1, 0, 1}},     // ratio 0.75: Normal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficultyLevel);
        m_module->m_difficultyLevel = c.difficultyLevel;
        m_target->OverrideHealth(37.2f, true);
        GameUiEntityInfoDrawer::ShowEntityInfo(m_controller);
        EnemyInfoUi* panel = Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->NameLabel()->text(), "Walker");
        EXPECT_EQ(panel->LevelLabel()->text(), c.level);
        EXPECT_EQ(panel->DangerIcon()->color(), c.danger);
        EXPECT_EQ(panel->HealthValueLabel()->text(), "38");
        EXPECT_NEAR(panel->HealthSlider()->value(), 0.372f, 1e-5f);
        EXPECT_FALSE(panel->LifeRemoveImage()->gameObject()->activeSelf());
        GameUiEntityInfoDrawer::StopEntityInfo(m_controller);
    }
}

TEST_F(EnemyInfoTest, HitShowsAChunkOfTheLostHealthThatFadesOverASecond) {
    m_target->OverrideHealth(57.2f, true);
    GameUiEntityInfoDrawer::ShowEntityInfo(m_controller);
    EnemyInfoUi* panel = Panel();
    ASSERT_NE(panel, nullptr);
    m_target->OverrideHealth(37.2f, true);
    Frames(12, 0.02f);  // the refresh after 0.2 s sees the hit

    platform::Image* chunk = panel->LifeRemoveImage();
    ASSERT_TRUE(chunk->gameObject()->activeSelf());
    auto* rect = chunk->GetComponent<platform::RectTransform>();
    EXPECT_NEAR(rect->sizeDelta().x, 0.2f * 300.0f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().x, 0.372f * 300.0f, 1e-3f);
    EXPECT_EQ(rect->sizeDelta().y, 12.0f);
    EXPECT_EQ(rect->anchoredPosition().y, 5.0f);
    EXPECT_EQ(panel->HealthValueLabel()->text(), "38");
    EXPECT_LT(chunk->color().a, 1.0f);
    EXPECT_EQ(chunk->color().r, 1.0f);

    platform::Time::SetTimeScale(0.0f);
    const float frozen = chunk->color().a;
    Frames(20, 0.02f);
    EXPECT_EQ(chunk->color().a, frozen) << "the chunk stands still in a paused game";
    platform::Time::SetTimeScale(1.0f);
    Frames(60, 0.02f);
    EXPECT_EQ(chunk->color().a, 0.0f);
    EXPECT_TRUE(chunk->gameObject()->activeSelf()) << "shown, fully transparent";
}

TEST_F(EnemyInfoTest, EnemyWithoutItemDefinitionSaysSoAndLetsThePanelGo) {
    m_controller->GetComponent<ServerEntity>()->SetType(ItemIds::Wood1Log);
    platform::LogCapture log;
    GameUiEntityInfoDrawer::ShowEntityInfo(m_controller);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "not found in ItemDatabase. Entity Info can't be shown."));
    EXPECT_FALSE(m_controller->InUse());
    Frames(1);
    EXPECT_EQ(Shown(), nullptr);

    // A dead enemy is not active.
    m_controller->GetComponent<ServerEntity>()->SetType(ItemIds::ZombieMale0);
    m_target->OverrideHealth(0.0f, true);
    EXPECT_FALSE(m_controller->IsActive());
}

TEST_F(EntityInfoTest, GatherPanelShowsTheAmountNameAndIcon) {
    WriteFile("templates/GatherPanel.json", R"({"name": "GatherPanel", "components": [
        {"type": "RectTransform"}, {"type": "CanvasGroup"},
        {"type": "GatherSourceInfoUi", "m_nameLabel": "Name", "m_resourceIcon": "Icon"}],
      "children": [{"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
    const TestItem wood(ItemIds::Wood1Log, "WOOD_KEY", "Icons/Wood");
    GameObject* tree = GameObject::Create("Tree");
    auto* source = tree->AddComponent<BaseGatherSource>();
    source->m_gatherResultItem = &wood;
    source->m_quantity = 3;
    auto* controller = tree->AddComponent<GatherSourceInfoController>();
    controller->SetEntityInfoUiPrefab(Prefabs::Get("GatherPanel"));
    GameUiEntityInfoDrawer::ShowEntityInfo(controller);
    auto* panel = dynamic_cast<GatherSourceInfoUi*>(controller->EntityInfoUiInUse());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->NameLabel()->text(), "<color=#88C564>+3</color> Wood");
    EXPECT_EQ(panel->ResourceIcon()->sprite(), "Icons/Wood");

    source->m_consumed = true;
    Frames(1);
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(EntityInfoTest, LootPanelShowsAsManySlotsAsFitWithTheMaskOnTheLast) {
    std::string children;
    for (int i = 0; i < 8; ++i) {
        children += R"({"name": "Slot)" + std::to_string(i) +
                    R"(", "components": [{"type": "RectTransform"}, {"type": "ItemSlotUI"}]},)";
    }
    WriteFile("templates/LootPanel.json", R"({"name": "LootPanel", "components": [
        {"type": "RectTransform"}, {"type": "CanvasGroup"},
        {"type": "LootInfoUi", "m_nameLabel": "Name", "m_lastSlotMask": "Mask"}],
      "children": [)" + children + R"(
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Mask", "components": [{"type": "RectTransform"}]}]})");
    const TestItem wood(ItemIds::Wood1Log, "WOOD_KEY", "Icons/Wood");

    struct Case {
        int slots;
        std::string keyName;
        bool showEmpty;
        int visible;
        bool mask;
        std::string title;
    };
    const Case cases[] = {
        {12, "", true, 8, true, "Loot"},
        {5, "CHEST_KEY", true, 5, false, "Chest"},
        {5, "CHEST_KEY", false, 2, false, "Chest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        GameObject* chest = GameObject::Create("Chest");
        chest->SetActive(false);
        auto* lootable = chest->AddComponent<LootableInventory>();
        lootable->m_inventory.AddSlots(c.slots);
        lootable->m_inventory.SetInventoryKeyName(c.keyName);
        ASSERT_EQ(lootable->m_inventory.SlotCount(), c.slots);
        const InventorySlot twoLogs(InventorySlotType::All, &wood, 2, Rarity::None, 1.0f, nullptr);
        const InventorySlot tenLogs(InventorySlotType::All, &wood, 10, Rarity::None, 1.0f, nullptr);
        lootable->m_inventory.AddItem(0, twoLogs);
        lootable->m_inventory.AddItem(3, tenLogs);
        auto* controller = chest->AddComponent<LootInfoController>();
        controller->SetEntityInfoUiPrefab(Prefabs::Get("LootPanel"));
        controller->SetShowEmptySlots(c.showEmpty);
        chest->SetActive(true);

        GameUiEntityInfoDrawer::ShowEntityInfo(controller);
        auto* panel = dynamic_cast<LootInfoUi*>(controller->EntityInfoUiInUse());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->NameLabel()->text(), c.title);
        int visible = 0;
        for (ItemSlotUI* slot : panel->gameObject()->GetComponentsInChildren<ItemSlotUI>(true))
            visible += slot->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(panel->LastSlotMask()->activeSelf(), c.mask);
        GameUiEntityInfoDrawer::StopEntityInfo(controller);
        platform::Object::DestroyImmediate(chest);
    }
}

TEST_F(EntityInfoTest, LootControllerNeedsItsInventoryAndAnEmptyChestIsNotActive) {
    platform::LogCapture log;
    auto* bare = GameObject::Create("Bare")->AddComponent<LootInfoController>();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "LootableInventory"));
    EXPECT_FALSE(bare->IsActive());

    GameObject* chest = GameObject::Create("Chest");
    chest->SetActive(false);
    auto* lootable = chest->AddComponent<LootableInventory>();
    lootable->m_inventory.AddSlots(2);
    lootable->m_interactableIfEmpty = false;
    auto* controller = chest->AddComponent<LootInfoController>();
    chest->SetActive(true);
    EXPECT_FALSE(controller->IsActive()) << "empty";
    lootable->m_interactableIfEmpty = true;
    EXPECT_TRUE(controller->IsActive());
    lootable->m_disabledInteractive = true;
    EXPECT_FALSE(controller->IsActive());
}

}  // namespace
}  // namespace game
