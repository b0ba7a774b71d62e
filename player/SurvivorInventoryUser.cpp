/*
 * Turns actions on a survivor's equipment and bag into effects: weapons in hand, clothes with
 * their stat modifiers and bag slots, consumables with their waste, and recruits called by walkie.
 * UseItem and RemoveItem pick a handler by item category, and a consumable with an animation to
 * wait for finishes later in a callback. The weapon methods share m_equippedItemIndex, where 1
 * stands for the first weapon slot and 2 for the second. Equipping or breaking an item asks for a
 * delayed Refresh, which Update runs to compare slots with held objects and rebuild them on a
 * mismatch. Initialize has to come first, since it supplies the survivor and both inventories.
 */
#include "player/SurvivorInventoryUser.h"

#include <algorithm>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/Sequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "city/CityManager.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "combat/DamageTarget.h"
#include "combat/ItemSequenceParam.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryFeedback.h"
#include "items/inventory/InventorySO.h"
#include "needs/ConditionController.h"
#include "needs/LootingStep.h"
#include "needs/VitalStatesController.h"
#include "needs/VitalStatesUI.h"
#include "platform/animation/IKSolvers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorUtils.h"
#include "realtime/ServerEntity.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(SurvivorInventoryUser);

namespace {

// Gives null for missing data as well as for a stack without an item. The dynamic_casts on its
// result turn that null into another null, so callers need a single check.
const InventoryItemSO* ItemOf(const InventoryItemData* data) {
    return data != nullptr ? data->ItemAndQuantity().InventoryItem() : nullptr;
}

// Zero or negative slot counts, items that are not clothes and null come out as 0, so SwitchBags
// can subtract two results without special cases for "no bag".
int BagSlotsAddedBy(const InventoryItemSO* item) {
    const auto* clothes = dynamic_cast<const ClothesSO*>(item);
    return clothes != nullptr && clothes->InventorySlotsToAdd() > 0 ? clothes->InventorySlotsToAdd()
                                                                    : 0;
}

// Names the sequences that act on a held item. ForceRemoveWeapons ends just these, because the
// objects they work with are destroyed there, and leaves other running sequences alone.
bool IsItemSequence(SequenceTypes type) {
    return type == SequenceTypes::ThrowGrenade || type == SequenceTypes::Attach ||
           type == SequenceTypes::RangeWeapon || type == SequenceTypes::MeleeWeapon;
}

// The slot holding the stack itself, else the first holding its item.
InventorySlot* SlotOfBrokenItem(const Inventory* inventory, const InventoryItemData& data) {
    // Identity beats position: if slots 0 and 1 hold the same kind of bat and data is the stack in
    // slot 1, slot 0 is remembered first, yet the scan goes on and returns slot 1. Slot 0 would be
    // the answer only if no slot held that very stack.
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

// One ItemSequenceParam is made here and refilled by ForceEquipWeapons on each rebuild. The
// reserved sizes are starting capacities that spare early reallocations, not limits.
SurvivorInventoryUser::SurvivorInventoryUser()
    : m_sequenceParam(std::make_shared<ItemSequenceParam>()) {
    m_allClothesStatsModifiers.reserve(5);
    m_sequences.reserve(5);
    m_inventorySlotsCache.reserve(10);
}

SurvivorInventoryUser::~SurvivorInventoryUser() = default;

// The handler does no work; what counts is the connection kept in m_watch beside the pointer.
// Watching another inventory replaces the earlier connection, and null leaves an empty one.
void SurvivorInventoryUser::WatchedInventory::Watch(Inventory* inventory) {
    m_inventory = inventory;
    m_watch =
        inventory != nullptr
            ? inventory->InventoryChanged.Connect([](InventoryChangedReasons, InventorySlot*) {})
            : platform::ScopedConnection();
}

void SurvivorInventoryUser::OnDestroy() {
    for (Inventory* inventory : {m_survivorEquipment.Get(), m_survivorBag.Get()}) {
        // The viewer is cleared only while it is still this component. Another user may have taken
        // over the inventory since Initialize, and its registration must survive this destruction.
        if (inventory != nullptr && inventory->Viewer() == this)
            inventory->SetViewer(nullptr);
    }
}

// Both fields are optional, and an absent or empty key changes nothing. A key that loads no asset
// is reported through the reader. In that case the default weapon keeps its previous value, while
// the bag template becomes null and BaseBagSize falls back to MIN_BAG_SIZE.
void SurvivorInventoryUser::Deserialize(platform::JsonReader& reader) {
    std::string key;
    if (reader.Optional("m_defaultWeapon", key) && !key.empty()) {
        if (const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(key))
            m_defaultWeapon = std::make_shared<InventoryItemData>(item, 1, Rarity::None, 1.0f);
        else
            reader.Error("m_defaultWeapon", "an item definition key");
    }
    key.clear();
    if (reader.Optional("m_bagInventoryTemplate", key) && !key.empty()) {
        m_bagInventoryTemplate = platform::AssetDatabase::Load<InventorySO>(key);
        if (m_bagInventoryTemplate == nullptr)
            reader.Error("m_bagInventoryTemplate", "an inventory definition key");
    }
}

void SurvivorInventoryUser::Awake() {
    m_actorStatsModule = GetComponent<ActorStatModule>();
    m_sequencePlayer = GetComponent<SequencePlayer>();
    m_stateSwitcher = GetComponent<ActorStateSwitcher>();
    m_aimIk = gameObject()->GetComponentInChildren<platform::AimIK>(true);
    m_armIk = gameObject()->GetComponentInChildren<platform::ArmIK>(true);
    m_serverEntity = GetComponent<ServerEntity>();
    // Goes through the setter instead of writing the flag, so a clothes change counted before this
    // point leads to one rebuild now.
    SetRecreatePlayerBasedOnEquipmentModifications(true);
}

// A null survivor is stored, but the inventories already watched stay as they are. With a real one
// the inventories must be set first, because the viewer registration below reads them back from
// the watched members.
void SurvivorInventoryUser::Initialize(Survivor* survivor) {
    m_survivor = survivor;
    if (survivor == nullptr)
        return;
    SetInventories(survivor->GetEquipment(), survivor->GetBag());
    if (Inventory* equipment = m_survivorEquipment.Get())
        equipment->SetViewer(this);
    if (Inventory* bag = m_survivorBag.Get())
        bag->SetViewer(this);
}

void SurvivorInventoryUser::SetInventories(Inventory* equipment, Inventory* bag) {
    m_survivorEquipment.Watch(equipment);
    m_survivorBag.Watch(bag);
}

// --- Frame ---------------------------------------------------------------------

void SurvivorInventoryUser::Update() {
    // Cooldowns run on deltaTime, while the refresh deadline is compared with unscaledTime, so a
    // changed time scale affects the two differently. The clamp keeps TimeLeft from going below
    // zero: 0.01 left with a 0.016 frame gives 0, not -0.006.
    const float dt = platform::Time::deltaTime();
    for (CooldownStruct& cooldown : m_cooldown) {
        if (cooldown.TimeLeft > 0.0f)
            cooldown.TimeLeft = std::max(0.0f, cooldown.TimeLeft - dt);
    }
    // A locked refresh is postponed, not dropped, because the pending flag stays set until the
    // lock is released. The flag is cleared before Refresh runs, so a request made during the
    // rebuild is queued for later instead of being lost.
    if (m_pendingRefresh && !m_lockRefresh && platform::Time::unscaledTime() >= m_nextRefresh) {
        m_pendingRefresh = false;
        Refresh();
    }
}

void SurvivorInventoryUser::DelayedRefresh() {
    // The first request of a burst sets the time: later ones do not push it.
    if (m_pendingRefresh)
        return;
    // The deadline is fixed by the first request. Equipping two weapons in the same frame
    // therefore costs one rebuild, REFRESH_DELAY after the first of them at the earliest.
    m_pendingRefresh = true;
    m_nextRefresh = platform::Time::unscaledTime() + REFRESH_DELAY;
}

// --- Vetting -------------------------------------------------------------------

bool SurvivorInventoryUser::CanUseItem(const InventoryItemData* newItem, std::string& error,
                                       const InventoryItemSO* /*oldItem*/, bool ignoreMaxHealth) {
    // The error text is filled only for an empty item. The full health and walkie refusals show
    // their own toast, and an active cooldown is refused silently, so a caller must go by the
    // return value and not by an empty error.
    error.clear();
    if (newItem == nullptr || newItem->IsEmpty()) {
        error = "[WARNING] Can't use an empty item";
        return false;
    }
    const InventoryItemSO* item = ItemOf(newItem);
    // Only the Health family is stopped at full health; HealOverTime items pass this test. A
    // survivor without a DamageTarget is not stopped either. Before Initialize has run, the
    // survivor is looked up on this object instead.
    if (item->FamilyCooldown() == ItemFamilyType::Health && !ignoreMaxHealth) {
        const Survivor* survivor = m_survivor ? m_survivor.Get() : GetComponent<Survivor>();
        const DamageTarget* health =
            survivor != nullptr ? survivor->GetComponent<DamageTarget>() : nullptr;
        if (health != nullptr && health->GetHealthProgress() >= 1.0f) {
            ShowInfo(ALREADY_AT_MAX_HEALTH);
            return false;
        }
    }
    // The walkie needs the city, because UseWalkie hands the recruiting over to the city's
    // survivor factory.
    if (item->Category() == ItemCategories::Walkie && !InCity()) {
        ShowError(WALKIE_ERROR_KEY);
        return false;
    }
    return !IsCooldownActive(item);
}

// Only clothes that add bag slots can be refused, and the bag itself decides that. Null data, a
// missing bag inventory and items that add no slots may be removed freely.
bool SurvivorInventoryUser::CanRemoveItem(const InventoryItemData* inventoryItem) {
    if (inventoryItem == nullptr || m_survivorBag == nullptr)
        return true;
    const InventoryItemSO* item = ItemOf(inventoryItem);
    return BagSlotsAddedBy(item) == 0 || m_survivorBag->CanRemoveBagFromInventory(item);
}

// --- Use and removal -------------------------------------------------------------

void SurvivorInventoryUser::UseItem(InventorySlot* slot, bool autoApply, bool forceApply) {
    // Dispatches on the item's category after turning away null and empty slots, which lets the
    // handlers below rely on an item being there. Category None is ignored without a message,
    // while a category unknown to the switch is logged as an error.
    if (slot == nullptr || slot->IsEmpty()) {
        platform::Debug::LogWarning("[WARNING] Ignoring UseItem of null item");
        return;
    }
    const InventoryItemSO* item = slot->InventoryItem();
    switch (item->Category()) {
        case ItemCategories::None:
            return;
        case ItemCategories::Weapon:
        case ItemCategories::Tool:
        case ItemCategories::Attachable:
            UseWeapon(slot->InventoryItemData(), forceApply);
            return;
        case ItemCategories::Consumable:
            // With autoApply a consumable is never eaten: it has merely been placed in a slot. The
            // slot type is tested as a bit mask, so a slot that accepts usable items along with
            // other types counts as well.
            if (!autoApply) {
                UseConsumable(*slot);
            } else if (slot->GetParentInventory() == m_survivorEquipment &&
                       (slot->SlotType() & InventorySlotType::UsableItem) != InventorySlotType{0}) {
                // The second weapon slot now holds no weapon.
                SurvivorUtils::UnequipAndRecycleWeapon(gameObject(), true);
            }
            return;
        case ItemCategories::Clothes:
        case ItemCategories::Bag:
            UseClothes(*slot);
            return;
        case ItemCategories::Walkie:
            UseWalkie(*slot);
            return;
        default:
            platform::Debug::LogError(
                "[ERROR] Survivor Inventory User : The given ResultType of item is not specified");
            return;
    }
}

// A slotIndex of -1 asks for a lookup in the equipment. A caller that has already taken the item
// out must pass the old index, since the lookup can no longer find it. With isSwitch the method
// stops after the ammo step and leaves held objects, modifiers and bag slots untouched.
void SurvivorInventoryUser::RemoveItem(InventoryItemData* inventoryItem, bool isSwitch,
                                       int slotIndex) {
    const InventoryItemSO* item = ItemOf(inventoryItem);
    if (item == nullptr)
        return;
    // A bow or crossbow that leaves the equipment loses its loaded shot; one
    // moved between the weapon slots keeps it.
    if (const auto* ranged = dynamic_cast<const RangeWeaponSO*>(item);
        ranged != nullptr && (ranged->SubType() == RangedWeaponType::Bow ||
                              ranged->SubType() == RangedWeaponType::Crossbow)) {
        // This runs before the isSwitch return on purpose of order: a bow switched from the
        // equipment to the bag is no longer found in the equipment and has its ammo set to 0,
        // while one found in another weapon slot keeps its progress.
        int index = -1;
        if (m_survivorEquipment == nullptr ||
            !m_survivorEquipment->GetItemIndex(inventoryItem, index))
            inventoryItem->SetAmmoProgress(0.0f);
    }
    if (isSwitch)
        return;
    if (slotIndex == -1 && m_survivorEquipment != nullptr &&
        !m_survivorEquipment->GetItemIndex(inventoryItem, slotIndex)) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't find the item {0} index and you call the method {1} without an "
            "assigned slotIndex",
            inventoryItem->ToString(), "RemoveItem"));
        // The failed lookup received slotIndex as its output argument, so the value is put back to
        // -1 and RemoveWeapon sees "unknown" rather than whatever was left in it.
        slotIndex = -1;
    }
    switch (item->Category()) {
        case ItemCategories::Weapon:
        case ItemCategories::Tool:
        case ItemCategories::Attachable:
            RemoveWeapon(slotIndex);
            return;
        case ItemCategories::Clothes:
        case ItemCategories::Bag:
            RemoveClothes(item);
            return;
        case ItemCategories::None:
        case ItemCategories::Consumable:
            return;
        default:
            platform::Debug::LogError(
                "[ERROR] Survivor Inventory User : The given ResultType of item is not specified");
            return;
    }
}

