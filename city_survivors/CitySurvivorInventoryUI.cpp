/*
 * Turns touches in the bag into a selection and clicks into actions of the owning window. A touch
 * reported by the inventory controller sets the selection, the selection decides whether the equip
 * button shows, and an equip click hands the selected slot view to the owner. Subscriptions are
 * taken when the view is enabled and released when it is disabled, both through Bind. The one slot
 * type filter serves both the hiding of items and the test for equipping.
 */
#include "city_survivors/CitySurvivorInventoryUI.h"

#include "city_survivors/CitySurvivorConfigWindow.h"
#include "core/math/EnumMaskUtils.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "save/SaveGameManager.h"
#include "screens/InventoryController.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorInventoryUI);

void CitySurvivorInventoryUI::SetOwner(CitySurvivorConfigWindow* owner) {
    m_owner = owner;
}

CitySurvivorConfigWindow* CitySurvivorInventoryUI::Owner() const {
    return m_owner.Get();
}

void CitySurvivorInventoryUI::RefreshTemplates() {
    InventoryUI::RefreshTemplates();
    if (m_hideIncompatibleItems)
        ApplyFilter();
}

void CitySurvivorInventoryUI::ApplyFilter() {
    for (ItemSlotUI* view : SlotViews()) {
        if (view == nullptr)
            break;
        const InventorySlot* slot = view->GetSlot();
        if (slot == nullptr || slot->IsEmpty())
            continue;
        // Sets the visibility in both directions, so a view hidden on an earlier pass comes back
        // once its slot holds a matching item.
        view->gameObject()->SetActive(
            EnumMaskUtils::HasInventorySlotTypeInFlaggedEnum(slot->GetItemSlotType(), m_filter));
    }
}

void CitySurvivorInventoryUI::RefreshSelectedItem(ItemSlotUI* slot) {
    // Starts from no selection, so a null touch or a slot view that is not in this bag drops the
    // old selection and hides the equip button.
    ItemSlotUI* selected = nullptr;
    if (slot != nullptr)
        for (ItemSlotUI* view : SlotViews())
            if (view == slot)
                selected = slot;
    m_selectedSlot = selected;
    ShowEquipButton(SelectionCanBeEquipped());
}

// Reads the slot on each call, so the answer follows what the slot holds now and not what it held
// when touched. The filter applies here even when incompatible items stay visible.
bool CitySurvivorInventoryUI::SelectionCanBeEquipped() const {
    const ItemSlotUI* selected = m_selectedSlot.Get();
    const InventorySlot* slot = selected != nullptr ? selected->GetSlot() : nullptr;
    return slot != nullptr && !slot->IsEmpty() &&
           EnumMaskUtils::HasInventorySlotTypeInFlaggedEnum(slot->GetItemSlotType(), m_filter);
}

void CitySurvivorInventoryUI::ShowEquipButton(bool shown) {
    if (VantorButton* button = m_equipButton.Get())
        button->gameObject()->SetActive(shown);
}

void CitySurvivorInventoryUI::EquipButton() {
    ItemSlotUI* selected = m_selectedSlot.Get();
    if (selected == nullptr)
        return;
    SaveGameManager::MarkChanged();
    if (CitySurvivorConfigWindow* owner = m_owner.Get())
        owner->Equip(selected);
    // Equipping can empty the slot or swap another item into it, so the button is worked out again
    // from the slot's new content.
    RefreshSelectedItem(selected);
}

void CitySurvivorInventoryUI::CancelButtonPressed() {
    CitySurvivorConfigWindow* owner = m_owner.Get();
    if (owner == nullptr) {
        platform::Debug::LogError("[ERROR] You need to set owner.");
        return;
    }
    owner->SetStateWindow(CitySurvivorConfigWindow::WindowState::Info);
}

void CitySurvivorInventoryUI::SetButtons(VantorButton* equip, VantorButton* cancel) {
    Bind(false);
    m_equipButton.Set(equip);
    m_cancelButton.Set(cancel);
    // An inactive view only stores the buttons; OnEnable subscribes to them later.
    if (gameObject()->activeInHierarchy())
        Bind(true);
}

// Releases before it subscribes, so repeated calls with true leave one subscription per event. The
// bound refs remember the buttons really subscribed to, which can differ from the button parts
// once SetButtons has replaced them.
void CitySurvivorInventoryUI::Bind(bool bind) {
    if (VantorButton* button = m_boundEquip.Get())
        button->OnClickEvent.Unsubscribe(this, &CitySurvivorInventoryUI::OnEquipClicked);
    if (VantorButton* button = m_boundCancel.Get())
        button->OnClickEvent.Unsubscribe(this, &CitySurvivorInventoryUI::OnCancelClicked);
    m_boundEquip.Reset();
    m_boundCancel.Reset();
    if (InventoryController* controller = InventoryController::Instance();
        controller != nullptr && m_listening)
        controller->OnTouchItem.Unsubscribe(this, &CitySurvivorInventoryUI::RefreshSelectedItem);
    m_listening = false;
    if (!bind)
        return;
    if (VantorButton* button = m_equipButton.Get()) {
        button->OnClickEvent.Subscribe(this, &CitySurvivorInventoryUI::OnEquipClicked);
        m_boundEquip = button;
    }
    if (VantorButton* button = m_cancelButton.Get()) {
        button->OnClickEvent.Subscribe(this, &CitySurvivorInventoryUI::OnCancelClicked);
        m_boundCancel = button;
    }
    // Without a controller at this moment m_listening stays false, and touches go unheard until
    // the next Bind(true).
    if (InventoryController* controller = InventoryController::Instance()) {
        controller->OnTouchItem.Subscribe(this, &CitySurvivorInventoryUI::RefreshSelectedItem);
        m_listening = true;
    }
}

void CitySurvivorInventoryUI::OnEquipClicked(platform::GameObject* /*source*/) {
    EquipButton();
}

void CitySurvivorInventoryUI::OnCancelClicked(platform::GameObject* /*source*/) {
    CancelButtonPressed();
}

void CitySurvivorInventoryUI::Awake() {
    InventoryUI::Awake();
    ForEachOwnPart(PartResolver(*this));
}

void CitySurvivorInventoryUI::OnEnable() {
    InventoryUI::OnEnable();
    // Must run before Bind, which subscribes to whatever buttons the parts hold at that moment.
    ForEachOwnPart(PartResolver(*this));
    Bind(true);
    RefreshTemplates();
    const ItemSlotUI* selected = m_selectedSlot.Get();
    ShowEquipButton(selected != nullptr && !selected->IsEmpty() && SelectionCanBeEquipped());
}

void CitySurvivorInventoryUI::OnDisable() {
    InventoryUI::OnDisable();
    Bind(false);
}

void CitySurvivorInventoryUI::Deserialize(platform::JsonReader& reader) {
    InventoryUI::Deserialize(reader);
    ForEachOwnPart(PartReader(reader));
    // Starts from the current filter, so a missing key leaves it as it was.
    int filter = static_cast<int>(m_filter);
    if (reader.Optional("m_filter", filter))
        m_filter = static_cast<InventorySlotType>(filter);
    reader.Optional("m_hideIncompatibleItems", m_hideIncompatibleItems);
}

}  // namespace game
