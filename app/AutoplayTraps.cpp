/*
 * Takes a trap from the bag to the ground during automatic play, by working the same on-screen
 * buttons, stick and inventory window a player uses. The campaign's coroutines drag a trap stack
 * onto the secondary slot, then wait while the per-frame placer does the rest. The placer is a
 * small state machine: it finds a trap button, brings the trap to hand, presses attack, and steps
 * aside and retries when no unit left the survivor's inventory. The two halves meet in the level
 * marked as finished: once it is set, neither readies nor places another trap in that level.
 */
#include "app/AutoplayTraps.h"

#include "app/AutoplayWatch.h"

#include <string>

#include "app/PlayView.h"
#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/PlayerUI.h"
#include "combat/TrapInstance.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/core/Format.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "screens/SurvivorInventoryWindow.h"
#include "ui/windows/WindowDirectory.h"

namespace survivor {

using platform::Debug;
using platform::Format;

namespace {

// Buttons are pressed with pointer 7 and the stick is held with the next one, 8, so a tap and a
// held stick don't share a pointer.
constexpr int TRAP_TAP_POINTER_ID = 7;
// The equipment's secondary slot: it takes a weapon or a usable item.
constexpr int TRAP_SECONDARY_SLOT = 2;
// How long the campaign waits for a readied trap to be placed.
constexpr float TRAP_PLACE_WAIT_SECONDS = 15.0f;

// Null gives false, so callers may pass the item of an empty hand unchecked.
bool IsTrapItem(const game::InventoryItemSO* item) {
    return dynamic_cast<const game::AttachableItemSO*>(item) != nullptr;
}

// The HUD's weapon button showing the stack at the survivor's equipped
// index; null when none does.
game::EquipmentUIButton* EquippedButtonOfTraps() {
    const game::Survivor* body = game::play::Body();
    const game::SurvivorInventoryUser* user = body != nullptr ? body->UserInventory() : nullptr;
    if (user == nullptr || game::play::Hud() == nullptr)
        return nullptr;
    for (game::EquipmentUIButton* button :
         game::play::Hud()->gameObject()->GetComponentsInChildren<game::EquipmentUIButton>())
        if (button->InventoryIndex() == user->EquippedItemIndex())
            return button;
    return nullptr;
}

// What the survivor has in hand, read from the equipment slot at the equipped index. An empty slot
// gives null, as does a missing survivor, inventory user or equipment.
const game::InventoryItemSO* EquippedItemOfTraps() {
    const game::Survivor* body = game::play::Body();
    const game::SurvivorInventoryUser* user = body != nullptr ? body->UserInventory() : nullptr;
    const game::Inventory* equipment = body != nullptr ? body->GetEquipment() : nullptr;
    const game::InventorySlot* slot = equipment != nullptr && user != nullptr
                                          ? equipment->GetSlot(user->EquippedItemIndex())
                                          : nullptr;
    return slot != nullptr && !slot->IsEmpty() ? slot->InventoryItem() : nullptr;
}

// The widget's touch button, but only while it could really be pressed: active in the hierarchy
// and interactable. Null in gives null out, so lookups can be chained without checks between them.
platform::TouchButton* TouchOfTraps(const platform::Component* widget) {
    auto* touch = widget != nullptr ? widget->GetComponent<platform::TouchButton>() : nullptr;
    return touch != nullptr && widget->gameObject()->activeInHierarchy() && touch->Interactable()
               ? touch
               : nullptr;
}

}  // namespace

// Counts bag and equipment together, so a stack moved between the two leaves the total alone. With
// 2 units in the bag and 1 equipped it gives 3; placing one gives 2, which is how AfterFrame knows
// that a placement worked.
int AutoplayTrapPlacer::CarriedUnits(game::ItemIds kind) {
    const game::Survivor* body = game::play::Body();
    int count = 0;
    if (body == nullptr)
        return 0;
    for (const game::Inventory* inventory : {body->GetBag(), body->GetEquipment()})
        for (int i = 0; inventory != nullptr && i < inventory->SlotCount(); ++i)
            if (!inventory->GetSlot(i)->IsEmpty() &&
                inventory->GetSlot(i)->InventoryItem()->Id() == kind)
                count += inventory->GetSlot(i)->Quantity();
    return count;
}

// The bag index of the first trap stack, or -1 when there is nothing to ready: no bag, no trap in
// it, a trap already on an equipment button, or a level already finished with. An empty m_doneIn
// equals a null active level, so -1 comes back without a level too.
int AutoplayTrapPlacer::TrapStackToReady() const {
    const game::Survivor* body = game::play::Body();
    const game::Inventory* bag = body != nullptr ? body->GetBag() : nullptr;
    if (bag == nullptr || m_doneIn.Get() == game::LevelInitBootstrap::Active() ||
        game::play::EquipmentButtonHolding(IsTrapItem) != nullptr)
        return -1;
    for (int i = 0; i < bag->SlotCount(); ++i)
        if (!bag->GetSlot(i)->IsEmpty() && IsTrapItem(bag->GetSlot(i)->InventoryItem()))
            return i;
    return -1;
}

// Polled by ReadyTrap while it waits. It turns false as soon as Finish marks the level, even if
// more traps are left on the slot.
bool AutoplayTrapPlacer::HasTrapToPlace() const {
    return m_doneIn.Get() != game::LevelInitBootstrap::Active() &&
           game::play::EquipmentButtonHolding(IsTrapItem) != nullptr;
}

// Lets go of the stick held before, then holds it in the new direction. A direction of (0, 0)
// therefore only releases.
void AutoplayTrapPlacer::HoldStick(float x, float z) {
    if (platform::TouchJoystick* held = m_stick.Get()) {
        held->Release();
        m_stick.Reset();
    }
    if (x == 0.0f && z == 0.0f)
        return;
    game::PlayerUI* hud = game::play::Hud();
    platform::GameObject* object = hud != nullptr ? hud->MovementJoystick() : nullptr;
    auto* joystick = object != nullptr ? object->GetComponent<platform::TouchJoystick>() : nullptr;
    if (joystick == nullptr)
        return;
    joystick->Touch(TRAP_TAP_POINTER_ID + 1, platform::Vector2(x, z));
    m_stick = joystick;
}

// The button stays down until the next AfterFrame releases it through m_pressed. A null button is
// refused with false, so the result of TouchOfTraps can be passed straight in.
bool AutoplayTrapPlacer::Press(platform::TouchButton* button) {
    if (button == nullptr)
        return false;
    button->Press(TRAP_TAP_POINTER_ID);
    m_pressed = button;
    return true;
}

void AutoplayTrapPlacer::Finish() {
    HoldStick(0.0f, 0.0f);
    // Set after a placement and after giving up alike, so each level gets one round of tries at
    // most.
    m_doneIn = game::LevelInitBootstrap::Active();
    m_phase = Phase::Look;
    // Takes the earlier weapon back in hand. This tap is let go by the next AfterFrame, whose
    // release step comes before its check for a finished level.
    if (platform::TouchButton* back = m_weaponBack.Get();
        back != nullptr && back->gameObject()->activeInHierarchy() && back->Interactable())
        Press(back);
    m_weaponBack.Reset();
}

// Returns true in frames where the placer is releasing a tap or is in the middle of a placement,
// and false while it has nothing to do.
bool AutoplayTrapPlacer::AfterFrame(bool levelLive) {
    // A tap lasts one frame: pressed in one, let go in the next.
    if (platform::TouchButton* held = m_pressed.Get()) {
        // Comes before every other check, so a button doesn't stay pressed when the level ends or
        // the survivor dies right after the tap.
        held->Release();
        m_pressed.Reset();
        return true;
    }
    game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
    const game::Survivor* body = game::play::Body();
    const game::PlayerDamageTarget* health = game::play::Health();
    if (!levelLive || level == nullptr || body == nullptr || health == nullptr ||
        health->IsDead()) {
        // Drops the attempt without marking the level as done, so a live survivor in the same
        // level starts again from Look.
        HoldStick(0.0f, 0.0f);
        m_phase = Phase::Look;
        return false;
    }
    if (m_doneIn.Get() == level)
        return false;
    const float now = platform::Time::time();
    switch (m_phase) {
        case Phase::Look: {
            if (now < m_nextLook)
                return false;
            m_nextLook = now + LOOK_SECONDS;
            // Not while a window covers the HUD (the campaign readies items).
            if (game::WindowDirectory::GetWindowTypeOpen() != game::WindowTypes::None)
                return false;
            game::EquipmentUIButton* trapButton = game::play::EquipmentButtonHolding(IsTrapItem);
            platform::TouchButton* touch = TouchOfTraps(trapButton);
            if (touch == nullptr)
                return false;
            const game::Inventory* equipment = trapButton->GetInventory();
            m_kind = equipment->GetSlot(trapButton->InventoryIndex())->InventoryItem()->Id();
            // Noted before the trap's button is pressed, while the equipped index still points at
            // the earlier weapon. With a trap already in hand there is no weapon to note.
            if (!IsTrapItem(EquippedItemOfTraps()))
                m_weaponBack = TouchOfTraps(EquippedButtonOfTraps());
            // One count for both kinds of failure, the trap not coming to hand and the attack not
            // placing it, so together they end after PLACE_TRIES.
            m_tries = 0;
            m_phase = Phase::InHand;
            m_phaseSince = now;
            Press(touch);
            return true;
        }
        case Phase::InHand: {
            // The attack button places it once it has come to hand.
            if (now - m_phaseSince < IN_HAND_SECONDS)
                return true;
            if (m_tries >= PLACE_TRIES) {
                Debug::Log(Format("Autoplay: gives up placing {0}", game::ItemIdsName(m_kind)));
                Finish();
                return true;
            }
            const game::InventoryItemSO* held = EquippedItemOfTraps();
            if (held == nullptr || held->Id() != m_kind) {
                // Not in hand yet (the hand was busy): its button again.
                ++m_tries;
                m_phaseSince = now;
                Press(TouchOfTraps(game::play::EquipmentButtonHolding(
                    [this](const game::InventoryItemSO* item) { return item->Id() == m_kind; })));
                return true;
            }
            platform::Transform* attack =
                game::play::Hud()->transform()->Find("Weapons/Melee Button");
            ++m_tries;
            // Counted before the attack press, as the baseline for Placing: with 1 unit carried,
            // success shows as 0 < 1.
            m_carriedBefore = CarriedUnits(m_kind);
            m_phase = Phase::Placing;
            m_phaseSince = now;
            // With no usable attack button, nothing was pressed, so it goes back to InHand. The
            // try still counts, and the next one waits IN_HAND_SECONDS from now.
            if (!Press(TouchOfTraps(attack)))
                m_phase = Phase::InHand;
            return true;
        }
        case Phase::Placing: {
            // The unit placed leaves the hand.
            if (CarriedUnits(m_kind) < m_carriedBefore) {
                // Looked up only for the position in the log line; if no untriggered, human-placed
                // trap of this kind is found, the survivor's own position is told instead.
                const game::TrapInstance* placed =
                    game::play::Nearest<game::TrapInstance>([this](game::TrapInstance* trap) {
                        return trap->m_itemIds == m_kind && trap->PlacedByHuman() &&
                               !trap->IsTriggered();
                    });
                const platform::Vector3 at =
                    placed != nullptr ? placed->transform()->position() : game::play::SurvivorAt();
                Debug::Log(Format("Autoplay: places {0} at ({1:F1}, {2:F1})",
                                  game::ItemIdsName(m_kind), at.x, at.z));
                Finish();
                return true;
            }
            // A refused spot (too near another trap, one another player
            // placed where both survivors came in): a few steps aside, then
            // it tries again.
            if (now - m_phaseSince >= PLACE_WAIT_SECONDS) {
                const platform::Vector3 forward = body->transform()->forward();
                // A quarter turn from the facing direction on the ground plane: facing (0, 1) in x
                // and z gives the stick (-1, 0), and facing (1, 0) gives (0, 1).
                HoldStick(-forward.z, forward.x);
                m_phase = Phase::StepAside;
                m_phaseSince = now;
            }
            return true;
        }
        case Phase::StepAside: {
            if (now - m_phaseSince < STEP_ASIDE_SECONDS)
                return true;
            HoldStick(0.0f, 0.0f);
            // Back to InHand with m_tries kept, so stepping aside can't go on forever.
            m_phase = Phase::InHand;
            m_phaseSince = now;
            return true;
        }
    }
    return false;
}

// A trap the bag carries onto the secondary slot as a player does: the HUD
// menu's inventory entry, the bag's stack dragged onto the slot (a healing
// item it held goes to the bag, and is readied again once the slot is
// empty), the window closed. Then the campaign waits while the trap placer
// places it.
platform::Routine AutoplayDriver::Watch::ReadyTrap() {
    // A result of -1 skips only the window: a trap already on the slot is still waited for below.
    const int stack = traps.TrapStackToReady();
    if (stack >= 0)
        co_await ReadyTrapFromBag(stack);
    // The trap goes down before the survivor's own play takes its hands.
    const int v = visit;
    // The deadline keeps the campaign from hanging on a trap that can't be placed; a changed visit
    // ends the wait early as well.
    const float until = platform::Time::time() + TRAP_PLACE_WAIT_SECONDS;
    while (visit == v && traps.HasTrapToPlace() && platform::Time::time() < until)
        co_await platform::NextFrame{};
}

platform::Routine AutoplayDriver::Watch::ReadyTrapFromBag(int stack) {
    co_await OpenFromMenu("Menu/Background/Inventory", game::WindowTypes::SurvivalInventory);
    auto* window =
        game::play::OpenWindow<game::SurvivorInventoryWindow>(game::WindowTypes::SurvivalInventory);
    if (!opened || window == nullptr)
        co_return;
    const game::InventorySlot* slot = game::play::Body()->GetBag()->GetSlot(stack);
    // The name is copied before the drag, which moves the stack out of this slot.
    const std::string what = slot != nullptr && slot->InventoryItem() != nullptr
                                 ? std::string(game::ItemIdsName(slot->InventoryItem()->Id()))
                                 : std::string("the trap");
    if (Dragged(window->BagUI(), stack, window->EquipmentUI(), TRAP_SECONDARY_SLOT))
        Debug::Log("Autoplay: readies " + what + " in the secondary slot");
    co_await platform::NextFrame{};
    // Closed even when the drag failed, because the placer's Look phase does nothing while a
    // window is open.
    co_await CloseOwnWindow(game::WindowTypes::SurvivalInventory);
}

}  // namespace survivor
