// The set of inventories a player pays from and counts stock in together:
// global inventory, bag, safe and the city chests. Safes are kept in the set
// but never counted, listed or paid from.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/InventoryTypes.h"

namespace game {

class Inventory;

class InventoryPool {
public:
    InventoryPool() = default;
    InventoryPool(const InventoryPool&) = delete;
    InventoryPool& operator=(const InventoryPool&) = delete;

    // The inventories are not owned; their owners remove them before they go.
    // Appended unless already present.
    void AddInventory(Inventory* inventory);
    void RemoveInventory(Inventory* inventory);
    const std::vector<Inventory*>& Inventories() const { return m_inventories; }

    // The main local player's pool; null before that player is set up.
    static InventoryPool* GetMainInventoryPool();

    // In list order; the only look-up that returns a Safe, when asked for one.
    bool GetFirstInventoryOfType(InventoryTypes inventoryType, Inventory*& inventory) const;
    int GetQuantityOfItem(const InventoryItemSO* inventoryItemSO) const;
    // `newStockQuantity` = stock minus the asked quantity.
    bool CheckStock(const ItemAndQuantity& itemAndQuantity, int& newStockQuantity) const;
    bool CheckStock(std::span<const ItemAndQuantity> items) const;
    // Clears the list, then one entry per non-empty stack of that category.
    bool GetAllItemByCategory(ItemCategories itemCategories,
                              std::vector<const InventoryItemSO*>& inventoryItemsSO) const;

    // Pays one cost: the bag first, then the inventories tagged
    // `inventoryTag`, then the least stocked ones. True when all of it was
    // taken; what was taken stays taken otherwise.
    bool RemoveItemsFromStock(const ItemAndQuantity& itemAndQuantity,
                              std::string_view inventoryTag);
    // Takes from the smallest stacks of one inventory until the running total
    // covers the cost or the inventory has none left; returns the new total.
    int TryToRemoveStock(const ItemAndQuantity& itemAndQuantity, Inventory& inventory,
                         int totalStockQuantity);
    // The non-Safe inventory holding the fewest (but some) of the item; the
    // earlier one on ties.
    bool GetInventoryWithLessResourceOfType(const InventoryItemSO* inventoryItemSO,
                                            Inventory*& inventory) const;

    // Empties every inventory of the list; the list stays.
    void Clear();

private:
    std::vector<Inventory*> m_inventories;
};

}  // namespace game
