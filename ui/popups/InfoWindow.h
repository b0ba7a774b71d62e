// A message with one accept button: the title and message are localization
// keys. Accept closes the window, unless the opener handed a custom accept
// action, which then runs instead and decides itself whether to close.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

class InfoWindow : public Window {
public:
    using AcceptAction = std::function<void()>;

    // Localization keys, both required.
    static constexpr std::string_view TITLE_KEY = "Title";
    static constexpr std::string_view MESSAGE_KEY = "Message";

    InfoWindow();

    // Refuses the opening when "Title" or "Message" is missing; clears the
    // custom accept action.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;

    void OnAcceptButtonClicked(platform::GameObject* source);
    // Set after the opening, since the opening clears it.
    void SetCustomBehaviourForAcceptButton(AcceptAction action);
    bool HasCustomBehaviourForAcceptButton() const {
        return static_cast<bool>(m_customBehaviourOnAccept);
    }

    platform::Text* TitleLabel() const { return m_titleLabel.Get(); }
    void SetTitleLabel(platform::Text* label) { m_titleLabel.Set(label); }
    platform::Text* MessageLabel() const { return m_messageLabel.Get(); }
    void SetMessageLabel(platform::Text* label) { m_messageLabel.Set(label); }
    VantorButton* AcceptButton() const { return m_acceptButton.Get(); }
    // Rebinds at once when the window is active.
    void SetAcceptButton(VantorButton* button);

    void Awake() override;
    // The window's fields, and "m_titleLabel", "m_messageLabel",
    // "m_acceptButton" (paths below the window), all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Listen to the accept button while the window's object is active.
    void BindCloseButton() override;
    void UnbindCloseButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_titleLabel, "m_titleLabel");
        f(m_messageLabel, "m_messageLabel");
        f(m_acceptButton, "m_acceptButton");
    }

    WidgetPart<platform::Text> m_titleLabel;
    WidgetPart<platform::Text> m_messageLabel;
    WidgetPart<VantorButton> m_acceptButton;
    AcceptAction m_customBehaviourOnAccept;
    platform::Ref<VantorButton> m_boundAccept;
};

}  // namespace game
