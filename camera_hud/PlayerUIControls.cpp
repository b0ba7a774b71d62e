// The HUD's joysticks and weapon controls: which buttons the survivor's
// equipment and state show, and the contextual action button.
#include "camera_hud/PlayerUI.h"

#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/HudWrites.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/core/Format.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "ui/GameUI.h"
#include "ui/widgets/VantorButton.h"

namespace game {

// --- Joysticks and weapon controls ---

void PlayerUI::ToggleScreenJoysticks(bool useJoysticks) {
    // A missing controller is logged with the name of the HUD's object and the call ends there, so
    // callers need no check of their own.
    platform::TouchController* controls = m_touchController.Get();
    if (controls == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] touchControls not assigned in: {0}", gameObject()->name()));
        return;
    }
    hud::SetActive(controls, useJoysticks);
}

// Passes the same flag to the stick and to GameUI's Movement section, so that both agree. The
// second half is skipped while no GameUI is available.
void PlayerUI::ToggleMovementJoystick(bool toggle) {
    hud::SetActive(MovementJoystick(), toggle);
    if (GameUI::IsAvailable())
        GameUI::Instance()->ToggleInputs(PlayerUISectionType::Movement, toggle);
}

// Switches the touch component before the object that carries it. An object without a TouchButton
// is simply activated or deactivated, and a null button is ignored, so callers can pass unassigned
// parts.
void PlayerUI::ToggleButton(platform::GameObject* button, bool on) {
    if (button == nullptr)
        return;
    if (auto* touch = button->GetComponent<platform::TouchButton>()) {
        hud::SetEnabled(touch, on);
        touch->SetVisible(on);
        touch->SetInteractable(on);
        if (!on)
            touch->ReturnToDefaultPosition();
    }
    hud::SetActive(button, on);
}

// Unlike ToggleButton, this leaves the object itself active and switches its Canvas and
// TouchJoystick instead. To learn whether the stick is in use, ask the component's enabled flag,
// not the object's active flag.
void PlayerUI::ToggleJoystick(platform::GameObject* joystick, bool on) {
    if (joystick == nullptr)
        return;
    hud::SetEnabled(joystick->GetComponent<platform::Canvas>(), on);
    if (auto* touch = joystick->GetComponent<platform::TouchJoystick>()) {
        hud::SetEnabled(touch, on);
        touch->SetVisible(on);
        touch->SetInteractable(on);
        if (!on)
            touch->Release();
    }
}

// Derives the controls from the equipped slot as it is now, so it can be called after any change
// and repeated without harm.
void PlayerUI::CheckWeaponToState() {
    Survivor* survivor = m_survivor.Get();
    if (survivor == nullptr)
        return;
    Inventory* equipment = survivor->GetEquipment();
    const SurvivorInventoryUser* user = survivor->UserInventory();
    const int index = user != nullptr ? user->EquippedItemIndex() : -1;
    // The index is checked against both ends. With 3 slots, 3 fails the upper test and -1, used
    // when there is no inventory user, fails the lower one; both give a null slot and end as bare
    // hands.
    InventorySlot* slot = equipment != nullptr && index >= 0 && index < equipment->SlotCount()
                              ? equipment->GetSlot(index)
                              : nullptr;
    if (slot == nullptr || slot->IsEmpty()) {
        MeleeState(nullptr);
        return;
    }
    const auto* weapon = dynamic_cast<const WeaponSO*>(slot->InventoryItem());
    // An equipped item that is not a weapon leaves the controls and m_isMelee as they were last
    // set.
    if (weapon == nullptr)
        return;
    // Throwables are aimed and so share the ranged controls, while traps are used through the
    // melee button.
    switch (weapon->WeaponType()) {
        case WeaponType::Ranged:
        case WeaponType::Throwable:
            RangedState(weapon);
            break;
        case WeaponType::Melee:
        case WeaponType::Trap:
            MeleeState(weapon);
            break;
        default:
            break;
    }
}

