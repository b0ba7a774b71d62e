#include "items/loot/Reward.h"

#include <string_view>

#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/InventorySlot.h"
#include "platform/core/Format.h"

namespace game {

namespace {

std::string_view RarityText(game::Rarity rarity) {
    if (rarity == game::Rarity::None)
        return {};
    for (const auto& [name, value] : kRarityNames) {
        if (value == rarity)
            return name;
    }
    return {};
}

}  // namespace

float Reward::GetDurability(ItemCategories category) const {
    switch (category) {
        case ItemCategories::Weapon:
        case ItemCategories::Clothes:
        case ItemCategories::Tool:
            return m_durability;
        default:
            return 1.0f;
    }
}

bool Reward::GetInventorySlot(std::unique_ptr<InventorySlot>& slot) const {
    slot.reset();
    const ItemDatabase* database = ItemDatabase::Instance();
    const InventoryItemSO* item =
        database != nullptr ? database->GetItem<InventoryItemSO>(m_type) : nullptr;
    if (item == nullptr)
        return false;
    slot = std::make_unique<InventorySlot>(InventorySlotType::All, item, m_quantity, m_rarity,
                                           GetDurability(item->Category()), nullptr);
    return true;
}

std::string Reward::ToString() const {
    const std::string id = game::ToString(m_type);
    const std::string rarity(RarityText(m_rarity));
    if (m_quantity < 2)
        return platform::Format("{0}  {1}", id, rarity);
    return platform::Format("{0}:{1}  {2}", id, m_quantity, rarity);
}

}  // namespace game
