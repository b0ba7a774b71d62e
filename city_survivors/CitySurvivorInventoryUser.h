// The inventory user of the survivor configuration window: the viewer of one
// survivor's equipment and of the player's bag. Each change reaches every
// actor that shows that survivor (the one walking in the city and the
// window's preview model), and only those: an actor of another survivor
// started meanwhile (a portrait's preview, a survivor spawned in the city)
// does not join the list.
#pragma once

#include <string>
#include <vector>

#include "items/inventory/IInventoryUser.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class CitySurvivor;
class CitySurvivorData;

class CitySurvivorInventoryUser : public platform::Component, public IInventoryUser {
public:
    // Localization keys reserved for refusing grenades and traps to
    // survivors.
    static constexpr const char* SURVIVORS_GRENADE_ERROR = "SURVIVORS_GRENADE_ERROR";
    static constexpr const char* SURVIVORS_TRAP_ERROR = "SURVIVORS_TRAP_ERROR";

    // The window opened on this survivor (not owned): the list becomes the
    // actors that show it now, the city's in-use actor first.
    void Initialize(CitySurvivorData* data);
    // A survivor's start-up has finished: the actor joins the list when it
    // shows the edited survivor (a preview copy of its record counts), and
    // is left out otherwise.
    void RegisterCitySurvivor(CitySurvivor* citySurvivor);
    // The survivor whose equipment is edited; null before a window opened.
    const CitySurvivorData* EditedSurvivor() const { return m_citySurvivorData; }

    // Refuses only an empty stack.
    bool CanUseItem(const InventoryItemData* newItem, std::string& error,
                    const InventoryItemSO* oldItem, bool ignoreMaxHealth) override;
    bool CanRemoveItem(const InventoryItemData* inventoryItem) override;
    // Clothes change the listed actors' stats, a weapon reaches their hands
    // (dropped now, the new one equipped at the next frame).
    void UseItem(InventorySlot* slot, bool autoApply, bool forceApply) override;
    void RemoveItem(InventoryItemData* inventoryItem, bool isSwitch, int slotIndex) override;
    void UseWeapon(const InventoryItemDataPtr& weapon);
    void UseCloth(const InventoryItemDataPtr& clothesItemData);

    // The listed actors that still exist.
    std::vector<CitySurvivor*> GetCitySurvivors() const;
    // Whether a weapon waits for the next frame.
    bool HasWeaponToEquip() const {
        return m_weaponToEquipNextFrame != nullptr || m_defaultWeaponNextFrame;
    }

    // Equips a waiting weapon on every listed actor.
    void Update() override;

private:
    void AddCitySurvivor(CitySurvivor* citySurvivor);
    // The actor shows the edited record, or is a preview of the same survivor.
    bool ShowsEditedSurvivor(const CitySurvivor& citySurvivor) const;

    std::vector<platform::Ref<CitySurvivor>> m_citySurvivors;
    CitySurvivorData* m_citySurvivorData = nullptr;
    InventoryItemDataPtr m_weaponToEquipNextFrame;
    // A removed weapon: the actors' default weapon goes in at the next frame.
    bool m_defaultWeaponNextFrame = false;
};

}  // namespace game
