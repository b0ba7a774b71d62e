/*
 * Answers how much of an item a group of inventories holds and takes item costs out of them. Stock
 * queries walk the pool's list and add up matching stacks, with one shared filter dropping null
 * and Safe entries. A payment carries a running total through up to three passes, each handing it
 * to TryToRemoveStock, which goes on from what earlier passes took. The list holds borrowed
 * pointers, so an inventory has to leave it before being destroyed.
 */
#include "items/inventory/InventoryPool.h"

#include <algorithm>

#include "items/inventory/Inventory.h"
#include "player/SurvivorPlayer.h"

namespace game {

namespace {

bool IsCounted(const Inventory* inventory) {
    return inventory != nullptr && inventory->InventoryType() != InventoryTypes::Safe;
}

int TotalOf(const Inventory& inventory, ItemIds id) {
    int total = 0;
    for (const auto& slot : inventory.GetSlots()) {
        // The emptiness test comes first because an empty slot may have no item to dereference.
        if (!slot->IsEmpty() && slot->InventoryItem()->Id() == id)
            total += slot->Quantity();
    }
    return total;
}

}  // namespace

void InventoryPool::AddInventory(Inventory* inventory) {
    // A second entry for the same pointer would count its stacks twice in every total.
    if (inventory == nullptr ||
        std::find(m_inventories.begin(), m_inventories.end(), inventory) != m_inventories.end())
        return;
    m_inventories.push_back(inventory);
}

void InventoryPool::RemoveInventory(Inventory* inventory) {
    std::erase(m_inventories, inventory);
}

InventoryPool* InventoryPool::GetMainInventoryPool() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? &player->InventoryPool() : nullptr;
}

bool InventoryPool::GetFirstInventoryOfType(InventoryTypes inventoryType,
                                            Inventory*& inventory) const {
    for (Inventory* candidate : m_inventories) {
        if (candidate->InventoryType() == inventoryType) {
            inventory = candidate;
            return true;
        }
    }
    inventory = nullptr;
    return false;
}

int InventoryPool::GetQuantityOfItem(const InventoryItemSO* inventoryItemSO) const {
    if (inventoryItemSO == nullptr)
        return 0;
    int total = 0;
    for (const Inventory* inventory : m_inventories) {
        if (IsCounted(inventory))
            total += TotalOf(*inventory, inventoryItemSO->Id());
    }
    return total;
}

bool InventoryPool::CheckStock(const ItemAndQuantity& itemAndQuantity,
                               int& newStockQuantity) const {
    // With 5 in stock, asking for 5 leaves 0 and passes; asking for 6 leaves -1 and fails.
    newStockQuantity =
        GetQuantityOfItem(itemAndQuantity.InventoryItem()) - itemAndQuantity.Quantity();
    return newStockQuantity >= 0;
}

bool InventoryPool::CheckStock(std::span<const ItemAndQuantity> items) const {
    // Stops at the first cost that is not covered; an empty span passes.
    for (const ItemAndQuantity& cost : items) {
        int left = 0;
        if (!CheckStock(cost, left))
            return false;
    }
    return true;
}

bool InventoryPool::GetAllItemByCategory(
    ItemCategories itemCategories, std::vector<const InventoryItemSO*>& inventoryItemsSO) const {
    inventoryItemsSO.clear();
    for (const Inventory* inventory : m_inventories) {
        if (!IsCounted(inventory))
            continue;
        for (const auto& slot : inventory->GetSlots()) {
            if (!slot->IsEmpty() && slot->InventoryItem()->Category() == itemCategories)
                inventoryItemsSO.push_back(slot->InventoryItem());
        }
    }
    return !inventoryItemsSO.empty();
}

bool InventoryPool::RemoveItemsFromStock(const ItemAndQuantity& itemAndQuantity,
                                         std::string_view inventoryTag) {
    const int asked = itemAndQuantity.Quantity();
    int taken = 0;
    Inventory* bag = nullptr;
    if (GetFirstInventoryOfType(InventoryTypes::Bag, bag))
        taken = TryToRemoveStock(itemAndQuantity, *bag, taken);

    // An empty tag skips this pass, since it would otherwise match counted inventories that have
    // no tag of their own.
    if (taken < asked && !inventoryTag.empty()) {
        for (Inventory* inventory : m_inventories) {
            if (taken >= asked)
                break;
            if (IsCounted(inventory) && inventory->InventoryTag() == inventoryTag)
                taken = TryToRemoveStock(itemAndQuantity, *inventory, taken);
        }
    }

    // The ranking is redone every round because a drained inventory drops out of it. With 3 still
    // owed and chests holding 5 and 2, the 2 go first, then 1 of the 5. The cap on rounds ends the
    // loop even if a round takes nothing.
    for (std::size_t round = 0; taken < asked && round < m_inventories.size(); ++round) {
        Inventory* least = nullptr;
        if (!GetInventoryWithLessResourceOfType(itemAndQuantity.InventoryItem(), least))
            break;
        taken = TryToRemoveStock(itemAndQuantity, *least, taken);
    }
    return taken >= asked;
}

int InventoryPool::TryToRemoveStock(const ItemAndQuantity& itemAndQuantity, Inventory& inventory,
                                    int totalStockQuantity) {
    // This is the whole cost, not this inventory's share: with 6 asked and 3 already taken, at
    // most 3 leave here.
    const int asked = itemAndQuantity.Quantity();
    int stacks = 0;
    do {
        bool found = false;
        const int index = inventory.GetIndexWithMinQuantity(itemAndQuantity, found, stacks);
        if (!found)
            break;
        const int take = std::min(asked - totalStockQuantity, inventory.GetSlot(index)->Quantity());
        // A non-positive stack or a cost already covered would loop forever.
        if (take <= 0)
            break;
        inventory.DeleteQuantityFromIndex(index, take);
        // The stack count was read before this removal, so 1 means the last matching stack has
        // just been used.
        totalStockQuantity += take;
    } while (totalStockQuantity < asked && stacks > 1);
    return totalStockQuantity;
}

bool InventoryPool::GetInventoryWithLessResourceOfType(const InventoryItemSO* inventoryItemSO,
                                                       Inventory*& inventory) const {
    inventory = nullptr;
    if (inventoryItemSO == nullptr)
        return false;
    int least = 0;
    for (Inventory* candidate : m_inventories) {
        if (!IsCounted(candidate))
            continue;
        const int total = TotalOf(*candidate, inventoryItemSO->Id());
        // The null test lets the first stocked candidate in, as no total is below the initial 0.
        // The strict comparison keeps the earlier inventory on ties.
        if (total > 0 && (inventory == nullptr || total < least)) {
            inventory = candidate;
            least = total;
        }
    }
    return inventory != nullptr;
}

void InventoryPool::Clear() {
    // No filter applies here, so Safe inventories are emptied too.
    for (Inventory* inventory : m_inventories)
        inventory->Clear();
}

}  // namespace game
