#include "screens/RepairWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/grid/GridEntity.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "needs/RepairableKeyLock.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "screens/InventoryController.h"
#include "screens/InventoryUI.h"
#include "screens/ItemSlotUI.h"
#include "ui/widgets/VantorButton.h"
#include "world_map/MissionConfig.h"
#include "world_map/RepairKeyLockDefinitionSO.h"

namespace game {
namespace {

using platform::GameObject;

class RepairWindowTest : public testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        m_rope = Make({.id = ItemIds::Rope, .maxStack = 20});
        StartDatabase();
        SurvivorPlayer::Init();
        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        m_player->InventoryPool().AddInventory(&m_bag);
        m_survivor = GameObject::Create("Survivor")->AddComponent<Survivor>();
        m_survivor->SetPlayer(m_player);
        m_bag.AddItem(
            0, InventorySlot(InventorySlotType::All, m_rope, 6, Rarity::None, 1.0f, nullptr));

        m_mission.m_worldMapNodeIndex = 1;
        m_definition.m_missionUnlockType = MissionUnlockTypes::BridgeKeyLock;
        m_definition.m_addUnlockToMission = &m_mission;
        m_definition.m_repairCosts = {ItemAndQuantity(m_rope, 4)};
        m_definition.m_titleKey = "BRIDGE_TITLE";
        m_definition.m_buttonKey = "BRIDGE_BUTTON";
        GameObject* lockObject = GameObject::Create("BridgeLock");
        lockObject->AddComponent<GridEntity>();
        m_lock = lockObject->AddComponent<RepairableKeyLock>();
        m_lock->SetDefinition(&m_definition);
        m_lock->Initialize(0, nullptr, nullptr, nullptr);

        GameObject* go = GameObject::Create("Repair");
        go->SetActive(false);
        m_window = go->AddComponent<RepairWindow>();
    }
    void TearDown() override {
        m_player->InventoryPool().RemoveInventory(&m_bag);
        SurvivorPlayer::Init();
        InventoryTest::TearDown();
    }
    WindowParametersPtr Table(bool withSurvivor, bool withRepairable) {
        auto parameters = MakeWindowParameters();
        if (withSurvivor)
            parameters->Set(RepairWindow::SURVIVOR, m_survivor);
        if (withRepairable)
            parameters->Set(RepairWindow::REPAIRABLE, static_cast<IRepairable*>(m_lock));
        return parameters;
    }

    const InventoryItemSO* m_rope = nullptr;
    Inventory m_bag{InventoryTypes::Bag, 2, "bag", 0};
    SurvivorPlayer* m_player = nullptr;
    Survivor* m_survivor = nullptr;
    MissionConfig m_mission;
    RepairKeyLockDefinitionSO m_definition;
    RepairableKeyLock* m_lock = nullptr;
    RepairWindow* m_window = nullptr;
};

TEST_F(RepairWindowTest, RefusesToOpenWithoutTheSurvivorOrTheRepairable) {
    const struct {
        bool survivor;
        bool repairable;
        const char* error;
    } cases[] = {{false, true, "[ERROR] Can't get Survivor."},
                 {true, false, "[ERROR] Can't get Repairable."}};
    for (const auto& c : cases) {
        platform::LogCapture log;
        EXPECT_FALSE(
            m_window->Initialize(WindowOpenModes::Single, Table(c.survivor, c.repairable)));
        EXPECT_TRUE(log.Contains(platform::LogType::Error, c.error));
        EXPECT_EQ(m_window->Repairable(), nullptr);
    }
}

TEST_F(RepairWindowTest, DropsPayTheKeyLockAndTheButtonRepairsOnlyWhenEverythingIsPaid) {
    auto* title = GameObject::Create("Title")->AddComponent<platform::Text>();
    auto* button = GameObject::Create("Button")->AddComponent<VantorButton>();
    m_window->SetParts(title, nullptr, nullptr, nullptr, nullptr, nullptr, button);
    ASSERT_TRUE(m_window->Initialize(WindowOpenModes::Single, Table(true, true)));
    m_window->Open(false);
    EXPECT_EQ(m_window->Bag(), &m_bag);
    EXPECT_FALSE(title->text().empty());
    ASSERT_EQ(m_window->Costs().size(), 1u);
    EXPECT_EQ(m_window->Costs()[0].needed, 4);
    EXPECT_EQ(m_window->Costs()[0].paid, 0);

    // The bag holds 6 ropes, but only 3 are dropped first.
    m_bag.GetSlot(0)->SetQuantity(3);
    EXPECT_TRUE(m_window->DropMaterial(0, m_bag.GetSlot(0)));
    EXPECT_FALSE(m_window->DropMaterial(1, m_bag.GetSlot(0))) << "no such cost row";
    button->OnClickEvent.Invoke(button->gameObject());
    EXPECT_FALSE(m_lock->IsRepaired()) << "one rope is still missing";
    EXPECT_TRUE(m_window->IsActive());

    m_bag.AddItem(1, InventorySlot(InventorySlotType::All, m_rope, 5, Rarity::None, 1.0f, nullptr));
    EXPECT_TRUE(m_window->DropMaterial(0, m_bag.GetSlot(1)));
    EXPECT_EQ(m_window->Costs()[0].paid, 4);
    EXPECT_EQ(m_bag.GetItemCount(ItemIds::Rope), 4);
    button->OnClickEvent.Invoke(button->gameObject());
    EXPECT_TRUE(m_lock->IsRepaired());
    EXPECT_FALSE(m_window->IsActive());
    EXPECT_TRUE(
        m_player->UserUnlockData().PlayerHasUnlockInLevel(1, MissionUnlockTypes::BridgeKeyLock));
    EXPECT_TRUE(m_player->IsFirstFtueSceneCompleted());
}

TEST_F(RepairWindowTest, ABagStackDroppedOnACostSlotPaysItAndPaidMaterialsStay) {
    WriteFile("templates/TestSlot.json",
              R"({ "name": "TestSlot", "components": [ { "type": "ItemSlotUI" } ] })");
    GameObject::Create("Controller")->AddComponent<InventoryController>();
    auto* bagView = GameObject::Create("Bag")->AddComponent<InventoryUI>();
    auto* costsView = GameObject::Create("Costs")->AddComponent<InventoryUI>();
    bagView->SetSlotTemplate("TestSlot");
    costsView->SetSlotTemplate("TestSlot");
    m_window->SetViews(bagView, costsView);
    ASSERT_TRUE(m_window->Initialize(WindowOpenModes::Single, Table(true, true)));
    m_window->Open(false);
    ASSERT_EQ(costsView->SlotViews().size(), 1u) << "one cost slot per cost row";
    ASSERT_EQ(bagView->SlotViews().size(), 2u);

    auto drop = [](ItemSlotUI* dragged, ItemSlotUI* target) {
        platform::PointerEventData drag;
        drag.pointerDrag = dragged->gameObject();
        target->OnDrop(drag);
    };
    drop(bagView->SlotView(0), costsView->SlotView(0));
    EXPECT_EQ(m_window->Costs()[0].paid, 4);
    EXPECT_EQ(m_bag.GetItemCount(ItemIds::Rope), 2);
    drop(costsView->SlotView(0), bagView->SlotView(1));
    EXPECT_EQ(m_window->Costs()[0].paid, 4) << "paid materials do not come back";
    EXPECT_EQ(m_bag.GetItemCount(ItemIds::Rope), 2);
    EXPECT_TRUE(m_window->RepairClicked());
    EXPECT_EQ(bagView->GetInventory(), nullptr) << "closed, the views let go";
}

}  // namespace
}  // namespace game
