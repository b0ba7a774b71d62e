/*
 * Carries equipment changes from the configuration window to the actors that show the edited
 * survivor. Initialize sets the record and gathers the actors already present,
 * RegisterCitySurvivor adds those that finish starting later, and each change goes out through
 * GetCitySurvivors, which filters the list afresh. Clothes are passed on at once. A weapon is
 * taken out of the hands at once, while its replacement waits in two members until the next
 * Update.
 */
#include "city_survivors/CitySurvivorInventoryUser.h"

#include <algorithm>

#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "items/definitions/GameItemSO.h"
#include "items/inventory/InventorySlot.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorInventoryUser);

// The same actor can arrive from the manager, from the scene walk and from RegisterCitySurvivor;
// listing it once keeps it from receiving a change twice.
void CitySurvivorInventoryUser::AddCitySurvivor(CitySurvivor* citySurvivor) {
    if (citySurvivor == nullptr)
        return;
    const bool listed = std::any_of(m_citySurvivors.begin(), m_citySurvivors.end(),
                                    [citySurvivor](const platform::Ref<CitySurvivor>& ref) {
                                        return ref.Get() == citySurvivor;
                                    });
    if (!listed)
        m_citySurvivors.emplace_back(citySurvivor);
}

void CitySurvivorInventoryUser::Initialize(CitySurvivorData* data) {
    m_citySurvivors.clear();
    m_citySurvivorData = data;
    // A weapon still waiting belongs to the survivor edited before and must not reach the actors
    // of the new one.
    m_weaponToEquipNextFrame = nullptr;
    m_defaultWeaponNextFrame = false;
    if (data == nullptr)
        return;
    if (const CitySurvivorsManager* manager = CitySurvivorsManager::Instance()) {
        CitySurvivor* walker = nullptr;
        if (manager->GetCitySurvivorInScene(*data, walker, true))
            AddCitySurvivor(walker);
    }
    // A preview model of the survivor already made (the window's portrait).
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            for (CitySurvivor* actor : root->GetComponentsInChildren<CitySurvivor>(true)) {
                // A preview that is still starting up is passed over here and can join later
                // through RegisterCitySurvivor.
                if (actor->PreviewMode() && actor->InUse() && actor->Initialized() &&
                    ShowsEditedSurvivor(*actor))
                    AddCitySurvivor(actor);
            }
        }
    }
}

void CitySurvivorInventoryUser::RegisterCitySurvivor(CitySurvivor* citySurvivor) {
    if (citySurvivor != nullptr && ShowsEditedSurvivor(*citySurvivor))
        AddCitySurvivor(citySurvivor);
}

// The walking actor matches by the record's address, a preview also by unique id. An empty id
// matches nothing, since two records without an id would otherwise count as one survivor.
bool CitySurvivorInventoryUser::ShowsEditedSurvivor(const CitySurvivor& citySurvivor) const {
    const game::CitySurvivorData* shown = citySurvivor.CitySurvivorData();
    if (shown == nullptr || m_citySurvivorData == nullptr)
        return false;
    if (shown == m_citySurvivorData)
        return true;
    // A preview model (the window's portrait) is built from a copy of the
    // record: the same survivor by its unique id.
    return citySurvivor.PreviewMode() && !shown->UniqueID().empty() &&
           shown->UniqueID() == m_citySurvivorData->UniqueID();
}

// Filters on reading and leaves the stored list alone, so a listed actor that changes hands is
// skipped for as long as it shows someone else.
std::vector<CitySurvivor*> CitySurvivorInventoryUser::GetCitySurvivors() const {
    std::vector<CitySurvivor*> actors;
    for (const platform::Ref<CitySurvivor>& ref : m_citySurvivors) {
        CitySurvivor* actor = ref.Get();
        // An actor handed to another survivor since is no longer this one's.
        if (actor != nullptr && ShowsEditedSurvivor(*actor))
            actors.push_back(actor);
    }
    return actors;
}

