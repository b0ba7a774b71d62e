// The moves of stacks between inventories: placing, moving, exchanging and
// merging, with the viewer's vetting of equipment slots.
#include <string>

#include "items/inventory/IInventoryUser.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryFeedback.h"
#include "platform/log/Debug.h"
#include "player/SurvivorInventoryUser.h"

namespace game {

namespace {

constexpr std::string_view DONT_ACCEPT_ITEMS_ERROR = "INVENTORY_ERROR_DONT_ACCEPT_ITEMS";
// Compared by equality with a slot's whole type, so a slot typed MainWeapon alone does not count
// as the secondary one.
constexpr InventorySlotType SECONDARY_SLOT =
    InventorySlotType::MainWeapon | InventorySlotType::UsableItem;

std::string NameOf(const InventorySlot& slot) {
    const InventoryItemSO* item = slot.InventoryItem();
    return item != nullptr ? item->name() : std::string();
}

bool HoldsBareFist(const InventorySlot& slot) {
    // The emptiness test must come first, because an empty slot may have no item to ask for its
    // id.
    return !slot.IsEmpty() && slot.InventoryItem()->Id() == ItemIds::UnarmedFist;
}

bool IsBag(const InventorySlot& slot) {
    return !slot.IsEmpty() && slot.InventoryItem()->Category() == ItemCategories::Bag;
}

std::string CantRemoveText(const InventorySlot& slot, std::string_view level) {
    return std::string(level) + " Can't remove the item " + NameOf(slot) +
           " because the inventory hasslots with this source";
}

}  // namespace

// Searches from the last slot to the first for a stack that can still take a unit of the incoming
// one. With mergeable stacks of 3 and 5 in slots 0 and 1 it yields 1; index is -1 whenever the
// result is false.
bool Inventory::LastPartialStackFor(const InventorySlot& item, int& index) const {
    index = -1;
    const InventoryItemData* incoming = item.InventoryItemData().get();
    if (incoming == nullptr)
        return false;
    for (int i = SlotCount() - 1; i >= 0; --i) {
        const InventorySlot& slot = *m_inventory[i];
        // Merging a stack into itself would never use it up.
        if (slot.IsEmpty() || slot.IsFull() || slot.InventoryItemData().get() == incoming)
            continue;
        if (slot.InventoryItemData()->CanMerge(*incoming)) {
            index = i;
            return true;
        }
    }
    return false;
}

// Tries a slot made for the item's type first, then partial stacks, then a free slot. A typed slot
// that is found settles the outcome: that branch always returns, so such an item never reaches the
// stacking below.
bool Inventory::AddItemIntelligent(InventorySlot& slot, bool canSwitch) {
    const InventorySlotType itemSlotType = slot.GetItemSlotType();
    int index = -1;
    if (GetSlot(itemSlotType, index)) {
        if (m_inventory[index]->IsEmpty())
            return AddItemAndRemoveFromPreviousInventory(index, slot);
        if (canSwitch)
            return SwitchItems(index, slot, false);
        // Without permission to exchange, weapons and usable items have one more chance, an empty
        // slot of the combined type.
        if (itemSlotType != InventorySlotType::MainWeapon &&
            itemSlotType != InventorySlotType::UsableItem)
            return false;
        for (int i = 0; i < SlotCount(); ++i) {
            if (m_inventory[i]->IsEmpty() && m_inventory[i]->SlotType() == SECONDARY_SLOT)
                return AddItemAndRemoveFromPreviousInventory(i, slot);
        }
        return false;
    }

    int stackIndex = -1;
    // The search is repeated for each unit, so a stack that fills up is passed over on the next
    // round. Seven units meeting stacks of 3 and 5 with a maximum of 10 give five to the second
    // and two to the first.
    while (!slot.IsEmpty() && LastPartialStackFor(slot, stackIndex)) {
        m_inventory[stackIndex]->AddMoreItems(1);
        slot.RemoveQuantity(1);
    }
    if (slot.IsEmpty()) {
        DeleteItemFromOldInventory(slot);
        return true;
    }
    // Units merged above stay merged although the result is false: a stack of 4 meeting one of 8
    // out of 10 leaves 2 behind. Callers must therefore not read false as nothing moved.
    if (IsFull()) {
        InventoryFeedback::ShowError(INVENTORY_FULL_ERROR, true, true);
        return false;
    }
    int freeIndex = -1;
    if (!GetFirstSlotFree(slot.SlotType(), freeIndex))
        return false;
    return AddItemAndRemoveFromPreviousInventory(freeIndex, slot);
}

// Moves a whole stack into a slot of this inventory. Every refusal comes before the first change,
// so a false result leaves both slots as they were. Both questions and both notices go to this
// inventory's viewer, not the source's; without a viewer the move is not vetted.
bool Inventory::AddItemAndRemoveFromPreviousInventory(int index, InventorySlot& itemSlot) {
    InventorySlot* target = GetSlot(index);
    if (target == nullptr || target == &itemSlot || itemSlot.IsEmpty())
        return false;
    // Only the bare fist gives way; any other occupant would be lost.
    if (!target->IsEmpty() && !HoldsBareFist(*target)) {
        platform::Debug::LogError("[ERROR] Can't move the item " + NameOf(itemSlot) +
                                  " into an occupied slot.");
        return false;
    }
    const bool targetAutoApplies = target->AutoApply();
    if (targetAutoApplies && m_viewer != nullptr) {
        std::string error;
        if (!m_viewer->CanUseItem(itemSlot.InventoryItemData().get(), error, nullptr, true)) {
            platform::Debug::Log(error);
            return false;
        }
    }
    const bool sourceAutoApplies = itemSlot.AutoApply();
    if (sourceAutoApplies && m_viewer != nullptr &&
        !m_viewer->CanRemoveItem(itemSlot.InventoryItemData().get())) {
        platform::Debug::LogWarning(CantRemoveText(itemSlot, "[WARNING]"));
        InventoryFeedback::ShowError(INVENTORY_BACKPACK_ERROR, true, true);
        return false;
    }

    AddItem(index, itemSlot);
    // Taken from the target and held by shared pointer, because the source slot is emptied next
    // and the viewer still needs the stack.
    const InventoryItemDataPtr moved = target->InventoryItemData();
    int previousIndex = -1;
    itemSlot.GetIndexInInventory(previousIndex);
    DeleteItemFromOldInventory(itemSlot);

    // The stack is reported as removed before it is reported as used, so the viewer lets go of the
    // old slot before it takes up the new one.
    if (sourceAutoApplies && m_viewer != nullptr)
        m_viewer->RemoveItem(moved.get(), false, previousIndex);
    if (targetAutoApplies && m_viewer != nullptr)
        m_viewer->UseItem(target, true, false);
    return true;
}

// Exchanges the stacks of two slots, called on the inventory that owns the target. The origin must
// lie in an inventory, since the target's stack has to go somewhere; a free-standing slot gets
// false. Force lifts only the accept check: slot types and the viewer's answers still count.
bool Inventory::SwitchItems(int targetSlotIndex, InventorySlot& originSlot, bool force) {
    Inventory* originInventory = originSlot.GetParentInventory();
    InventorySlot* target = GetSlot(targetSlotIndex);
    int originIndex = -1;
    if (target == nullptr || target == &originSlot || originInventory == nullptr ||
        !originInventory->GetItemIndex(&originSlot, originIndex))
        return false;
    if ((!AcceptItems() || !originInventory->AcceptItems()) && !force) {
        InventoryFeedback::ShowError(DONT_ACCEPT_ITEMS_ERROR, true, true);
        return false;
    }

    // These pointers keep both stacks alive while slots are overwritten, and they identify the
    // stacks if a change of bags moves them.
    const InventoryItemDataPtr originStack = originSlot.InventoryItemData();
    const InventoryItemDataPtr targetStack = target->InventoryItemData();
    InventorySlot* origin = &originSlot;

    if (IsBag(originSlot) && IsBag(*target) && originInventory != this) {
        auto* user = dynamic_cast<SurvivorInventoryUser*>(m_viewer);
        if (user == nullptr) {
            platform::Debug::LogError("[ERROR] Only the player's inventory user can switch bags.");
            return false;
        }
        // The bag in the auto-applying slot is the one being worn. If the origin is not such a
        // slot, the target's bag is taken as the current one.
        const bool originWorn = originSlot.AutoApply();
        const InventoryItemSO* currentBag =
            originWorn ? originSlot.InventoryItem() : target->InventoryItem();
        const InventoryItemSO* nextBag =
            originWorn ? target->InventoryItem() : originSlot.InventoryItem();
        if (!user->SwitchBags(currentBag, nextBag))
            return false;
        // A smaller bag packs its stacks into other slots and drops the
        // emptied ones: find both stacks again.
        if (!originInventory->GetSlot(originStack.get(), origin) ||
            !originInventory->GetItemIndex(origin, originIndex) ||
            !GetItemIndex(targetStack.get(), targetSlotIndex))
            return false;
        target = GetSlot(targetSlotIndex);
    } else {
        const bool originAutoApplies = origin->AutoApply();
        const bool targetAutoApplies = target->AutoApply();
        std::string error;
        if (originAutoApplies) {
            // Types are compared before the viewer is asked, so a misfit is turned down without
            // any call to it.
            if (!origin->IsSameSlotType(target->GetItemSlotType()))
                return false;
            // The origin's stack is the one leaving its auto-apply slot.
            if (m_viewer != nullptr && !m_viewer->CanRemoveItem(originStack.get())) {
                platform::Debug::LogError(CantRemoveText(*origin, "[ERROR]"));
                return false;
            }
            // Asked only when the target does not auto-apply; otherwise the next block puts its
            // question about the origin's stack.
            if (!targetAutoApplies && m_viewer != nullptr &&
                !m_viewer->CanUseItem(targetStack.get(), error, nullptr, true)) {
                platform::Debug::Log(error);
                return false;
            }
        }
        if (targetAutoApplies) {
            if (!target->IsSameSlotType(origin->GetItemSlotType()))
                return false;
            if (m_viewer != nullptr &&
                !m_viewer->CanUseItem(originStack.get(), error, nullptr, true)) {
                platform::Debug::Log(error);
                return false;
            }
        }
    }

    // The next line overwrites the origin, so its stack waits in a temporary slot. Without it, the
    // second placement would put the target's own stack back and the origin's would be lost.
    const InventorySlot held(origin->SlotType(), originStack, nullptr);
    originInventory->AddItem(originIndex, *target);
    AddItem(targetSlotIndex, held);

    if (m_viewer == nullptr)
        return true;
    // Each side is told about the slot that auto-applies: the stack that left
    // it, then the stack that now fills it.
    if (target->AutoApply()) {
        m_viewer->RemoveItem(targetStack.get(), true, targetSlotIndex);
        m_viewer->UseItem(target, true, false);
    } else if (origin->AutoApply()) {
        m_viewer->RemoveItem(originStack.get(), true, originIndex);
        m_viewer->UseItem(origin, true, false);
    }
    return true;
}

// Pours units from the given slot into the indexed one until the source runs out or the target is
// full. With a maximum of 10, a target of 8 and a source of 5 end as 10 and 3, with two change
// events.
void Inventory::MergeItem(int index, InventorySlot& item) {
    if (!CanMerge(index, item))
        return;
    InventorySlot* target = GetSlot(index);
    // Units poured into an empty slot would have no item to count them, and a
    // stack poured into itself never runs out.
    if (target->IsEmpty() || item.IsEmpty() ||
        target->InventoryItemData() == item.InventoryItemData())
        return;
    while (item.Quantity() >= 1 && !target->IsFull()) {
        target->AddMoreItems(1);
        item.RemoveQuantity(1);
        CallInventoryChangeEvent(InventoryChangedReasons::ItemQuantityChanged, target);
    }
    // A remainder stays where it was; only a used-up stack is removed from its inventory.
    if (item.Quantity() == 0)
        DeleteItemFromOldInventory(item);
}

// Empties the slot through its owner, so that the owning inventory handles the deletion. A
// free-standing slot has no parent and is left alone without a log.
void Inventory::DeleteItemFromOldInventory(InventorySlot& item) {
    Inventory* parent = item.GetParentInventory();
    if (parent == nullptr)
        return;
    int index = -1;
    if (!parent->GetItemIndex(&item, index)) {
        platform::Debug::LogError("[ERROR] Index can not be -1.");
        return;
    }
    parent->DeleteItem(index);
}

}  // namespace game
