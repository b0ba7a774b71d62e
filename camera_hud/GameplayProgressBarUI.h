// A progress bar floating over something in the world (a task, a repair):
// the slider shows the progress and its fill takes the gradient's colour.
#pragma once

#include "platform/math/Gradient.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "ui/floating/FloatingUI.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class GameplayProgressBarUI : public platform::Component {
public:
    // Progress in [0, 1] (the slider clamps it).
    void SetProgress(float progress);

    // The floating-UI component on the bar's object, taken at creation.
    game::FloatingUI* FloatingUI() const { return m_floatingUI.Get(); }
    void SetParts(platform::Slider* slider, platform::Image* fill);
    void SetColorGradient(const platform::Gradient& gradient) { m_colorGradient = gradient; }

    void Awake() override;
    // Paths "m_slider", "m_sliderFillImage"; the gradient "m_colorGradient".
    // All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_slider, "m_slider");
        f(m_sliderFillImage, "m_sliderFillImage");
    }

    WidgetPart<platform::Slider> m_slider;
    WidgetPart<platform::Image> m_sliderFillImage;
    platform::Gradient m_colorGradient;
    platform::Ref<game::FloatingUI> m_floatingUI;
};

}  // namespace game
