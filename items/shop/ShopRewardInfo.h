// A reward bundle: item slots, each fixed or random, and the chest that
// presents them. The shop makes one per purchase; quests and stories carry
// one in their assets. Applying it puts hard coins into the player's Global
// inventory, turns experience items into experience and everything else into
// the Safe inventory (the shop's inbox).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/inventory/InventorySlot.h"
#include "items/shop/ShopTypes.h"
#include "platform/math/Color.h"

namespace game {

class ShopReward {
public:
    // A new empty slot.
    ShopReward();
    // Holds its own copy of the slot's item data; slot properties are not
    // copied.
    ShopReward(const InventorySlot& slot, bool isRandomReward);
    ShopReward(const ShopReward& other);
    ShopReward& operator=(const ShopReward& other);
    ShopReward(ShopReward&&) = default;
    ShopReward& operator=(ShopReward&&) = default;

    InventorySlot& Slot() const { return *m_slot; }
    bool IsRandomReward() const { return m_isRandomReward; }

private:
    std::unique_ptr<InventorySlot> m_slot;
    bool m_isRandomReward = false;
};

class ShopRewardInfo {
public:
    // The stored preference set once the first bundle was ever applied.
    static constexpr const char* TOOLTIP_SHOP_KEY = "TooltipShop";

    // White chest, no rewards.
    ShopRewardInfo() = default;
    // Copies every reward, in order.
    ShopRewardInfo(game::ChestRewardType chestRewardType, const platform::Color& chestRewardColor,
                   const std::vector<ShopReward>& rewards);

    game::ChestRewardType ChestRewardType() const { return m_chestRewardType; }
    const platform::Color& ChestRewardColor() const { return m_chestRewardColor; }
    const std::vector<ShopReward>& Rewards() const { return m_rewards; }

    // Grants the bundle to the shop manager's inventories: hard coins to the
    // Global inventory, experience items as experience, anything else to the
    // Safe inventory, which grows by a slot whenever it has no free one.
    // Every inventory receives stacks of its own (copies with new ids), so
    // the bundle, and the asset it may live in, is never changed by the
    // inventories' later merges and moves. `quest` and `story` name the
    // source for analytics only. Nothing happens without a shop manager.
    void ApplyRewards(const std::string& quest, const std::string& story) const;
    // Merges the entries of one item definition into the first of them (its
    // item data the last absorbed one's, its quantity the sum), keeping the
    // order of first occurrence and the random flags.
    void MergeRewards();

private:
    game::ChestRewardType m_chestRewardType = game::ChestRewardType::Wood;
    platform::Color m_chestRewardColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<ShopReward> m_rewards;
};

}  // namespace game
