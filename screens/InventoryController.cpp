/*
 * Turns taps, drags and drops on slot widgets into stack moves between up to three inventories.
 * While enabled, the controller listens to the slot events shared by the widgets. A drop goes to
 * the screen's custom logic first and otherwise through the routing check into MoveSlot, while a
 * double tap ends in SendToOther. Both moves judge success by comparing the origin slot before and
 * after, and finish in MarkChanged. A screen calls SetInventories before SetEquipment and
 * SetCustomLogic, because it clears what those two set.
 */
#include "screens/InventoryController.h"

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryFeedback.h"
#include "items/inventory/InventorySlot.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "save/SaveGameManager.h"

namespace game {

REGISTER_COMPONENT(InventoryController);

// Only Awake registers an instance, so a controller on the host whose Awake has not run is found
// by the second lookup instead of being added twice.
InventoryController* InventoryController::FindOrAdd(platform::GameObject& host) {
    if (InventoryController* controller = Instance())
        return controller;
    if (auto* own = host.GetComponent<InventoryController>())
        return own;
    return host.AddComponent<InventoryController>();
}

void InventoryController::SetInventories(Inventory* mainInventory, Inventory* secondaryInventory) {
    m_mainInventory = mainInventory;
    m_secondaryInventory = secondaryInventory;
    m_equipment = nullptr;
    m_customLogic = nullptr;
    // Takes the highlight off the old slot. With the last touch forgotten too, the first tap in a
    // new screen cannot complete a double tap begun in the previous one.
    Select(nullptr);
    m_dragged.Reset();
    m_lastTouched.Reset();
}

bool InventoryController::Routes(const Inventory& inventory) const {
    return &inventory == m_mainInventory || &inventory == m_secondaryInventory ||
           &inventory == m_equipment;
}

bool InventoryController::MoveItem(Inventory& from, int fromIndex, Inventory& to, int toIndex) {
    return Routes(from) && Routes(to) && MoveSlot(from, fromIndex, to, toIndex);
}

bool InventoryController::MoveSlot(Inventory& from, int fromIndex, Inventory& to, int toIndex) {
    // The refusal counts only between two inventories, so stacks can still be rearranged inside a
    // container that accepts nothing from outside.
    if (&from != &to && !to.AcceptItems())
        return false;
    InventorySlot* origin = from.GetSlot(fromIndex);
    InventorySlot* target = to.GetSlot(toIndex);
    if (origin == nullptr || target == nullptr || origin == target || origin->IsEmpty())
        return false;
    // What the operations leave tells whether they moved anything: each may
    // refuse with a toast and change nothing.
    const InventoryItemDataPtr moved = origin->InventoryItemData();
    const int before = origin->Quantity();
    if (target->IsEmpty()) {
        to.AddItemAndRemoveFromPreviousInventory(toIndex, *origin);
    } else if (to.CanMerge(toIndex, *origin)) {
        to.MergeItem(toIndex, *origin);
    } else {
        to.SwitchItems(toIndex, *origin, false);
    }
    // A merge that takes 3 of 5 leaves 2 in the origin, and 2 != 5 counts as a change even though
    // the item is the same.
    const bool changed =
        origin->InventoryItemData() != moved || origin->IsEmpty() || origin->Quantity() != before;
    if (changed)
        MarkChanged();
    return changed;
}

bool InventoryController::SendToOther(ItemSlotUI& slot) {
    Inventory* from = slot.GetInventory();
    InventorySlot* origin = slot.GetSlot();
    if (from == nullptr || origin == nullptr || origin->IsEmpty() || !Routes(*from))
        return false;
    Inventory* to = from == m_mainInventory
                        ? (m_secondaryInventory != nullptr ? m_secondaryInventory : m_equipment)
                        : m_mainInventory;
    // The target equals the source when one inventory was set as both main and secondary.
    if (to == nullptr || to == from || !to->AcceptItems())
        return false;
    const InventoryItemDataPtr moved = origin->InventoryItemData();
    const int before = origin->Quantity();
    to->AddItemIntelligent(*origin, to == m_equipment);
    const bool changed =
        origin->InventoryItemData() != moved || origin->IsEmpty() || origin->Quantity() != before;
    if (changed)
        MarkChanged();
    return changed;
}

void InventoryController::MarkChanged() {
    // Without a save manager the views are still redrawn.
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->AutoSave(true);
    InventoryFeedback::RefreshInventoryUI();
}

void InventoryController::Select(ItemSlotUI* slot) {
    if (ItemSlotUI* previous = m_selected.Get(); previous != nullptr && previous != slot)
        previous->SetSelected(false);
    m_selected = slot;
    if (slot != nullptr)
        slot->SetSelected(true);
}

void InventoryController::SlotTouched(BaseSlot* touched) {
    auto* slot = dynamic_cast<ItemSlotUI*>(touched);
    if (slot == nullptr || slot->GetInventory() == nullptr)
        return;
    const float now = platform::Time::unscaledTime();
    const bool doubleTap = m_lastTouched.Get() == slot && m_lastTouchTime >= 0.0f &&
                           now - m_lastTouchTime <= slot->GetTimeMaxToGetDoubleTap();
    m_lastTouched = slot;
    // A completed pair stores -1, so a third quick tap starts a new pair. With a limit of 0.3 s,
    // taps at 10.0 and 10.2 pair up, and one at 10.3 counts as a first tap again.
    m_lastTouchTime = doubleTap ? -1.0f : now;
    Select(slot);
    OnTouchItem.Invoke(slot);
    if (doubleTap) {
        OnDoubleTouchItem.Invoke(slot);
        // A disabled slot still raises both events; only the transfer is withheld.
        if (!slot->IsDisabled)
            SendToOther(*slot);
    }
}

void InventoryController::SlotDragged(platform::PointerEventData& /*eventData*/, BaseSlot* slot) {
    if (auto* item = dynamic_cast<ItemSlotUI*>(slot))
        m_dragged = item;
}

void InventoryController::SlotDropped(platform::PointerEventData& eventData, BaseSlot* slot) {
    auto* target = dynamic_cast<ItemSlotUI*>(slot);
    if (target == nullptr)
        return;
    ItemSlotUI* dragged = nullptr;
    if (platform::GameObject* source = eventData.pointerDrag.Get())
        dragged = source->GetComponent<ItemSlotUI>();
    // The slot remembered by SlotDragged serves when the pointer's object carries no slot widget.
    if (dragged == nullptr)
        dragged = m_dragged.Get();
    m_dragged.Reset();
    if (dragged == nullptr || dragged == target)
        return;
    // Listeners hear of the drop before anything moves, so they still see the old contents.
    OnDropItem.Invoke(target);
    // A true result ends the drop here: the sound, CancelDrag and Refresh below belong to the
    // controller's own move.
    if (m_customLogic && m_customLogic(*dragged, *target))
        return;
    Inventory* from = dragged->GetInventory();
    Inventory* to = target->GetInventory();
    if (from != nullptr && to != nullptr && MoveItem(*from, dragged->Index(), *to, target->Index()))
        target->PlayOnDropSound();
    dragged->CancelDrag();
    target->Refresh();
}

void InventoryController::Subscribe(bool subscribe) {
    // Makes repeated calls harmless, as when OnDestroy follows OnDisable.
    if (subscribe == m_subscribed)
        return;
    m_subscribed = subscribe;
    if (subscribe) {
        BaseSlot::OnTouchSlot.Subscribe(this, &InventoryController::SlotTouched);
        BaseSlot::OnDragSlot.Subscribe(this, &InventoryController::SlotDragged);
        BaseSlot::OnDropSlot.Subscribe(this, &InventoryController::SlotDropped);
    } else {
        BaseSlot::OnTouchSlot.Unsubscribe(this, &InventoryController::SlotTouched);
        BaseSlot::OnDragSlot.Unsubscribe(this, &InventoryController::SlotDragged);
        BaseSlot::OnDropSlot.Unsubscribe(this, &InventoryController::SlotDropped);
    }
}

void InventoryController::Awake() {
    if (!s_instance)
        s_instance = this;
}

void InventoryController::OnEnable() {
    Subscribe(true);
}

void InventoryController::OnDisable() {
    Subscribe(false);
}

void InventoryController::OnDestroy() {
    Subscribe(false);
    // Another controller's destruction leaves the registered one in place.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
