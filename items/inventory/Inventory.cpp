#include "items/inventory/Inventory.h"

#include <cstdlib>
#include <limits>

#include "city/CityItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

namespace {

bool SharesBit(InventorySlotType a, InventorySlotType b) {
    return ToBits(a & b) != 0;
}

// Room left in a filled stack; never negative, so a stack pushed above its
// maximum (limits ignored) neither takes nor gives anything.
int RoomOf(const InventorySlot& slot) {
    const int room = slot.InventoryItem()->MaxStackPerSlot() - slot.Quantity();
    return room > 0 ? room : 0;
}

bool HoldsItem(const InventorySlot& slot, ItemIds itemId) {
    return !slot.IsEmpty() && slot.InventoryItem()->Id() == itemId;
}

}  // namespace

Inventory::Inventory() {
    RefreshParentToAllSlots();
}

Inventory::Inventory(InventoryTypes type, int slots, std::string name, int colorIndex)
    : m_inventoryName(std::move(name)), m_colorIndex(colorIndex), m_inventoryType(type) {
    if (slots > 0)
        AddSlots(slots);
}

std::unique_ptr<Inventory> Inventory::EmptyEquipmentInventory() {
    auto inventory = std::make_unique<Inventory>(InventoryTypes::Equipment, 0, "", 0);
    inventory->AddSlot(InventorySlotType::Head, "", true);
    inventory->AddSlot(InventorySlotType::MainWeapon, "MainItem", true);
    inventory->AddSlot(InventorySlotType::MainWeapon | InventorySlotType::UsableItem,
                       "SecondaryItem", true);
    inventory->AddSlot(InventorySlotType::Chest, "", true);
    inventory->AddSlot(InventorySlotType::Legs, "", true);
    inventory->AddSlot(InventorySlotType::Feet, "", true);
    inventory->AddSlot(InventorySlotType::Bag, "", true);
    inventory->AddSlot(InventorySlotType::None, "", false);
    return inventory;
}

std::unique_ptr<Inventory> Inventory::EmptyEquipmentCitySurvivorInventory() {
    auto inventory = std::make_unique<Inventory>(InventoryTypes::Equipment, 0, "", 0);
    inventory->AddSlot(InventorySlotType::MainWeapon, "MainItem", true);
    inventory->AddSlot(InventorySlotType::Chest, "", true);
    inventory->AddSlot(InventorySlotType::Head, "", true);
    inventory->AddSlot(InventorySlotType::Legs, "", true);
    inventory->AddSlot(InventorySlotType::Feet, "", true);
    return inventory;
}

std::unique_ptr<InventorySlot> Inventory::NewSlot() {
    return std::make_unique<InventorySlot>(InventorySlotType::All, nullptr, 0, Rarity::None, 0.0f,
                                           this);
}

void Inventory::AddSlot(InventorySlotType type, std::string tag, bool autoApply) {
    auto slot = NewSlot();
    slot->SetSlotType(type);
    slot->SetSlotTag(std::move(tag));
    slot->SetAutoApply(autoApply);
    m_inventory.push_back(std::move(slot));
}

void Inventory::AddSlots(int numberOfSlots) {
    const int count = std::abs(numberOfSlots);
    m_inventory.reserve(m_inventory.size() + count);
    for (int i = 0; i < count; ++i)
        m_inventory.push_back(NewSlot());
}

void Inventory::RemoveSlotsToInventory(int numberOfSlots) {
    const int keep = SlotCount() - std::abs(numberOfSlots);
    m_inventory.resize(keep > 0 ? keep : 0);
    CallInventoryChangeEvent(InventoryChangedReasons::SlotsRemoved, nullptr);
}

void Inventory::AddSlotsIfNeeded(int rewardsCount) {
    const int empty = SlotCount() - GetFilledSlotCount();
    if (empty < rewardsCount)
        AddSlots(rewardsCount - empty);
}

