// The player's bag in the survivor configuration window: the bag's slots,
// the touched item as the selection, an equip button that moves it onto the
// survivor (swapping with what the survivor wears there) and a cancel button
// back to the survivor's information. Only items of the equipment slot types
// can be equipped; with hide-incompatible-items set the others are hidden.
#pragma once

#include "items/inventory/InventorySlotType.h"
#include "platform/object/Object.h"
#include "screens/InventoryUI.h"
#include "screens/ItemSlotUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CitySurvivorConfigWindow;

class CitySurvivorInventoryUI : public InventoryUI {
public:
    // Head, Chest, Feet, Legs and MainWeapon.
    static constexpr InventorySlotType DEFAULT_FILTER = static_cast<InventorySlotType>(248);

    void SetOwner(CitySurvivorConfigWindow* owner);
    CitySurvivorConfigWindow* Owner() const;
    // The base redraw, then, with hide-incompatible-items set, the filter.
    void RefreshTemplates() override;
    // Walks the slot views up to the first missing one: a view holding an
    // item is shown exactly when the item's slot type is in the filter;
    // views without an item keep their visibility.
    void ApplyFilter();
    // The touched slot view becomes the selection when it is one of this
    // view's, else there is none; the equip button follows.
    void RefreshSelectedItem(ItemSlotUI* slot);
    // Equips the selection on the owner's survivor.
    void EquipButton();
    // Back to the survivor's information; "[ERROR] You need to set owner."
    // without an owner.
    void CancelButtonPressed();

    ItemSlotUI* SelectedSlot() const { return m_selectedSlot.Get(); }
    VantorButton* EquipButtonWidget() const { return m_equipButton.Get(); }
    VantorButton* CancelButtonWidget() const { return m_cancelButton.Get(); }
    void SetButtons(VantorButton* equip, VantorButton* cancel);
    InventorySlotType Filter() const { return m_filter; }
    void SetFilter(InventorySlotType filter) { m_filter = filter; }
    bool HideIncompatibleItems() const { return m_hideIncompatibleItems; }
    void SetHideIncompatibleItems(bool hide) { m_hideIncompatibleItems = hide; }

    void Awake() override;
    // Redraws, listens to the inventory controller's touches and shows the
    // equip button for a selection that holds an item.
    void OnEnable() override;
    void OnDisable() override;
    // Also "m_equipButton", "m_cancelButton" (paths), "m_filter" (a number
    // of slot type flags) and "m_hideIncompatibleItems", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachOwnPart(F&& f) {
        f(m_equipButton, "m_equipButton");
        f(m_cancelButton, "m_cancelButton");
    }
    void Bind(bool bind);
    void OnEquipClicked(platform::GameObject* source);
    void OnCancelClicked(platform::GameObject* source);
    bool SelectionCanBeEquipped() const;
    void ShowEquipButton(bool shown);

    WidgetPart<VantorButton> m_equipButton;
    WidgetPart<VantorButton> m_cancelButton;
    platform::Ref<VantorButton> m_boundEquip;
    platform::Ref<VantorButton> m_boundCancel;
    InventorySlotType m_filter = DEFAULT_FILTER;
    bool m_hideIncompatibleItems = false;
    platform::Ref<CitySurvivorConfigWindow> m_owner;
    platform::Ref<ItemSlotUI> m_selectedSlot;
    bool m_listening = false;
};

}  // namespace game
