// The inventory slot widget of the item screens and panels: one slot of an
// inventory, shown by its item's icon, that can be dragged and tapped.
#pragma once

#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventorySlotType.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "ui/slots/SlotUI.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class Inventory;

// TODO: the selection frame, rarity colours, counts and durability of the
// inventory screens, with the inventory screens themselves (screens/); so far
// the binding and the icon.
class ItemSlotUI : public SlotUI<InventorySlotType, InventorySlot> {
public:
    // Binds the widget to slot `index` of the inventory (none beyond its
    // slots), enables it, clears its selection and refreshes its look.
    void Initialize(Inventory& inventory, int index);
    // No slot bound, or the bound slot holds nothing.
    bool IsEmpty() const { return m_slot == nullptr || m_slot->IsEmpty(); }
    bool IsSelected() const { return m_selected; }
    // The icon shows the bound item, and nothing for an empty slot.
    void Refresh();

    void CancelDrag() override { Refresh(); }
    void Clear() override;

    // Field: "m_icon" (path of the icon image), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override { ForEachPart(PartResolver(*this)); }
    void SetIcon(platform::Image* icon) { m_icon.Set(icon); }

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
    }

    WidgetPart<platform::Image> m_icon;
    bool m_selected = false;
};

}  // namespace game
