#include "items/inventory/InventoryHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryMoveTestSupport.h"
#include "items/inventory/InventoryTestSupport.h"
#include "needs/ToolItemSO.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorInventoryUser.h"

using namespace game;
using game::testing::FeedbackRecorder;
using game::testing::InventoryTest;
using game::testing::RecordingUser;
using game::testing::TestBackpackSO;
using Texts = std::vector<std::string>;

namespace {

constexpr int HEAD = 0;
constexpr int MAIN = 1;
constexpr int SECONDARY = 2;
constexpr int BACKPACK = 6;

class TestToolSO : public ToolItemSO {
public:
    TestToolSO() {
        m_id = ItemIds::MeleeSlashOnehandToolStoneAxe;
        m_category = ItemCategories::Weapon;
        m_slotType = InventorySlotType::MainWeapon;
    }
};

class TakeEverythingTest : public InventoryTest {
protected:
    const InventoryItemSO* rifle = Make({.id = ItemIds::RangedRifleAK47,
                                         .category = ItemCategories::Weapon,
                                         .slotType = InventorySlotType::MainWeapon});
    const InventoryItemSO* helmet = Make({.id = ItemIds::Tier1Helmet,
                                          .category = ItemCategories::Clothes,
                                          .slotType = InventorySlotType::Head});
    const InventoryItemSO* bandage = Make({.id = ItemIds::CleanBandage,
                                           .maxStack = 10,
                                           .category = ItemCategories::Consumable,
                                           .slotType = InventorySlotType::UsableItem});
    const InventoryItemSO* fist = Make({.id = ItemIds::UnarmedFist,
                                        .category = ItemCategories::Weapon,
                                        .slotType = InventorySlotType::MainWeapon});
    const TestBackpackSO backpack{ItemIds::Backpacksack, 2};
    const TestToolSO axe;

    std::unique_ptr<Inventory> equipment = Inventory::EmptyEquipmentInventory();
    Inventory bag{InventoryTypes::Bag, Inventory::MIN_BAG_SIZE, "bag", 0};
    Inventory corpse{InventoryTypes::Zombie, 5, "corpse", 0};
    SurvivorInventoryUser* player = nullptr;
    RecordingUser bagViewer;
    FeedbackRecorder feedback;

    void SetUp() override {
        InventoryTest::SetUp();
        player = platform::GameObject::Create("Survivor")->AddComponent<SurvivorInventoryUser>();
        player->SetInventories(equipment.get(), &bag);
        player->SetEquippedItemIndex(MAIN);
        Put(*equipment, MAIN, fist, 1);
        bag.SetViewer(&bagViewer);
    }
    static void Put(Inventory& inventory, int index, const InventoryItemSO* item, int quantity) {
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
    }
    static ItemIds IdAt(const Inventory& inventory, int index) {
        const InventorySlot* slot = inventory.GetSlot(index);
        return slot->IsEmpty() ? ItemIds::None : slot->InventoryItem()->Id();
    }
};

TEST_F(TakeEverythingTest, ACorpseIsEquippedWhereItFitsAndStowedInTheBag) {
    Put(*equipment, SECONDARY, bandage, 6);
    Put(corpse, 0, rifle, 1);
    Put(corpse, 1, helmet, 1);
    Put(corpse, 2, &backpack, 1);
    Put(corpse, 3, bandage, 8);
    bool newBackpack = false;

    InventoryHelper::AddAndEquipAllItemsIntelligent(corpse, *equipment, bag, player, true, nullptr,
                                                    newBackpack, true);
    EXPECT_TRUE(newBackpack);
    EXPECT_EQ(IdAt(*equipment, BACKPACK), ItemIds::Backpacksack);
    EXPECT_EQ(bag.SlotCount(), Inventory::MIN_BAG_SIZE + 2);
    EXPECT_EQ(IdAt(*equipment, MAIN), ItemIds::RangedRifleAK47);
    EXPECT_EQ(player->EquippedItemIndex(), MAIN);
    EXPECT_EQ(IdAt(*equipment, HEAD), ItemIds::Tier1Helmet);
    EXPECT_EQ(equipment->GetSlot(SECONDARY)->Quantity(), 10);
    EXPECT_EQ(IdAt(bag, 0), ItemIds::CleanBandage);
    EXPECT_EQ(bag.GetSlot(0)->Quantity(), 4);
    EXPECT_TRUE(corpse.IsEmpty());
    EXPECT_EQ(feedback.messages, Texts{"ITEMS_EQUIPPED"});
    EXPECT_EQ(feedback.refreshes, 1);
    EXPECT_EQ(equipment->Viewer(), nullptr);
    EXPECT_EQ(bag.Viewer(), &bagViewer);
    EXPECT_TRUE(bagViewer.calls.empty());
}

TEST_F(TakeEverythingTest, TheEquipMessageCountsEquippedWeaponsAndClothesOnly) {
    struct Case {
        const char* name;
        std::vector<const InventoryItemSO*> loot;
        bool canAutoEquip;
        bool showEquipMessage;
        Texts messages;
        int stowed;  // stacks that end in the bag
    };
    const Case cases[] = {
        {"one item", {helmet}, true, true, {"ITEM_EQUIPPED"}, 0},
        {"two items", {rifle, helmet}, true, true, {"ITEMS_EQUIPPED"}, 0},
        {"a backpack does not count", {&backpack}, true, true, {}, 0},
        {"a tool is not equipped", {&axe}, true, true, {}, 1},
        {"nothing equipped without auto-equip", {rifle, helmet, &backpack}, false, true, {}, 3},
        {"no message asked", {rifle, helmet}, true, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        equipment = Inventory::EmptyEquipmentInventory();
        Put(*equipment, MAIN, fist, 1);
        player->SetInventories(equipment.get(), &bag);
        bag.RemoveSlotsToInventory(bag.SlotCount() - Inventory::MIN_BAG_SIZE);
        bag.Clear();
        bag.RefreshParentToAllSlots();
        feedback.messages.clear();
        for (int i = 0; i < static_cast<int>(c.loot.size()); ++i)
            Put(corpse, i, c.loot[i], 1);
        bool newBackpack = false;

        InventoryHelper::AddAndEquipAllItemsIntelligent(corpse, *equipment, bag, player,
                                                        c.showEquipMessage, nullptr, newBackpack,
                                                        c.canAutoEquip);
        EXPECT_EQ(feedback.messages, c.messages);
        EXPECT_EQ(bag.GetFilledSlotCount(), c.stowed);
        EXPECT_TRUE(corpse.IsEmpty());
    }
}

TEST_F(TakeEverythingTest, AddItemToInventoryOffersANewStackWithExchange) {
    Put(bag, 0, bandage, 7);
    EXPECT_TRUE(InventoryHelper::HasSpaceFromItem(bandage, bag, 5));
    EXPECT_TRUE(InventoryHelper::AddItemToInventory(bandage, bag, 5, Rarity::R1, 1.0f));
    EXPECT_EQ(bag.GetSlot(0)->Quantity(), 10);
    EXPECT_EQ(bag.GetSlot(1)->Quantity(), 2);
    EXPECT_EQ(InventoryHelper::GetAllItemsFromType(bandage, bag)->Quantity(), 12);
    EXPECT_TRUE(InventoryHelper::HasItems(bandage, bag, 12));
    EXPECT_FALSE(InventoryHelper::HasItems(bandage, bag, 13));
}

}  // namespace