// Decides whether the weapon goes into the hand or onto the body as the second weapon. It must
// already lie in an equipment slot, whose tag makes the choice. The index values rely on a fixed
// layout, with the main slot at 1 and the secondary at 2.
void SurvivorInventoryUser::UseWeapon(const InventoryItemDataPtr& weapon, bool forceApply) {
    const InventoryItemSO* item = ItemOf(weapon.get());
    if (item == nullptr)
        return;
    // The default weapon stands for the empty hand and is brought in by RemoveWeapon and
    // ForceEquipWeapons. It is compared by id, so another stack of the same item is refused too.
    if (const InventoryItemSO* bare = ItemOf(m_defaultWeapon.get());
        bare != nullptr && bare->Id() == item->Id()) {
        platform::Debug::LogWarning("[WARNING] Can't equip the default weapon " + item->name());
        return;
    }
    // Requested before the slot checks, so a refresh follows even when the weapon turns out to be
    // missing from the equipment.
    DelayedRefresh();
    int index = -1;
    if (m_survivorEquipment == nullptr || !m_survivorEquipment->GetItemIndex(weapon.get(), index)) {
        platform::Debug::LogError("[ERROR] Before using the weapon " + item->name() +
                                  " it needs to be added first to the inventory");
        return;
    }
    const std::string& tag = m_survivorEquipment->GetSlot(index)->SlotTag();
    int kept = 0;
    if (tag == MAIN_ITEM) {
        // With -1 nothing has been selected yet, so the first main weapon goes straight into the
        // hand. If the second slot is in hand (index 2) and nothing forces the change, kept
        // becomes 2: the new main weapon is created as the secondary object and the hand stays
        // with slot 2.
        if (m_equippedItemIndex == -1 || m_equippedItemIndex == index || forceApply) {
            EquipAndUseWeapon(weapon, index);
            return;
        }
        kept = 2;
    } else if (tag == SECONDARY_ITEM) {
        // The mirror case without the -1 exception: a weapon put into the second slot while
        // nothing is selected gives kept = 1, so the selection settles on the main slot.
        if (m_equippedItemIndex == index || forceApply) {
            EquipAndUseWeapon(weapon, index);
            return;
        }
        kept = 1;
    } else {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Unrecognized InventorySlot.SlotTag '{0}' for slot: {1}", tag, index));
        return;
    }
    SurvivorUtils::InstantiateAndEquipWeapon<EquipableItem>(weapon, gameObject(), true);
    m_equippedItemIndex = kept;
    // The state change is asked for with the stack of the slot that stays in hand, not with the
    // weapon just added. The new weapon only gained an object on the body.
    const InventorySlot* keptSlot = m_survivorEquipment->GetSlot(kept);
    if (Survivor* survivor = m_survivor.Get(); survivor != nullptr && keptSlot != nullptr)
        survivor->ChangeStateForEquippedItemInNextFrame(keptSlot->InventoryItemData());
}

