/*
 * Turns an item record or an item definition into the display state of one slot. Both SetItem
 * overloads start from ResetItem, so nothing drawn for the previous item carries over, and then
 * fill in the icon, quantity and durability. ValidateItem runs last, because it reads the record
 * and definition just stored, and SetValid turns its verdict into colours and the invalid mark.
 */
#include "devtools/admin/SimpleItemSlot.h"

#include <utility>

#include "items/definitions/GameItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"

namespace game {

void SimpleItemSlot::ResetItem() {
    m_item = nullptr;
    m_interactable = false;
    m_quantityText.clear();
    m_quantityColor = platform::Color::white();
    m_icon.clear();
    m_iconEnabled = false;
    m_iconColor = platform::Color::white();
    m_durabilityShown = false;
    m_watermarkShown = true;
    m_invalidShown = false;
}

void SimpleItemSlot::SetItem(std::shared_ptr<SerializableItemData> record) {
    ResetItem();
    // An empty slot is never invalid: the mark of an item shown before (a
    // deleted "Missing!" one) must not stay on it.
    SetValid(true);
    m_interactable = true;
    m_data = std::move(record);
    const bool global = m_location == SaveGameSummaryLocation::Global;
    // Returning here keeps the watermark from ResetItem while the slot stays interactable. A
    // global record with quantity 0 passes and is drawn as an item.
    if (m_data == nullptr || m_data->Type() == ItemIds::None ||
        (m_data->Quantity() <= 0 && !global))
        return;
    const ItemDatabase* database = ItemDatabase::Instance();
    // A null database ends in the same "Missing!" state as an unknown type.
    m_item = database != nullptr ? database->GetItem(m_data->Type()) : nullptr;
    if (m_item == nullptr) {
        m_errorMessage = "Missing!";
        SetValid(false);
        return;
    }
    // A single item outside the global slots gets no number; a global one shows its count even at
    // 0 or 1.
    if (m_data->Quantity() > 1 || global)
        m_quantityText = std::to_string(m_data->Quantity());
    m_icon = m_item->Icon();
    m_iconEnabled = true;
    m_durabilityFill = m_data->Durability();
    // Exactly 0.25 is already red.
    m_durabilityColor = m_data->Durability() > 0.25f ? GREEN : RED;
    // Stacks hide the bar: durability 0.5 shows it at quantity 1 but not at quantity 3.
    m_durabilityShown = m_data->Durability() < 0.99f && m_data->Quantity() < 2;
    m_watermarkShown = false;
    ValidateItem();
}

void SimpleItemSlot::SetItem(const GameItemSO* definition) {
    if (definition == nullptr) {
        ResetItem();
        return;
    }
    ResetItem();
    m_interactable = true;
    // The slot gets a fresh record of its own, so edits made through it touch no earlier record.
    m_data = std::make_shared<SerializableItemData>(definition->Id(), 1, 1.0f);
    m_item = definition;
    m_icon = definition->Icon();
    m_iconEnabled = true;
    m_durabilityFill = 1.0f;
    m_durabilityColor = GREEN;
    m_watermarkShown = false;
    ValidateItem();
}

void SimpleItemSlot::ValidateItem() {
    const bool holdsItem = m_data != nullptr && m_data->Type() != ItemIds::None;
    if (m_item != nullptr && m_location != SaveGameSummaryLocation::Global && holdsItem) {
        if (const auto* item = dynamic_cast<const InventoryItemSO*>(m_item)) {
            const InventorySlotType type = item->SlotType();
            // These slot types are exempt from the model check.
            if (type != InventorySlotType::None && type != InventorySlotType::All &&
                type != InventorySlotType::UsableItem &&
                !item->ItemTemplate().RuntimeKeyIsValid()) {
                m_errorMessage = "No Prefab!";
                SetValid(false);
                return;
            }
        }
    }
    SetValid(true);
}

void SimpleItemSlot::SetValid(bool state) {
    // An invalid item stays visible, with icon and text faded to about a quarter opacity. The
    // error text is cleared only on the valid path, so callers can set it before passing false.
    m_invalidShown = !state;
    const platform::Color color = state ? platform::Color::white() : FADE;
    m_iconColor = color;
    m_quantityColor = color;
    if (state)
        m_errorMessage.clear();
    m_isValid = state;
}

}  // namespace game
