#include "player/SurvivorInventoryUser.h"

#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/Survivor.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {

namespace {

int BagSlotsAddedBy(const InventoryItemSO* item) {
    const auto* clothes = dynamic_cast<const ClothesSO*>(item);
    return clothes != nullptr && clothes->InventorySlotsToAdd() > 0 ? clothes->InventorySlotsToAdd()
                                                                    : 0;
}

bool HasSlotsOwnedBy(const Inventory& bag, const InventoryItemSO* owner) {
    for (const auto& slot : bag.GetSlots()) {
        if (slot->Source() == owner)
            return true;
    }
    return false;
}

// Moves the stacks of the slots from `size` on into free slots before it;
// false, with nothing moved, when they do not fit.
bool PackInto(Inventory& bag, int size) {
    int filled = 0;
    for (const auto& slot : bag.GetSlots())
        filled += slot->IsEmpty() ? 0 : 1;
    if (filled > size)
        return false;
    int free = 0;
    for (int i = size; i < bag.SlotCount(); ++i) {
        InventorySlot& slot = *bag.GetSlot(i);
        if (slot.IsEmpty())
            continue;
        while (!bag.GetSlot(free)->IsEmpty())
            ++free;
        bag.AddItem(free, slot);
        bag.DeleteItem(i);
    }
    return true;
}

}  // namespace

void SurvivorInventoryUser::SetInventories(Inventory* equipment, Inventory* bag) {
    m_equipment = equipment;
    m_bag = bag;
}

bool SurvivorInventoryUser::CanUseItem(const InventoryItemData* newItem, std::string& error,
                                       const InventoryItemSO* /*oldItem*/,
                                       bool /*ignoreMaxHealth*/) {
    if (newItem == nullptr || newItem->IsEmpty()) {
        error = "[WARNING] Can't use an empty item";
        return false;
    }
    return true;
}

bool SurvivorInventoryUser::CanRemoveItem(const InventoryItemData* inventoryItem) {
    if (inventoryItem == nullptr || m_bag == nullptr)
        return true;
    const InventoryItemSO* item = inventoryItem->ItemAndQuantity().InventoryItem();
    return BagSlotsAddedBy(item) == 0 || m_bag->CanRemoveBagFromInventory(item);
}

void SurvivorInventoryUser::UseItem(InventorySlot* slot, bool /*autoApply*/, bool /*forceApply*/) {
    if (slot == nullptr || slot->IsEmpty()) {
        platform::Debug::LogWarning("[WARNING] Ignoring UseItem of null item");
        return;
    }
    int index = -1;
    if (slot->IsWeapon() && m_equipment != nullptr && slot->GetParentInventory() == m_equipment &&
        slot->GetIndexInInventory(index))
        m_equippedItemIndex = index;

    const InventoryItemSO* item = slot->InventoryItem();
    const int bagSlots = BagSlotsAddedBy(item);
    // A backpack exchange has already marked the next bag's slots.
    if (bagSlots > 0 && m_bag != nullptr && !HasSlotsOwnedBy(*m_bag, item))
        m_bag->AddSlotsToInventoryWithSlotsOwner(item, bagSlots);
}

void SurvivorInventoryUser::RemoveItem(InventoryItemData* inventoryItem, bool isSwitch,
                                       int /*slotIndex*/) {
    if (inventoryItem == nullptr || isSwitch || m_bag == nullptr)
        return;
    const InventoryItemSO* item = inventoryItem->ItemAndQuantity().InventoryItem();
    if (BagSlotsAddedBy(item) == 0)
        return;
    // Only empty slots go: a stack still in one stays reachable.
    int removable = 0;
    for (int i = m_bag->SlotCount() - 1; i >= 0; --i) {
        const InventorySlot& slot = *m_bag->GetSlot(i);
        if (slot.Source() != item || !slot.IsEmpty())
            break;
        ++removable;
    }
    if (removable > 0)
        m_bag->RemoveSlotsToInventory(removable);
}

bool SurvivorInventoryUser::SwitchBags(const InventoryItemSO* currentBag,
                                       const InventoryItemSO* nextBag) {
    if (m_bag == nullptr) {
        platform::Debug::LogError("[ERROR] Can't switch bags without a bag inventory.");
        return false;
    }
    const int current = BagSlotsAddedBy(currentBag);
    const int next = BagSlotsAddedBy(nextBag);
    if (next > current) {
        m_bag->AddSlotsToInventoryWithSlotsOwner(nextBag, next - current);
    } else if (next < current) {
        const int size = m_bag->SlotCount() - (current - next);
        if (size < 0 || !PackInto(*m_bag, size))
            return false;
        m_bag->RemoveSlotsToInventory(current - next);
    }
    m_bag->SetOwnerOfLastSlots(nextBag, next);
    return true;
}

namespace {

// The slot holding the stack itself, else the first holding its item.
InventorySlot* SlotOfBrokenItem(const Inventory* inventory, const InventoryItemData& data) {
    if (inventory == nullptr)
        return nullptr;
    InventorySlot* slot = nullptr;
    for (const auto& candidate : inventory->GetSlots()) {
        if (candidate->InventoryItemData().get() == &data)
            return candidate.get();
        if (slot == nullptr && !candidate->IsEmpty() &&
            candidate->InventoryItem() == data.ItemAndQuantity().InventoryItem())
            slot = candidate.get();
    }
    return slot;
}

}  // namespace

void SurvivorInventoryUser::ItemBreak(const InventoryItemData& data, bool isEquipment) {
    const Survivor* survivor = GetComponent<Survivor>();
    if (survivor == nullptr || !survivor->IsLocalPlayer())
        return;
    InventorySlot* slot = isEquipment ? SlotOfBrokenItem(m_equipment, data) : nullptr;
    if (slot == nullptr)
        slot = SlotOfBrokenItem(m_bag, data);
    if (slot == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't delete the item {0} after being broken. It doesn't exist in the "
            "equipment neither in the bag.",
            data.ToString()));
    } else {
        Inventory* inventory = slot->GetParentInventory();
        int index = -1;
        if (inventory != nullptr && inventory->GetItemIndex(slot, index)) {
            inventory->DeleteQuantityFromIndex(index, 1);
        } else {
            slot->RemoveQuantity(1);
        }
    }
    MerkaAnalyticsUtils::SendBreakItemAnalytics(data.ItemAndQuantity().InventoryItem());
}

void SurvivorInventoryUser::AutoEquipWhenItemBreak(const WeaponSO* brokenItem) {
    if (brokenItem == nullptr || m_bag == nullptr || m_equipment == nullptr)
        return;
    InventorySlot* mostWorn = nullptr;
    for (const auto& slot : m_bag->GetSlots()) {
        const auto* weapon = dynamic_cast<const WeaponSO*>(slot->InventoryItem());
        if (slot->IsEmpty() || slot->InventoryItemData() == nullptr || weapon == nullptr ||
            weapon->Id() != brokenItem->Id() || weapon->SlotType() != brokenItem->SlotType())
            continue;
        if (mostWorn == nullptr || slot->InventoryItemData()->DurabilityNormalized() <
                                       mostWorn->InventoryItemData()->DurabilityNormalized())
            mostWorn = slot.get();
    }
    if (mostWorn != nullptr)
        m_equipment->AddItemIntelligent(*mostWorn, false);
}

}  // namespace game
