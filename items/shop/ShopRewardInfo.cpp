#include "items/shop/ShopRewardInfo.h"

#include <utility>

#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "items/shop/ShopManager.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {

namespace {

// The experience source the shop's rewards name.
constexpr const char* EXPERIENCE_CONTEXT = "Reward";

// A free-standing slot of type All with a stack of its own: a copy of the
// reward's item data under a new id.
std::unique_ptr<InventorySlot> OwnCopyOf(const InventorySlot& reward) {
    auto data = std::make_shared<InventoryItemData>();
    if (reward.InventoryItemData() != nullptr)
        data->CopyFrom(*reward.InventoryItemData());
    data->SetId("");
    data->GenerateId();
    return std::make_unique<InventorySlot>(InventorySlotType::All, std::move(data), nullptr);
}

// The experience of an experience-item reward goes to the main local player.
void GainExperience(ShopManager& manager, int amount) {
    manager.ShopDebug("Reward experience " + std::to_string(amount));
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr) {
        platform::Debug::LogError("[ERROR] [SHOP MANAGER] No local player to give " +
                                  std::to_string(amount) + " reward experience");
        return;
    }
    player->AddExperience(static_cast<float>(amount), EXPERIENCE_CONTEXT);
}

}  // namespace

ShopReward::ShopReward() : m_slot(std::make_unique<InventorySlot>()) {
    m_slot->SetInventoryItemData(std::make_shared<InventoryItemData>());
}

ShopReward::ShopReward(const InventorySlot& slot, bool isRandomReward)
    : m_slot(std::make_unique<InventorySlot>()), m_isRandomReward(isRandomReward) {
    m_slot->CreateSlotAndCopyInfoFrom(slot, false);
}

ShopReward::ShopReward(const ShopReward& other)
    : ShopReward(*other.m_slot, other.m_isRandomReward) {}

ShopReward& ShopReward::operator=(const ShopReward& other) {
    if (this != &other) {
        m_slot = std::make_unique<InventorySlot>();
        m_slot->CreateSlotAndCopyInfoFrom(*other.m_slot, false);
        m_isRandomReward = other.m_isRandomReward;
    }
    return *this;
}

ShopRewardInfo::ShopRewardInfo(game::ChestRewardType chestRewardType,
                               const platform::Color& chestRewardColor,
                               const std::vector<ShopReward>& rewards)
    : m_chestRewardType(chestRewardType), m_chestRewardColor(chestRewardColor) {
    m_rewards.reserve(rewards.size());
    for (const ShopReward& reward : rewards)
        m_rewards.emplace_back(reward.Slot(), reward.IsRandomReward());
}

void ShopRewardInfo::ApplyRewards(const std::string& quest, const std::string& story) const {
    ShopManager* manager = ShopManager::Instance();
    if (manager == nullptr) {
        platform::Debug::LogError("[ERROR] [SHOP MANAGER] Can't apply rewards without a shop");
        return;
    }
    for (const ShopReward& reward : m_rewards) {
        const InventorySlot& slot = reward.Slot();
        if (slot.IsEmpty())
            continue;
        const ItemIds id = slot.InventoryItem()->Id();
        if (id == ItemIds::HardCoin) {
            MerkaAnalyticsUtils::SendEarnVirtualCurrencyAnalytics(slot.Quantity(), quest, story);
            if (Inventory* global = manager->GlobalInventory()) {
                std::unique_ptr<InventorySlot> own = OwnCopyOf(slot);
                global->AddItemIntelligent(*own, true);
            }
        } else if (id == ItemIds::XPItem) {
            GainExperience(*manager, slot.Quantity());
        } else if (Inventory* safe = manager->SafeInventory()) {
            int freeIndex = -1;
            if (safe->IsFull() || !safe->GetFirstSlotFree(InventorySlotType::All, freeIndex))
                safe->AddSlots(1);
            std::unique_ptr<InventorySlot> own = OwnCopyOf(slot);
            safe->AddItemInFirstFreeSpot(*own);
        }
    }
    if (platform::PlayerPrefs::GetInt(TOOLTIP_SHOP_KEY, 0) == 0) {
        platform::PlayerPrefs::SetInt(TOOLTIP_SHOP_KEY, 1);
        platform::PlayerPrefs::Save();
    }
}

void ShopRewardInfo::MergeRewards() {
    std::vector<bool> absorbed(m_rewards.size(), false);
    for (size_t i = 0; i < m_rewards.size(); ++i) {
        if (absorbed[i])
            continue;
        InventorySlot& first = m_rewards[i].Slot();
        const InventoryItemSO* item = first.InventoryItem();
        if (item == nullptr)
            continue;
        for (size_t j = i + 1; j < m_rewards.size(); ++j) {
            const InventorySlot& other = m_rewards[j].Slot();
            if (absorbed[j] || other.InventoryItem() != item)
                continue;
            const int sum = first.Quantity() + other.Quantity();
            first.InventoryItemData()->CopyFrom(*other.InventoryItemData());
            first.SetQuantity(sum);
            absorbed[j] = true;
        }
    }
    std::vector<ShopReward> kept;
    kept.reserve(m_rewards.size());
    for (size_t i = 0; i < m_rewards.size(); ++i) {
        if (!absorbed[i])
            kept.push_back(std::move(m_rewards[i]));
    }
    m_rewards = std::move(kept);
}

}  // namespace game
