#include "ui/tooltips/InventoryItemTooltip.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/ItemSlotUI.h"

namespace game {

REGISTER_COMPONENT(InventoryItemTooltip);
REGISTER_COMPONENT(InventoryItemTooltipButton);

Tooltip* InventoryItemTooltip::Show(platform::RectTransform* target, platform::Vector2 offset,
                                    TOOLTIP_POSITION toolTipPosition,
                                    const std::function<void()>& doAnimation) {
    if (target == nullptr)
        return nullptr;
    auto* slotUI = target->GetComponent<ItemSlotUI>();
    if (slotUI == nullptr) {
        platform::Debug::LogError("[ERROR] The taget " + target->gameObject()->name() +
                                  " doesn't have a ItemSlotUI Component which is necessary in "
                                  "Inventory Item Tooltip");
        return nullptr;
    }
    const InventorySlot* slot = slotUI->GetSlot();
    if (slotUI->IsEmpty() || slot->InventoryItemData() == nullptr)
        return nullptr;
    SetItem(*slot->InventoryItemData());
    return ItemTooltip::Show(target, offset, toolTipPosition, doAnimation);
}

bool InventoryItemTooltipButton::SlotCanShow() const {
    const ItemSlotUI* slot = m_inventoryItem.Get();
    return slot != nullptr && !slot->IsEmpty() && slot->CanShowTooltip();
}

void InventoryItemTooltipButton::OnPressButton(platform::GameObject* /*source*/, bool isPressed) {
    StopAllCoroutines();
    if (!SlotCanShow()) {
        if (ToolTipManager* manager = ToolTipManager::Instance())
            manager->HideAllTooltips();
        return;
    }
    if (!tooltipEnabled)
        return;
    if (tooltip == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] No tooltip prefab assigned in this tooltip {0} ", gameObject()->name()));
        return;
    }
    if (isPressed)
        StartCoroutine(ShowForSlotWithDelay());
    else if (hideOnRelease)
        Hide();
}

platform::Routine InventoryItemTooltipButton::ShowForSlotWithDelay() {
    co_await platform::WaitForSeconds(secondsToEnable);
    if (SlotCanShow()) {
        m_inventoryItem.Get()->SetShowTooltip(true);
        ShowToolTip();
    } else if (ToolTipManager* manager = ToolTipManager::Instance()) {
        manager->HideAllTooltips();
    }
}

void InventoryItemTooltipButton::Awake() {
    JQWTooltipButton::Awake();
    m_inventoryItem.Resolve(*this, "m_inventoryItem");
    if (!m_inventoryItem.Get())
        m_inventoryItem.Set(GetComponent<ItemSlotUI>());
}

void InventoryItemTooltipButton::Deserialize(platform::JsonReader& reader) {
    JQWTooltipButton::Deserialize(reader);
    m_inventoryItem.Read(reader, "m_inventoryItem");
}

}  // namespace game
