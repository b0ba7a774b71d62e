// The player survivor's viewer of its equipment: vets and applies what moves
// into or out of the equipment slots, exchanges worn backpacks, and keeps the
// equipment slot whose weapon is in hand.
#pragma once

#include <string>

#include "items/inventory/IInventoryUser.h"
#include "platform/object/Component.h"

namespace game {

class Inventory;
class WeaponSO;

// TODO: the objects of the equipped items, clothes stats, consumables, radios,
// item breaks and the deferred refresh, with the survivor's own
// initialisation (Survivor, player/); so far the weapon slot in hand and the
// bag slots that worn clothes add.
class SurvivorInventoryUser : public platform::Component, public IInventoryUser {
public:
    // The survivor's equipment and bag; not owned, they outlive the survivor.
    void SetInventories(Inventory* equipment, Inventory* bag);
    Inventory* Equipment() const { return m_equipment; }
    Inventory* Bag() const { return m_bag; }

    // Refuses only an empty stack.
    bool CanUseItem(const InventoryItemData* newItem, std::string& error,
                    const InventoryItemSO* oldItem, bool ignoreMaxHealth) override;
    // Refuses clothes that add bag slots while one of those slots holds items.
    bool CanRemoveItem(const InventoryItemData* inventoryItem) override;
    // A weapon or tool in an equipment slot goes in hand; clothes that add bag
    // slots add them unless the bag already has slots of that item.
    void UseItem(InventorySlot* slot, bool autoApply, bool forceApply) override;
    // Without `isSwitch`, clothes give back the empty bag slots they added.
    void RemoveItem(InventoryItemData* inventoryItem, bool isSwitch, int slotIndex) override;

    // Exchanges the worn backpack `currentBag` for `nextBag`, resizing the bag
    // by the difference of the slots they add. A smaller bag first packs the
    // stacks of the dropped slots into free ones; false, with nothing
    // changed, when they do not fit.
    bool SwitchBags(const InventoryItemSO* currentBag, const InventoryItemSO* nextBag);

    // For the local player: removes one of the broken stack's item from the
    // equipment slot holding it (with `isEquipment`), or else from the bag.
    // Sends the break-item analytics event either way.
    // TODO: the deferred inventory refresh, with the survivor's own
    // initialisation (see the class).
    void ItemBreak(const InventoryItemData& data, bool isEquipment);
    // Moves into the equipment the bag's most worn weapon of the broken
    // item's id and slot type; nothing when the bag has none.
    void AutoEquipWhenItemBreak(const WeaponSO* brokenItem);

    // The equipment index of the weapon in hand; -1 before any.
    int EquippedItemIndex() const { return m_equippedItemIndex; }
    void SetEquippedItemIndex(int index) { m_equippedItemIndex = index; }

    // While set, the deferred refresh of the equipped item objects waits;
    // behaviours that must keep the held objects (a roll) set it.
    bool RefreshLock() const { return m_refreshLock; }
    void SetRefreshLock(bool refreshLock) { m_refreshLock = refreshLock; }

private:
    Inventory* m_equipment = nullptr;
    Inventory* m_bag = nullptr;
    int m_equippedItemIndex = -1;
    bool m_refreshLock = false;
};

}  // namespace game
