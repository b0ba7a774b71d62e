// The viewer of an inventory that holds auto-apply (equipment) slots: it vets
// every stack that moves into or out of those slots and applies or drops the
// item once the move is done.
#pragma once

#include <string>

namespace game {

class InventoryItemData;
class InventoryItemSO;
class InventorySlot;

class IInventoryUser {
public:
    virtual ~IInventoryUser() = default;

    // Whether `newItem` may be applied in place of `oldItem` (null when the
    // slot is empty); on refusal `error` is a text for the log.
    virtual bool CanUseItem(const InventoryItemData* newItem, std::string& error,
                            const InventoryItemSO* oldItem, bool ignoreMaxHealth) = 0;
    // Whether the stack may leave its auto-apply slot.
    virtual bool CanRemoveItem(const InventoryItemData* inventoryItem) = 0;
    // Applies the item now in `slot`.
    virtual void UseItem(InventorySlot* slot, bool autoApply, bool forceApply) = 0;
    // The stack has left the auto-apply slot `slotIndex` (-1 when unknown).
    // With `isSwitch` another item took its place at once, so only the
    // per-item clean-up is due.
    virtual void RemoveItem(InventoryItemData* inventoryItem, bool isSwitch, int slotIndex) = 0;
};

}  // namespace game
