// The operations that bring loot to a survivor: add one item where it
// belongs, test for items and room, and the take-everything transfer that
// equips what it can and stows the rest in the bag.
#pragma once

#include <memory>

#include "items/inventory/InventorySlot.h"

namespace game {

class EquipmentHelper;
class IInventoryUser;
class Inventory;

class InventoryHelper {
public:
    // A new stack offered to the inventory from a free-standing slot, with
    // exchanging allowed; true when all of it found a place.
    static bool AddItemToInventory(const InventoryItemSO* inventoryItem, Inventory& inventory,
                                   int quantity, Rarity rarity, float durability);
    static bool HasSpaceFromItem(const InventoryItemSO* inventoryItem, const Inventory& inventory,
                                 int quantity);
    // A free-standing slot holding the inventory's total of that item.
    static std::unique_ptr<InventorySlot> GetAllItemsFromType(const InventoryItemSO* inventoryItem,
                                                              const Inventory& inventory);
    static bool HasItems(const InventoryItemSO* inventoryItem, const Inventory& inventory,
                         int quantity);

    // Moves every stack of `sourceInventory` to the survivor: backpacks, the
    // weapon for the hand and clothes into the equipment (when
    // `canAutoEquip`), then top-ups of equipped stacks, the rest into the
    // bag. `equipment` and `bag` see `inventoryUser` as viewer during the
    // call. A stack that finds no place stays in the source.
    static void AddAndEquipAllItemsIntelligent(Inventory& sourceInventory, Inventory& equipment,
                                               Inventory& bag, IInventoryUser* inventoryUser,
                                               bool showEquipMessage,
                                               EquipmentHelper* equipmentHelper,
                                               bool& newBackpackEquipped, bool canAutoEquip);
};

}  // namespace game
