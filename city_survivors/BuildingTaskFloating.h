// The badge over a building or a station while it works on a task: the icon
// of what the task makes and a progress image that fills as it goes.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BuildingTaskFloating : public platform::Component {
public:
    // The progress image's fill amount, 0..1 (clamped).
    void SetValue(float value);
    float Value() const { return m_value; }
    // The task icon's sprite.
    void SetIcon(const std::string& sprite);
    const std::string& Icon() const { return m_icon; }
    platform::Image* ProgressImage() const { return m_progressImage.Get(); }
    platform::Image* TaskIcon() const { return m_taskIcon.Get(); }
    // Parts set in code win over the template's paths.
    void SetParts(platform::Image* progress, platform::Image* icon);

    void Awake() override;
    // "m_progressImage", "m_icon": paths below the badge, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_progressImage, "m_progressImage");
        f(m_taskIcon, "m_icon");
    }

    WidgetPart<platform::Image> m_progressImage;
    WidgetPart<platform::Image> m_taskIcon;
    float m_value = 0.0f;
    std::string m_icon;
};

}  // namespace game
