// The confirmation popup: a question with accept and cancel, optionally with
// a price on a second accept button or a short label beside it. The answer
// goes to the opening's callbacks, once, and the popup forgets them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

class DualOptionPopUp : public Window {
public:
    // The answer: true for accept, false for cancel.
    using OptionAction = std::function<void(bool)>;
    // Run after either answer.
    using Callback = std::function<void()>;

    // Parameter keys, all optional.
    static constexpr std::string_view TITLE_TEXT = "TitleText";
    static constexpr std::string_view DESCRIPTION_TEXT = "DescriptionText";
    static constexpr std::string_view WARNING_TEXT = "WarningText";
    static constexpr std::string_view CALLBACK = "Callback";
    static constexpr std::string_view OPTION_CALLBACK_BOOL = "OptionCallbackBool";
    // An int; anything else counts as no price.
    static constexpr std::string_view COST = "Cost";
    static constexpr std::string_view SHORT_NAME = "ShortName";
    // Accepted and not shown.
    static constexpr std::string_view SPRITE = "Sprite";

    // The title (localized) that marks the notifications prompt.
    static constexpr std::string_view NOTIFICATIONS_TITLE_KEY = "NOTIFICATIONS_TITLE_KEY";
    // The title (localized) that marks turning a survivor away.
    static constexpr std::string_view DISCARD = "_DISCARD";
    // The label shown beside accept when an answer is asked for without a
    // short name.
    static constexpr std::string_view REMOVE_KEY = "REMOVE_KEY";
    // How often the notifications prompt was shown.
    static constexpr std::string_view NOTIFICATION_OPENINGS_PREF = "num_notif_window_open";

    DualOptionPopUp();

    // Always true: every parameter is optional.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Listens to the accept, priced accept and cancel buttons' releases.
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    void AcceptButtonClicked(platform::GameObject* source);
    void CancelButtonClicked(platform::GameObject* source);

    int Cost() const { return m_cost; }
    const std::string& Title() const { return m_titleValue; }

    VantorText* TitleLabel() const { return m_title.Get(); }
    void SetTitleLabel(VantorText* text) { m_title.Set(text); }
    VantorText* DescriptionLabel() const { return m_description.Get(); }
    void SetDescriptionLabel(VantorText* text) { m_description.Set(text); }
    platform::GameObject* WarningBar() const { return m_warningBar.Get(); }
    void SetWarningBar(platform::GameObject* bar) { m_warningBar.Set(bar); }
    VantorText* WarningLabel() const { return m_warningText.Get(); }
    void SetWarningLabel(VantorText* text) { m_warningText.Set(text); }
    VantorText* StaticLabel() const { return m_staticText.Get(); }
    void SetStaticLabel(VantorText* text) { m_staticText.Set(text); }
    VantorButton* AcceptButton() const { return m_acceptButton.Get(); }
    void SetAcceptButton(VantorButton* button) { m_acceptButton.Set(button); }
    VantorButton* AcceptButtonWithCost() const { return m_acceptButtonWithCost.Get(); }
    void SetAcceptButtonWithCost(VantorButton* button) { m_acceptButtonWithCost.Set(button); }
    VantorButton* CancelButton() const { return m_cancelButton.Get(); }
    void SetCancelButton(VantorButton* button) { m_cancelButton.Set(button); }
    platform::Text* CostLabel() const { return m_costLabel.Get(); }
    void SetCostLabel(platform::Text* text) { m_costLabel.Set(text); }

    void Awake() override;
    // The window's fields, and "m_title", "m_description", "m_warningBar",
    // "m_warningText", "m_staticText", "m_acceptButton",
    // "m_acceptButtonWithCost", "m_cancelButton", "m_costLabel" (paths below
    // the window), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_title, "m_title");
        f(m_description, "m_description");
        f(m_warningBar, "m_warningBar");
        f(m_warningText, "m_warningText");
        f(m_staticText, "m_staticText");
        f(m_acceptButton, "m_acceptButton");
        f(m_acceptButtonWithCost, "m_acceptButtonWithCost");
        f(m_cancelButton, "m_cancelButton");
        f(m_costLabel, "m_costLabel");
    }
    bool IsTitled(std::string_view key) const;
    void Subscribe(bool subscribe);
    // Closes as the close button does, then gives the answer.
    void Answer(bool accepted);

    WidgetPart<VantorText> m_title;
    WidgetPart<VantorText> m_description;
    WidgetPart<platform::GameObject> m_warningBar;
    WidgetPart<VantorText> m_warningText;
    WidgetPart<VantorText> m_staticText;
    WidgetPart<VantorButton> m_acceptButton;
    WidgetPart<VantorButton> m_acceptButtonWithCost;
    WidgetPart<VantorButton> m_cancelButton;
    WidgetPart<platform::Text> m_costLabel;

    std::string m_titleValue;
    OptionAction m_optionAction;
    Callback m_callback;
    int m_cost = 0;
    // The buttons listened to, so a close unsubscribes exactly those.
    platform::Ref<VantorButton> m_subscribedAccept;
    platform::Ref<VantorButton> m_subscribedAcceptWithCost;
    platform::Ref<VantorButton> m_subscribedCancel;
};

}  // namespace game