bool CitySurvivorInventoryUser::CanUseItem(const InventoryItemData* newItem, std::string& error,
                                           const InventoryItemSO* /*oldItem*/,
                                           bool /*ignoreMaxHealth*/) {
    if (newItem == nullptr || newItem->IsEmpty()) {
        error = "[WARNING] Can't use an empty item";
        return false;
    }
    // Removes a message left in the caller's string by an earlier refusal.
    error.clear();
    return true;
}

bool CitySurvivorInventoryUser::CanRemoveItem(const InventoryItemData* /*inventoryItem*/) {
    return true;
}

void CitySurvivorInventoryUser::UseItem(InventorySlot* slot, bool /*autoApply*/,
                                        bool /*forceApply*/) {
    if (slot == nullptr || slot->IsEmpty()) {
        platform::Debug::LogWarning("[WARNING] Ignoring UseItem of null item");
        return;
    }
    // Items that are not a GameItemSO, or are of a category other than clothes and weapon, change
    // nothing on the actors.
    const auto* item = dynamic_cast<const GameItemSO*>(slot->InventoryItem());
    if (item == nullptr)
        return;
    if (item->Category() == ItemCategories::Clothes)
        UseCloth(slot->InventoryItemData());
    else if (item->Category() == ItemCategories::Weapon)
        UseWeapon(slot->InventoryItemData());
}

// The last choice within a frame wins: a second weapon replaces the first, and a waiting default
// weapon is cancelled. With no actor listed nothing is stored, so an actor that joins later does
// not get this weapon from here.
void CitySurvivorInventoryUser::UseWeapon(const InventoryItemDataPtr& weapon) {
    const std::vector<CitySurvivor*> actors = GetCitySurvivors();
    for (CitySurvivor* actor : actors)
        actor->RemoveWeapon();
    if (!actors.empty()) {
        m_weaponToEquipNextFrame = weapon;
        m_defaultWeaponNextFrame = false;
    }
}

void CitySurvivorInventoryUser::UseCloth(const InventoryItemDataPtr& clothesItemData) {
    for (CitySurvivor* actor : GetCitySurvivors())
        actor->UseCloth(clothesItemData);
}

void CitySurvivorInventoryUser::RemoveItem(InventoryItemData* inventoryItem, bool /*isSwitch*/,
                                           int /*slotIndex*/) {
    if (inventoryItem == nullptr)
        return;
    const auto* item =
        dynamic_cast<const GameItemSO*>(inventoryItem->ItemAndQuantity().InventoryItem());
    if (item == nullptr)
        return;
    const std::vector<CitySurvivor*> actors = GetCitySurvivors();
    if (item->Category() == ItemCategories::Clothes) {
        for (CitySurvivor* actor : actors)
            actor->RemoveCloth(*inventoryItem);
    } else if (item->Category() == ItemCategories::Weapon) {
        for (CitySurvivor* actor : actors)
            actor->RemoveWeapon();
        // No weapon with the flag set means the default weapon is due; no weapon without the flag
        // means nothing waits. If UseWeapon follows in the same frame, as in a swap, it clears the
        // flag and just the new weapon is equipped.
        if (!actors.empty()) {
            m_weaponToEquipNextFrame = nullptr;
            m_defaultWeaponNextFrame = true;
        }
    }
}

void CitySurvivorInventoryUser::Update() {
    if (!HasWeaponToEquip())
        return;
    // Both members are taken and reset before any actor is touched, so a weapon change made while
    // equipping waits for the next frame and is not wiped here.
    const InventoryItemDataPtr weapon = std::move(m_weaponToEquipNextFrame);
    const bool useDefault = m_defaultWeaponNextFrame;
    m_weaponToEquipNextFrame = nullptr;
    m_defaultWeaponNextFrame = false;
    // The actors are looked up again, so one destroyed or reassigned since the request is skipped.
    for (CitySurvivor* actor : GetCitySurvivors()) {
        if (useDefault) {
            // An actor without a default weapon is left with empty hands.
            if (actor->DefaultWeapon() != ItemIds::None)
                actor->UseWeapon(actor->DefaultWeapon());
        } else {
            actor->UseWeapon(weapon);
        }
    }
}

}  // namespace game
