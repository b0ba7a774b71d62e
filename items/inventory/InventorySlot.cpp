/*
 * Implements the slot as a front for a stack object that may be absent and may be shared with
 * other slots. Reads answer null or 0 when there is no stack, while the item and quantity setters
 * go through Stack(), which creates one on demand. AddMoreItems and RemoveQuantity build on
 * SetQuantity and then raise the modified event; the other changes here raise none, so a caller
 * that needs listeners told must see to it. The parent pointer serves only to find the slot's
 * index and to print the inventory's key name.
 */
#include "items/inventory/InventorySlot.h"

#include <cstdlib>

#include "items/inventory/Inventory.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

// Only an exact match yields a name. MainWeapon | UsableItem is 128 + 4, which equals no single
// entry, so the loop falls through and "132" is returned.
std::string SlotTypeName(InventorySlotType slotType) {
    for (const auto& [name, value] : EnumNames(slotType)) {
        if (value == slotType)
            return std::string(name);
    }
    return platform::Format("{0}", ToBits(slotType));
}

InventorySlot::InventorySlot(InventorySlotType slotType, const InventoryItemSO* item, int quantity,
                             game::Rarity rarity, float durability, Inventory* parentInventory)
    : m_slotType(slotType),
      m_inventoryItemData(
          std::make_shared<game::InventoryItemData>(item, quantity, rarity, durability)),
      m_parentInventory(parentInventory) {}

InventorySlot::InventorySlot(InventorySlotType slotType, InventoryItemDataPtr itemData,
                             Inventory* parentInventory)
    : m_slotType(slotType),
      m_inventoryItemData(std::move(itemData)),
      m_parentInventory(parentInventory) {}

// The returned stack may be shared, so a change made through it shows in each slot that holds the
// same object.
game::InventoryItemData& InventorySlot::Stack() {
    if (m_inventoryItemData == nullptr)
        m_inventoryItemData = std::make_shared<game::InventoryItemData>();
    return *m_inventoryItemData;
}

bool InventorySlot::IsEmpty() const {
    return m_inventoryItemData == nullptr || m_inventoryItemData->IsEmpty();
}

bool InventorySlot::IsFull() const {
    const InventoryItemSO* item = InventoryItem();
    if (item == nullptr)
        return false;
    const int maximum = item->MaxStackPerSlot();
    // A maximum of 0 means no limit, so such a slot never counts as full. An overfilled slot does:
    // 12 of 10 is full.
    return maximum != 0 && Quantity() >= maximum;
}

const InventoryItemSO* InventorySlot::InventoryItem() const {
    return m_inventoryItemData != nullptr ? m_inventoryItemData->ItemAndQuantity().InventoryItem()
                                          : nullptr;
}

void InventorySlot::SetInventoryItem(const InventoryItemSO* item) {
    Stack().ItemAndQuantity().SetInventoryItem(item);
}

int InventorySlot::Quantity() const {
    return m_inventoryItemData != nullptr ? m_inventoryItemData->ItemAndQuantity().Quantity() : 0;
}

void InventorySlot::SetQuantity(int quantity) {
    Stack().ItemAndQuantity().SetQuantity(quantity);
}

// On a slot without a stack this counts from 0 and creates one, but with no item in it the slot
// still reads as empty.
void InventorySlot::AddMoreItems(int quantity) {
    SetQuantity(Quantity() + quantity);
    OnInventorySlotModified.Invoke();
}

void InventorySlot::RemoveQuantity(int quantity) {
    // The sign is ignored: from 5, both 3 and -3 leave 2.
    SetQuantity(Quantity() - std::abs(quantity));
    if (Quantity() < 0)
        platform::Debug::LogWarning("[WARNING] You are removing too many items in slot: " +
                                    ToString());
    // Raised after the new quantity is stored, and also when it fell below zero.
    OnInventorySlotModified.Invoke();
}

void InventorySlot::Clean() {
    // The stack is replaced, not reset, because another slot may share the old object and must
    // keep its contents.
    m_inventoryItemData = std::make_shared<game::InventoryItemData>();
    m_parentInventory = nullptr;
}

void InventorySlot::CopyInfoFrom(const InventorySlot& otherSlot, bool copySlotsProperties) {
    m_inventoryItemData = otherSlot.m_inventoryItemData;
    // GenerateId logs an error when an id already exists, hence the check. The object is shared,
    // so a new id appears in the other slot as well.
    if (m_inventoryItemData != nullptr && m_inventoryItemData->Id().empty())
        m_inventoryItemData->GenerateId();
    // The parent and the event's listeners are not copied in either case; the slot stays in its
    // own inventory.
    if (copySlotsProperties) {
        m_slotType = otherSlot.m_slotType;
        m_autoApply = otherSlot.m_autoApply;
        m_source = otherSlot.m_source;
        m_slotTag = otherSlot.m_slotTag;
    }
}

void InventorySlot::CreateSlotAndCopyInfoFrom(const InventorySlot& otherSlot,
                                              bool copySlotsProperties) {
    // A new object, so slots sharing the previous stack are unaffected. If the other slot has no
    // stack, this one ends up with an empty stack and not with null.
    m_inventoryItemData = std::make_shared<game::InventoryItemData>();
    if (otherSlot.m_inventoryItemData != nullptr)
        m_inventoryItemData->CopyFrom(*otherSlot.m_inventoryItemData);
    if (copySlotsProperties) {
        m_slotType = otherSlot.m_slotType;
        m_autoApply = otherSlot.m_autoApply;
        m_source = otherSlot.m_source;
        m_slotTag = otherSlot.m_slotTag;
    }
}

InventorySlotType InventorySlot::GetItemSlotType() const {
    // The empty check also guards the dereference, since a slot without an item counts as empty.
    return IsEmpty() ? InventorySlotType::None : InventoryItem()->SlotType();
}

bool InventorySlot::IsSameSlotType(InventorySlotType inventorySlotType) const {
    return ToBits(m_slotType & inventorySlotType) != 0;
}

bool InventorySlot::IsItemCompatibleWithSlot(InventorySlotType inventorySlotType) const {
    // Only the slot's own All is special. Asking a Head slot about All compares bits 8 and 2 and
    // gives false.
    return m_slotType == InventorySlotType::All || IsSameSlotType(inventorySlotType);
}

// An empty slot is judged by what it accepts, a filled one by its item alone, so a tool in an All
// slot counts as a weapon.
bool InventorySlot::IsWeapon() const {
    if (IsEmpty())
        return ToBits(m_slotType & InventorySlotType::MainWeapon) != 0;
    const ItemCategories category = InventoryItem()->Category();
    return category == ItemCategories::Weapon || category == ItemCategories::Tool;
}

bool InventorySlot::GetIndexInInventory(int& index) const {
    // Set first, so the caller has a defined value when there is no parent to ask.
    index = -1;
    if (m_parentInventory == nullptr)
        return false;
    return m_parentInventory->GetItemIndex(this, index);
}

std::string InventorySlot::ToString() const {
    // Missing references print as nothing, the way composite formatting
    // prints a null argument.
    const InventoryItemSO* item = InventoryItem();
    return platform::Format(
        "{0}: {1}, Item: {2}, {3}: {4}, {5}: {6}", "m_slotType", SlotTypeName(m_slotType),
        item != nullptr ? item->ToString() : std::string(), "m_source",
        m_source != nullptr ? m_source->ToString() : std::string(), "m_parentInventory",
        m_parentInventory != nullptr ? m_parentInventory->InventoryKeyName() : std::string());
}

}  // namespace game
