// The item tooltip of an inventory slot widget, and the press-and-hold button
// on the slot that opens it: holding a finger on a filled slot describes the
// item it holds.
#pragma once

#include <functional>

#include "ui/tooltips/ItemTooltip.h"
#include "ui/tooltips/ToolTipAnchor.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class ItemSlotUI;

// Describes the item held by the slot widget on its target.
class InventoryItemTooltip : public ItemTooltip {
public:
    // Null without a slot widget on the target (logged), or when the widget
    // is bound to nothing or its slot is empty.
    Tooltip* Show(platform::RectTransform* target, platform::Vector2 offset,
                  TOOLTIP_POSITION toolTipPosition,
                  const std::function<void()>& doAnimation = {}) override;
};

// Shows the tooltip while its slot widget is filled and may show one; the
// delayed show marks the press as a tooltip press on the slot widget.
class InventoryItemTooltipButton : public HolderTooltipButton {
public:
    ItemSlotUI* InventoryItem() const { return m_inventoryItem.Get(); }
    void SetInventoryItem(ItemSlotUI* slot) { m_inventoryItem.Set(slot); }

    // The slot widget defaults to the one on the button's own object.
    void Awake() override;
    // The base button's fields and "m_inventoryItem" (path below the
    // button), optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    bool HolderMayShow() const override;
    void BeforeDelayedShow() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_inventoryItem, "m_inventoryItem");
    }

    WidgetPart<ItemSlotUI> m_inventoryItem;
};

}  // namespace game
