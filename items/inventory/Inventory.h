// The container of the item economy: an ordered array of slots with a kind,
// names, flags, a change event and an optional viewer that vets the slots
// that equip. Every chest, bag, equipment, bench and loot body is one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTypes.h"
#include "platform/core/Event.h"

namespace platform {
class BinaryReader;
class BinaryWriter;
class JsonReader;
}  // namespace platform

namespace game {

class CityItemSO;
class IInventoryUser;

class Inventory {
public:
    // The survivor's bag without a backpack; slots from here on come from one.
    static constexpr int MIN_BAG_SIZE = 8;
    static constexpr std::string_view INVENTORY_FULL_ERROR = "INVENTORY_FULL_ERROR";
    static constexpr std::string_view INVENTORY_BACKPACK_ERROR = "INVENTORY_BACKPACK_ERROR";

    Inventory();
    // Accepts items, no owner name, key name unset; `slots` new slots when positive.
    Inventory(InventoryTypes type, int slots, std::string name, int colorIndex);
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // Built fresh on every call.
    static std::unique_ptr<Inventory> EmptyEquipmentInventory();
    static std::unique_ptr<Inventory> EmptyEquipmentCitySurvivorInventory();

    // Structure. New slots are All, untagged, not auto-applied, with an empty
    // stack of durability 0.
    void AddSlots(int numberOfSlots);
    // Drops the last |n| slots whatever they hold (all of them at most).
    void RemoveSlotsToInventory(int numberOfSlots);
    void AddSlotsIfNeeded(int rewardsCount);
    void AddSlotsToInventoryWithSlotsOwner(const InventoryItemSO* owner, int numberOfSlots);
    void SetOwnerOfLastSlots(const InventoryItemSO* owner, int number);
    // No filled slot is provided by `source`.
    bool CanRemoveBagFromInventory(const InventoryItemSO* source) const;
    void RefreshParentToAllSlots();
    // New slots sharing the other inventory's stacks; types copied, tags,
    // sources and auto-apply not.
    void CopyInventoryFrom(const Inventory& inventory);
    // Empties every slot; the count stays; no event.
    void Clear();
    void ClearEvents() { InventoryChanged.Clear(); }

    // Events, raised synchronously.
    void Refresh();
    void CallInventoryChangeEvent(InventoryChangedReasons reason, InventorySlot* affectedSlot);
    void NotifyChanged(InventorySlot* slot, InventoryChangedReasons reason);

    // Queries. GetSlot(index) is null beyond the array.
    InventorySlot* GetSlot(int index) const;
    const std::vector<std::unique_ptr<InventorySlot>>& GetSlots() const { return m_inventory; }
    int SlotCount() const { return static_cast<int>(m_inventory.size()); }
    // Never for All; MainWeapon prefers an empty weapon-capable slot.
    bool GetSlot(InventorySlotType slotType, int& index) const;
    bool GetSlot(InventorySlotType slotType, InventorySlot*& inventorySlot) const;
    // The first filled slot holding exactly that stack object.
    bool GetSlot(const InventoryItemData* inventoryItemData, InventorySlot*& itemSlot) const;
    bool GetItemIndex(const InventoryItemData* inventoryItemData, int& index) const;
    bool GetItemIndex(const InventorySlot* item, int& index) const;
    bool GetItemIndex(ItemIds itemId, int& index) const;
    InventorySlot* GetLearningPointsSlot() const;
    InventorySlot* GetTravelPointSlot() const;
    InventorySlot* GetTravelPointVehicleSlot() const;
    int GetTravelPointQuantity() const;
    int GetTravelPointVehicleQuantity() const;
    int GetItemCount(ItemIds itemId) const;
    int GetFilledSlotCount() const;
    // Slots with an item reference, whatever the quantity.
    int GetNumberOfSlotsFull() const;
    bool GetHasItemsInAdditionalSlots() const;
    bool IsFull() const;
    bool IsEmpty() const;
    bool GetFirstSlotFree(InventorySlotType inventorySlotType, int& index) const;
    // The filled slot of that item with the smallest quantity (the later on
    // ties); -1 when none.
    int GetIndexWithMinQuantity(const ItemAndQuantity& itemAndQuantity, bool& found,
                                int& slotsWithSameItem) const;

    // The city definitions of the Anchorable items, in slot order.
    std::vector<const CityItemSO*> GetAllFurniture() const;

    // Adding. Returns whether everything was placed; `quantity` keeps what
    // was not. Empty slots of any type are used, without asking the viewer.
    bool AddItems(ItemIds itemType, int& quantity, bool ignoreStackingLimits);
    // Logs what could not be placed.
    void AddItems(ItemIds itemType, int quantity);
    // Shares each incoming stack into the first empty slot; returns false
    // when some stack found no slot and was dropped.
    bool AddItems(bool increaseSizeIfNeeded, const std::vector<const InventorySlot*>& slots);
    InventorySlot* AddItem(int index, const InventorySlot& item);
    // Null when there is no free slot.
    InventorySlot* AddItemInFirstFreeSpot(const InventorySlot& item);
    bool AddItemInFirstFreeSlot(InventorySlotType slotType, const InventoryItemSO* inventoryItemSO);
    // Tops up the existing stacks of a stackable item; no event.
    void TryToEquipItems(const InventoryItemSO* item, int& quantity);
    bool CanAddAnyToEquippedStack(const InventoryItemSO* item) const;
    bool ThereIsSpaceForItem(const InventoryItemSO* inventoryItem, int quantity) const;
    bool ThereIsSpaceForItem(ItemIds type, int quantity) const;
    bool ThereIsSpaceInSameTypeItem(const InventorySlot& item, int& index) const;
    // Either side empty, or the same stackable item; room is not looked at.
    bool CanMerge(int index, const InventorySlot& otherSlot) const;

