// Something the player repairs by paying materials through the repair window:
// what it costs, what has been paid, the texts and pictures the window shows,
// and the operations its drops and its repair button call.
#pragma once

#include <string>
#include <vector>

#include "items/definitions/InventoryItemSO.h"

namespace game {

class Inventory;
class InventorySlot;

class IRepairable {
public:
    virtual ~IRepairable() = default;

    // One row per material, in the order of the inventory's slots.
    virtual const std::vector<ItemAndQuantity>& GetCost() const = 0;
    // The materials paid so far, one slot per cost row.
    virtual Inventory& GetInventory() = 0;
    virtual void Repair() = 0;
    virtual const std::string& GetTitleKey() const = 0;
    virtual const std::string& GetDescKey() const = 0;
    virtual const std::string& GetButtonKey() const = 0;
    // Pays what the player slot offers into a cost slot, never more than its
    // row still needs; false when nothing could be paid.
    virtual bool AddMaterials(InventorySlot* targetSlot, InventorySlot* playerInventorySlot) = 0;
    // Every row is paid in full and the repair is not done yet.
    virtual bool CanBeCompleted() const = 0;
    // Sprite and asset keys; "" for none.
    virtual const std::string& GetIcon() const = 0;
    virtual const std::string& GetBg() const = 0;
    virtual const std::string& GetRepairImage() const = 0;
};

}  // namespace game
