// The weapon and tool look of an equipment button: the item's icon and wear,
// the stack count of throwables and traps, and for a ranged weapon its
// magazine ("12" "/30", red when empty) and, while it reloads, a countdown
// in seconds in place of the magazine.
#pragma once

#include <string>

#include "combat/IRangeWeaponListener.h"
#include "core/timing/Timer.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/WeaponDurabilityBar.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class EquipmentUIButton;
class RangedWeapon;
class Survivor;

class EquipmentUIButtonWeaponState : public platform::Component, public IRangeWeaponListener {
public:
    EquipmentUIButtonWeaponState();
    ~EquipmentUIButtonWeaponState() override;

    // Shows `item` of `button`'s slot; a ranged weapon is followed through
    // the survivor's held item when its slot is `equippedItemIndex`, else
    // through the stowed one.
    void Refresh(const InventoryItemDataPtr& item, int equippedItemIndex, Survivor* survivor,
                 EquipmentUIButton* button);
    // Only for the survivor shown: forgets it, the item and the weapon, and
    // leaves the weapon's listeners.
    void UnregisterSurvivor(Survivor* survivor);
    void WeaponUnequipped();
    // Its object is active.
    bool IsOn() const;
    void RefreshAmmo();
    void RefreshQuantity();
    // Follows `weapon` when it is the object of the item shown; otherwise the
    // magazine is hidden.
    void RangedWeaponEquipped(RangedWeapon* weapon);
    // On: the countdown replaces the magazine and icon and wear bar take the
    // disabled material; off: the magazine again, refreshed.
    void ToggleReload(bool on);

    // IRangeWeaponListener
    void Shoot(const PartialDamage& damage) override;
    void ReloadingStateChanged(bool reloadEnded) override;
    void AmmoChanged(AmmoModule* ammo, bool silently) override;
    void OnSkillsChanged() override;
    void StopBeingUsed() override {}
    platform::GameObject* GetGameObject() const override { return gameObject(); }

    RangedWeapon* GetRangedWeapon() const;
    const InventoryItemDataPtr& CurrentItem() const { return m_currentItem; }
    bool RegisteredToWeaponChanges() const { return registeredToWeaponChanges; }
    void SetRegisteredToWeaponChanges(bool value) { registeredToWeaponChanges = value; }
    const std::string& DisabledMaterial() const { return m_disabledMaterial; }
    void SetDisabledMaterial(std::string key) { m_disabledMaterial = std::move(key); }
    bool ReloadTimerActive() const { return m_timerActive; }

    // The parts, as a template names them (paths below the view).
    platform::Image* Icon() const { return m_icon.Get(); }
    platform::Text* CurrentAmmoLabel() const { return m_currentAmmoLabel.Get(); }
    platform::Text* TotalAmmoLabel() const { return m_totalAmmoLabel.Get(); }
    WeaponDurabilityBar* WeaponLife() const { return m_weaponLife.Get(); }
    platform::GameObject* AmmoGameObject() const { return m_ammoGameObject.Get(); }
    platform::GameObject* ReloadCooldown() const { return m_reloadCooldown.Get(); }
    platform::Image* ReloadCooldownImage() const { return m_reloadCooldownImage.Get(); }
    VantorText* ReloadCooldownText() const { return m_reloadCooldownText.Get(); }
    platform::GameObject* ReloadImage() const { return m_reloadImage.Get(); }
    platform::Text* QuantityLabel() const { return m_quantity.Get(); }

    // Fields: the parts "m_icon", "m_currentAmmoLabel", "m_totalAmmoLabel",
    // "m_weaponLife", "m_ammoGameObject", "m_reloadCooldown",
    // "m_reloadCooldownImage", "m_reloadCooldownText", "m_reloadImage",
    // "m_quantity"; "m_defaultColor", "m_noAmmoColor", "m_disabledMaterial"
    // (a material's key), "registeredToWeaponChanges".
    void Deserialize(platform::JsonReader& reader) override;
    // Resolves the parts and starts with the magazine shown.
    void Awake() override;
    // Advances the reload countdown by the frame time.
    void Update() override;
    void OnDestroy() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_currentAmmoLabel, "m_currentAmmoLabel");
        f(m_totalAmmoLabel, "m_totalAmmoLabel");
        f(m_weaponLife, "m_weaponLife");
        f(m_ammoGameObject, "m_ammoGameObject");
        f(m_reloadCooldown, "m_reloadCooldown");
        f(m_reloadCooldownImage, "m_reloadCooldownImage");
        f(m_reloadCooldownText, "m_reloadCooldownText");
        f(m_reloadImage, "m_reloadImage");
        f(m_quantity, "m_quantity");
    }
    void LeaveWeapon();

    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Text> m_currentAmmoLabel;
    WidgetPart<platform::Text> m_totalAmmoLabel;
    WidgetPart<WeaponDurabilityBar> m_weaponLife;
    WidgetPart<platform::GameObject> m_ammoGameObject;
    platform::Color m_defaultColor = platform::Color::white();
    platform::Color m_noAmmoColor = platform::Color(1.0f, 0.0f, 0.0f, 1.0f);
    WidgetPart<platform::GameObject> m_reloadCooldown;
    WidgetPart<platform::Image> m_reloadCooldownImage;
    WidgetPart<VantorText> m_reloadCooldownText;
    WidgetPart<platform::GameObject> m_reloadImage;
    WidgetPart<platform::Text> m_quantity;
    std::string m_disabledMaterial;
    platform::Ref<RangedWeapon> m_rangedWeapon;
    InventoryItemDataPtr m_currentItem;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<EquipmentUIButton> m_button;
    bool registeredToWeaponChanges = false;
    Timer m_reloadTimer;
    bool m_timerActive = false;
};

}  // namespace game
