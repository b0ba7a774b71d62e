/*
 * Checks the pool's payment order, its stock queries and the look-up of the main player's pool.
 * The fixture registers five three-slot inventories, and the tests place stacks straight into
 * slots, call the pool and compare what is left. A well-filled Safe takes part in the payment and
 * query tests, so a path that wrongly counted or drained it would change the expected numbers.
 */
#include "items/inventory/InventoryPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorPlayer.h"

using namespace game;
using game::testing::InventoryTest;

namespace {

constexpr const char* TAG = "Workshop";

class InventoryPoolTest : public InventoryTest {
protected:
    const InventoryItemSO* rope =
        Make({.id = ItemIds::Rope, .maxStack = 10, .category = ItemCategories::Resources});
    const InventoryItemSO* cloth =
        Make({.id = ItemIds::Cloth, .maxStack = 10, .category = ItemCategories::Consumable});

    Inventory global{InventoryTypes::Global, 3, "global", 0};
    Inventory bag{InventoryTypes::Bag, 3, "bag", 0};
    Inventory safe{InventoryTypes::Safe, 3, "safe", 0};
    Inventory tagged{InventoryTypes::Chest, 3, "tagged", 0};
    Inventory other{InventoryTypes::Chest, 3, "other", 0};
    // Declared after the inventories, so it is destroyed before the objects its pointers refer to.
    InventoryPool pool;

    void SetUp() override {
        InventoryTest::SetUp();
        // The Safe shares the chest's tag, so a payment pass that matched on the tag alone would
        // draw from it.
        safe.SetInventoryTag(TAG);
        tagged.SetInventoryTag(TAG);
        // The bag is not first: it is paid from first by kind, not by order.
        for (Inventory* inventory : {&global, &tagged, &bag, &safe, &other})
            pool.AddInventory(inventory);
    }
    // Replaces whatever the slot held, which lets a test reset a stack by calling this again.
    static void Put(Inventory& inventory, int index, const InventoryItemSO* item, int quantity) {
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
    }
    static std::vector<int> Quantities(const Inventory& inventory) {
        std::vector<int> result;
        for (const auto& slot : inventory.GetSlots())
            result.push_back(slot->IsEmpty() ? 0 : slot->Quantity());
        return result;
    }
};

TEST_F(InventoryPoolTest, PaysFromTheBagThenTaggedThenLeastStockedNeverTheSafe) {
    struct Case {
        const char* name;
        const char* tag;
        int pay;
        bool covered;
        int bagLeft;
        int taggedLeft;
        int otherLeft;
    };
    // Payable stock is 3 in the bag, 5 in the tagged chest and 2 in the other. Paying 6 with the
    // tag takes 3 + 3 and leaves 2 tagged; without it, 3 + 2 + 1 leaves 4 tagged. Asking for 12
    // drains all 10 and still reports false.
    const Case cases[] = {
        {"tagged chest before the least stocked", TAG, 6, true, 0, 2, 2},
        {"least stocked without a tag", "", 6, true, 0, 4, 0},
        {"more than the stock", TAG, 12, false, 0, 0, 0},
        {"bag alone covers it", TAG, 2, true, 1, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so all four stacks are refilled before each payment.
        Put(bag, 0, rope, 3);
        Put(tagged, 0, rope, 5);
        Put(other, 0, rope, 2);
        Put(safe, 0, rope, 50);

        EXPECT_EQ(pool.RemoveItemsFromStock(ItemAndQuantity(rope, c.pay), c.tag), c.covered);
        EXPECT_EQ(bag.GetSlot(0)->Quantity(), c.bagLeft);
        EXPECT_EQ(tagged.GetSlot(0)->Quantity(), c.taggedLeft);
        EXPECT_EQ(other.GetSlot(0)->Quantity(), c.otherLeft);
        EXPECT_EQ(safe.GetSlot(0)->Quantity(), 50);
    }
}

TEST_F(InventoryPoolTest, TakesTheSmallestStackOfAnInventoryFirst) {
    Put(bag, 0, rope, 2);
    Put(bag, 2, rope, 5);
    std::vector<InventoryChangedReasons> changes;
    auto connection = bag.InventoryChanged.Connect(
        [&](InventoryChangedReasons reason, InventorySlot*) { changes.push_back(reason); });

    // The stack of 2 is used up first, then 2 of the 5 are taken, leaving 3 in the last slot.
    EXPECT_EQ(pool.TryToRemoveStock(ItemAndQuantity(rope, 4), bag, 0), 4);
    EXPECT_EQ(Quantities(bag), (std::vector<int>{0, 0, 3}));
    // One event per stack touched, in order: the emptied stack reports a removal, the reduced one
    // a quantity change.
    EXPECT_EQ(changes, (std::vector{InventoryChangedReasons::ItemRemoved,
                                    InventoryChangedReasons::ItemQuantityChanged}));
}

TEST_F(InventoryPoolTest, StockQueriesSkipTheSafe) {
    Put(bag, 0, rope, 3);
    Put(other, 1, rope, 2);
    Put(safe, 0, rope, 50);
    Put(global, 2, cloth, 1);
    Put(other, 2, cloth, 4);
    Put(safe, 1, cloth, 1);
    // The bag is already registered, so the size expected below stays 5.
    pool.AddInventory(&bag);

    EXPECT_EQ(pool.Inventories().size(), 5u);
    EXPECT_EQ(pool.GetQuantityOfItem(rope), 5);
    int left = 0;
    EXPECT_TRUE(pool.CheckStock(ItemAndQuantity(rope, 5), left));
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(pool.CheckStock(ItemAndQuantity(rope, 6), left));
    EXPECT_EQ(left, -1);
    // The rope is covered, but countable cloth is 1 + 4 = 5. The single cloth in the Safe would
    // make it 6 and wrongly pass.
    const ItemAndQuantity costs[] = {{rope, 5}, {cloth, 6}};
    EXPECT_FALSE(pool.CheckStock(costs));

    // Starts with a stale entry to show that the query clears the list.
    std::vector<const InventoryItemSO*> found{rope};
    EXPECT_TRUE(pool.GetAllItemByCategory(ItemCategories::Consumable, found));
    EXPECT_EQ(found, (std::vector<const InventoryItemSO*>{cloth, cloth}));

    Inventory* least = nullptr;
    EXPECT_TRUE(pool.GetInventoryWithLessResourceOfType(rope, least));
    EXPECT_EQ(least, &other);
    Inventory* first = nullptr;
    EXPECT_TRUE(pool.GetFirstInventoryOfType(InventoryTypes::Safe, first));
    EXPECT_EQ(first, &safe);
    EXPECT_FALSE(pool.GetFirstInventoryOfType(InventoryTypes::Bench, first));
    EXPECT_EQ(first, nullptr);

    // Taken out before the clear, so this chest keeps its 4 cloth while the pool's total falls to
    // 0.
    pool.RemoveInventory(&other);
    pool.Clear();
    EXPECT_EQ(pool.GetQuantityOfItem(cloth), 0);
    EXPECT_EQ(other.GetSlot(2)->Quantity(), 4);
}

TEST_F(InventoryPoolTest, TheMainPoolIsTheMainLocalPlayers) {
    // Needs to run while no main local player exists, hence before the setup below.
    EXPECT_EQ(InventoryPool::GetMainInventoryPool(), nullptr);
    auto* player = platform::GameObject::Create("Game Controller")->AddComponent<SurvivorPlayer>();
    {
        platform::LogCapture quiet;
        player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
    }
    EXPECT_EQ(InventoryPool::GetMainInventoryPool(), &player->InventoryPool());
}

}  // namespace