// Records the selection at once, but leaves the hand object to the survivor's state change. A
// negative index is stored as 0, so the "nothing selected" value -1 cannot come back through here.
void SurvivorInventoryUser::EquipAndUseWeapon(const InventoryItemDataPtr& weapon, int index) {
    m_equippedItemIndex = index < 0 ? 0 : index;
    if (Survivor* survivor = m_survivor.Get())
        survivor->ChangeStateForEquippedItemInNextFrame(weapon);
}

// Removing the item in hand puts the default weapon there under the same index, so the selected
// slot does not change. Any other index takes away the secondary object, which is what the true
// argument stands for.
void SurvivorInventoryUser::RemoveWeapon(int index) {
    if (index == m_equippedItemIndex) {
        SurvivorUtils::UnequipAndRecycleWeapon(gameObject(), false);
        if (m_defaultWeapon != nullptr)
            EquipAndUseWeapon(m_defaultWeapon, index);
    } else {
        SurvivorUtils::UnequipAndRecycleWeapon(gameObject(), true);
    }
}

// --- Clothes and bags -------------------------------------------------------------

int SurvivorInventoryUser::BaseBagSize() const {
    // The size without a backpack, used by UseClothes to tell how many of the present slots come
    // from one.
    return m_bagInventoryTemplate != nullptr ? m_bagInventoryTemplate->Content().SlotCount()
                                             : Inventory::MIN_BAG_SIZE;
}

void SurvivorInventoryUser::UseClothes(const InventorySlot& slot) {
    const auto* clothes = dynamic_cast<const ClothesSO*>(slot.InventoryItem());
    if (clothes == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] You can't UseClothes with an item of type: {0}",
                             ToString(slot.InventoryItem() != nullptr ? slot.InventoryItem()->Id()
                                                                      : ItemIds::None)));
        return;
    }
    ActorStatModule* stats = m_actorStatsModule.Get();
    // Modifiers are filed under the slot type, one set per body place. Putting on a second hat
    // therefore finds the first hat's set and removes it before adding its own, so the bonuses do
    // not pile up.
    const std::string key = SlotTypeName(clothes->SlotType());
    // The piece worn there before takes its modifiers with it.
    if (auto it = m_allClothesStatsModifiers.find(key); it != m_allClothesStatsModifiers.end()) {
        if (stats != nullptr)
            stats->RemoveModifiers(it->second);
        m_allClothesStatsModifiers.erase(it);
    }
    // The entry is created even without a stat module. RemoveClothes then finds a set, though an
    // empty one, and does not report the clothes as unknown.
    std::vector<ActorStatModifierPtr>& modifiers = m_allClothesStatsModifiers[key];
    modifiers.reserve(clothes->SerializableActorStatsList().size());
    if (stats != nullptr)
        clothes->GenerateClothesStatModifiers(*stats, true, modifiers);

    if (clothes->Category() == ItemCategories::Bag && m_survivorBag != nullptr) {
        // Counts the slots beyond the base size to keep a backpack from being added twice. With a
        // base of 10 and a bag that already has 16 slots, extra is 6: those last 6 get this item
        // as owner and nothing grows. With exactly 10 slots, extra is 0 and the backpack's slots
        // are added.
        const int extra = m_survivorBag->SlotCount() - BaseBagSize();
        if (extra < 1)
            m_survivorBag->AddSlotsToInventoryWithSlotsOwner(clothes,
                                                             clothes->InventorySlotsToAdd());
        else
            m_survivorBag->SetOwnerOfLastSlots(clothes, extra);
    }
    RecreatePlayerBecauseOfEquipmentModification(false);
}

