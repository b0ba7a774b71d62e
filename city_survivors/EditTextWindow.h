// The text-editing popup: a title, the current text as a placeholder, a
// field to type into and accept and cancel. The answer (accepted, text)
// goes to the opening's callback. In validation mode an accept keeps the
// popup open while the owner checks the text, and the owner shows the
// verdict on it.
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

    // Refuses the opening without "CALLBACK"; the texts are optional. Ends
    // any validation mode and empties the field.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    // A close by the close button answers as cancel, once.
    void Close(WindowCloseModes closeMode) override;

    // Shows the validation area with the message; accepting then keeps the
    // popup open.
    void EnableValidationMode(std::string_view message);
    // Shows the waiting message and disables both buttons.
    void WaitingValidation(std::string_view message);
    // Shows the verdict and enables accept again; success also disables
    // cancel and ends the validation mode, failure colours the message red.
    void ValidationFinished(std::string_view message, bool success);

    bool InValidationMode() const { return m_validationMode; }
    const std::string& ValidationMessage() const { return m_validationMessageValue; }

    void OnAcceptClicked(platform::GameObject* source);
    void OnCancelClicked(platform::GameObject* source);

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

    void Awake() override;
    // The window's fields, and "m_titleText", "m_placeHolderText",
    // "m_warningText", "m_inputField", "m_acceptButton", "m_cancelButton",
    // "m_validationArea", "m_validationText" (paths below the window), all
    // optional.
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
    }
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

    Callback m_callback;
    bool m_validationMode = false;
    std::string m_validationMessageValue;
    platform::Color m_validationColor = platform::Color::white();
    platform::Ref<VantorButton> m_subscribedAccept;
    platform::Ref<VantorButton> m_subscribedCancel;
};

}  // namespace game
