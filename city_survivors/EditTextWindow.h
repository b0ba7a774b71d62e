// The text-editing popup: a title, the current text as a placeholder, a
// field to type into and accept and cancel. Accept takes only a name that
// follows the name rules (NameRules: a broken rule shows its error toast and
// the popup stays), answers (true, text) to the opening's callback and saves.
// In validation mode an accept keeps the popup open while the owner checks
// the text, and the owner shows the verdict on it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class EditTextWindow : public Window {
public:
    using Callback = std::function<void(bool accepted, const std::string& text)>;

    static constexpr std::string_view TITLE_TEXT = "TITLE_TEXT";
    static constexpr std::string_view WARNING_TEXT = "WARNING_TEXT";
    static constexpr std::string_view PLACE_HOLDER_TEXT = "PLACE_HOLDER_TEXT";
    static constexpr std::string_view CALLBACK = "CALLBACK";

    EditTextWindow();

    // Refuses the opening without "TITLE_TEXT", "PLACE_HOLDER_TEXT" or
    // "CALLBACK"; "WARNING_TEXT" is optional. Empties the field and the
    // typed value.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Ends any validation mode and gives the field the focus; each end of
    // an edit keeps the field's text as the typed value.
    void Open(bool playSound) override;
    // A close by the close button answers as cancel, once; the callback is
    // forgotten either way.
    void Close(WindowCloseModes closeMode) override;

    // Shows the validation area with the message; accepting then keeps the
    // popup open.
    void EnableValidationMode(std::string_view message);
    // Shows the waiting message and disables both buttons; refused (logged)
    // outside validation mode.
    void WaitingValidation(std::string_view message);
    // Shows the verdict, hides the waiting icon and enables accept again;
    // success also disables cancel and ends the validation mode, failure
    // shows the message in the error colour.
    void ValidationFinished(std::string_view message, bool success);
    // Validation mode off, its area and waiting icon hidden, the label in
    // its own colour, both buttons enabled.
    void ResetValidationMode();

    bool InValidationMode() const { return m_validationMode; }
    const std::string& ValidationMessage() const { return m_validationMessageValue; }
    // The text kept at the last end of an edit.
    const std::string& InputValue() const { return m_inputValue; }

    // A tap on accept ends the edit under way first, as the touch keyboard
    // does when the field loses the focus.
    void OnAcceptClicked(platform::GameObject* source);
    void OnCancelClicked(platform::GameObject* source);
    void OnEndEdit(const std::string& text);

    platform::Text* TitleLabel() const { return m_titleText.Get(); }
    void SetTitleLabel(platform::Text* text) { m_titleText.Set(text); }
    platform::Text* PlaceHolderLabel() const { return m_placeHolderText.Get(); }
    void SetPlaceHolderLabel(platform::Text* text) { m_placeHolderText.Set(text); }
    platform::Text* WarningLabel() const { return m_warningText.Get(); }
    void SetWarningLabel(platform::Text* text) { m_warningText.Set(text); }
    platform::InputField* Field() const { return m_inputField.Get(); }
    void SetField(platform::InputField* field) { m_inputField.Set(field); }
    VantorButton* AcceptButton() const { return m_acceptButton.Get(); }
    void SetAcceptButton(VantorButton* button) { m_acceptButton.Set(button); }
    VantorButton* CancelButton() const { return m_cancelButton.Get(); }
    void SetCancelButton(VantorButton* button) { m_cancelButton.Set(button); }
    platform::GameObject* ValidationArea() const {
        return m_validationArea.Get() != nullptr ? m_validationArea.Get()->gameObject() : nullptr;
    }
    void SetValidationArea(platform::GameObject* area) { m_validationArea.Set(area->transform()); }
    platform::Text* ValidationLabel() const { return m_validationText.Get(); }
    void SetValidationLabel(platform::Text* text) { m_validationText.Set(text); }
    platform::GameObject* WaitingIcon() const { return m_waitingIcon.Get(); }
    void SetWaitingIcon(platform::GameObject* icon) { m_waitingIcon.Set(icon); }
    platform::Color ValidationErrorColor() const { return m_validationErrorColor; }
    void SetValidationErrorColor(platform::Color color) { m_validationErrorColor = color; }

    void Awake() override;
    // The window's fields, and "m_titleText", "m_placeHolderText",
    // "m_warningText", "m_inputField", "m_acceptButton", "m_cancelButton",
    // "m_validationArea", "m_validationText", "m_waitingIcon" (paths below
    // the window) and "m_validationErrorColor", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_titleText, "m_titleText");
        f(m_placeHolderText, "m_placeHolderText");
        f(m_warningText, "m_warningText");
        f(m_inputField, "m_inputField");
        f(m_acceptButton, "m_acceptButton");
        f(m_cancelButton, "m_cancelButton");
        f(m_validationArea, "m_validationArea");
        f(m_validationText, "m_validationText");
        f(m_waitingIcon, "m_waitingIcon");
    }
    // The validation label's colour as authored, taken once.
    void RememberValidationColor();
    void Subscribe(bool subscribe);
    void SetButtonsInteractable(bool accept, bool cancel);
    void ShowValidationMessage(std::string_view message, platform::Color color);
    // Copies first: the answer may open the popup again.
    void Answer(bool accepted);

    WidgetPart<platform::Text> m_titleText;
    WidgetPart<platform::Text> m_placeHolderText;
    WidgetPart<platform::Text> m_warningText;
    WidgetPart<platform::InputField> m_inputField;
    WidgetPart<VantorButton> m_acceptButton;
    WidgetPart<VantorButton> m_cancelButton;
    WidgetPart<platform::Transform> m_validationArea;
    WidgetPart<platform::Text> m_validationText;
    WidgetPart<platform::GameObject> m_waitingIcon;

    Callback m_callback;
    std::string m_inputValue;
    bool m_validationMode = false;
    std::string m_validationMessageValue;
    platform::Color m_validationErrorColor = platform::Color::red();
    platform::Color m_validationColor = platform::Color::white();
    bool m_validationColorTaken = false;
    platform::Ref<VantorButton> m_subscribedAccept;
    platform::Ref<VantorButton> m_subscribedCancel;
    platform::Ref<platform::InputField> m_subscribedField;
};

}  // namespace game
