// The wear bar under an item's icon: how much durability the stack has left,
// shown for weapons, tools and clothes. Its fill image takes the HUD's
// disabled material while the weapon reloads.
#pragma once

#include <memory>

#include "items/inventory/InventoryItemData.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class WeaponDurabilityBar : public platform::Component {
public:
    // Hidden for no item and for throwables and attachables; shown and bound
    // to the stack for the categories Weapon, Clothes and Tool; hidden
    // otherwise. A bound bar follows the stack's durability every frame.
    void Initialize(const InventoryItemDataPtr& item);
    // The stack shown; null while hidden.
    const InventoryItemData* Item() const { return m_item.lock().get(); }

    platform::Slider* Slider() const { return m_slider.Get(); }
    void SetSlider(platform::Slider* slider) { m_slider.Set(slider); }
    platform::Image* SliderFillImage() const { return m_sliderFillImage.Get(); }
    void SetSliderFillImage(platform::Image* image) { m_sliderFillImage.Set(image); }

    // Fields "m_slider" and "m_sliderFillImage" (paths below the bar).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override { ForEachPart(PartResolver(*this)); }
    void Update() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_slider, "m_slider");
        f(m_sliderFillImage, "m_sliderFillImage");
    }
    void Show(bool show);

    WidgetPart<platform::Slider> m_slider;
    WidgetPart<platform::Image> m_sliderFillImage;
    // The stack belongs to its inventory slot; the bar only watches it.
    std::weak_ptr<InventoryItemData> m_item;
};

}  // namespace game
