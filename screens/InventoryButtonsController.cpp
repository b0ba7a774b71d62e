/*
 * Carries out the use, equip, split and discard buttons of the inventory screen on the selected
 * stack. A click asks SelectedSlot() for the slot chosen in InventoryController, which must be
 * filled and belong to one of the two inventories given to Initialize(), and passes it to the
 * matching action. Use and equip compare the slot before and after to decide whether to call
 * InventoryController::MarkChanged(); split and discard call it once they have gone through. The
 * inventories and the user are kept as plain pointers and must outlive their use here.
 */
#include "screens/InventoryButtonsController.h"

#include <string>

#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/IInventoryUser.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorInventoryUser.h"
#include "screens/InventoryController.h"
#include "screens/InventoryUI.h"

namespace game {

REGISTER_COMPONENT(InventoryButtonsController);

// Resolves the button parts, then stores the pointers without owning them. Without a user Use()
// refuses, and without either inventory Equip() does.
void InventoryButtonsController::Initialize(Inventory* inventory, Inventory* survivorInventory,
                                            InventoryUI* inventoryUI,
                                            IInventoryUser* inventoryUser) {
    ForEachPart(PartResolver(*this));
    m_inventory = inventory;
    m_survivorInventory = survivorInventory;
    m_inventoryUI = inventoryUI;
    m_inventoryUser = inventoryUser;
}

bool InventoryButtonsController::Use(InventorySlot& slot) {
    if (slot.IsEmpty() || m_inventoryUser == nullptr)
        return false;
    // Keeps hold of the stack so the slot can be compared with it after the use. The quantity is
    // needed as well: going from 5 to 4 leaves the same stack in the slot.
    const InventoryItemDataPtr stack = slot.InventoryItemData();
    const int before = slot.Quantity();
    m_inventoryUser->UseItem(&slot, false, false);
    // A consumable may be used up now or after its animation; either way the
    // screen and the save follow.
    if (slot.InventoryItemData() != stack || slot.Quantity() != before)
        InventoryController::MarkChanged();
    else
        InventoryUI::RefreshInventoryUI();
    return true;
}

// The direction follows from where the slot lives: a worn item goes back to the inventory, an item
// of the inventory goes to the equipment, and a slot of a third inventory is refused.
bool InventoryButtonsController::Equip(InventorySlot& slot) {
    Inventory* from = slot.GetParentInventory();
    if (slot.IsEmpty() || from == nullptr || m_inventory == nullptr ||
        m_survivorInventory == nullptr)
        return false;
    const InventoryItemDataPtr stack = slot.InventoryItemData();
    if (from == m_survivorInventory) {
        // A backpack taking its slots away first packs what they hold into
        // the slots that stay.
        const auto* equipable = dynamic_cast<const ClothesSO*>(slot.InventoryItem());
        auto* survivorUser = dynamic_cast<SurvivorInventoryUser*>(m_inventoryUser);
        // Done before the item moves, while the extra slots still exist. With 20 slots and a
        // backpack that adds 8, the bag is packed into 12. It applies just when the shown
        // inventory is the survivor's own bag, since the count is taken from it.
        if (equipable != nullptr && equipable->InventorySlotsToAdd() > 0 &&
            survivorUser != nullptr && survivorUser->Bag() == m_inventory)
            survivorUser->TryCompressBag(m_inventory->SlotCount() -
                                         equipable->InventorySlotsToAdd());
        m_inventory->AddItemIntelligent(slot, false);
    } else if (from == m_inventory) {
        // Only an item with an equipment slot of its own is equipped; the
        // equipment's catch-all slot is no place to wear anything.
        int index = -1;
        // The first lookup tells whether there is a slot of the item's type and sets the index,
        // which the second then uses to fetch the slot.
        const InventorySlot* target = m_survivorInventory->GetSlot(slot.GetItemSlotType(), index)
                                          ? m_survivorInventory->GetSlot(index)
                                          : nullptr;
        if (target == nullptr || !target->AutoApply())
            return false;
        m_survivorInventory->AddItemIntelligent(slot, true);
    } else {
        return false;
    }
    // After a swap the slot is not empty but holds the item worn before, so a different stack
    // counts as moved too.
    const bool moved = slot.InventoryItemData() != stack || slot.IsEmpty();
    if (moved)
        InventoryController::MarkChanged();
    return moved;
}

bool InventoryButtonsController::Split(InventorySlot& slot) {
    Inventory* inventory = slot.GetParentInventory();
    int index = -1;
    if (slot.IsEmpty() || slot.Quantity() < 2 || inventory == nullptr ||
        !slot.GetIndexInInventory(index))
        return false;
    // Rounds down, so the odd unit stays behind: a stack of 5 keeps 3 and gives 2. The minimum of
    // two above ensures that neither part is empty.
    const int half = slot.Quantity() / 2;
    const InventoryItemDataPtr& data = slot.InventoryItemData();
    InventorySlot part(InventorySlotType::All, slot.InventoryItem(), half,
                       slot.InventoryItem()->Rarity(), data->DurabilityNormalized(), nullptr);
    // The new stack takes over durability through its constructor; color and ammo progress have to
    // be copied separately or the split half would lose them.
    part.InventoryItemData()->SetColorIndex(data->ColorIndex());
    part.InventoryItemData()->SetAmmoProgress(data->AmmoProgress());
    int free = -1;
    // Checked before anything changes, so an inventory without a free slot keeps its stack whole.
    if (!inventory->GetFirstSlotFree(InventorySlotType::All, free) || free == index)
        return false;
    inventory->AddItem(free, part);
    inventory->DeleteQuantityFromIndex(index, half);
    InventoryController::MarkChanged();
    return true;
}

bool InventoryButtonsController::Discard(InventorySlot& slot) {
    Inventory* inventory = slot.GetParentInventory();
    int index = -1;
    if (slot.IsEmpty() || inventory == nullptr || !slot.GetIndexInInventory(index))
        return false;
    IInventoryUser* viewer = inventory->Viewer();
    // Held beyond DeleteItem(), because RemoveItem() still needs the item's data once the slot has
    // let go of it.
    const InventoryItemDataPtr stack = slot.InventoryItemData();
    // For an item in a slot that applies what it holds, the viewer may object, and it is asked
    // before the deletion so that a refusal changes nothing.
    if (slot.AutoApply() && viewer != nullptr && !viewer->CanRemoveItem(stack.get()))
        return false;
    inventory->DeleteItem(index);
    if (slot.AutoApply() && viewer != nullptr)
        viewer->RemoveItem(stack.get(), false, index);
    InventoryController::MarkChanged();
    return true;
}

// Looked up anew for each click, so no slot pointer is kept between clicks. Null without a
// controller, a selection or an item in the slot.
InventorySlot* InventoryButtonsController::SelectedSlot() const {
    const InventoryController* controller = InventoryController::Instance();
    const ItemSlotUI* selected = controller != nullptr ? controller->Selected() : nullptr;
    InventorySlot* slot = selected != nullptr ? selected->GetSlot() : nullptr;
    if (slot == nullptr || slot->IsEmpty())
        return nullptr;
    const Inventory* parent = slot->GetParentInventory();
    return parent != nullptr && (parent == m_inventory || parent == m_survivorInventory) ? slot
                                                                                         : nullptr;
}

void InventoryButtonsController::UseClicked(platform::GameObject* /*source*/) {
    if (InventorySlot* slot = SelectedSlot())
        Use(*slot);
}

void InventoryButtonsController::EquipClicked(platform::GameObject* /*source*/) {
    if (InventorySlot* slot = SelectedSlot())
        Equip(*slot);
}

void InventoryButtonsController::SplitClicked(platform::GameObject* /*source*/) {
    if (InventorySlot* slot = SelectedSlot())
        Split(*slot);
}

void InventoryButtonsController::DiscardClicked(platform::GameObject* /*source*/) {
    if (InventorySlot* slot = SelectedSlot())
        Discard(*slot);
}

// The three arrays go together by index, so a new button needs its entry at the same place in
// each. Old subscriptions are dropped first, which keeps a repeated Bind(true) from calling a
// handler twice per click.
void InventoryButtonsController::Bind(bool bind) {
    using Handler = void (InventoryButtonsController::*)(platform::GameObject*);
    const Handler handlers[4] = {
        &InventoryButtonsController::UseClicked, &InventoryButtonsController::EquipClicked,
        &InventoryButtonsController::SplitClicked, &InventoryButtonsController::DiscardClicked};
    WidgetPart<VantorButton>* parts[4] = {&m_useButton, &m_equipButton, &m_splitButton,
                                          &m_discardButton};
    for (int i = 0; i < 4; ++i) {
        // Unsubscribes from the button remembered at binding time, not from the current part,
        // which may have been replaced since.
        if (VantorButton* bound = m_bound[i].Get())
            bound->OnClickEvent.Unsubscribe(this, handlers[i]);
        m_bound[i].Reset();
        if (!bind)
            continue;
        if (VantorButton* button = parts[i]->Get()) {
            button->OnClickEvent.Subscribe(this, handlers[i]);
            m_bound[i] = button;
        }
    }
}

void InventoryButtonsController::SetButtons(VantorButton* use, VantorButton* equip,
                                            VantorButton* split, VantorButton* discard) {
    // Read before Bind(false), which clears these references.
    const bool bound = m_bound[0] || m_bound[1] || m_bound[2] || m_bound[3];
    Bind(false);
    m_useButton.Set(use);
    m_equipButton.Set(equip);
    m_splitButton.Set(split);
    m_discardButton.Set(discard);
    // A controller that was not bound and is inactive stays unbound after the exchange.
    if (bound || gameObject()->activeInHierarchy())
        Bind(true);
}

void InventoryButtonsController::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
