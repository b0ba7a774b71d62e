/*
 * Fills an inventory template from JSON. Inventory::Deserialize reads the inventory's own fields,
 * then has ReadSlot build each slot with its stack, and finally links the slots back to the
 * inventory. Values outside their permitted range are reported on the reader under the field's
 * name.
 */
#include "items/inventory/InventorySO.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(InventorySO);

namespace {

void ReadSlot(platform::JsonReader& reader, InventorySlot& slot) {
    // Preset to All, which is what a slot without the field gets. A value such as 132 (128 + 4)
    // passes, while 0, negative numbers and unknown bits are refused.
    int bits = ToBits(InventorySlotType::All);
    if (reader.Optional("m_slotType", bits) && (bits <= 0 || (bits & ~kKnownSlotTypeBits) != 0))
        reader.Error("m_slotType", "must be a non-empty set of the slot type bits");
    slot.SetSlotType(static_cast<InventorySlotType>(bits));
    bool autoApply = false;
    reader.Optional("m_autoApply", autoApply);
    slot.SetAutoApply(autoApply);
    std::string tag;
    reader.Optional("m_slotTag", tag);
    slot.SetSlotTag(std::move(tag));
    const InventoryItemSO* source = nullptr;
    ReadDefinitionField(reader, "m_source", source, false);
    slot.SetOwner(source);

    const InventoryItemSO* item = nullptr;
    int quantity = 0;
    float durability = 1.0f;
    int colorIndex = 0;
    reader.Object(
        "m_inventoryItemData",
        [&](platform::JsonReader& data) {
            ReadDefinitionField(data, "m_inventoryItem", item, false);
            if (data.Optional("m_quantity", quantity) && quantity < 0)
                data.Error("m_quantity", "must not be negative");
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused as well.
            if (data.Optional("m_durabilityNormalized", durability) &&
                !(durability >= 0.0f && durability <= 1.0f))
                data.Error("m_durabilityNormalized", "must lie in 0..1");
            data.Optional("m_colorIndex", colorIndex);
        },
        false);
    // Built even when the item data is absent: the slot then holds a stack with a null item and
    // quantity 0, and counts as empty.
    auto stack = std::make_shared<InventoryItemData>(item, quantity, Rarity::None, durability);
    stack->SetColorIndex(colorIndex);
    slot.SetInventoryItemData(std::move(stack));
}

}  // namespace

void Inventory::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_inventoryName", m_inventoryName);
    reader.Optional("m_inventoryKeyName", m_inventoryKeyName);
    reader.Optional("m_colorIndex", m_colorIndex);
    reader.OptionalEnum("m_inventoryType", m_inventoryType, EnumNames(m_inventoryType));
    reader.Optional("m_inventoryTag", m_inventoryTag);
    reader.Optional("m_acceptItems", m_acceptItems);
    reader.Optional("m_sendLootAnalyticsEvents", m_sendLootAnalyticsEvents);
    reader.Optional("m_ownerName", m_ownerName);
    // Drops earlier slots, as the array below only appends.
    m_inventory.clear();
    reader.Array(
        "m_inventory",
        [this](platform::JsonReader& element, size_t) {
            auto slot = std::make_unique<InventorySlot>();
            ReadSlot(element, *slot);
            m_inventory.push_back(std::move(slot));
        },
        false);
    // Runs after the array because ReadSlot does not set a slot's parent.
    RefreshParentToAllSlots();
}

}  // namespace game
