// Gives a survivor's items their effect. The viewer of its equipment and bag:
// vets and applies what moves into or out of the equipment slots, decides
// which of the two weapon slots is in the hands and keeps the weapon objects
// and the default weapon sequence in step with the equipment (one refresh
// 0.1 s of unscaled time after the first change of a burst), applies and
// removes worn clothes' stats, grows and shrinks the bag with the worn
// backpack, consumes items with their waste and per-family cooldowns, and
// handles items that break.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "items/definitions/ItemEnums.h"
#include "items/inventory/IInventoryUser.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlotType.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"

namespace platform {
class AimIK;
class ArmIK;
}  // namespace platform

namespace game {

class ActorStateSwitcher;
class ActorStatModule;
class BaseSequence;
class ClothesSO;
class ConsumableSO;
class Inventory;
class InventorySO;
class ItemSequenceParam;
class SequencePlayer;
class ServerEntity;
class Survivor;
class WeaponSO;

class SurvivorInventoryUser : public platform::Component, public IInventoryUser {
    // An inventory the user works on without owning it (the record's
    // equipment, the survivor's bag): the record's inventories may be
    // replaced, and a test's may go first. It reads null once the inventory
    // is gone, since the watch on its change event ends with it.
    class WatchedInventory {
    public:
        void Watch(Inventory* inventory);
        Inventory* Get() const { return m_watch.Connected() ? m_inventory : nullptr; }
        operator Inventory*() const { return Get(); }
        Inventory* operator->() const { return Get(); }

    private:
        Inventory* m_inventory = nullptr;
        platform::ScopedConnection m_watch;
    };

public:
    static constexpr std::string_view MAIN_ITEM = "MainItem";
    static constexpr std::string_view SECONDARY_ITEM = "SecondaryItem";
    static constexpr std::string_view WALKIE_ERROR_KEY = "WALKIE_ERROR_KEY";
    static constexpr std::string_view ALREADY_AT_MAX_HEALTH = "ALREADY_AT_MAX_HEALTH";
    static constexpr std::string_view ALREADY_USING_ITEM = "ALREADY_USING_ITEM";
    static constexpr std::string_view NO_SPACE_FOR_WASTE = "NO_SPACE_FOR_WASTE";
    // A second start of the consumable being used is refused this long.
    static constexpr float ITEM_SAFETY_TIME_OUT = 5.0f;
    // Equipment changes wait this long (unscaled) for the refresh.
    static constexpr float REFRESH_DELAY = 0.1f;
    // Every consumable's cooldown in the city.
    static constexpr float CITY_COOLDOWN = 0.125f;
    // The second weapon slot: a main weapon slot that also takes consumables.
    static constexpr InventorySlotType SECOND_WEAPON_SLOT_TYPE =
        InventorySlotType::MainWeapon | InventorySlotType::UsableItem;

    // One item family's cooldown.
    struct CooldownStruct {
        CooldownStruct(ItemFamilyType type, float duration)
            : Type(type), Duration(duration), TimeLeft(duration) {}
        ItemFamilyType Type;
        float Duration;
        float TimeLeft;
    };

    SurvivorInventoryUser();
    ~SurvivorInventoryUser() override;

    // Takes the record's equipment and the survivor's bag and views both.
    void Initialize(Survivor* survivor);
    // The equipment and bag to work on, without viewing them (either may be
    // null). Not owned: each reads null here once it is gone.
    void SetInventories(Inventory* equipment, Inventory* bag);
    Inventory* Equipment() const { return m_survivorEquipment; }
    Inventory* GetEquipment() const { return m_survivorEquipment; }
    Inventory* Bag() const { return m_survivorBag; }

    // IInventoryUser. `error` is set empty: the refusals show their own
    // toasts (an empty stack is refused with a log text).
    bool CanUseItem(const InventoryItemData* newItem, std::string& error,
                    const InventoryItemSO* oldItem, bool ignoreMaxHealth) override;
    // Clothes that add bag slots may leave only while none of those slots
    // holds items.
    bool CanRemoveItem(const InventoryItemData* inventoryItem) override;
    void UseItem(InventorySlot* slot, bool autoApply, bool forceApply) override;
    void RemoveItem(InventoryItemData* inventoryItem, bool isSwitch, int slotIndex) override;
    // Exists for the inventory model; does nothing.
    void RemoveItemFromSlot(InventorySlot* /*slot*/) {}

    // Exchanges the worn backpack `currentBag` for `nextBag`, resizing the bag
    // by the difference of the slots they add. A smaller bag first packs the
    // stacks of the dropped slots into free ones; false, with nothing
    // changed, when they do not fit.
    bool SwitchBags(const InventoryItemSO* currentBag, const InventoryItemSO* nextBag);
    // Packs the filled slots from `maxSlots` on into the empty slots before
    // it, from the back; false, with nothing moved, when they do not fit.
    bool TryCompressBag(int maxSlots);

    // For the local player: removes one of the broken stack's item from the
    // equipment slot holding it (with `isEquipment`), or else from the bag,
    // and schedules a refresh. Sends the break-item analytics event either way.
    void ItemBreak(const InventoryItemData& data, bool isEquipment);
    // Moves into the equipment the bag's most worn weapon of the broken
    // item's id and slot type; nothing when the bag has none.
    void AutoEquipWhenItemBreak(const WeaponSO* brokenItem);