void Inventory::AddSlotsToInventoryWithSlotsOwner(const InventoryItemSO* owner, int numberOfSlots) {
    AddSlots(numberOfSlots);
    if (owner != nullptr)
        SetOwnerOfLastSlots(owner, std::abs(numberOfSlots));
    CallInventoryChangeEvent(InventoryChangedReasons::SlotsAdded, nullptr);
}

void Inventory::SetOwnerOfLastSlots(const InventoryItemSO* owner, int number) {
    const int first = SlotCount() - number;
    for (int i = first < 0 ? 0 : first; i < SlotCount(); ++i)
        m_inventory[i]->SetOwner(owner);
}

bool Inventory::CanRemoveBagFromInventory(const InventoryItemSO* source) const {
    for (const auto& slot : m_inventory) {
        if (!slot->IsEmpty() && slot->Source() == source)
            return false;
    }
    return true;
}

void Inventory::RefreshParentToAllSlots() {
    for (auto& slot : m_inventory)
        slot->SetParentInventory(this);
}

void Inventory::CopyInventoryFrom(const Inventory& inventory) {
    if (&inventory == this)
        return;
    std::vector<std::unique_ptr<InventorySlot>> slots;
    slots.reserve(inventory.m_inventory.size());
    for (const auto& other : inventory.m_inventory)
        slots.push_back(
            std::make_unique<InventorySlot>(other->SlotType(), other->InventoryItemData(), this));
    m_inventory = std::move(slots);
}

void Inventory::Clear() {
    for (auto& slot : m_inventory)
        slot->Clean();
}

void Inventory::Refresh() {
    CallInventoryChangeEvent(InventoryChangedReasons::ItemQuantityChanged, nullptr);
}

void Inventory::CallInventoryChangeEvent(InventoryChangedReasons reason,
                                         InventorySlot* affectedSlot) {
    InventoryChanged.Invoke(reason, affectedSlot);
}

void Inventory::NotifyChanged(InventorySlot* slot, InventoryChangedReasons reason) {
    CallInventoryChangeEvent(reason, slot);
}

InventorySlot* Inventory::GetSlot(int index) const {
    if (index < 0 || index >= SlotCount())
        return nullptr;
    return m_inventory[index].get();
}

bool Inventory::GetSlot(InventorySlotType slotType, int& index) const {
    index = -1;
    if (slotType == InventorySlotType::All)
        return false;
    if (slotType == InventorySlotType::MainWeapon) {
        for (int i = 0; i < SlotCount(); ++i) {
            const InventorySlot& slot = *m_inventory[i];
            if (slot.IsEmpty() && SharesBit(slot.SlotType(), InventorySlotType::MainWeapon)) {
                index = i;
                return true;
            }
        }
    }
    for (int i = 0; i < SlotCount(); ++i) {
        if (m_inventory[i]->IsSameSlotType(slotType)) {
            index = i;
            return true;
        }
    }
    return false;
}

bool Inventory::GetSlot(InventorySlotType slotType, InventorySlot*& inventorySlot) const {
    int index = -1;
    const bool found = GetSlot(slotType, index);
    inventorySlot = found ? m_inventory[index].get() : nullptr;
    return found;
}

bool Inventory::GetSlot(const InventoryItemData* inventoryItemData,
                        InventorySlot*& itemSlot) const {
    int index = -1;
    const bool found = GetItemIndex(inventoryItemData, index);
    itemSlot = found ? m_inventory[index].get() : nullptr;
    return found;
}

bool Inventory::GetItemIndex(const InventoryItemData* inventoryItemData, int& index) const {
    index = -1;
    if (inventoryItemData == nullptr)
        return false;
    for (int i = 0; i < SlotCount(); ++i) {
        const InventorySlot& slot = *m_inventory[i];
        if (!slot.IsEmpty() && slot.InventoryItemData().get() == inventoryItemData) {
            index = i;
            return true;
        }
    }
    return false;
}

