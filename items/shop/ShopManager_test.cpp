#include "items/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/loot/LootTableSO.h"
#include "items/shop/ShopRewardInfo.h"
#include "items/shop/ShopTestSupport.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/Object.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;
using testing::ShopTest;
using S = TransactionValidationState;

class ShopManagerTest : public ShopTest {
protected:
    // Windows the payment flows open; the conversion answer waits in
    // `pendingConversion` until the test gives it.
    void RegisterWindows() {
        TransactionWindowOpeners::SetHardCoinConversionOpener(
            [this](const TransactionPtr& t, InventoryPool&, TransactionWindowOpeners::Answer a) {
                pendingConversion = [t, a = std::move(a)](bool accepted) { a(t, accepted); };
                return true;
            });
        TransactionWindowOpeners::SetShopHardCoinsTabSelector([this] {
            ++hardCoinTabSelections;
            return true;
        });
    }

    std::function<void(bool)> pendingConversion;
    int hardCoinTabSelections = 0;
};

TEST_F(ShopManagerTest, RefusesBeforeInitializeAndWithoutAPriceAndChangesNothing) {
    struct Case {
        const char* name;
        bool initialize;
        bool priced;
        const char* error;
    };
    const Case cases[] = {
        {"not initialized", false, true, "[ERROR] [SHOP MANAGER] The Store is not ready yet"},
        {"no price", true, false,
         "[ERROR] [SHOP MANAGER] Error in trying to buy SurvivalPack Product in not Ready to Buy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.initialize)
            shop->Initialize(player);
        Put(global, coin, 100);
        const auto offer = Offer(
            c.priced ? std::vector<ItemAndQuantity>{{coin, 10}} : std::vector<ItemAndQuantity>{},
            rope, 2);
        LogCapture capture;
        shop->BuyProduct(offer, "", "");
        EXPECT_TRUE(capture.Contains(LogType::Error, c.error));
        EXPECT_TRUE(saves.empty());
        EXPECT_EQ(Stock(coin), 100);
        EXPECT_TRUE(SafeContents().empty());
        EXPECT_EQ(player->ShopTransactionData().State(), S::None);
        global.Clear();
    }
}

TEST_F(ShopManagerTest, PaysSavesTheRecordFirstThenGrantsClearsAndSavesAgain) {
    struct Case {
        const char* name;
        int coins, logs;  // in stock
        std::vector<ItemAndQuantity> price;
        bool acceptConversion;
        int coinsAfter, logsAfter;
    };
    const Case cases[] = {
        {"with resources", 0, 5, {{log, 3}}, false, 0, 2},
        {"with hard coins", 50, 0, {{coin, 30}}, false, 20, 0},
        {"resources short, rest in hard coins", 10, 1, {{log, 3}}, true, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saves.clear();
        global.Clear();
        bag.Clear();
        safe.Clear();
        RegisterWindows();
        shop->Initialize(player);
        player->SetIsPaymentUser(false);
        if (c.coins > 0)
            Put(global, coin, c.coins);
        if (c.logs > 0)
            Put(bag, log, c.logs);
        const auto offer = Offer(c.price, rope, 2);

        shop->BuyProduct(offer, "Featured", "BuyButton");
        if (pendingConversion)
            std::exchange(pendingConversion, nullptr)(c.acceptConversion);

        ASSERT_EQ(saves.size(), 2u);
        EXPECT_EQ(saves[0].state, S::ToProcess);
        EXPECT_EQ(saves[0].uniqueId, "SurvivalPack_0_Equipment");
        EXPECT_EQ(saves[0].coins, c.coins);
        EXPECT_EQ(saves[0].logs, c.logs);
        EXPECT_EQ(saves[1].state, S::None);
        EXPECT_EQ(saves[1].uniqueId, "");
        EXPECT_EQ(Stock(coin), c.coinsAfter);
        EXPECT_EQ(Stock(log), c.logsAfter);
        EXPECT_EQ(SafeContents(), (std::vector<std::pair<const InventoryItemSO*, int>>{{rope, 2}}));
        EXPECT_TRUE(player->IsPaymentUser());
        EXPECT_EQ(shop->CurrentState(), &shop->IdleState());
    }
}

TEST_F(ShopManagerTest, RefusesWhenThePlayerCannotPayAndTakesAndGrantsNothing) {
    struct Case {
        const char* name;
        int coins, logs;
        std::vector<ItemAndQuantity> price;
        bool windows;
        bool acceptConversion;
        int tabSelections;
    };
    const Case cases[] = {
        {"hard coins short", 5, 0, {{coin, 30}}, true, false, 1},
        {"resources short, conversion declined", 100, 1, {{log, 3}}, true, false, 0},
        {"resources short, no conversion window", 100, 1, {{log, 3}}, false, false, 0},
        {"resources and hard coins short", 0, 1, {{log, 3}}, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saves.clear();
        global.Clear();
        bag.Clear();
        hardCoinTabSelections = 0;
        TransactionWindowOpeners::Reset();
        if (c.windows)
            RegisterWindows();
        shop->Initialize(player);
        player->SetIsPaymentUser(false);
        if (c.coins > 0)
            Put(global, coin, c.coins);
        Put(bag, log, c.logs);

        shop->BuyProduct(Offer(c.price, rope, 2), "", "");
        if (pendingConversion)
            std::exchange(pendingConversion, nullptr)(c.acceptConversion);

        EXPECT_EQ(Stock(coin), c.coins);
        EXPECT_EQ(Stock(log), c.logs);
        EXPECT_TRUE(SafeContents().empty());
        EXPECT_FALSE(player->IsPaymentUser());
        EXPECT_EQ(saves.size(), 1u);
        EXPECT_EQ(hardCoinTabSelections, c.tabSelections);
        EXPECT_EQ(shop->CurrentState(), &shop->IdleState());
    }
}

TEST_F(ShopManagerTest, AFailedPaymentClearsTheRecordWithoutSaving) {
    shop->Initialize(player);
    Put(global, coin, 100);
    platform::Object::Destroy(manager->gameObject());
    Frames(1);
    ASSERT_EQ(TransactionManager::Instance(), nullptr);

    shop->BuyProduct(Offer({{coin, 10}}, rope, 2), "", "");

    EXPECT_EQ(player->ShopTransactionData().State(), S::None);
    EXPECT_EQ(player->ShopTransactionData().ShopContentUniqueId(), "");
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(Stock(coin), 100);
    EXPECT_TRUE(SafeContents().empty());
}

// A conversion answered after another purchase took the record still grants
// what it paid for, once.
TEST_F(ShopManagerTest, ALatePaymentGrantsTheOfferItPaidFor) {
    RegisterWindows();
    shop->Initialize(player);
    Put(global, coin, 100);
    Put(bag, log, 1);
    shop->BuyProduct(Offer({{log, 3}}, rope, 2), "", "");
    ASSERT_TRUE(pendingConversion);
    auto answer = std::exchange(pendingConversion, nullptr);
    shop->BuyProduct(Offer({{coin, 10}}, tarp, 1, ShopContentType::MedikitPack), "", "");
    ASSERT_EQ(SafeContents(), (std::vector<std::pair<const InventoryItemSO*, int>>{{tarp, 1}}));

    answer(true);

    EXPECT_EQ(SafeContents(),
              (std::vector<std::pair<const InventoryItemSO*, int>>{{tarp, 1}, {rope, 2}}));
    EXPECT_EQ(Stock(log), 0);
    EXPECT_EQ(player->ShopTransactionData().State(), S::None);
}

TEST_F(ShopManagerTest, GrantsFixedItemsWalkieLootAndDrawsInThatOrder) {
    testing::TestWalkieSO walkie(ItemIds::WalkieR3);
    LootTableSO table;
    table.m_type = LootTableType::Fixed;
    LootTableItem entry(tarp, 1.0f);
    entry.m_overrideDropWeight = true;
    table.m_fixedItems.push_back(entry);

    auto offer = Offer({{coin, 10}}, rope, 2);
    offer->LootTableQuery()->FixedItems().push_back(
        std::make_unique<InventorySlot>(InventorySlotType::All, log, 1, Rarity::R1, 1.0f, nullptr));
    offer->m_survivorFixed = &walkie;
    offer->LootTableQuery()->SetLootTable(&table);
    offer->LootTableQuery()->SetWeightedRolls({LootOptions::RollsWeightedData(1, 1.0f)});
    offer->RandomItemSet()->m_rolls = 2;
    offer->RandomItemSet()->m_itemsAndWeights.emplace_back(
        1.0f, 0.0f,
        std::make_unique<InventorySlot>(InventorySlotType::All, rope, 5, Rarity::R1, 1.0f,
                                        nullptr));

    platform::Random::ScopedSeed seed(7);
    const std::vector<ShopReward> rewards =
        ShopProcessTransactionState::CollectRewards(*offer, *shop);
    struct Expected {
        const InventoryItemSO* item;
        int quantity;
        bool random;
    };
    const Expected expected[] = {{rope, 2, false}, {log, 1, false}, {&walkie, 1, true},
                                 {tarp, 1, true},  {rope, 5, true}, {rope, 5, true}};
    ASSERT_EQ(rewards.size(), std::size(expected));
    for (size_t i = 0; i < rewards.size(); ++i) {
        EXPECT_EQ(rewards[i].Slot().InventoryItem(), expected[i].item) << i;
        EXPECT_EQ(rewards[i].Slot().Quantity(), expected[i].quantity) << i;
        EXPECT_EQ(rewards[i].IsRandomReward(), expected[i].random) << i;
    }

    // Bought, the six rewards land in the four-slot Safe in the same order.
    shop->Initialize(player);
    Put(global, coin, 10);
    shop->BuyProduct(offer, "", "");
    const std::vector<std::pair<const InventoryItemSO*, int>> inbox{
        {rope, 2}, {log, 1}, {&walkie, 1}, {tarp, 1}, {rope, 5}, {rope, 5}};
    EXPECT_EQ(SafeContents(), inbox);
    EXPECT_EQ(Stock(coin), 0);
}

TEST_F(ShopManagerTest, ChangingToTheCurrentStateDoesNotEnterItAgain) {
    shop->SetShowLogs(true);
    shop->IdleState().SetId("Idle");
    LogCapture capture;
    shop->Initialize(player);
    shop->ChangeState(&shop->IdleState(), nullptr);
    EXPECT_TRUE(capture.Contains("Change State to ShopIdleState."));
    size_t entries = 0;
    for (const auto& entry : capture.Entries())
        entries += entry.message.find("Enter Idle") != std::string::npos;
    EXPECT_EQ(entries, 1u);
}

TEST(InProgressShopTransactionDataTest, SavesEveryFieldButTheContentAndReadsThemBack) {
    InProgressShopTransactionData record("TacticalPack_3_Equipment", ShopContentType::TacticalPack,
                                         "Featured", "Buy",
                                         platform::DateTime(2023, 6, 2, 10, 0, 0), "pack_3");
    record.SetState(S::ToProcess);
    record.SetShopContent(std::make_shared<ShopContent>());
    platform::BinaryWriter writer;
    record.Serialize(writer);

    InProgressShopTransactionData read;
    platform::BinaryReader reader(writer.Data());
    read.Deserialize(reader, 1, 1);
    EXPECT_EQ(read.ToString(), record.ToString());
    EXPECT_FALSE(read.HasContent());
    EXPECT_EQ(read.ToString(),
              "Shop Content Unique Id : TacticalPack_3_EquipmentShop Content Id : TacticalPack"
              "\nOpen Tab Name : Featured \nButton Clicked Name : Buy \nProduct Id: pack_3 "
              "\nDate : 06/02/2023 10:00:00\nState : ToProcess\n");

    record.ClearTransaction();
    EXPECT_EQ(record.State(), S::None);
    EXPECT_EQ(record.ShopContentType(), ShopContentType::None);
    EXPECT_EQ(record.TransactionDate(), platform::DateTime::MinValue());
    EXPECT_TRUE(record.HasContent());
}

}  // namespace
}  // namespace game