    // The refresh: due REFRESH_DELAY of unscaled time after the first
    // request of a burst, held back while locked.
    void DelayedRefresh();
    bool IsRefreshPending() const { return m_pendingRefresh; }
    void ToggleLockRefresh(bool lockInventoryRefresh) { m_lockRefresh = lockInventoryRefresh; }
    bool RefreshLock() const { return m_lockRefresh; }
    // Makes the weapon objects and the default sequence match the equipment.
    void Refresh();
    // Both weapon objects are destroyed, item sequences end, IK weights drop.
    void ForceRemoveWeapons();
    void ForceEquipWeapons();
    void ForceSelectItem(int index);
    void ForceSelectItem(const InventorySlot* slot);

    // The hand slot: 1 or 2 (-1: none chosen yet).
    int EquippedItemIndex() const { return m_equippedItemIndex; }
    // Spends one unit of the equipped stack (a thrown item); the last unit
    // first leaves the equipment, after `beforeLastLeaves` (may be empty).
    void SpendOneEquippedUnit(const std::function<void()>& beforeLastLeaves = {});
    void SetEquippedItemIndex(int index) { m_equippedItemIndex = index; }

    // Cooldowns. In the city every family's cooldown is CITY_COOLDOWN.
    void UseItemWithCooldown(ItemFamilyType family, float cooldownTime);
    // Seconds left; 0 when the family has no entry.
    float GetCooldownByFamily(ItemFamilyType family) const;
    const CooldownStruct* GetCooldownStructByFamily(ItemFamilyType family) const;
    bool IsCooldownActive(const InventoryItemSO* item) const;
    bool IsCooldownActive(ItemFamilyType family) const;
    bool IsSomeHealthCooldownActive() const;
    static bool IsFamilyHealth(const InventoryItemSO* item);

    // The main weapon slot, the second weapon slot, and the first equipment
    // slot of exactly that type (none when there is none).
    InventorySlot* GetFirstSlot() const;
    InventorySlot* GetSecondSlot() const;
    InventorySlot* GetSlotByType(InventorySlotType type) const;

    // The bare-hands weapon used when the hand slot is empty.
    const InventoryItemDataPtr& DefaultWeapon() const { return m_defaultWeapon; }
    void SetDefaultWeapon(InventoryItemDataPtr weapon) { m_defaultWeapon = std::move(weapon); }
    // The bag's base size: the template's slot count, else the bag without
    // a backpack.
    int BaseBagSize() const;

    // Visual rebuilds follow clothes changes at once while set; set true
    // after requests were counted, it rebuilds once.
    bool RecreatePlayerBasedOnEquipmentModifications() const {
        return m_recreatePlayerBasedOnEquipmentModifications;
    }
    void SetRecreatePlayerBasedOnEquipmentModifications(bool recreate);
    void RecreatePlayerBecauseOfEquipmentModification(bool force);
    int AttemptsToRecreatePlayer() const { return m_attemptsToRecreatePlayer; }

    // The consumable whose animation is playing, None otherwise.
    ItemIds WaitingForConsumable() const { return m_waitingForConsumable; }
    // Raised once a consumable has been used: a unit left its stack and its
    // effects were applied. A refused use, or one whose animation was cut
    // short, raises nothing.
    platform::Event<ItemIds> ConsumableUsed;

    // Fields: "m_defaultWeapon" (an item definition's key),
    // "m_bagInventoryTemplate" (an inventory definition's key).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;
    // Stops viewing the inventories that are still there.
    void OnDestroy() override;

private:
    // Adds each need entry of an eaten or drunk item to the survivor's needs.
    void ApplyVitalStateEntries(const ConsumableSO& consumable);
    void UseWeapon(const InventoryItemDataPtr& weapon, bool forceApply);
    void EquipAndUseWeapon(const InventoryItemDataPtr& weapon, int index);
    void RemoveWeapon(int index);
    void UseClothes(const InventorySlot& slot);
    void RemoveClothes(const InventoryItemSO* item);
    void UseConsumable(InventorySlot& slot);
    void UseConsumableNow(InventorySlot& slot, const InventoryItemDataPtr& data, ItemIds itemType);
    // Presents a recruit; the walkie-talkie is spent only once one is shown.
    void UseWalkie(InventorySlot& slot);
    // The survivor's foreground contextual action is at its looting step.
    bool IsLooting() const;
    Inventory* TargetInventoryOf(const InventorySlot& slot) const;
    bool InCity() const;
    void ShowInfo(std::string_view key) const;
    void ShowError(std::string_view key) const;

    InventoryItemDataPtr m_defaultWeapon;
    const InventorySO* m_bagInventoryTemplate = nullptr;
    WatchedInventory m_survivorEquipment;
    WatchedInventory m_survivorBag;
    std::vector<CooldownStruct> m_cooldown;
    int m_equippedItemIndex = 1;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<ActorStatModule> m_actorStatsModule;
    // The survivor's networked entity: a rebuilt model is a new look for
    // the copies on the other devices.
    platform::Ref<ServerEntity> m_serverEntity;
    std::unordered_map<std::string, std::vector<ActorStatModifierPtr>> m_allClothesStatsModifiers;
    int m_attemptsToRecreatePlayer = 0;
    bool m_recreatePlayerBasedOnEquipmentModifications = false;
    bool m_pendingRefresh = false;
    float m_nextRefresh = 0.0f;
    platform::Ref<SequencePlayer> m_sequencePlayer;
    platform::Ref<ActorStateSwitcher> m_stateSwitcher;
    platform::Ref<platform::AimIK> m_aimIk;
    platform::Ref<platform::ArmIK> m_armIk;
    std::shared_ptr<ItemSequenceParam> m_sequenceParam;
    std::vector<BaseSequence*> m_sequences;
    ItemIds m_waitingForConsumable = ItemIds::None;
    float m_lastItemUsedAt = 0.0f;
    bool m_lockRefresh = false;
    std::vector<InventorySlot*> m_inventorySlotsCache;
};

}  // namespace game
