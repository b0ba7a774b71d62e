// A button that shows one item and a quantity, such as the hard coin and the
// price of what it buys.
#pragma once

#include <span>
#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class ResourcesButton : public VantorButton {
public:
    // Shows the item's icon and the quantity in decimal; a missing item
    // shows no icon.
    void Initialize(const ItemAndQuantity& resource);
    // A cost button: shows the first cost as above (nothing for none) and
    // keeps every cost.
    void Initialize(std::span<const ItemAndQuantity> resources);
    const std::vector<ItemAndQuantity>& Resources() const { return m_resources; }
    const ItemAndQuantity& Resource() const { return m_resource; }

    platform::Image* Icon() const { return m_icon.Get(); }
    void SetIcon(platform::Image* icon) { m_icon.Set(icon); }
    platform::Text* QuantityText() const { return m_quantityText.Get(); }
    void SetQuantityText(platform::Text* text) { m_quantityText.Set(text); }

    // The button's fields and "m_icon", "m_quantityText" (paths below the
    // button), both optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void PrepareButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_quantityText, "m_quantityText");
    }

    ItemAndQuantity m_resource;
    std::vector<ItemAndQuantity> m_resources;
    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Text> m_quantityText;
};

}  // namespace game