bool Inventory::GetItemIndex(const InventorySlot* item, int& index) const {
    index = -1;
    for (int i = 0; i < SlotCount(); ++i) {
        if (m_inventory[i].get() == item) {
            index = i;
            return true;
        }
    }
    return false;
}

bool Inventory::GetItemIndex(ItemIds itemId, int& index) const {
    index = -1;
    for (int i = 0; i < SlotCount(); ++i) {
        const InventoryItemSO* item = m_inventory[i]->InventoryItem();
        if (item != nullptr && item->Id() == itemId) {
            index = i;
            return true;
        }
    }
    return false;
}

InventorySlot* Inventory::GetLearningPointsSlot() const {
    int index = -1;
    return GetItemIndex(ItemIds::LearningPoint, index) ? GetSlot(index) : nullptr;
}

InventorySlot* Inventory::GetTravelPointSlot() const {
    int index = -1;
    return GetItemIndex(ItemIds::TravelPoint, index) ? GetSlot(index) : nullptr;
}

InventorySlot* Inventory::GetTravelPointVehicleSlot() const {
    int index = -1;
    return GetItemIndex(ItemIds::TravelPointVehicle, index) ? GetSlot(index) : nullptr;
}

int Inventory::GetTravelPointQuantity() const {
    const InventorySlot* slot = GetTravelPointSlot();
    return slot != nullptr ? slot->Quantity() : 0;
}

int Inventory::GetTravelPointVehicleQuantity() const {
    const InventorySlot* slot = GetTravelPointVehicleSlot();
    return slot != nullptr ? slot->Quantity() : 0;
}

int Inventory::GetItemCount(ItemIds itemId) const {
    int count = 0;
    for (const auto& slot : m_inventory) {
        const InventoryItemSO* item = slot->InventoryItem();
        if (item != nullptr && item->Id() == itemId)
            count += slot->Quantity();
    }
    return count;
}

int Inventory::GetFilledSlotCount() const {
    int count = 0;
    for (const auto& slot : m_inventory)
        count += slot->IsEmpty() ? 0 : 1;
    return count;
}

int Inventory::GetNumberOfSlotsFull() const {
    int count = 0;
    for (const auto& slot : m_inventory)
        count += slot->InventoryItem() != nullptr ? 1 : 0;
    return count;
}

bool Inventory::GetHasItemsInAdditionalSlots() const {
    for (int i = MIN_BAG_SIZE; i < SlotCount(); ++i) {
        if (!m_inventory[i]->IsEmpty())
            return true;
    }
    return false;
}

bool Inventory::IsFull() const {
    if (m_inventory.empty())
        return false;
    for (const auto& slot : m_inventory) {
        if (slot->IsEmpty())
            return false;
    }
    return true;
}

bool Inventory::IsEmpty() const {
    for (const auto& slot : m_inventory) {
        if (!slot->IsEmpty())
            return false;
    }
    return true;
}

bool Inventory::GetFirstSlotFree(InventorySlotType inventorySlotType, int& index) const {
    index = -1;
    for (int i = 0; i < SlotCount(); ++i) {
        const InventorySlot& slot = *m_inventory[i];
        if (slot.IsEmpty() && slot.IsItemCompatibleWithSlot(inventorySlotType)) {
            index = i;
            return true;
        }
    }
    return false;
}

int Inventory::GetIndexWithMinQuantity(const ItemAndQuantity& itemAndQuantity, bool& found,
                                       int& slotsWithSameItem) const {
    found = false;
    slotsWithSameItem = 0;
    int index = -1;
    if (itemAndQuantity.InventoryItem() == nullptr)
        return index;
    const ItemIds id = itemAndQuantity.InventoryItem()->Id();
    int smallest = std::numeric_limits<int>::max();
    for (int i = 0; i < SlotCount(); ++i) {
        const InventorySlot& slot = *m_inventory[i];
        if (!HoldsItem(slot, id))
            continue;
        ++slotsWithSameItem;
        if (slot.Quantity() <= smallest) {
            smallest = slot.Quantity();
            index = i;
            found = true;
        }
    }
    return index;
}