void SurvivorInventoryUser::RemoveClothes(const InventoryItemSO* item) {
    const auto* clothes = dynamic_cast<const ClothesSO*>(item);
    if (clothes == nullptr)
        return;
    const std::string key = SlotTypeName(clothes->SlotType());
    // Removing through the module needs the same modifier objects that UseClothes stored, so they
    // are taken out of the stats before the entry is erased.
    if (auto it = m_allClothesStatsModifiers.find(key); it != m_allClothesStatsModifiers.end()) {
        if (ActorStatModule* stats = m_actorStatsModule.Get())
            stats->RemoveModifiers(it->second);
        m_allClothesStatsModifiers.erase(it);
    } else {
        platform::Debug::LogError(platform::Format(
            "[ERROR] There aren't any modifiers for clothes item: {0}", clothes->name()));
    }
    if (clothes->Category() == ItemCategories::Bag && m_survivorBag != nullptr &&
        clothes->InventorySlotsToAdd() > 0) {
        // Only the backpack's trailing empty slots go: a stack still in one
        // stays reachable (the removal check keeps them empty).
        int removable = 0;
        // Counts from the end and stops at the first slot that is filled or belongs to something
        // else. For a backpack of 6 slots whose third slot from the end holds a stack, removable
        // stops at 2 and the other 4 stay.
        for (int i = m_survivorBag->SlotCount() - 1;
             i >= 0 && removable < clothes->InventorySlotsToAdd(); --i) {
            const InventorySlot& slot = *m_survivorBag->GetSlot(i);
            if (slot.Source() != item || !slot.IsEmpty())
                break;
            ++removable;
        }
        if (removable > 0)
            m_survivorBag->RemoveSlotsToInventory(removable);
    }
    RecreatePlayerBecauseOfEquipmentModification(false);
}

// Lets a caller change several pieces of clothing for the price of one rebuild. Switch it off,
// change three pieces so that the counter reaches 3, switch it on again, and a single forced
// rebuild follows. Each call resets the counter, whichever way the flag is set.
void SurvivorInventoryUser::SetRecreatePlayerBasedOnEquipmentModifications(bool recreate) {
    m_recreatePlayerBasedOnEquipmentModifications = recreate;
    const bool pending = m_attemptsToRecreatePlayer > 0;
    m_attemptsToRecreatePlayer = 0;
    if (recreate && pending)
        RecreatePlayerBecauseOfEquipmentModification(true);
}

void SurvivorInventoryUser::RecreatePlayerBecauseOfEquipmentModification(bool force) {
    if (!force && !m_recreatePlayerBasedOnEquipmentModifications) {
        ++m_attemptsToRecreatePlayer;
        return;
    }
    // The copies of this survivor on the other devices wear the same. The
    // entity may join the object after this component woke.
    if (m_serverEntity == nullptr)
        m_serverEntity = GetComponent<ServerEntity>();
    // Only the device that manages the entity announces the change; on a remote copy this step is
    // skipped. The local visuals below are rebuilt in both cases.
    if (ServerEntity* entity = m_serverEntity.Get();
        entity != nullptr && entity->IsManagedLocally())
        entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    if (Survivor* survivor = m_survivor.Get())
        survivor->CreateVisualSurvivor(nullptr, false);
}

// Works on the difference in slots, so stacks stay in the bag during the change. Going from 4 to
// 10 adds 6 slots, going from 10 to 4 removes 6, and equal sizes only change the owner. A false
// result means that no slots were added or removed.
bool SurvivorInventoryUser::SwitchBags(const InventoryItemSO* currentBag,
                                       const InventoryItemSO* nextBag) {
    if (m_survivorBag == nullptr) {
        platform::Debug::LogError("[ERROR] Can't switch bags without a bag inventory.");
        return false;
    }
    const int a = BagSlotsAddedBy(currentBag);
    const int b = BagSlotsAddedBy(nextBag);
    if (b > a) {
        m_survivorBag->AddSlotsToInventoryWithSlotsOwner(nextBag, b - a);
    } else if (b < a) {
        // Packing is tried only if the old backpack cannot simply go. In a bag of 30 with a = 10
        // and b = 4, the limit is 30 - 10 + 4 = 24, the size after the switch. It has to succeed
        // before the slots are removed, as the last 6 may still hold stacks.
        if (!m_survivorBag->CanRemoveBagFromInventory(currentBag) &&
            !TryCompressBag(m_survivorBag->SlotCount() - a + b))
            return false;
        m_survivorBag->RemoveSlotsToInventory(a - b);
    }
    // The added slots alone are not enough: after growing from 4 to 10 the first 4 still carry the
    // old backpack as owner. Handing over the last b slots makes the new one the owner of its full
    // share.
    m_survivorBag->SetOwnerOfLastSlots(nextBag, b);
    return true;
}

// Moves stacks out of the slots from maxSlots onwards into free slots below, without merging them.
// The limit is clamped to the range from 0 to the present slot count, and the bag's size is left
// for the caller to change.
bool SurvivorInventoryUser::TryCompressBag(int maxSlots) {
    if (m_survivorBag == nullptr)
        return false;
    const int target = std::max(0, std::min(m_survivorBag->SlotCount(), maxSlots));
    // This test guarantees enough room before anything moves. With a target of 24, 20 filled slots
    // below it and 3 above, 23 is within the limit and 4 places are free for 3 stacks. With 25
    // filled slots it gives up and the bag stays as it was.
    if (m_survivorBag->GetFilledSlotCount() > target)
        return false;
    // A member list is borrowed to avoid an allocation on each call. It is emptied at the start
    // and at the end, so no slot pointers stay behind once the caller removes those slots.
    std::vector<InventorySlot*>& moving = m_inventorySlotsCache;
    moving.clear();
    for (int i = target; i < m_survivorBag->SlotCount(); ++i) {
        InventorySlot* slot = m_survivorBag->GetSlot(i);
        if (!slot->IsEmpty())
            moving.push_back(slot);
    }
    // Fills from the highest free slot downwards and takes the last collected stack first, which
    // leaves gaps near the front of the bag open.
    for (int i = target - 1; i >= 0 && !moving.empty(); --i) {
        if (!m_survivorBag->GetSlot(i)->IsEmpty())
            continue;
        m_survivorBag->SwitchItems(i, *moving.back(), false);
        moving.pop_back();
    }
    const bool packed = moving.empty();
    moving.clear();
    return packed;
}

// --- Consumables -------------------------------------------------------------------

bool SurvivorInventoryUser::InCity() const {
    // The city counts as present while a CityManager instance exists. The answer shortens
    // cooldowns to CITY_COOLDOWN, permits the walkie and lets consumables skip the wait for their
    // animation.
    return CityManager::Instance() != nullptr;
}

// The text is translated here, whereas ShowError passes its key on unchanged. Handing ShowError a
// translated text would therefore break the pattern. Without a toast manager both do nothing.
void SurvivorInventoryUser::ShowInfo(std::string_view key) const {
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
        toasts->ShowMessage(VantorLocalization::Get(key), true);
}

