// The view of one inventory in the item screens: one slot widget per slot of
// the inventory, redrawn whenever an inventory changes. A chest's view has a
// name-and-colour button that renames and recolours the chest.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/ItemSlotUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class Inventory;

class InventoryUI : public platform::Component {
public:
    // The localization key of a chest that has no name of its own.
    static constexpr std::string_view DEFAULT_CHEST_NAME_KEY = "_CHEST";

    // Binds the view to the inventory (null shows nothing) and redraws it.
    // The inventory belongs to its owner; the screen rebinds or closes the
    // view before the inventory goes.
    void Initialize(Inventory* inventory, bool isMainInventory);
    // Binds one slot widget per slot of the inventory, in order, making
    // more from the slot template when the view has too few, and hides the
    // rest; then redraws the name and colour. A view that shows only some
    // items filters after this.
    virtual void RefreshTemplates();
    // Every open inventory view redraws.
    static void RefreshInventoryUI();

    Inventory* GetInventory() const { return m_inventory; }
    bool IsMainInventory() const { return m_isMainInventory; }
    // The slot widgets bound to the inventory's slots, in slot order.
    std::vector<ItemSlotUI*> SlotViews() const;
    ItemSlotUI* SlotView(int index) const;
    // The slot widgets the view starts with, when it is built in code.
    void SetSlotViews(const std::vector<ItemSlotUI*>& views);
    // The object template new slot widgets are made from.
    void SetSlotTemplate(std::string templateId) { m_slotTemplate = std::move(templateId); }

    // The chest's name as shown: its own, or the localized default name.
    std::string ShownName() const;
    // The name-and-colour button of a chest's view: opens the pop-up with
    // the shown name and the colour index; false when it did not open.
    bool OpenNameAndColorPopUp();
    // The pop-up's answer: on acceptance the inventory takes the name and
    // colour index, the view recolours and the save is marked changed.
    void NameAndColorAccepted(bool accepted, const std::string& name, int colorIndex);

    platform::Text* NameText() const { return m_nameText.Get(); }
    platform::Image* Logo() const { return m_logo.Get(); }
    VantorButton* NameAndColorButton() const { return m_nameAndColorButton.Get(); }
    // A screen's collect-all button of this view (the loot screen's grids);
    // the view itself does not bind it.
    VantorButton* CollectAllButton() const { return m_collectAllButton.Get(); }
    void SetCollectAllButton(VantorButton* button) { m_collectAllButton.Set(button); }
    void SetParts(platform::Text* nameText, platform::Image* logo, VantorButton* nameAndColor);

    void Awake() override;
    // A view redraws on every refresh request while it is enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Fields, all optional: "m_slotTemplate" (an object template id for new
    // slot widgets), "m_slotParent", "m_nameText", "m_logo",
    // "m_nameAndColorButton", "m_collectAllButton" (paths below the view).
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_slotParent, "m_slotParent");
        f(m_nameText, "m_nameText");
        f(m_logo, "m_logo");
        f(m_nameAndColorButton, "m_nameAndColorButton");
        f(m_collectAllButton, "m_collectAllButton");
    }
    void Redraw();
    void ShowNameAndColor();
    void NameAndColorClicked(platform::GameObject* source);
    void BindButton(bool bind);
    bool IsChest() const;

    WidgetPart<platform::Transform> m_slotParent;
    WidgetPart<platform::Text> m_nameText;
    WidgetPart<platform::Image> m_logo;
    WidgetPart<VantorButton> m_nameAndColorButton;
    WidgetPart<VantorButton> m_collectAllButton;
    platform::Ref<VantorButton> m_boundButton;
    std::string m_slotTemplate;
    std::vector<platform::Ref<ItemSlotUI>> m_slotViews;
    bool m_slotViewsFound = false;
    Inventory* m_inventory = nullptr;
    bool m_isMainInventory = false;
};

}  // namespace game
