#include "items/shop/ShopRewardInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/progress/TableExperienceModule.h"
#include "items/shop/ShopTestSupport.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {
namespace {

using testing::PricedItemSO;
using testing::ShopTest;

ShopReward Reward(const InventoryItemSO* item, int quantity, bool random = false) {
    const InventorySlot slot(InventorySlotType::All, item, quantity, Rarity::R1, 1.0f, nullptr);
    return ShopReward(slot, random);
}

TEST(ShopRewardInfoTest, MergesEntriesOfOneItemInOrderOfFirstOccurrence) {
    const PricedItemSO wood(ItemIds::Wood1Log, 1.0f, 10);
    const PricedItemSO nails(ItemIds::Rope, 1.0f, 10);
    const PricedItemSO cloth(ItemIds::Cloth, 1.0f, 10);
    ShopRewardInfo info(ChestRewardType::Metal, platform::Color(1, 0, 0, 1),
                        {Reward(&wood, 2), Reward(&nails, 3, true), Reward(&wood, 1, true),
                         Reward(&nails, 1), Reward(&cloth, 1, true)});
    info.MergeRewards();
    struct Expected {
        const InventoryItemSO* item;
        int quantity;
        bool random;
    };
    const Expected expected[] = {{&wood, 3, false}, {&nails, 4, true}, {&cloth, 1, true}};
    ASSERT_EQ(info.Rewards().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(info.Rewards()[i].Slot().InventoryItem(), expected[i].item) << i;
        EXPECT_EQ(info.Rewards()[i].Slot().Quantity(), expected[i].quantity) << i;
        EXPECT_EQ(info.Rewards()[i].IsRandomReward(), expected[i].random) << i;
    }
}

class ShopRewardsTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        shop->Initialize(player);
    }
};

// A bundle kept in a definition (a quest's reward) is granted again and again:
// the inventories get stacks of their own, so neither the grant nor what the
// player then does with the stacks changes the bundle.
TEST_F(ShopRewardsTest, ABundleGrantedTwiceStaysUnchanged) {
    const PricedItemSO experience(ItemIds::XPItem, 0.0f, 1000);
    Put(global, coin, 5);
    const ShopRewardInfo bundle(ChestRewardType::Wood, platform::Color(1, 1, 1, 1),
                                {Reward(coin, 10), Reward(rope, 3, true), Reward(&experience, 50)});
    ASSERT_EQ(platform::PlayerPrefs::GetInt(ShopRewardInfo::TOOLTIP_SHOP_KEY, 0), 0);

    bundle.ApplyRewards("", "");
    bundle.ApplyRewards("", "");

    EXPECT_EQ(Stock(coin), 25);
    EXPECT_EQ(SafeContents(),
              (std::vector<std::pair<const InventoryItemSO*, int>>{{rope, 3}, {rope, 3}}));
    EXPECT_EQ(bag.GetFilledSlotCount() + chest.GetFilledSlotCount(), 0);
    EXPECT_NE(safe.GetSlot(0)->InventoryItemData(), safe.GetSlot(1)->InventoryItemData());
    EXPECT_NE(safe.GetSlot(0)->InventoryItemData()->Id(),
              safe.GetSlot(1)->InventoryItemData()->Id());
    safe.GetSlot(0)->SetQuantity(1);
    global.SubtractItems(ItemIds::HardCoin, 25);

    ASSERT_EQ(bundle.Rewards().size(), 3u);
    EXPECT_EQ(bundle.Rewards()[0].Slot().Quantity(), 10);
    EXPECT_EQ(bundle.Rewards()[1].Slot().Quantity(), 3);
    EXPECT_EQ(bundle.Rewards()[2].Slot().Quantity(), 50);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(ShopRewardInfo::TOOLTIP_SHOP_KEY, 0), 1);
}

TEST_F(ShopRewardsTest, AFullSafeGrowsBySlotsSoNoRewardIsLost) {
    for (int i = 0; i < safe.SlotCount(); ++i)
        Put(safe, log, 1);
    const ShopRewardInfo bundle(ChestRewardType::Wood, platform::Color(1, 1, 1, 1),
                                {Reward(rope, 1), Reward(tarp, 2), Reward(rope, 4)});
    bundle.ApplyRewards("", "");
    EXPECT_EQ(safe.SlotCount(), 7);
    EXPECT_EQ(safe.GetFilledSlotCount(), 7);
    EXPECT_EQ(safe.GetItemCount(ItemIds::Rope), 5);
    EXPECT_EQ(safe.GetItemCount(ItemIds::Tarp), 2);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(ShopRewardsTest, AnExperienceRewardRaisesTheLocalPlayersLevelAndFillsNoInventory) {
    TableExperienceModule table;
    table.m_experienceTable.m_tableKeys = {{1, 0.0f}, {2, 30.0f}, {3, 100.0f}};
    player->SetTableExperience(&table);
    const PricedItemSO experience(ItemIds::XPItem, 0.0f, 1000);
    const ShopRewardInfo bundle(ChestRewardType::Wood, platform::Color(1, 1, 1, 1),
                                {Reward(&experience, 50)});
    const auto before = Layout();

    bundle.ApplyRewards("", "");

    EXPECT_FLOAT_EQ(player->Experience(), 50.0f);
    EXPECT_EQ(player->Level(), 2);
    EXPECT_EQ(Layout(), before) << "experience enters no inventory";
    player->SetTableExperience(nullptr);
}

}  // namespace
}  // namespace game