void SurvivorInventoryUser::ShowError(std::string_view key) const {
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
        toasts->ShowError(key, true, true);
}

// A slot that belongs to no inventory falls back to the bag, which may itself be null, so callers
// still check the result.
Inventory* SurvivorInventoryUser::TargetInventoryOf(const InventorySlot& slot) const {
    return slot.GetParentInventory() != nullptr ? slot.GetParentInventory() : m_survivorBag;
}

// True only if a contextual action is running, it is made of steps, and its current step is a
// LootingStep. Other contextual actions, and other steps of the same one, do not count.
bool SurvivorInventoryUser::IsLooting() const {
    const SequencePlayer* player = m_sequencePlayer.Get();
    BaseSequence* running = nullptr;
    if (player == nullptr || !player->IsSequenceRunning(SequenceTypes::ContextualAction,
                                                        SequenceRunningModes::Running, running))
        return false;
    const auto* sequence = dynamic_cast<const StepSequence*>(running);
    return sequence != nullptr && dynamic_cast<LootingStep*>(sequence->CurrentStep()) != nullptr;
}

// Checks room for the waste and chooses when to consume: at once without an animation or a
// survivor, at once beside a started animation, or in the callback after it. UseConsumableNow does
// the actual consuming on each of these routes.
void SurvivorInventoryUser::UseConsumable(InventorySlot& slot) {
    const auto* consumable = dynamic_cast<const ConsumableSO*>(slot.InventoryItem());
    if (consumable == nullptr)
        return;
    Inventory* target = TargetInventoryOf(slot);
    // The survivor is busy at a container: the use cannot play its animation.
    const bool immediate = InCity() || !consumable->WaitForAnimation() || IsLooting();
    const bool usableSlot = slot.IsSameSlotType(InventorySlotType::UsableItem);
    // The last unit in an ordinary slot needs no room, since its waste can take the slot it
    // leaves. One of 3 units does need room, because 2 stay behind. A usable-item slot must not
    // receive waste, so there the bag has to have space even for a single unit.
    if (consumable->WasteItem() != ItemIds::None && (slot.Quantity() > 1 || usableSlot)) {
        bool space = false;
        if (usableSlot) {
            space = m_survivorBag != nullptr &&
                    m_survivorBag->ThereIsSpaceForItem(consumable->WasteItem(), 1);
        } else if (target != nullptr && target->AcceptItems()) {
            space = target->ThereIsSpaceForItem(consumable->WasteItem(), 1) ||
                    (m_survivorBag != nullptr &&
                     m_survivorBag->ThereIsSpaceForItem(consumable->WasteItem(), 1));
        }
        if (!space) {
            ShowError(NO_SPACE_FOR_WASTE);
            return;
        }
    }
    // Holding the pointer by value keeps the stack alive while the animation plays, even if its
    // slot is emptied or filled with something else meanwhile.
    const InventoryItemDataPtr data = slot.InventoryItemData();
    Survivor* survivor = m_survivor.Get();
    if (consumable->AnimName().empty() || survivor == nullptr) {
        UseConsumableNow(slot, data, consumable->Id());
        return;
    }
    if (immediate) {
        survivor->PlayAnimation(consumable->AnimName(), nullptr,
                                std::min(0.125f, consumable->AnimDuration()), false);
        UseConsumableNow(slot, data, consumable->Id());
        return;
    }
    const float now = platform::Time::unscaledTime();
    // Repeated presses on the same consumable are held back while its animation is pending. The
    // time limit is the way out if the callback never arrives: after ITEM_SAFETY_TIME_OUT the item
    // can be used again. A different consumable is not held back.
    if (m_waitingForConsumable == consumable->Id() &&
        now - m_lastItemUsedAt < ITEM_SAFETY_TIME_OUT) {
        ShowInfo(ALREADY_USING_ITEM);
        return;
    }
    m_waitingForConsumable = consumable->Id();
    m_lastItemUsedAt = now;
    // The callback can run after this component is gone, so it holds a Ref and checks it instead
    // of capturing this. It resets the waiting id before looking at success, as a broken-off
    // animation would otherwise block the next try until the time limit.
    platform::Ref<SurvivorInventoryUser> self = this;
    InventorySlot* slotPtr = &slot;
    const ItemIds id = consumable->Id();
    // The slot belongs to an inventory that outlives the animation; the
    // stack is checked again before anything is consumed.
    survivor->PlayAnimation(consumable->AnimName(), consumable->AnimDuration(), true,
                            consumable->ShowProgressGizmo() ? consumable->Icon() : std::string(),
                            SequenceTypes::None, nullptr, [self, slotPtr, data, id](bool success) {
                                SurvivorInventoryUser* user = self.Get();
                                if (user == nullptr)
                                    return;
                                user->m_waitingForConsumable = ItemIds::None;
                                if (!success)
                                    return;
                                user->UseConsumableNow(*slotPtr, data, id);
                                if (Inventory* parent = slotPtr->GetParentInventory())
                                    parent->Refresh();
                            });
    if (consumable->FamilyCooldown() != ItemFamilyType::None)
        MerkaAnalyticsUtils::SendUseItemAnalytics(consumable);
}

// Opens the recruit first and takes the unit afterwards, so each early return leaves the stack
// whole.
void SurvivorInventoryUser::UseWalkie(InventorySlot& slot) {
    const auto* walkie = dynamic_cast<const WalkieSO*>(slot.InventoryItem());
    if (walkie == nullptr)
        return;
    CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    if (factory == nullptr) {
        platform::Debug::LogError("[ERROR] City survivor factory can not be null.");
        return;
    }
    // A recruit that could not be generated or shown costs nothing.
    if (!factory->OpenNewCitySurvivorPlayer(walkie->CitySurvivorGenerationData()))
        return;
    int index = -1;
    // The slot's own position is preferred. If the slot is not part of an inventory, its stack is
    // searched for in the equipment, and one unit is taken there.
    if (slot.GetIndexInInventory(index)) {
        slot.GetParentInventory()->DeleteQuantityFromIndex(index, 1);
    } else if (const InventoryItemDataPtr& data = slot.InventoryItemData();
               m_survivorEquipment != nullptr && data != nullptr &&
               m_survivorEquipment->GetItemIndex(data.get(), index)) {
        m_survivorEquipment->DeleteQuantityFromIndex(index, 1);
    }
    SaveGameManager::MarkChanged();
}

