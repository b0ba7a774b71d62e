// Traps in the play tests: one given into the bag and taken onto an
// equipment slot by the inventory window, taken in hand by its HUD button
// and placed with the attack button, as a player does; and what the level
// and the survivor then hold.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/AutoplayTraps.h"
#include "app/PlayDriver.h"
#include "combat/TrapInstance.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "player/Survivor.h"

namespace game::play {

// The equipment's slots a trap goes onto: the main weapon's and the
// secondary one, which takes a weapon or a usable item.
inline constexpr int kTrapMainWeaponSlot = 1;
inline constexpr int kTrapSecondarySlot = 2;

// The trap of `kind` nearest the survivor that `accept` takes; null if none.
template <class Accept>
TrapInstance* PlacedTrapWhere(ItemIds kind, Accept accept) {
    return Nearest<TrapInstance>([&](TrapInstance* trap) {
        return trap->m_itemIds == kind && trap->gameObject()->activeInHierarchy() && accept(trap);
    });
}
inline TrapInstance* PlacedTrap(ItemIds kind) {
    return PlacedTrapWhere(kind, [](TrapInstance*) { return true; });
}

// Units of `kind` in the survivor's bag and equipment.
inline int CarriedTraps(ItemIds kind) {
    return survivor::AutoplayTrapPlacer::CarriedUnits(kind);
}

// `count` traps of `kind` given into the bag and taken onto the equipment's
// slot `slot` by the inventory window.
inline void GiveTrapOnSlot(ItemIds kind, int count, int slot) {
    Inventory* bag = Body()->GetBag();
    bag->AddItems(kind, count);
    int stack = -1;
    for (int i = 0; i < bag->SlotCount() && stack < 0; ++i)
        if (!bag->GetSlot(i)->IsEmpty() && bag->GetSlot(i)->InventoryItem()->Id() == kind)
            stack = i;
    ASSERT_GE(stack, 0) << "the trap is in the bag";
    EquipFromBag(stack, slot);
}

// One trap of `kind` given onto the main weapon's slot, in hand by its HUD
// button and placed with the attack button; the trap placed. The survivor
// carries no other of its kind.
inline void PlaceTrapFromHand(ItemIds kind, TrapInstance*& placed) {
    placed = nullptr;
    GiveTrapOnSlot(kind, 1, kTrapMainWeaponSlot);
    if (::testing::Test::HasFatalFailure())
        return;
    auto isTrap = [kind](const InventoryItemSO* item) { return item->Id() == kind; };
    EquipmentUIButton* button = EquipmentButtonHolding(isTrap);
    ASSERT_NE(button, nullptr) << "a HUD button shows the trap; " << DescribeScreen();
    ASSERT_TRUE(PressHud("Weapons/" + button->gameObject()->name()));
    Step(20);
    ASSERT_TRUE(PressHud("Weapons/Melee Button", 3)) << "the attack button; " << DescribeScreen();
    // The unit placed leaves the hand.
    ASSERT_TRUE(StepUntil([kind] { return CarriedTraps(kind) == 0; }, 300))
        << "the trap is placed; " << DescribeScreen();
    Step(30);
    placed = PlacedTrapWhere(kind, [](TrapInstance* trap) {
        return trap->PlacedByHuman() && trap->IsOwnerByLocalPlayer() && !trap->IsTriggered();
    });
    ASSERT_NE(placed, nullptr) << DescribeScreen();
}

}  // namespace game::play
