// The floating progress display of a building or crafting task: a bar that
// shows how far the task has come and the icon of what it makes.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BuildingTaskFloating : public platform::Component {
public:
    // 0..1, clamped.
    void SetValue(float value);
    float Value() const { return m_value; }
    void SetIcon(const std::string& sprite);
    const std::string& Icon() const { return m_icon; }
    void SetParts(platform::Slider* slider, platform::Image* icon);

    void Awake() override;
    // "m_slider", "m_icon": paths below the display, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_slider, "m_slider");
        f(m_iconImage, "m_icon");
    }

    WidgetPart<platform::Slider> m_slider;
    WidgetPart<platform::Image> m_iconImage;
    float m_value = 0.0f;
    std::string m_icon;
};

}  // namespace game