// Checks the stack again, settles where the waste goes, takes one unit, and only then applies
// health, conditions, vital states and the cooldown. The early returns come before the first
// change to the stack, so a refused use has no effect on the survivor.
void SurvivorInventoryUser::UseConsumableNow(InventorySlot& slot, const InventoryItemDataPtr& data,
                                             ItemIds itemType) {
    const InventoryItemSO* item = ItemOf(data.get());
    if (item == nullptr || item->Id() != itemType) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Expecting to consume {0} found {1} instead!", ToString(itemType),
            ToString(item != nullptr ? item->Id() : ItemIds::None)));
        return;
    }
    if (data->ItemAndQuantity().Quantity() <= 0) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Expecting to consume {0} by zero quanity remains!", ToString(itemType)));
        return;
    }
    const auto* consumable = dynamic_cast<const ConsumableSO*>(item);
    if (consumable == nullptr)
        return;
    Inventory* target = TargetInventoryOf(slot);
    const bool usableSlot = slot.IsSameSlotType(InventorySlotType::UsableItem);
    const ItemIds wasteId = consumable->WasteItem();
    // With fewer than 2 units the waste fits by definition, since the consumed unit frees its
    // slot.
    bool fits =
        target != nullptr && (target->ThereIsSpaceForItem(wasteId, 1) || slot.Quantity() < 2);
    const bool bagSpace =
        m_survivorBag != nullptr && m_survivorBag->ThereIsSpaceForItem(wasteId, 1);
    // An inventory that accepts no items has no place for waste, so it gets one slot more: 4 full
    // slots become 5. This happens only if the bag has no room either.
    if (!fits && !bagSpace && target != nullptr && !target->AcceptItems()) {
        target->AddSlots(1);
        target->SetRefreshRequired(true);
        fits = true;
    }
    // Chooses between the item's own inventory and the bag. From a usable-item slot the waste goes
    // to the bag even if the equipment had room, so that the quick slot is not left holding an
    // empty container.
    const bool keep = fits && !usableSlot;
    const InventoryItemSO* waste = nullptr;
    if (wasteId != ItemIds::None) {
        if ((slot.Quantity() > 1 || usableSlot) && !bagSpace && !keep) {
            ShowError(NO_SPACE_FOR_WASTE);
            return;
        }
        const ItemDatabase* database = ItemDatabase::Instance();
        waste = database != nullptr ? database->GetItem<InventoryItemSO>(wasteId) : nullptr;
        if (waste == nullptr)
            platform::Debug::LogError(platform::Format(
                "[ERROR] Waste item {0} not found in the item database!", ToString(wasteId)));
    }
    Inventory* wasteTarget = keep ? target : m_survivorBag;

    int index = -1;
    const bool hasIndex = slot.GetIndexInInventory(index);
    // Replacing in place keeps the waste where the player last saw the item and needs no free
    // slot. It is skipped if the equipped stack can still take more of the item; then the unit is
    // deleted and the waste is added separately.
    if (hasIndex && waste != nullptr && slot.Quantity() <= 1 && !usableSlot && target != nullptr &&
        !target->CanAddAnyToEquippedStack(item)) {
        // The last unit turns into its waste in place.
        slot.SetInventoryItem(waste);
        slot.SetQuantity(1);
        if (Inventory* parent = slot.GetParentInventory())
            parent->NotifyChanged(&slot, InventoryChangedReasons::ItemAdded);
    } else {
        // For a stack of 3 this leaves 2 and adds one waste item elsewhere. The index is looked up
        // in the equipment if the slot itself is not part of an inventory.
        if (hasIndex) {
            slot.GetParentInventory()->DeleteQuantityFromIndex(index, 1);
        } else if (m_survivorEquipment != nullptr &&
                   m_survivorEquipment->GetItemIndex(data.get(), index)) {
            m_survivorEquipment->DeleteQuantityFromIndex(index, 1);
        }
        if (waste != nullptr && wasteTarget != nullptr)
            wasteTarget->AddItems(wasteId, 1);
    }

    if (consumable->LifeToAdd() > 0) {
        Survivor* survivor = m_survivor.Get();
        DamageTarget* health =
            survivor != nullptr ? survivor->GetComponent<DamageTarget>() : nullptr;
        if (health != nullptr) {
            const ActorStatModule* stats = m_actorStatsModule.Get();
            const ActorStat* multiplier =
                stats != nullptr ? stats->GetActorStat(ActorStatTypes::HealingMultiplier, false)
                                 : nullptr;
            // Without the stat the factor is 1. With health at 40, a multiplier of 1.5 and 20 life
            // to add, the value passed on is 40 + 1.5 * 20 = 70.
            const float factor = multiplier != nullptr ? multiplier->TotalValue() : 1.0f;
            SurvivorUtils::OnlineOverrideHealth(
                *health, health->GetHealth() + factor * static_cast<float>(consumable->LifeToAdd()),
                false);
        }
    }
    // TODO: boosters wait for the booster controller to take them from here.
    if (consumable->StopsBleeding()) {
        Survivor* survivor = m_survivor.Get();
        if (ConditionController* conditions =
                survivor != nullptr ? survivor->GetComponent<ConditionController>() : nullptr) {
            // Stopping the bleeding also cures Cripple. Each condition is checked first, so one
            // that is not present is left out.
            for (const ConditionTypes type : {ConditionTypes::Bleeding, ConditionTypes::Cripple}) {
                if (conditions->HasCondition(type))
                    conditions->RemoveCondition(type, true, false);
            }
        }
    }
    ApplyVitalStateEntries(*consumable);
    UseItemWithCooldown(item->FamilyCooldown(), item->Cooldown());
    if (target != nullptr)
        target->SetRefreshRequired(false);
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SetAnythingChanged(true);
    ConsumableUsed.Invoke(itemType);
}

// Does nothing for a survivor without a VitalStatesController, and in that case the fire is not
// put out either.
void SurvivorInventoryUser::ApplyVitalStateEntries(const ConsumableSO& consumable) {
    Survivor* survivor = m_survivor.Get();
    VitalStatesController* vitals =
        survivor != nullptr ? survivor->GetComponent<VitalStatesController>() : nullptr;
    if (vitals == nullptr)
        return;
    ConditionController* conditions = survivor->GetComponent<ConditionController>();
    for (const VitalStateConsumable& entry : consumable.VitalsConsumable()) {
        // Water poured over a burning survivor puts the fire out instead.
        if (consumable.Id() == ItemIds::WaterBottle && conditions != nullptr &&
            conditions->HasCondition(ConditionTypes::Fire)) {
            conditions->RemoveCondition(ConditionTypes::Fire, true, false);
            continue;
        }
        vitals->AddValueToVitalState(entry);
    }
    // The need bars show the meal at the next physics step.
    VitalStatesUI::RefreshNow();
}

// --- Cooldowns ---------------------------------------------------------------------

void SurvivorInventoryUser::UseItemWithCooldown(ItemFamilyType family, float cooldownTime) {
    // Restarts the family's timer instead of adding to it: with 3 seconds left, a new 10 second
    // cooldown gives 10, not 13. Reusing the existing entry keeps a single one per family, which
    // the lookup by first match depends on. In the city the item's own time is ignored.
    const float cooldown = InCity() ? CITY_COOLDOWN : cooldownTime;
    bool found = false;
    for (CooldownStruct& entry : m_cooldown) {
        if (entry.Type != family)
            continue;
        entry.Duration = cooldown;
        entry.TimeLeft = cooldown;
        found = true;
    }
    if (!found)
        m_cooldown.emplace_back(family, cooldown);
}