std::vector<const CityItemSO*> Inventory::GetAllFurniture() const {
    std::vector<const CityItemSO*> furniture;
    for (const auto& slot : m_inventory) {
        const InventoryItemSO* item = slot->InventoryItem();
        if (item == nullptr || item->Category() != ItemCategories::Anchorable)
            continue;
        // An Anchorable item that is not a city definition has nothing to place.
        if (const auto* cityItem = dynamic_cast<const CityItemSO*>(item))
            furniture.push_back(cityItem);
    }
    return furniture;
}

bool Inventory::AddItems(ItemIds itemType, int& quantity, bool ignoreStackingLimits) {
    // A negative count would take items off the first stack it meets.
    if (quantity <= 0)
        return true;
    for (auto& slot : m_inventory) {
        if (!HoldsItem(*slot, itemType))
            continue;
        const int room = RoomOf(*slot);
        if (ignoreStackingLimits || room >= quantity) {
            slot->SetQuantity(slot->Quantity() + quantity);
            quantity = 0;
            return true;
        }
        slot->SetQuantity(slot->Quantity() + room);
        quantity -= room;
    }
    if (quantity <= 0)
        return true;

    const ItemDatabase* database = ItemDatabase::Instance();
    const InventoryItemSO* item =
        database != nullptr ? database->GetItem<InventoryItemSO>(itemType) : nullptr;
    if (item == nullptr)
        return false;

    const int maximum = item->MaxStackPerSlot();
    for (auto& slot : m_inventory) {
        if (!slot->IsEmpty())
            continue;
        slot->SetInventoryItem(item);
        if (ignoreStackingLimits || maximum >= quantity) {
            slot->SetQuantity(quantity);
            quantity = 0;
            return true;
        }
        slot->SetQuantity(maximum);
        quantity -= maximum;
    }
    return quantity <= 0;
}

void Inventory::AddItems(ItemIds itemType, int quantity) {
    int left = quantity;
    if (!AddItems(itemType, left, false)) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Failed to place {0} out of {1} items of type {2} into inventory: {3}", left,
            quantity, ToString(itemType), m_inventoryName));
    }
}

bool Inventory::AddItems(bool increaseSizeIfNeeded,
                         const std::vector<const InventorySlot*>& slots) {
    const int incoming = static_cast<int>(slots.size());
    if (m_inventory.empty()) {
        AddSlots(incoming);
    } else if (increaseSizeIfNeeded) {
        const int needed = GetNumberOfSlotsFull() + incoming - SlotCount();
        if (needed > 0)
            AddSlots(needed);
    }
    bool placedAll = true;
    for (const InventorySlot* incomingSlot : slots) {
        if (incomingSlot == nullptr)
            continue;
        int index = -1;
        for (int i = 0; i < SlotCount() && index < 0; ++i) {
            if (m_inventory[i]->IsEmpty())
                index = i;
        }
        if (index < 0) {
            placedAll = false;
            continue;
        }
        m_inventory[index]->SetInventoryItemData(incomingSlot->InventoryItemData());
    }
    return placedAll;
}

void Inventory::CopyToIndex(int index, const InventorySlot& item) {
    m_inventory[index]->CopyInfoFrom(item, false);
}

InventorySlot* Inventory::AddItem(int index, const InventorySlot& item) {
    InventorySlot* target = GetSlot(index);
    if (target == nullptr)
        return nullptr;
    CopyToIndex(index, item);
    RefreshParentToAllSlots();
    CallInventoryChangeEvent(InventoryChangedReasons::ItemAdded, target);
    return target;
}

InventorySlot* Inventory::AddItemInFirstFreeSpot(const InventorySlot& item) {
    int index = -1;
    if (!GetFirstSlotFree(item.SlotType(), index))
        return nullptr;
    return AddItem(index, item);
}

