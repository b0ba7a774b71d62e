#include "city_survivors/CitySurvivorInventoryUser.h"

#include "items/inventory/InventorySlot.h"
#include "platform/log/Debug.h"

namespace game {

bool CitySurvivorInventoryUser::CanUseItem(const InventoryItemData* newItem, std::string& error,
                                           const InventoryItemSO* /*oldItem*/,
                                           bool /*ignoreMaxHealth*/) {
    if (newItem == nullptr || newItem->IsEmpty()) {
        error = "[WARNING] Can't use an empty item";
        return false;
    }
    return true;
}

bool CitySurvivorInventoryUser::CanRemoveItem(const InventoryItemData* /*inventoryItem*/) {
    return true;
}

void CitySurvivorInventoryUser::UseItem(InventorySlot* slot, bool /*autoApply*/,
                                        bool /*forceApply*/) {
    if (slot == nullptr || slot->IsEmpty())
        platform::Debug::LogWarning("[WARNING] Ignoring UseItem of null item");
}

void CitySurvivorInventoryUser::RemoveItem(InventoryItemData* /*inventoryItem*/, bool /*isSwitch*/,
                                           int /*slotIndex*/) {}

}  // namespace game
