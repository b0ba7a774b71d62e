// A sort button of the survivors management window's columns: its arrow
// points up for the column's default direction and down once reversed, and
// every other column's button greys out and hides its arrow.
#pragma once

#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class GameObject;
}

namespace game {

class ReorderButtonUI : public VantorButton {
public:
    // The arrow shown in the selected colours, turned +90 degrees about z.
    void SetArrowUp();
    // The same, turned -90 degrees.
    void SetArrowDown();
    // The unselected colours (the text in the unselected icon colour), the
    // arrow hidden. All three do nothing without an arrow; icon and text
    // are optional.
    void DisableArrow();

    platform::Image* Background() const { return m_backgroundImage.Get(); }
    platform::Image* Icon() const { return m_iconImage.Get(); }
    platform::Text* Label() const { return m_text.Get(); }
    platform::GameObject* Arrow() const { return m_arrow.Get(); }
    void SetColors(platform::Color selectedBg, platform::Color selectedIcon,
                   platform::Color unselectedBg, platform::Color unselectedIcon);

    // Starts with its arrow disabled.
    void OnEnable() override;
    // The button's fields and "m_backgroundImage", "m_iconImage", "m_text",
    // "m_arrow" (paths below the button), "m_selectedBgColor",
    // "m_selectedIconColor", "m_unselectedBgColor", "m_unselectedIconColor",
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void PrepareButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_backgroundImage, "m_backgroundImage");
        f(m_iconImage, "m_iconImage");
        f(m_text, "m_text");
        f(m_arrow, "m_arrow");
    }
    void ShowArrow(float zDegrees);

    WidgetPart<platform::Image> m_backgroundImage;
    WidgetPart<platform::Image> m_iconImage;
    WidgetPart<platform::Text> m_text;
    WidgetPart<platform::GameObject> m_arrow;
    platform::Color m_selectedBgColor{0.0f, 0.0f, 0.0f, 1.0f};
    platform::Color m_selectedIconColor{0.0f, 0.0f, 0.0f, 1.0f};
    platform::Color m_unselectedBgColor{0.0f, 0.0f, 0.0f, 1.0f};
    platform::Color m_unselectedIconColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace game