bool Inventory::AddItemInFirstFreeSlot(InventorySlotType slotType,
                                       const InventoryItemSO* inventoryItemSO) {
    int index = -1;
    if (!GetFirstSlotFree(slotType, index)) {
        platform::Debug::LogError("[ERROR] There is no slot of type " + SlotTypeName(slotType) +
                                  ".");
        return false;
    }
    const InventorySlot item(slotType, inventoryItemSO, 1, Rarity::None, 1.0f, nullptr);
    CopyToIndex(index, item);
    CallInventoryChangeEvent(InventoryChangedReasons::ItemAdded, m_inventory[index].get());
    return true;
}

void Inventory::TryToEquipItems(const InventoryItemSO* item, int& quantity) {
    if (item == nullptr || item->MaxStackPerSlot() < 2)
        return;
    for (auto& slot : m_inventory) {
        if (quantity <= 0)
            return;
        if (slot->IsEmpty() || slot->InventoryItem()->Id() != item->Id() || slot->IsFull())
            continue;
        const int room = RoomOf(*slot);
        if (room >= quantity) {
            slot->SetQuantity(slot->Quantity() + quantity);
            quantity = 0;
            return;
        }
        slot->SetQuantity(slot->Quantity() + room);
        quantity -= room;
    }
}

bool Inventory::CanAddAnyToEquippedStack(const InventoryItemSO* item) const {
    if (item == nullptr || item->MaxStackPerSlot() < 2)
        return false;
    for (const auto& slot : m_inventory) {
        if (HoldsItem(*slot, item->Id()) && RoomOf(*slot) > 0)
            return true;
    }
    return false;
}

bool Inventory::ThereIsSpaceForItem(const InventoryItemSO* inventoryItem, int quantity) const {
    if (!IsFull())
        return true;
    if (inventoryItem == nullptr)
        return false;
    return ThereIsSpaceForItem(inventoryItem->Id(), quantity);
}

bool Inventory::ThereIsSpaceForItem(ItemIds type, int quantity) const {
    if (!IsFull())
        return true;
    int room = 0;
    for (const auto& slot : m_inventory) {
        if (!HoldsItem(*slot, type))
            continue;
        room += RoomOf(*slot);
        if (room >= quantity)
            return true;
    }
    return false;
}

bool Inventory::ThereIsSpaceInSameTypeItem(const InventorySlot& item, int& index) const {
    index = -1;
    if (item.InventoryItemData() == nullptr)
        return false;
    for (int i = SlotCount() - 1; i >= 0; --i) {
        const InventorySlot& slot = *m_inventory[i];
        if (!slot.IsEmpty() && !slot.IsFull() &&
            slot.InventoryItemData()->CanMerge(*item.InventoryItemData())) {
            index = i;
            return true;
        }
    }
    return false;
}

bool Inventory::CanMerge(int index, const InventorySlot& otherSlot) const {
    const InventorySlot* slot = GetSlot(index);
    if (slot == nullptr)
        return false;
    if (slot->IsEmpty() || otherSlot.IsEmpty())
        return true;
    return slot->InventoryItem()->Id() == otherSlot.InventoryItem()->Id() &&
           slot->InventoryItem()->MaxStackPerSlot() >= 2;
}

void Inventory::DeleteItem(int index) {
    InventorySlot* slot = GetSlot(index);
    if (slot == nullptr)
        return;
    slot->Clean();
    RefreshParentToAllSlots();
    CallInventoryChangeEvent(InventoryChangedReasons::ItemRemoved, slot);
}

void Inventory::DeleteQuantityFromIndex(int index, int quantity) {
    InventorySlot* slot = GetSlot(index);
    if (slot == nullptr || slot->IsEmpty())
        return;
    const int amount = std::abs(quantity);
    if (slot->Quantity() >= amount)
        slot->SetQuantity(slot->Quantity() - amount);
    if (slot->Quantity() <= 0) {
        // DeleteItem raises ItemRemoved for the cleaned slot.
        DeleteItem(index);
    } else {
        CallInventoryChangeEvent(InventoryChangedReasons::ItemQuantityChanged, slot);
    }
}