// Null means that the family has never been on cooldown here; an expired one keeps its entry with
// TimeLeft at 0. Do not hold the pointer across UseItemWithCooldown, which can grow the list it
// points into.
const SurvivorInventoryUser::CooldownStruct* SurvivorInventoryUser::GetCooldownStructByFamily(
    ItemFamilyType family) const {
    for (const CooldownStruct& entry : m_cooldown) {
        if (entry.Type == family)
            return &entry;
    }
    return nullptr;
}

// Treats a family without an entry like an expired one, so callers see 0 in both cases.
float SurvivorInventoryUser::GetCooldownByFamily(ItemFamilyType family) const {
    const CooldownStruct* entry = GetCooldownStructByFamily(family);
    return entry != nullptr ? entry->TimeLeft : 0.0f;
}

bool SurvivorInventoryUser::IsCooldownActive(ItemFamilyType family) const {
    return GetCooldownByFamily(family) > 0.0f;
}

bool SurvivorInventoryUser::IsCooldownActive(const InventoryItemSO* item) const {
    return item != nullptr && IsCooldownActive(item->FamilyCooldown());
}

// The two healing families run separate timers, and either one is enough here. CanUseItem, by
// contrast, looks only at the family of the item in question.
bool SurvivorInventoryUser::IsSomeHealthCooldownActive() const {
    return IsCooldownActive(ItemFamilyType::Health) ||
           IsCooldownActive(ItemFamilyType::HealOverTime);
}

bool SurvivorInventoryUser::IsFamilyHealth(const InventoryItemSO* item) {
    return item != nullptr && (item->FamilyCooldown() == ItemFamilyType::Health ||
                               item->FamilyCooldown() == ItemFamilyType::HealOverTime);
}

// --- Slots -------------------------------------------------------------------------

InventorySlot* SurvivorInventoryUser::GetSlotByType(InventorySlotType type) const {
    // Compares the whole slot type, not single bits: a slot that combines the wanted type with
    // others does not match. The first match wins.
    if (m_survivorEquipment == nullptr)
        return nullptr;
    for (const auto& slot : m_survivorEquipment->GetSlots()) {
        if (slot->SlotType() == type)
            return slot.get();
    }
    return nullptr;
}

InventorySlot* SurvivorInventoryUser::GetFirstSlot() const {
    return GetSlotByType(InventorySlotType::MainWeapon);
}

InventorySlot* SurvivorInventoryUser::GetSecondSlot() const {
    return GetSlotByType(SECOND_WEAPON_SLOT_TYPE);
}

// --- Refresh -----------------------------------------------------------------------

void SurvivorInventoryUser::Refresh() {
    // Compares what the slots should show with the objects the survivor holds, and does nothing if
    // they agree. Otherwise it destroys both objects and creates them again, since it does not
    // repair one side alone.
    EquipmentHelper* equipment = GetComponent<EquipmentHelper>();
    InventorySlot* a = GetFirstSlot();
    InventorySlot* b = GetSecondSlot();
    // The primary object is the one in hand, not the one from the first slot. With index 1 the
    // first slot belongs to the primary object and the second to the secondary; with any other
    // index the pairs are swapped.
    const bool handIsA = m_equippedItemIndex == 1;
    InventorySlot* hand = handIsA ? a : b;
    EquipableItem* primary = equipment != nullptr ? equipment->PrimaryItem() : nullptr;
    EquipableItem* secondary = equipment != nullptr ? equipment->SecondaryItem() : nullptr;
    const EquipableItem* objectOfA = handIsA ? primary : secondary;
    const EquipableItem* objectOfB = handIsA ? secondary : primary;
    auto idOf = [](const EquipableItem* object) {
        return object != nullptr ? object->GetUniqueItemId() : ItemIds::None;
    };
    // Only a slot that holds a weapon can report a mismatch here. An empty slot or another kind of
    // item gives false, and the hand is covered by the separate tests on handEmpty and
    // handNotWeapon.
    auto holdsOtherWeapon = [&idOf](const InventorySlot* slot, const EquipableItem* object) {
        const auto* weapon = slot != nullptr && !slot->IsEmpty()
                                 ? dynamic_cast<const WeaponSO*>(slot->InventoryItem())
                                 : nullptr;
        return weapon != nullptr && weapon->Id() != idOf(object);
    };
    const InventoryItemSO* bare = ItemOf(m_defaultWeapon.get());
    const bool handEmpty = hand == nullptr || hand->IsEmpty();
    const bool handNotWeapon =
        !handEmpty && dynamic_cast<const WeaponSO*>(hand->InventoryItem()) == nullptr;
    // An empty hand should show the default weapon, or nothing if there is none. For example, with
    // index 1, an axe in the first slot and a knife as the primary object, the ids differ and the
    // rebuild starts.
    bool rebuild = (handEmpty && idOf(primary) != (bare != nullptr ? bare->Id() : ItemIds::None)) ||
                   holdsOtherWeapon(a, objectOfA) || holdsOtherWeapon(b, objectOfB) ||
                   primary == nullptr || handNotWeapon;
    // The objects agree, but the animation state may not. If the default state's type is that of
    // the expected weapon there is nothing to do; a different type, or no state switcher, still
    // leads to a rebuild.
    if (!rebuild) {
        const InventoryItemSO* expected = handEmpty ? bare : hand->InventoryItem();
        const auto* weapon = dynamic_cast<const WeaponSO*>(expected);
        const ActorStateSwitcher* switcher = m_stateSwitcher.Get();
        if (weapon == nullptr ||
            (switcher != nullptr && switcher->GetDefaultStateType() == weapon->GetSequenceType()))
            return;
        rebuild = true;
    }
    ForceRemoveWeapons();
    // A consumable or similar in the selected slot cannot be held as a weapon, so the selection
    // returns to the first slot. This must happen before ForceEquipWeapons, which reads the index
    // to choose the hand.
    if (handNotWeapon)
        m_equippedItemIndex = 1;
    ForceEquipWeapons();
    // The open inventory screens show the rebuilt equipment.
    InventoryFeedback::RefreshInventoryUI();
}

void SurvivorInventoryUser::ForceRemoveWeapons() {
    if (EquipmentHelper* equipment = GetComponent<EquipmentHelper>()) {
        // Destroyed, not pooled: the rebuild makes fresh objects.
        if (EquipableItem* primary = equipment->PrimaryItem()) {
            // The helper lets go of the item before its object is destroyed, so it is not left
            // pointing at something that no longer exists.
            equipment->UnequipPrimaryItem();
            platform::Object::Destroy(primary->gameObject());
        }
        if (EquipableItem* secondary = equipment->SecondaryItem()) {
            equipment->UnequipSecondaryItem();
            platform::Object::Destroy(secondary->gameObject());
        }
    }
    if (const SequencePlayer* player = m_sequencePlayer.Get()) {
        // The running sequences are gathered in a member list first and ended from there. Ending
        // them as errors stops a throw or shot whose weapon has just been destroyed.
        player->GetRunningSequences(true, SequenceRunningModes::Running, m_sequences);
        for (BaseSequence* sequence : m_sequences) {
            if (sequence != nullptr && IsItemSequence(sequence->SequenceType()))
                sequence->End(SequenceEndModes::Error);
        }
        m_sequences.clear();
    }
    // With the weights at zero the inverse kinematics no longer pull the arm and the aim towards a
    // weapon that is gone.
    if (platform::ArmIK* arm = m_armIk.Get()) {
        arm->SetPositionWeight(0.0f);
        arm->SetRotationWeight(0.0f);
    }
    if (platform::AimIK* aim = m_aimIk.Get())
        aim->SetPositionWeight(0.0f);
}

