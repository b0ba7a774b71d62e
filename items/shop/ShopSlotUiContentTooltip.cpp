#include "items/shop/ShopSlotUiContentTooltip.h"

#include <string>

#include "items/shop/ShopSlotUI.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {

REGISTER_COMPONENT(ShopSlotUiContentTooltip);
REGISTER_COMPONENT(ShopSlotUIContentTooltipButton);

Tooltip* ShopSlotUiContentTooltip::Show(platform::RectTransform* target, platform::Vector2 offset,
                                        TOOLTIP_POSITION toolTipPosition,
                                        const std::function<void()>& doAnimation) {
    if (target == nullptr)
        return nullptr;
    auto* icon = target->GetComponent<ShopSlotUIContentTemplate>();
    if (icon == nullptr) {
        platform::Debug::LogError("[ERROR] The taget " + target->gameObject()->name() +
                                  " doesn't have a ItemSlotUI Component which is necessary in "
                                  "Inventory Item Tooltip");
        return nullptr;
    }
    if (!icon->CanShowTooltip() || !icon->GetItem())
        return nullptr;
    SetItem(*icon->GetItem());
    return ItemTooltip::Show(target, offset, toolTipPosition, doAnimation);
}

void ShopSlotUIContentTooltipButton::Awake() {
    if (!m_inventoryItem)
        m_inventoryItem = GetComponent<ShopSlotUIContentTemplate>();
    JQWTooltipButton::Awake();
}

bool ShopSlotUIContentTooltipButton::IconMayShow() const {
    const ShopSlotUIContentTemplate* icon = m_inventoryItem.Get();
    return icon != nullptr && icon->CanShowTooltip();
}

void ShopSlotUIContentTooltipButton::OnPressButton(platform::GameObject* /*source*/,
                                                   bool isPressed) {
    if (m_pendingShow)
        StopCoroutine(m_pendingShow);
    m_pendingShow = {};
    if (!IconMayShow()) {
        if (ToolTipManager* manager = ToolTipManager::Instance())
            manager->HideAllTooltips();
        return;
    }
    if (!tooltipEnabled)
        return;
    if (tooltip == nullptr) {
        platform::Debug::LogError("[ERROR] No tooltip prefab assigned in this tooltip " +
                                  gameObject()->name() + " ");
        return;
    }
    if (isPressed) {
        m_pendingShow = StartCoroutine(ShowIconTooltipWithDelay());
        return;
    }
    if (hideOnRelease)
        Hide();
}

platform::Routine ShopSlotUIContentTooltipButton::ShowIconTooltipWithDelay() {
    co_await platform::WaitForSeconds(secondsToEnable);
    m_pendingShow = {};
    // The icon may have been emptied while the finger was down.
    if (!IconMayShow()) {
        if (ToolTipManager* manager = ToolTipManager::Instance())
            manager->HideAllTooltips();
        co_return;
    }
    // TODO: the tooltip sound as a 2D sound on the UI mixer, with the sound
    // manager's 2D play.
    ShowToolTip();
}

}  // namespace game
