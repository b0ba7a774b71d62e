/*
 * Keeps an equipment button's weapon view in step with one inventory item and, for ranged weapons,
 * with the weapon object in the survivor's hands or on the back. Refresh stores the item, survivor
 * and button, then hands a found weapon to RangedWeaponEquipped, which registers this view as its
 * listener. From then on the weapon's callbacks drive RefreshAmmo and ToggleReload, while Update
 * runs the countdown. LeaveWeapon has to run before the view or its survivor goes, because the
 * weapon holds the view as a plain listener pointer.
 */
#include "camera_hud/EquipmentUIButtonWeaponState.h"

#include <string>

#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/HudWrites.h"
#include "combat/AmmoModule.h"
#include "combat/RangedWeapon.h"
#include "items/definitions/WeaponSO.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "screens/WeaponDurabilityBar.h"
#include "ui/widgets/VantorText.h"

namespace game {

REGISTER_COMPONENT(EquipmentUIButtonWeaponState);

namespace {

// Compares before writing, so that repeating the same state causes no further write to the image.
void SetMaterial(platform::Image* image, const std::string& material) {
    if (image != nullptr && image->material() != material)
        image->SetMaterial(material);
}

}  // namespace

EquipmentUIButtonWeaponState::EquipmentUIButtonWeaponState() = default;
EquipmentUIButtonWeaponState::~EquipmentUIButtonWeaponState() = default;

void EquipmentUIButtonWeaponState::Deserialize(platform::JsonReader& reader) {
    // Reading and resolving walk the same ForEachPart list, so a part missing from that list is
    // neither read here nor resolved in Awake.
    ForEachPart(PartReader(reader));
    reader.Optional("m_defaultColor", m_defaultColor);
    reader.Optional("m_noAmmoColor", m_noAmmoColor);
    reader.Optional("m_disabledMaterial", m_disabledMaterial);
    reader.Optional("registeredToWeaponChanges", registeredToWeaponChanges);
}

void EquipmentUIButtonWeaponState::Awake() {
    ForEachPart(PartResolver(*this));
    // No button is known yet, so this sets visibility and materials but skips RefreshAmmo.
    ToggleReload(false);
}

void EquipmentUIButtonWeaponState::OnDestroy() {
    LeaveWeapon();
}

RangedWeapon* EquipmentUIButtonWeaponState::GetRangedWeapon() const {
    return m_rangedWeapon.Get();
}

bool EquipmentUIButtonWeaponState::IsOn() const {
    return gameObject()->activeSelf();
}

// Leaves m_rangedWeapon set, so GetRangedWeapon still returns the weapon after an unequip and a
// later refresh can register again.
void EquipmentUIButtonWeaponState::LeaveWeapon() {
    if (RangedWeapon* weapon = m_rangedWeapon.Get())
        weapon->RemoveListener(this);
}

void EquipmentUIButtonWeaponState::Refresh(const InventoryItemDataPtr& item, int equippedItemIndex,
                                           Survivor* survivor, EquipmentUIButton* button) {
    // Button and survivor are stored first because RefreshAmmo, reached further down through
    // RangedWeaponEquipped, reads both to decide on the reload button.
    m_button = button;
    m_survivor = survivor;
    if (WeaponDurabilityBar* life = m_weaponLife.Get())
        life->Initialize(item);
    // Must be set before RefreshQuantity and RangedWeaponEquipped, which read the item from this
    // field.
    m_currentItem = item;
    const InventoryItemSO* definition =
        item != nullptr ? item->ItemAndQuantity().InventoryItem() : nullptr;
    if (definition != nullptr)
        hud::SetSprite(m_icon.Get(), definition->Icon());
    const auto* weapon = dynamic_cast<const WeaponSO*>(definition);
    if (weapon == nullptr)
        return;

    const bool counted =
        weapon->WeaponType() == WeaponType::Throwable || weapon->WeaponType() == WeaponType::Trap;
    hud::SetActive(m_quantity.Get(), counted);
    if (counted)
        RefreshQuantity();

    if (weapon->WeaponType() == WeaponType::Ranged) {
        // With the button on slot 1, an equipped index of 1 reads the primary item and an index of
        // 2 reads the secondary one. Without a button the slot counts as stowed.
        const bool equipped = button != nullptr && button->InventoryIndex() == equippedItemIndex;
        const EquipmentHelper* helper =
            survivor != nullptr ? survivor->GetComponent<EquipmentHelper>() : nullptr;
        EquipableItem* object = nullptr;
        if (helper != nullptr)
            object = equipped ? helper->PrimaryItem() : helper->SecondaryItem();
        if (auto* ranged = dynamic_cast<RangedWeapon*>(object)) {
            RangedWeaponEquipped(ranged);
            // RangedWeaponEquipped may return before RefreshAmmo when the object belongs to
            // another item, so a stowed slot switches its reload button off here in either case.
            if (!equipped && button != nullptr)
                button->DisableReloadButton();
            return;
        }
    }
    // Reached by melee weapons, throwables and traps, and by a ranged item whose weapon object is
    // not in the expected place.
    hud::SetActive(m_ammoGameObject.Get(), false);
    if (button != nullptr)
        button->DisableReloadButton();
}

void EquipmentUIButtonWeaponState::RangedWeaponEquipped(RangedWeapon* weapon) {
    if (weapon == nullptr)
        return;
    const InventoryItemSO* definition =
        m_currentItem != nullptr ? m_currentItem->ItemAndQuantity().InventoryItem() : nullptr;
    // The hand or back may still hold the object of a different item, and its bullets must not
    // appear under this slot's icon.
    if (definition == nullptr || weapon->GetUniqueItemId() != definition->Id()) {
        hud::SetActive(m_ammoGameObject.Get(), false);
        return;
    }
    hud::SetActive(m_ammoGameObject.Get(), true);
    // The old weapon has to be left before the field is overwritten, or its shots and reloads
    // would keep arriving here with no reference left to unregister by.
    if (RangedWeapon* previous = m_rangedWeapon.Get(); previous != nullptr && previous != weapon)
        previous->RemoveListener(this);
    m_rangedWeapon = weapon;
    // Again on every refresh: an unequip may have taken the view off.
    weapon->RemoveListener(this);
    weapon->RegisterListener(this);
    RefreshAmmo();
}

// Half of a 30-round magazine gives "15" and "/30" in the default colour, and the reload button if
// the weapon is held. A weapon without an ammo module changes nothing.
void EquipmentUIButtonWeaponState::RefreshAmmo() {
    RangedWeapon* weapon = m_rangedWeapon.Get();
    const AmmoModule* ammo = weapon != nullptr ? weapon->Ammo() : nullptr;
    if (ammo == nullptr)
        return;
    platform::Text* current = m_currentAmmoLabel.Get();
    hud::SetText(current, std::to_string(ammo->GetRemainingBullets()));
    hud::SetText(m_totalAmmoLabel.Get(),
                 std::string("/").append(std::to_string(ammo->GetMaxAmmo())));
    const float progress = ammo->GetAmmoProgress();
    hud::SetColor(current, progress <= 0.0f ? m_noAmmoColor : m_defaultColor);
    EquipmentUIButton* button = m_button.Get();
    if (button == nullptr)
        return;
    const Survivor* survivor = m_survivor.Get();
    const EquipmentHelper* helper =
        survivor != nullptr ? survivor->GetComponent<EquipmentHelper>() : nullptr;
    const bool held = helper != nullptr && helper->PrimaryItem() == weapon;
    // A full magazine has progress 1 and nothing to reload, and a stowed weapon cannot be reloaded
    // from its button.
    if (progress < 1.0f && held)
        button->ActivateReloadButton();
    else
        button->DisableReloadButton();
}

void EquipmentUIButtonWeaponState::RefreshQuantity() {
    if (m_currentItem != nullptr)
        hud::SetText(m_quantity.Get(), std::to_string(m_currentItem->ItemAndQuantity().Quantity()));
}

void EquipmentUIButtonWeaponState::ToggleReload(bool on) {
    hud::SetActive(m_reloadCooldown.Get(), on);
    hud::SetActive(m_ammoGameObject.Get(), !on);
    // Turning on disables the button directly, since RefreshAmmo would enable it again for a held,
    // partly empty weapon. Turning off lets RefreshAmmo decide.
    if (EquipmentUIButton* button = m_button.Get()) {
        if (on)
            button->DisableReloadButton();
        else
            RefreshAmmo();
    }
    // A named string lets the conditional below yield a reference to an existing string instead of
    // a copy.
    const std::string none;
    const std::string& material = on ? m_disabledMaterial : none;
    SetMaterial(m_icon.Get(), material);
    if (const WeaponDurabilityBar* life = m_weaponLife.Get())
        SetMaterial(life->SliderFillImage(), material);
}

void EquipmentUIButtonWeaponState::Shoot(const PartialDamage& /*damage*/) {
    RefreshAmmo();
    RefreshQuantity();
}

// The flag is inverted against ToggleReload: false means a reload has begun. At the end
// m_timerActive stays set, so a following Update resets the timer once it reports completion.
void EquipmentUIButtonWeaponState::ReloadingStateChanged(bool reloadEnded) {
    if (reloadEnded) {
        m_reloadTimer.Finish();
    } else {
        const RangedWeapon* weapon = m_rangedWeapon.Get();
        m_reloadTimer.SetTime(weapon != nullptr ? weapon->GetTotalReloadTime() : 0.0f);
        m_timerActive = true;
    }
    ToggleReload(!reloadEnded);
}

void EquipmentUIButtonWeaponState::AmmoChanged(AmmoModule* /*ammo*/, bool /*silently*/) {
    // Off first, so that the button stays off if RefreshAmmo finds no ammo module. Otherwise
    // RefreshAmmo turns it on again for a held weapon that is not full.
    if (EquipmentUIButton* button = m_button.Get())
        button->DisableReloadButton();
    hud::SetActive(m_reloadImage.Get(), true);
    RefreshAmmo();
}

void EquipmentUIButtonWeaponState::OnSkillsChanged() {
    RefreshAmmo();
}

void EquipmentUIButtonWeaponState::Update() {
    if (m_currentItem == nullptr || !m_timerActive)
        return;
    if (m_reloadTimer.Update(platform::Time::deltaTime())) {
        m_reloadTimer.Reset();
        ToggleReload(false);
        m_timerActive = false;
        return;
    }
    hud::SetFillAmount(m_reloadCooldownImage.Get(), m_reloadTimer.GetProgress());
    // Both times are truncated separately. For 2.5 s, an elapsed 0.02 gives 2 - 0 + 1 = 3, 1.02
    // gives 2, and 2.02 gives 1.
    const int seconds =
        static_cast<int>(m_reloadTimer.Duration()) - static_cast<int>(m_reloadTimer.Elapsed()) + 1;
    hud::SetText(m_reloadCooldownText.Get(), std::to_string(seconds) + " s");
}

void EquipmentUIButtonWeaponState::WeaponUnequipped() {
    // The template's flag decides whether an unequip ends the listening. Without it the view stays
    // registered until another weapon, the survivor's removal or its own destruction takes it off.
    if (registeredToWeaponChanges)
        LeaveWeapon();
}

void EquipmentUIButtonWeaponState::UnregisterSurvivor(Survivor* survivor) {
    if (survivor == nullptr || survivor != m_survivor.Get())
        return;
    // Whatever the template says: a view left on a weapon after its survivor
    // went would still be told of that weapon's shots and reloads.
    LeaveWeapon();
    // Cleared after LeaveWeapon, which needs m_rangedWeapon to reach the listener list.
    m_survivor.Reset();
    m_currentItem.reset();
    m_rangedWeapon.Reset();
}

}  // namespace game
