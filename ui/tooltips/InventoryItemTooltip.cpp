#include "ui/tooltips/InventoryItemTooltip.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/ItemSlotUI.h"

namespace game {

REGISTER_COMPONENT(InventoryItemTooltip);
REGISTER_COMPONENT(InventoryItemTooltipButton);

Tooltip* InventoryItemTooltip::Show(platform::RectTransform* target, platform::Vector2 offset,
                                    TOOLTIP_POSITION toolTipPosition,
                                    const std::function<void()>& doAnimation) {
    return ShowHeldItem<ItemSlotUI>(
        target, offset, toolTipPosition, doAnimation, "ItemSlotUI", "Inventory Item Tooltip",
        [](const ItemSlotUI& slotUI) -> const InventoryItemData* {
            return slotUI.IsEmpty() ? nullptr : slotUI.GetSlot()->InventoryItemData().get();
        });
}

bool InventoryItemTooltipButton::HolderMayShow() const {
    const ItemSlotUI* slot = m_inventoryItem.Get();
    return slot != nullptr && !slot->IsEmpty() && slot->CanShowTooltip();
}

void InventoryItemTooltipButton::BeforeDelayedShow() {
    m_inventoryItem.Get()->SetShowTooltip(true);
}

void InventoryItemTooltipButton::Awake() {
    JQWTooltipButton::Awake();
    ForEachPart(PartResolver(*this));
    if (!m_inventoryItem.Get())
        m_inventoryItem.Set(GetComponent<ItemSlotUI>());
}

void InventoryItemTooltipButton::Deserialize(platform::JsonReader& reader) {
    JQWTooltipButton::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
