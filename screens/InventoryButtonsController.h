// The action buttons of the survivor's inventory screen (use, equip, split,
// discard): each acts on the stack last tapped in the inventory views,
// through the inventory's own moves and the survivor's inventory user.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class IInventoryUser;
class Inventory;
class InventorySlot;
class InventoryUI;

class InventoryButtonsController : public platform::Component {
public:
    // `inventory` is the bag shown, `survivorInventory` the survivor's
    // equipment, `inventoryUI` the bag's view and `inventoryUser` the
    // survivor's inventory user. Each is owned elsewhere and valid while the
    // screen is open; any may be null.
    void Initialize(Inventory* inventory, Inventory* survivorInventory, InventoryUI* inventoryUI,
                    IInventoryUser* inventoryUser);

    // The inventory user applies the stack (a consumable is consumed, a
    // weapon taken in hand). False for an empty slot or without a user.
    bool Use(InventorySlot& slot);
    // A stack of the bag goes into the equipment where it belongs (taking
    // the place of what is there, which goes back to the bag); a stack of
    // the equipment goes back to the bag. False when nothing moved.
    bool Equip(InventorySlot& slot);
    // Half the stack (rounded down) goes into the first free slot of the
    // same inventory as a stack of its own. False for a stack of one or
    // without a free slot.
    bool Split(InventorySlot& slot);
    // The stack is thrown away. An equipped stack leaves only when the user
    // lets it go (a backpack whose slots hold items stays).
    bool Discard(InventorySlot& slot);

    Inventory* GetInventory() const { return m_inventory; }
    Inventory* SurvivorInventory() const { return m_survivorInventory; }

    VantorButton* UseButton() const { return m_useButton.Get(); }
    VantorButton* EquipButton() const { return m_equipButton.Get(); }
    VantorButton* SplitButton() const { return m_splitButton.Get(); }
    VantorButton* DiscardButton() const { return m_discardButton.Get(); }
    void SetButtons(VantorButton* use, VantorButton* equip, VantorButton* split,
                    VantorButton* discard);

    void Awake() override { ForEachPart(PartResolver(*this)); }
    void OnEnable() override { Bind(true); }
    void OnDisable() override { Bind(false); }
    // Fields "m_useButton", "m_equipButton", "m_splitButton",
    // "m_discardButton" (paths below the controller), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_useButton, "m_useButton");
        f(m_equipButton, "m_equipButton");
        f(m_splitButton, "m_splitButton");
        f(m_discardButton, "m_discardButton");
    }
    void Bind(bool bind);
    void UseClicked(platform::GameObject* source);
    void EquipClicked(platform::GameObject* source);
    void SplitClicked(platform::GameObject* source);
    void DiscardClicked(platform::GameObject* source);
    // The stack last tapped, when it lies in the bag or the equipment.
    InventorySlot* SelectedSlot() const;

    WidgetPart<VantorButton> m_useButton;
    WidgetPart<VantorButton> m_equipButton;
    WidgetPart<VantorButton> m_splitButton;
    WidgetPart<VantorButton> m_discardButton;
    platform::Ref<VantorButton> m_bound[4];
    Inventory* m_inventory = nullptr;
    Inventory* m_survivorInventory = nullptr;
    platform::Ref<InventoryUI> m_inventoryUI;
    IInventoryUser* m_inventoryUser = nullptr;
};

}  // namespace game
