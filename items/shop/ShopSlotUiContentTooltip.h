// The tooltips of the shop's item icons: the item tooltip that describes the
// item an icon shows, and the press-and-hold button on each icon that opens
// it while the icon has an item to describe.
#pragma once

#include <functional>

#include "platform/object/Object.h"
#include "ui/tooltips/ItemTooltip.h"
#include "ui/tooltips/ToolTipAnchor.h"

namespace game {

class ShopSlotUIContentTemplate;

class ShopSlotUiContentTooltip : public ItemTooltip {
public:
    // Describes the item of the icon on the target. Null, with the error
    // logged, when the target has no icon; null also when the icon may not
    // show a tooltip now.
    Tooltip* Show(platform::RectTransform* target, platform::Vector2 offset,
                  TOOLTIP_POSITION toolTipPosition,
                  const std::function<void()>& doAnimation = {}) override;
    using Tooltip::HideOnRelease;
    void HideOnRelease(bool state) { SetHideOnRelease(state); }
};

// Shows the tooltip while its icon may show one.
class ShopSlotUIContentTooltipButton : public HolderTooltipButton {
public:
    ShopSlotUIContentTemplate* InventoryItem() const { return m_inventoryItem.Get(); }
    void SetInventoryItem(ShopSlotUIContentTemplate* icon) { m_inventoryItem = icon; }

    // Takes the icon on the same object when none is set.
    void Awake() override;

protected:
    bool HolderMayShow() const override;

private:
    platform::Ref<ShopSlotUIContentTemplate> m_inventoryItem;
};

}  // namespace game
