// One slot of the save editor's screen: a toggle that shows one item record
// (an equipment, bag or global record, or a picker entry's definition) with
// its icon, quantity, durability bar, empty-slot watermark and invalid mark.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "items/inventory/InventorySlotType.h"
#include "platform/math/Color.h"
#include "save/SerializableItemData.h"

namespace game {

class GameItemSO;

// Where a slot belongs.
enum class SaveGameSummaryLocation : int32_t { Equipment = 0, Bag = 1, Global = 2, ItemPopup = 3 };

class SimpleItemSlot {
public:
    static constexpr platform::Color GREEN{105.0f / 255.0f, 183.0f / 255.0f, 103.0f / 255.0f, 1.0f};
    static constexpr platform::Color RED{180.0f / 255.0f, 67.0f / 255.0f, 67.0f / 255.0f, 1.0f};
    static constexpr platform::Color FADE{1.0f, 1.0f, 1.0f, 64.0f / 255.0f};

    SimpleItemSlot() = default;
    SimpleItemSlot(SaveGameSummaryLocation location, InventorySlotType slotType)
        : m_slotType(slotType), m_location(location) {}

    // Shows the record (kept by reference: edits of the record are edits of
    // the slot's record). The toggle becomes interactable; a missing record,
    // type None, or a quantity of 0 or less outside the global slots shows
    // as empty. A type the item database does not know is "Missing!".
    void SetItem(std::shared_ptr<SerializableItemData> record);
    // A new record of the definition (quantity 1, durability 1); none resets.
    void SetItem(const GameItemSO* definition);
    // No item shown and not interactable; the record reference stays.
    void ResetItem();
    // An equipable item shown outside the global slots needs a valid model
    // reference ("No Prefab!").
    void ValidateItem();
    void SetValid(bool state);

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool value) { m_isOn = value; }
    // The slot's object is active (picker entries beyond the result hide).
    bool Active() const { return m_active; }
    void SetActive(bool value) { m_active = value; }
    InventorySlotType SlotType() const { return m_slotType; }
    SerializableItemData* Data() const { return m_data.get(); }
    const std::shared_ptr<SerializableItemData>& DataPtr() const { return m_data; }
    const GameItemSO* Item() const { return m_item; }
    bool IsValid() const { return m_isValid; }
    const std::string& ErrorMessage() const { return m_errorMessage; }
    SaveGameSummaryLocation Location() const { return m_location; }

    // What the slot shows.
    const std::string& QuantityText() const { return m_quantityText; }
    platform::Color QuantityColor() const { return m_quantityColor; }
    const std::string& Icon() const { return m_icon; }
    bool IconEnabled() const { return m_iconEnabled; }
    platform::Color IconColor() const { return m_iconColor; }
    bool DurabilityShown() const { return m_durabilityShown; }
    float DurabilityFill() const { return m_durabilityFill; }
    platform::Color DurabilityColor() const { return m_durabilityColor; }
    bool WatermarkShown() const { return m_watermarkShown; }
    bool InvalidShown() const { return m_invalidShown; }

private:
    InventorySlotType m_slotType = InventorySlotType::None;
    SaveGameSummaryLocation m_location = SaveGameSummaryLocation::Bag;
    std::shared_ptr<SerializableItemData> m_data;
    const GameItemSO* m_item = nullptr;
    bool m_isValid = true;
    std::string m_errorMessage;
    bool m_interactable = false;
    bool m_isOn = false;
    bool m_active = true;

    std::string m_quantityText;
    platform::Color m_quantityColor = platform::Color::white();
    std::string m_icon;
    bool m_iconEnabled = false;
    platform::Color m_iconColor = platform::Color::white();
    bool m_durabilityShown = false;
    float m_durabilityFill = 1.0f;
    platform::Color m_durabilityColor = GREEN;
    bool m_watermarkShown = true;
    bool m_invalidShown = false;
};

}  // namespace game
