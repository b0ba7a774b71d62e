#include "screens/ItemSlotUI.h"

#include <string>

#include "camera_hud/HudWrites.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/WeaponDurabilityBar.h"

namespace game {

REGISTER_COMPONENT(ItemSlotUI);

void ItemSlotUI::Initialize(Inventory& inventory, int index) {
    // A widget made under a closed window has not woken yet.
    ForEachPart(PartResolver(*this));
    InventorySlot* slot = inventory.GetSlot(index);
    SetSlot(slot);
    m_inventory = slot != nullptr ? &inventory : nullptr;
    m_index = slot != nullptr ? index : -1;
    IsDisabled = false;
    SetSelected(false);
    Refresh();
}

void ItemSlotUI::SetSelected(bool selected) {
    m_selected = selected;
    if (platform::Image* frame = m_selectedFrame.Get())
        hud::SetActive(frame->gameObject(), selected);
}

void ItemSlotUI::Refresh() {
    const InventoryItemSO* item = IsEmpty() ? nullptr : m_slot->InventoryItem();
    if (platform::Image* icon = m_icon.Get()) {
        hud::SetSprite(icon, item != nullptr ? item->Icon() : "");
        hud::SetActive(icon->gameObject(), item != nullptr);
    }
    if (platform::Text* quantity = m_quantityText.Get()) {
        const int count = item != nullptr ? m_slot->Quantity() : 0;
        hud::SetText(quantity, count > 1 ? std::to_string(count) : std::string());
    }
    if (platform::Image* frame = m_rarityFrame.Get()) {
        const int rarity = item != nullptr ? static_cast<int>(item->Rarity()) : 0;
        const bool shown = rarity > 0 && rarity < static_cast<int>(RARITY_COLORS.size());
        if (shown)
            hud::SetColor(frame, RARITY_COLORS[static_cast<size_t>(rarity)]);
        hud::SetActive(frame->gameObject(), shown);
    }
    if (WeaponDurabilityBar* bar = m_durabilityBar.Get())
        bar->Initialize(item != nullptr ? m_slot->InventoryItemData() : nullptr);
}

void ItemSlotUI::Clear() {
    if (platform::Image* icon = m_icon.Get())
        icon->gameObject()->SetActive(false);
    if (platform::Text* quantity = m_quantityText.Get())
        hud::SetText(quantity, "");
    if (platform::Image* frame = m_rarityFrame.Get())
        hud::SetActive(frame->gameObject(), false);
    if (WeaponDurabilityBar* bar = m_durabilityBar.Get())
        bar->Initialize(nullptr);
}

void ItemSlotUI::SetParts(platform::Image* icon, platform::Text* quantity,
                          platform::Image* rarityFrame, platform::Image* selectedFrame,
                          WeaponDurabilityBar* durabilityBar) {
    m_icon.Set(icon);
    m_quantityText.Set(quantity);
    m_rarityFrame.Set(rarityFrame);
    m_selectedFrame.Set(selectedFrame);
    m_durabilityBar.Set(durabilityBar);
}

void ItemSlotUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
