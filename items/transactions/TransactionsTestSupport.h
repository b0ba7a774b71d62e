// Test doubles for the transaction tests: items with a hard-coin price, and
// a fixture whose main local player pays from a bag, a global inventory, a
// city chest and a safe, with a registered transaction manager.
#pragma once

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/transactions/TransactionManager.h"
#include "items/transactions/TransactionWindowOpeners.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"

namespace game::testing {

class PricedItemSO : public InventoryItemSO {
public:
    PricedItemSO(ItemIds id, float hardCoinsCost, int maxStack) {
        m_id = id;
        m_hardCoinsCost = hardCoinsCost;
        m_maxStackPerSlot = maxStack;
        m_slotType = InventorySlotType::All;
    }
};

class TransactionTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        coin = Make(ItemIds::HardCoin, 1.0f, 100000);
        log = Make(ItemIds::Wood1Log, 0.75f, 5);
        rope = Make(ItemIds::Rope, 0.5f, 10);
        tarp = Make(ItemIds::Tarp, 2.0f, 10);

        std::vector<const GameItemSO*> items;
        for (const auto& item : m_items)
            items.push_back(item.get());
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();

        auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        pool = &player->InventoryPool();
        pool->AddInventory(&global);
        pool->AddInventory(&bag);
        pool->AddInventory(&safe);
        pool->AddInventory(&chest);

        manager = platform::GameObject::Create("Transactions")->AddComponent<TransactionManager>();
        manager->SetHardCoinItem(coin);
        manager->ToggleAllowHardCoinConversion(true);
    }
    void TearDown() override {
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }

    // A new stack in the first empty slot.
    static void Put(Inventory& inventory, const InventoryItemSO* item, int quantity) {
        int index = -1;
        ASSERT_TRUE(inventory.GetFirstSlotFree(InventorySlotType::All, index));
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
    }
    int Stock(const InventoryItemSO* item) const { return pool->GetQuantityOfItem(item); }

    static TransactionDefinition Craft(std::vector<ItemAndQuantity> costs, float time = 0.0f,
                                       bool payWithHardCoins = true) {
        return TransactionDefinition("Tarp", TransactionReasons::ItemCraft,
                                     TransactionResultType::Item, "Crafting", payWithHardCoins,
                                     time, std::move(costs));
    }

    // Which stack object every slot of the pool holds and how many: equal
    // layouts mean every unit is back in the stack it was taken from.
    struct SlotState {
        const InventoryItemData* stack;
        int quantity;
        bool operator==(const SlotState&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const SlotState& state) {
            return out << state.quantity << (state.stack != nullptr ? "" : " (empty)");
        }
    };
    std::vector<SlotState> Layout() const {
        std::vector<SlotState> layout;
        for (const Inventory* inventory : pool->Inventories()) {
            for (const auto& slot : inventory->GetSlots())
                layout.push_back({slot->IsEmpty() ? nullptr : slot->InventoryItemData().get(),
                                  slot->IsEmpty() ? 0 : slot->Quantity()});
        }
        return layout;
    }

    const InventoryItemSO* coin = nullptr;
    const InventoryItemSO* log = nullptr;
    const InventoryItemSO* rope = nullptr;
    const InventoryItemSO* tarp = nullptr;
    Inventory global{InventoryTypes::Global, 4, "Global", 0};
    Inventory bag{InventoryTypes::Bag, 4, "Bag", 0};
    Inventory safe{InventoryTypes::Safe, 4, "Safe", 0};
    Inventory chest{InventoryTypes::Chest, 4, "Chest", 0};
    InventoryPool* pool = nullptr;
    TransactionManager* manager = nullptr;

private:
    const InventoryItemSO* Make(ItemIds id, float hardCoinsCost, int maxStack) {
        m_items.push_back(std::make_unique<PricedItemSO>(id, hardCoinsCost, maxStack));
        return m_items.back().get();
    }
    std::vector<std::unique_ptr<PricedItemSO>> m_items;
};

}  // namespace game::testing
