#include "screens/ItemSlotUI.h"

#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ItemSlotUI);

void ItemSlotUI::Initialize(Inventory& inventory, int index) {
    SetSlot(inventory.GetSlot(index));
    IsDisabled = false;
    m_selected = false;
    Refresh();
}

void ItemSlotUI::Refresh() {
    platform::Image* icon = m_icon.Get();
    if (icon == nullptr)
        return;
    const InventoryItemSO* item = IsEmpty() ? nullptr : m_slot->InventoryItem();
    icon->SetSprite(item != nullptr ? item->Icon() : "");
    icon->gameObject()->SetActive(item != nullptr);
}

void ItemSlotUI::Clear() {
    if (platform::Image* icon = m_icon.Get())
        icon->gameObject()->SetActive(false);
}

void ItemSlotUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
