#include "items/shop/ShopSlotUiContentTooltip.h"

#include "items/shop/ShopSlotUI.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {

REGISTER_COMPONENT(ShopSlotUiContentTooltip);
REGISTER_COMPONENT(ShopSlotUIContentTooltipButton);

Tooltip* ShopSlotUiContentTooltip::Show(platform::RectTransform* target, platform::Vector2 offset,
                                        TOOLTIP_POSITION toolTipPosition,
                                        const std::function<void()>& doAnimation) {
    // The shop's icon is a ShopSlotUIContentTemplate, so the refusal names it
    // and this tooltip rather than the inventory's slot and tooltip.
    return ShowHeldItem<ShopSlotUIContentTemplate>(
        target, offset, toolTipPosition, doAnimation, "ShopSlotUIContentTemplate",
        "Shop Slot Ui Content Tooltip",
        [](const ShopSlotUIContentTemplate& icon) -> const InventoryItemData* {
            return icon.CanShowTooltip() ? icon.GetItem().get() : nullptr;
        });
}

void ShopSlotUIContentTooltipButton::Awake() {
    if (!m_inventoryItem)
        m_inventoryItem = GetComponent<ShopSlotUIContentTemplate>();
    JQWTooltipButton::Awake();
}

bool ShopSlotUIContentTooltipButton::HolderMayShow() const {
    const ShopSlotUIContentTemplate* icon = m_inventoryItem.Get();
    return icon != nullptr && icon->CanShowTooltip();
}

}  // namespace game