void Inventory::SubtractItems(ItemIds itemId, int amount) {
    if (amount < 1)
        return;
    for (int i = SlotCount() - 1; i >= 0 && amount > 0; --i) {
        InventorySlot& slot = *m_inventory[i];
        if (!HoldsItem(slot, itemId))
            continue;
        const int taken = slot.Quantity() >= amount ? amount : slot.Quantity();
        slot.SetQuantity(slot.Quantity() - taken);
        amount -= taken;
        if (slot.Quantity() == 0) {
            slot.Clean();
            slot.SetParentInventory(this);
        }
    }
}

bool Inventory::SimulateRemoveItems(const ItemAndQuantity& itemAndQuantity,
                                    int& freeSlotsAfterRemove) const {
    freeSlotsAfterRemove = 0;
    bool found = false;
    int sameItem = 0;
    const int index = GetIndexWithMinQuantity(itemAndQuantity, found, sameItem);
    if (found && m_inventory[index]->Quantity() <= itemAndQuantity.Quantity())
        freeSlotsAfterRemove = 1;
    return freeSlotsAfterRemove > 0;
}

bool Inventory::SimulateIsFullAfterRemoveItems(
    const std::vector<ItemAndQuantity>& itemsAndQuantity) const {
    if (!IsFull())
        return false;
    for (const ItemAndQuantity& cost : itemsAndQuantity) {
        int freed = 0;
        if (SimulateRemoveItems(cost, freed))
            return false;
    }
    return true;
}

void Inventory::SortInventory() {
    for (int i = 0; i < SlotCount(); ++i) {
        InventorySlot& slot = *m_inventory[i];
        if (slot.IsEmpty())
            continue;
        int freeIndex = -1;
        for (int j = 0; j < SlotCount() && freeIndex < 0; ++j) {
            const InventorySlot& candidate = *m_inventory[j];
            if (candidate.IsEmpty() && (candidate.SlotType() == InventorySlotType::All ||
                                        SharesBit(candidate.SlotType(), slot.SlotType())))
                freeIndex = j;
        }
        if (freeIndex < 0)
            return;
        InventorySlot& target = *m_inventory[freeIndex];
        target.CopyInfoFrom(slot, false);
        slot.Clean();
        slot.SetParentInventory(this);
        CallInventoryChangeEvent(InventoryChangedReasons::ItemRemoved, &slot);
        CallInventoryChangeEvent(InventoryChangedReasons::ItemAdded, &target);
    }
    RemoveTrailingEmptySlots(SlotCount() - GetFilledSlotCount(), 0);
}

void Inventory::RemoveSlotsIfAreEmpty(int numberOfSlotsToKeep) {
    SortInventory();
    int empty = 0;
    for (int i = numberOfSlotsToKeep < 0 ? 0 : numberOfSlotsToKeep; i < SlotCount(); ++i)
        empty += m_inventory[i]->IsEmpty() ? 1 : 0;
    RemoveTrailingEmptySlots(empty, numberOfSlotsToKeep);
}

void Inventory::RemoveTrailingEmptySlots(int count, int firstRemovable) {
    // Only empty slots at the end go: a typed slot can leave a gap before a
    // filled one, and dropping by count alone would lose that stack.
    int removable = 0;
    for (int i = SlotCount() - 1; i >= firstRemovable && removable < count; --i) {
        if (!m_inventory[i]->IsEmpty())
            break;
        ++removable;
    }
    if (removable > 0)
        RemoveSlotsToInventory(removable);
}

bool Inventory::CompareTag(std::string_view inventoryTag) const {
    return !m_inventoryTag.empty() && m_inventoryTag == inventoryTag;
}

}  // namespace game
