// One cell of an inventory: what it accepts, the stack it holds (shared by
// reference with any slot the stack was copied into), whether filling it
// equips the item, and which item provides the cell.
#pragma once

#include <string>

#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlotType.h"
#include "platform/core/Event.h"

namespace game {

class Inventory;

// Marker base of the slot views' data.
class BaseSlot {
public:
    virtual ~BaseSlot() = default;
};

class InventorySlot : public BaseSlot {
public:
    // No stack until one is copied in (CreateSlotAndCopyInfoFrom).
    InventorySlot() = default;
    // A new stack: ammunition 1, colour 0, a new id.
    InventorySlot(InventorySlotType slotType, const InventoryItemSO* item, int quantity,
                  game::Rarity rarity, float durability, Inventory* parentInventory);
    // Uses that stack object; a null stack leaves the slot without one.
    InventorySlot(InventorySlotType slotType, InventoryItemDataPtr itemData,
                  Inventory* parentInventory);
    InventorySlot(const InventorySlot&) = delete;
    InventorySlot& operator=(const InventorySlot&) = delete;

    // No stack, no item or a quantity of 0.
    bool IsEmpty() const;
    // Quantity reached a maximum stack that is not 0.
    bool IsFull() const;

    // Direct access to the stack; no event. Setting gives a slot without a
    // stack a new one.
    const InventoryItemSO* InventoryItem() const;
    void SetInventoryItem(const InventoryItemSO* item);
    int Quantity() const;
    void SetQuantity(int quantity);

    // Adds the quantity as given (sign kept), then raises OnInventorySlotModified.
    void AddMoreItems(int quantity);
    // Subtracts |quantity|; a negative result stays and is logged.
    void RemoveQuantity(int quantity);
    // A new empty stack, and no parent until the inventory restores it.
    void Clean();
    // Shares the other slot's stack object.
    void CopyInfoFrom(const InventorySlot& otherSlot, bool copySlotsProperties);
    // A stack of its own holding a copy of the other's values, same id.
    void CreateSlotAndCopyInfoFrom(const InventorySlot& otherSlot, bool copySlotsProperties);

    // The item's slot type, None when empty.
    InventorySlotType GetItemSlotType() const;
    // The flag test: the two types share a bit.
    bool IsSameSlotType(InventorySlotType inventorySlotType) const;
    // An All slot takes anything; otherwise the flag test.
    bool IsItemCompatibleWithSlot(InventorySlotType inventorySlotType) const;
    bool IsWeapon() const;
    // False without a parent or when the parent does not hold this slot.
    bool GetIndexInInventory(int& index) const;

    void SetOwner(const InventoryItemSO* inventoryItem) { m_source = inventoryItem; }
    // A back reference to the owning inventory, never an owner.
    void SetParentInventory(Inventory* parent) { m_parentInventory = parent; }
    Inventory* GetParentInventory() const { return m_parentInventory; }

    InventorySlotType SlotType() const { return m_slotType; }
    void SetSlotType(InventorySlotType slotType) { m_slotType = slotType; }
    const std::string& SlotTag() const { return m_slotTag; }
    void SetSlotTag(std::string tag) { m_slotTag = std::move(tag); }
    bool AutoApply() const { return m_autoApply; }
    void SetAutoApply(bool autoApply) { m_autoApply = autoApply; }
    const InventoryItemSO* Source() const { return m_source; }
    // Null for a slot made without a stack.
    const InventoryItemDataPtr& InventoryItemData() const { return m_inventoryItemData; }
    void SetInventoryItemData(InventoryItemDataPtr data) { m_inventoryItemData = std::move(data); }

    // "{0}: {1}, Item: {2}, {3}: {4}, {5}: {6}".
    std::string ToString() const;

    platform::Event<> OnInventorySlotModified;

private:
    game::InventoryItemData& Stack();

    InventorySlotType m_slotType = InventorySlotType::None;
    InventoryItemDataPtr m_inventoryItemData;
    bool m_autoApply = false;
    const InventoryItemSO* m_source = nullptr;
    std::string m_slotTag;
    Inventory* m_parentInventory = nullptr;
};

// The name of a single slot type, or its number for a combination (132).
std::string SlotTypeName(InventorySlotType slotType);

}  // namespace game