// Only the second weapon is created directly. The hand weapon is passed to the state switcher as
// its default state. An empty selected slot falls back to the default weapon, and without one the
// method logs an error and creates neither.
void SurvivorInventoryUser::ForceEquipWeapons() {
    InventorySlot* a = GetFirstSlot();
    InventorySlot* b = GetSecondSlot();
    InventorySlot* hand = m_equippedItemIndex == 1 ? a : b;
    InventorySlot* other = m_equippedItemIndex == 1 ? b : a;
    const InventoryItemDataPtr& handData =
        hand != nullptr && !hand->IsEmpty() ? hand->InventoryItemData() : m_defaultWeapon;
    const auto* weapon = dynamic_cast<const WeaponSO*>(ItemOf(handData.get()));
    if (weapon == nullptr) {
        platform::Debug::LogError("[ERROR] The selected item must be a weapon!");
        return;
    }
    // The shared parameter object still carries the previous weapon, so it is recycled before the
    // new sequence type, id and stack are written.
    m_sequenceParam->Recycle(false);
    m_sequenceParam->OverrideParams(weapon->GetSequenceType(), weapon->Id(), handData);
    if (ActorStateSwitcher* switcher = m_stateSwitcher.Get())
        switcher->SetDefaultState(m_sequenceParam);
    if (other != nullptr && !other->IsEmpty() &&
        dynamic_cast<const WeaponSO*>(other->InventoryItem()) != nullptr)
        SurvivorUtils::InstantiateAndEquipWeapon<EquipableItem>(other->InventoryItemData(),
                                                                gameObject(), true);
}

// Refreshes at once instead of through DelayedRefresh, so neither the delay nor the refresh lock
// applies here.
void SurvivorInventoryUser::ForceSelectItem(int index) {
    m_equippedItemIndex = index;
    Refresh();
}

// A slot other than the first, including null, selects index 2.
void SurvivorInventoryUser::ForceSelectItem(const InventorySlot* slot) {
    ForceSelectItem(slot != nullptr && slot == GetFirstSlot() ? 1 : 2);
}

// --- Breaking ----------------------------------------------------------------------

void SurvivorInventoryUser::ItemBreak(const InventoryItemData& data, bool isEquipment) {
    // Only the local player's own survivor handles the break. The equipment is searched first if
    // asked for, then the bag; an item found in neither is logged and still reported to analytics.
    const Survivor* survivor = GetComponent<Survivor>();
    if (survivor == nullptr || !survivor->IsLocalPlayer())
        return;
    InventorySlot* slot = isEquipment ? SlotOfBrokenItem(m_survivorEquipment, data) : nullptr;
    if (slot == nullptr)
        slot = SlotOfBrokenItem(m_survivorBag, data);
    if (slot == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't delete the item {0} after being broken. It doesn't exist in the "
            "equipment neither in the bag.",
            data.ToString()));
        MerkaAnalyticsUtils::SendBreakItemAnalytics(data.ItemAndQuantity().InventoryItem());
        return;
    }
    // The stack outlives its slot for the clean-up below.
    const InventoryItemDataPtr stack = slot->InventoryItemData();
    Inventory* inventory = slot->GetParentInventory();
    int index = -1;
    // The index is taken before the unit is deleted, because the emptied slot could not be matched
    // to the stack afterwards. RemoveItem needs it to tell the weapon in hand from the second one.
    if (inventory != nullptr && inventory->GetItemIndex(slot, index)) {
        inventory->DeleteQuantityFromIndex(index, 1);
    } else {
        slot->RemoveQuantity(1);
    }
    // Only equipment has a held object or modifiers to clean up, so a break in the bag ends with
    // the deleted unit and the refresh request.
    if (stack != nullptr && inventory == m_survivorEquipment)
        RemoveItem(stack.get(), false, index);
    DelayedRefresh();
    MerkaAnalyticsUtils::SendBreakItemAnalytics(data.ItemAndQuantity().InventoryItem());
}

// Finds a replacement with the same id and slot type in the bag. It takes the most worn one, so
// fresh copies are saved for later.
void SurvivorInventoryUser::AutoEquipWhenItemBreak(const WeaponSO* brokenItem) {
    if (brokenItem == nullptr || m_survivorBag == nullptr || m_survivorEquipment == nullptr ||
        brokenItem->ItemsActionType() != ItemsActionType::Equipable)
        return;
    InventorySlot* mostWorn = nullptr;
    for (const auto& slot : m_survivorBag->GetSlots()) {
        const auto* weapon = dynamic_cast<const WeaponSO*>(slot->InventoryItem());
        if (slot->IsEmpty() || slot->InventoryItemData() == nullptr || weapon == nullptr ||
            weapon->Id() != brokenItem->Id() || weapon->SlotType() != brokenItem->SlotType())
            continue;
        // The strict comparison keeps the first of equals: with durabilities 0.8, 0.3 and 0.3 the
        // second slot is chosen.
        if (mostWorn == nullptr || slot->InventoryItemData()->DurabilityNormalized() <
                                       mostWorn->InventoryItemData()->DurabilityNormalized())
            mostWorn = slot.get();
    }
    if (mostWorn != nullptr)
        m_survivorEquipment->AddItemIntelligent(*mostWorn, true);
}

// Uses up one unit of the selected slot, such as 3 to 2, without touching the held object. Only
// the last unit triggers the callback and RemoveItem, and both run while the stack is still in its
// slot.
void SurvivorInventoryUser::SpendOneEquippedUnit(const std::function<void()>& beforeLastLeaves) {
    Inventory* equipment = Equipment();
    InventorySlot* slot = equipment != nullptr ? equipment->GetSlot(m_equippedItemIndex) : nullptr;
    if (slot == nullptr)
        return;
    // The index is copied because the callback and RemoveItem may change the selection, and the
    // unit must still leave the slot that was looked up above.
    const int index = m_equippedItemIndex;
    if (slot->Quantity() <= 1) {
        if (beforeLastLeaves)
            beforeLastLeaves();
        RemoveItem(slot->InventoryItemData().get(), false, index);
    }
    equipment->DeleteQuantityFromIndex(index, 1);
}

}  // namespace game
