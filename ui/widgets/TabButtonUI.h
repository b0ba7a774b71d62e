// A plain tab with colours and a content object (the options window's
// sections, the tutorial's control popup): tells its owner when it is
// clicked, and the owner switches every tab on or off.
#pragma once

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class TabButtonUI : public platform::Component {
public:
    // Raised with this tab when its button is clicked while it is active.
    platform::Event<TabButtonUI*> OnClickEvent;

    // True: active colours and the content shown; false: the inactive
    // colours and the content hidden.
    void ToggleTab(bool toggle);

    VantorButton* Button() const { return m_button.Get(); }
    void SetButton(VantorButton* button) { m_button.Set(button); }
    platform::GameObject* Content() const;
    void SetContent(platform::GameObject* content);
    platform::Image* Background() const { return m_bgImage.Get(); }
    void SetBackground(platform::Image* image) { m_bgImage.Set(image); }
    VantorText* Text() const { return m_text.Get(); }
    void SetText(VantorText* text) { m_text.Set(text); }
    void SetColors(platform::Color bgActive, platform::Color textActive, platform::Color bgInactive,
                   platform::Color textInactive);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fields "m_button", "m_gameObjectToActivate", "m_bgImage", "m_text"
    // (paths below the tab), "m_bgActivateColor", "m_textActivateColor",
    // "m_bgDeactivateColor", "m_textDeactivateColor", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_button, "m_button");
        f(m_bgImage, "m_bgImage");
        f(m_text, "m_text");
        f(m_gameObjectToActivate, "m_gameObjectToActivate");
    }
    void HandlerOnClick(platform::GameObject* source);

    WidgetPart<VantorButton> m_button;
    WidgetPart<platform::Transform> m_gameObjectToActivate;
    WidgetPart<platform::Image> m_bgImage;
    WidgetPart<VantorText> m_text;
    platform::Color m_bgActivateColor = platform::Color::white();
    platform::Color m_textActivateColor = platform::Color::white();
    platform::Color m_bgDeactivateColor = platform::Color::white();
    platform::Color m_textDeactivateColor = platform::Color::white();
    // The button the handler is on while the tab is active.
    platform::Ref<VantorButton> m_subscribedButton;
};

}  // namespace game