    // Moves between inventories. Moves into or out of an auto-apply slot are
    // vetted by, and reported to, this inventory's viewer; refusals leave
    // both inventories as they were. The moving slot may lie in any
    // inventory, or in none (a free-standing slot holding new loot).
    //
    // Places the stack where it belongs: its own typed slot (exchanging with
    // its occupant when `canSwitch`), else onto the last partial stacks of the
    // same item and the remainder into the first free slot. True when all of
    // it was placed; the units merged into a full inventory stay merged.
    bool AddItemIntelligent(InventorySlot& slot, bool canSwitch);
    // Moves `itemSlot`'s stack into the empty slot `index` (or onto the bare
    // fist) and empties `itemSlot`; false when nothing moved.
    bool AddItemAndRemoveFromPreviousInventory(int index, InventorySlot& itemSlot);
    // Exchanges the stacks of slot `targetSlotIndex` and `originSlot`, which
    // must lie in an inventory; `force` ignores inventories that accept no
    // items. False when nothing was exchanged.
    bool SwitchItems(int targetSlotIndex, InventorySlot& originSlot, bool force);
    // Pours `item` into the stack at `index`, unit by unit, up to its maximum.
    void MergeItem(int index, InventorySlot& item);
    // Empties `item` in its parent inventory; nothing without a parent.
    static void DeleteItemFromOldInventory(InventorySlot& item);

    // Removing.
    void DeleteItem(int index);
    void DeleteQuantityFromIndex(int index, int quantity);
    // Takes `amount` from the stacks of that item, last slot first; no event.
    void SubtractItems(ItemIds itemId, int amount);
    bool SimulateIsFullAfterRemoveItems(const std::vector<ItemAndQuantity>& itemsAndQuantity) const;
    // How many slots paying that cost would empty (0 or 1).
    bool SimulateRemoveItems(const ItemAndQuantity& itemAndQuantity,
                             int& freeSlotsAfterRemove) const;

    // Compaction of loot inventories; trailing empty slots are removed.
    void SortInventory();
    void RemoveSlotsIfAreEmpty(int numberOfSlotsToKeep);

    // The template fields of an InventorySO (see there).
    void Deserialize(platform::JsonReader& reader);

    // Persistence as a record list of item records, one per slot
    // (InventorySerialization.h); a null inventory writes a null list.
    static void WriteInventory(const Inventory* inventory, platform::BinaryWriter& writer);
    // A new Chest inventory without a name and with one slot per record.
    // False, with `inventory` null, for a null list, and for damaged or
    // truncated bytes (logged; the reader is then failed).
    static bool ReadInventory(platform::BinaryReader& reader, std::unique_ptr<Inventory>& inventory,
                              int saveGameVersion, int applicationSaveGameVersion);

    // Fields.
    const std::string& InventoryName() const { return m_inventoryName; }
    void SetInventoryName(std::string name) { m_inventoryName = std::move(name); }
    const std::string& InventoryKeyName() const { return m_inventoryKeyName; }
    void SetInventoryKeyName(std::string name) { m_inventoryKeyName = std::move(name); }
    int ColorIndex() const { return m_colorIndex; }
    void SetColorIndex(int colorIndex) { m_colorIndex = colorIndex; }
    InventoryTypes InventoryType() const { return m_inventoryType; }
    void SetInventoryType(InventoryTypes type) { m_inventoryType = type; }
    const std::string& InventoryTag() const { return m_inventoryTag; }
    void SetInventoryTag(std::string tag) { m_inventoryTag = std::move(tag); }
    bool CompareTag(std::string_view inventoryTag) const;
    bool AcceptItems() const { return m_acceptItems; }
    void ToggleAcceptItems(bool toggle) { m_acceptItems = toggle; }
    bool SendLootAnalyticsEvents() const { return m_sendLootAnalyticsEvents; }
    void ToggleSendAnalytics(bool toggle) { m_sendLootAnalyticsEvents = toggle; }
    const std::string& OwnerName() const { return m_ownerName; }
    void SetOwnerName(std::string ownerName) { m_ownerName = std::move(ownerName); }
    // Not owned; the viewer clears itself before it goes away.
    IInventoryUser* Viewer() const { return m_viewer; }
    void SetViewer(IInventoryUser* viewer) { m_viewer = viewer; }
    bool RefreshRequired() const { return m_refreshRequired; }
    void SetRefreshRequired(bool required) { m_refreshRequired = required; }

    platform::Event<InventoryChangedReasons, InventorySlot*> InventoryChanged;

private:
    std::unique_ptr<InventorySlot> NewSlot();
    void AddSlot(InventorySlotType type, std::string tag, bool autoApply);
    void CopyToIndex(int index, const InventorySlot& item);
    void RemoveTrailingEmptySlots(int count, int firstRemovable);
    // The last partial stack that `item` merges into, never `item`'s own.
    bool LastPartialStackFor(const InventorySlot& item, int& index) const;

    std::string m_inventoryName;
    std::vector<std::unique_ptr<InventorySlot>> m_inventory;
    std::string m_inventoryKeyName;
    int m_colorIndex = 0;
    InventoryTypes m_inventoryType = InventoryTypes::None;
    std::string m_inventoryTag;
    bool m_acceptItems = true;
    bool m_sendLootAnalyticsEvents = false;
    std::string m_ownerName;
    IInventoryUser* m_viewer = nullptr;
    bool m_refreshRequired = false;
};

}  // namespace game
