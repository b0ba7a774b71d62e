#include "items/inventory/InventoryHelper.h"

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryFeedback.h"
#include "needs/ToolItemSO.h"
#include "player/SurvivorInventoryUser.h"

namespace game {

namespace {

bool HoldsBareFist(const InventorySlot* slot) {
    return slot != nullptr && !slot->IsEmpty() &&
           slot->InventoryItem()->Id() == ItemIds::UnarmedFist;
}

// The hand weapon goes to the slot the player holds when that one is free (or
// bare-handed), else onto a bare-handed main slot, else where it fits.
bool EquipWeapon(InventorySlot& slot, Inventory& equipment, IInventoryUser* inventoryUser) {
    const bool mainWeapon = slot.GetItemSlotType() == InventorySlotType::MainWeapon;
    if (auto* player = dynamic_cast<SurvivorInventoryUser*>(inventoryUser)) {
        const int inHand = player->EquippedItemIndex();
        const InventorySlot* handSlot = equipment.GetSlot(inHand);
        if (mainWeapon && handSlot != nullptr && (handSlot->IsEmpty() || HoldsBareFist(handSlot)) &&
            equipment.AddItemAndRemoveFromPreviousInventory(inHand, slot))
            return true;
    }
    int mainIndex = -1;
    if (mainWeapon && equipment.GetSlot(InventorySlotType::MainWeapon, mainIndex) &&
        HoldsBareFist(equipment.GetSlot(mainIndex)))
        return equipment.AddItemAndRemoveFromPreviousInventory(mainIndex, slot);
    return equipment.AddItemIntelligent(slot, false);
}

// Pours units into the equipped stacks of the same item.
void TopUpEquippedStacks(InventorySlot& slot, Inventory& equipment) {
    for (int i = 0; i < equipment.SlotCount() && !slot.IsEmpty(); ++i) {
        InventorySlot& equipped = *equipment.GetSlot(i);
        if (equipped.IsEmpty() || equipped.InventoryItem()->Id() != slot.InventoryItem()->Id())
            continue;
        while (equipment.CanMerge(i, slot) && !slot.IsEmpty() && !equipped.IsFull()) {
            equipped.AddMoreItems(1);
            slot.RemoveQuantity(1);
        }
    }
    if (slot.IsEmpty())
        Inventory::DeleteItemFromOldInventory(slot);
}

}  // namespace

bool InventoryHelper::AddItemToInventory(const InventoryItemSO* inventoryItem, Inventory& inventory,
                                         int quantity, Rarity rarity, float durability) {
    InventorySlot slot(InventorySlotType::All, inventoryItem, quantity, rarity, durability,
                       nullptr);
    return inventory.AddItemIntelligent(slot, true);
}

bool InventoryHelper::HasSpaceFromItem(const InventoryItemSO* inventoryItem,
                                       const Inventory& inventory, int quantity) {
    return inventory.ThereIsSpaceForItem(inventoryItem, quantity);
}

std::unique_ptr<InventorySlot> InventoryHelper::GetAllItemsFromType(
    const InventoryItemSO* inventoryItem, const Inventory& inventory) {
    int total = 0;
    if (inventoryItem != nullptr) {
        for (const auto& slot : inventory.GetSlots()) {
            if (!slot->IsEmpty() && slot->InventoryItem()->Id() == inventoryItem->Id())
                total += slot->Quantity();
        }
    }
    return std::make_unique<InventorySlot>(InventorySlotType::All, inventoryItem, total,
                                           Rarity::None, 1.0f, nullptr);
}

bool InventoryHelper::HasItems(const InventoryItemSO* inventoryItem, const Inventory& inventory,
                               int quantity) {
    return GetAllItemsFromType(inventoryItem, inventory)->Quantity() >= quantity;
}

void InventoryHelper::AddAndEquipAllItemsIntelligent(Inventory& sourceInventory,
                                                     Inventory& equipment, Inventory& bag,
                                                     IInventoryUser* inventoryUser,
                                                     bool showEquipMessage,
                                                     EquipmentHelper* /*equipmentHelper*/,
                                                     bool& newBackpackEquipped, bool canAutoEquip) {
    IInventoryUser* equipmentViewer = equipment.Viewer();
    IInventoryUser* bagViewer = bag.Viewer();
    equipment.SetViewer(inventoryUser);
    bag.SetViewer(inventoryUser);
    newBackpackEquipped = false;
    int equipped = 0;

    if (canAutoEquip) {
        for (int i = 0; i < sourceInventory.SlotCount(); ++i) {
            InventorySlot& slot = *sourceInventory.GetSlot(i);
            if (!slot.IsEmpty() && slot.InventoryItem()->Category() == ItemCategories::Bag &&
                equipment.AddItemIntelligent(slot, false))
                newBackpackEquipped = true;
        }
    }

    for (int i = 0; i < sourceInventory.SlotCount(); ++i) {
        InventorySlot& slot = *sourceInventory.GetSlot(i);
        if (slot.IsEmpty())
            continue;
        const InventoryItemSO* item = slot.InventoryItem();
        if (canAutoEquip && item->Category() == ItemCategories::Weapon &&
            dynamic_cast<const ToolItemSO*>(item) == nullptr &&
            EquipWeapon(slot, equipment, inventoryUser)) {
            ++equipped;
            continue;
        }
        if (canAutoEquip && item->Category() == ItemCategories::Clothes &&
            equipment.AddItemIntelligent(slot, false)) {
            ++equipped;
            continue;
        }
        if (item->MaxStackPerSlot() >= 2)
            TopUpEquippedStacks(slot, equipment);
        if (!slot.IsEmpty())
            bag.AddItemIntelligent(slot, true);
    }

    sourceInventory.RefreshParentToAllSlots();
    bag.RefreshParentToAllSlots();
    InventoryFeedback::RefreshInventoryUI();
    if (showEquipMessage && equipped > 0)
        InventoryFeedback::ShowMessage(equipped == 1 ? "ITEM_EQUIPPED" : "ITEMS_EQUIPPED", true);

    equipment.SetViewer(equipmentViewer);
    bag.SetViewer(bagViewer);
}

}  // namespace game
