// The item tooltip of an inventory slot widget, and the press-and-hold button
// on the slot that opens it: holding a finger on a filled slot describes the
// item it holds.
#pragma once

#include <functional>

#include "platform/routine/Routine.h"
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

class InventoryItemTooltipButton : public JQWTooltipButton {
public:
    // Cancels any pending show first. A slot that is empty or may not show
    // its tooltip (its item is being dragged) hides every tooltip instead. A
    // press begins the delayed show; a release hides this button's tooltip
    // when it hides on release.
    void OnPressButton(platform::GameObject* source, bool isPressed) override;

    ItemSlotUI* InventoryItem() const { return m_inventoryItem.Get(); }
    void SetInventoryItem(ItemSlotUI* slot) { m_inventoryItem.Set(slot); }

    // The slot widget defaults to the one on the button's own object.
    void Awake() override;
    // The base button's fields and "m_inventoryItem" (path below the
    // button), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // The slot widget can show a tooltip now.
    bool SlotCanShow() const;
    // Waits the hold time in game time; shows the tooltip when the slot still
    // can, marking the press as a tooltip press, else hides every tooltip.
    platform::Routine ShowForSlotWithDelay();

    WidgetPart<ItemSlotUI> m_inventoryItem;
};

}  // namespace game