// A null item stands for bare hands and gives the fist icon.
void PlayerUI::MeleeState(const InventoryItemSO* item) {
    m_isMelee = true;
    ToggleButton(m_rangedButton.Get(), false);
    ToggleJoystick(m_rightJoystick.Get(), false);
    ToggleButton(m_meleeButton.Get(), true);
    hud::SetSprite(m_meleeButtonImage.Get(), item != nullptr ? item->Icon() : m_fistIcon);
}

void PlayerUI::RangedState(const InventoryItemSO* item) {
    m_isMelee = false;
    ToggleButton(m_meleeButton.Get(), false);
    const Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    // Simple controllers replace the aim joystick with a plain button, so exactly one of the two
    // is switched on. Without a player the options can't be read and the joystick is used.
    if (player != nullptr && player->OptionsData().UseSimpleControllers()) {
        ToggleButton(m_rangedButton.Get(), true);
        ToggleJoystick(m_rightJoystick.Get(), false);
    } else {
        ToggleJoystick(m_rightJoystick.Get(), true);
        ToggleButton(m_rangedButton.Get(), false);
    }
    hud::SetSprite(m_rangedButtonImage.Get(), item != nullptr ? item->Icon() : m_fistIcon);
}

void PlayerUI::RefreshEquipmentButtons() {
    if (EquipmentUIButton* button = m_equipment1.Get())
        button->Refresh();
    if (EquipmentUIButton* button = m_equipment2.Get())
        button->Refresh();
}

void PlayerUI::ShowAutoplayUI(bool state) {
    hud::SetActive(m_autoButton.Get(), state);
    if (VantorButton* doubleSpeed = m_autoDoubleSpeedButton.Get())
        hud::SetActive(doubleSpeed, state);
}

// The items passed in are not needed, because CheckWeaponToState reads the equipped slot itself.
void PlayerUI::OnEquipmentChanged(IEquipable* /*newItem*/, IEquipable* /*previousItem*/) {
    CheckWeaponToState();
}

void PlayerUI::InventoryChanged(InventoryChangedReasons reason, InventorySlot* /*slot*/) {
    // Other reasons are ignored here, since the choice of controls depends on which item is in the
    // slot.
    if (reason == InventoryChangedReasons::ItemAdded ||
        reason == InventoryChangedReasons::ItemRemoved)
        CheckWeaponToState();
}

void PlayerUI::ToggleContextualAction(ContextualActionSource* source) {
    // Records the offer itself, even when CanShowContextual keeps the button hidden.
    m_hasContextualAction = source != nullptr;
    platform::CanvasGroup* group = m_contextualActionButton.Get();
    if (source != nullptr && CanShowContextual) {
        ToggleButton(m_contextualActionButtonGO.Get(), true);
        ToggleButton(m_meleeButton.Get(), false);
        ToggleButton(m_rangedButton.Get(), false);
        ToggleJoystick(m_rightJoystick.Get(), false);
        hud::SetSprite(m_contextualActionIcon.Get(), source->Icon());
        if (group != nullptr && !group->interactable())
            group->SetInteractable(true);
    } else if (group != nullptr && group->interactable()) {
        // The group's interactable flag remembers that an action was on show, so this branch runs
        // once when it ends. Later calls without an action skip it. CheckWeaponToState comes last
        // to bring back the weapon controls that the action had hidden.
        hud::SetSprite(m_contextualActionIcon.Get(), "");
        group->SetInteractable(false);
        ToggleButton(m_contextualActionButtonGO.Get(), false);
        CheckWeaponToState();
    }
    if (group != nullptr) {
        const float alpha = m_hasContextualAction ? 1.0f : 0.0f;
        // The tolerance avoids writing an alpha that is already in place.
        if (std::fabs(group->alpha() - alpha) > hud::ALPHA_TOLERANCE)
            group->SetAlpha(alpha);
    }
}

}  // namespace game
