// A short floating text with an optional icon that switches itself off after
// a delay: damage numbers, the gather label, broken-item and debug messages.
// It takes part in the object pools, so damage labels are reused.
#pragma once

#include <string_view>

#include "core/pools/PoolInstances.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class FloatingUI;

class FloatingLabelUI : public PoolInstanceComponent {
public:
    // The icon's object shows only with an icon (a sprite key; "" for none).
    void SetText(std::string_view text, std::string_view icon);
    // The text takes `color`; the icon too, unless avoidIconColor keeps it
    // opaque white.
    void SetText(std::string_view text, const platform::Color& color, std::string_view icon,
                 bool avoidIconColor);
    // Switches the label off after `delay` seconds of game time; a new call
    // replaces the pending one.
    void Recycle(float delay);
    // Switches the label off at once.
    void Recycle(bool recycleAll) override;

    game::FloatingUI* FloatingUI() const;
    platform::Text* QuantityLabel() const { return m_quantityLabel.Get(); }
    platform::Image* Icon() const { return m_icon.Get(); }

    // Finds the parts the template names, else the first text and the first
    // image below the label.
    void Awake() override;
    // Fields "m_quantityLabel", "m_icon" (paths below the label), optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Free for the pool once its own object is switched off.
    bool IsFree() const override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_quantityLabel, "m_quantityLabel");
        f(m_icon, "m_icon");
    }
    platform::Routine SwitchOffAfter(float delay);

    WidgetPart<platform::Text> m_quantityLabel;
    WidgetPart<platform::Image> m_icon;
    platform::Coroutine m_recycleRoutine;
};

}  // namespace game
