// A city survivor's viewer of its equipment: vets what moves into or out of
// the city survivor's equipment slots.
#pragma once

#include <string>

#include "items/inventory/IInventoryUser.h"

namespace game {

// TODO: the city survivor's stats from what it wears and wields, with the
// city survivors' stats (city_survivors/); so far only the vetting of empty
// stacks.
class CitySurvivorInventoryUser : public IInventoryUser {
public:
    // Refuses only an empty stack.
    bool CanUseItem(const InventoryItemData* newItem, std::string& error,
                    const InventoryItemSO* oldItem, bool ignoreMaxHealth) override;
    bool CanRemoveItem(const InventoryItemData* inventoryItem) override;
    void UseItem(InventorySlot* slot, bool autoApply, bool forceApply) override;
    void RemoveItem(InventoryItemData* inventoryItem, bool isSwitch, int slotIndex) override;
};

}  // namespace game
