#include "city_survivors/EditTextWindow.h"

#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(EditTextWindow);

EditTextWindow::EditTextWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

bool EditTextWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    std::string title;
    std::string warning;
    std::string placeHolder;
    Callback callback;
    GetValueParameter(TITLE_TEXT, title, false);
    GetValueParameter(WARNING_TEXT, warning, false);
    GetValueParameter(PLACE_HOLDER_TEXT, placeHolder, false);
    if (!GetObjectParameter(CALLBACK, callback, true))
        return false;
    m_callback = std::move(callback);
    if (platform::Text* text = m_titleText.Get())
        text->SetText(title);
    if (platform::Text* text = m_placeHolderText.Get())
        text->SetText(placeHolder);
    if (platform::Text* text = m_warningText.Get()) {
        text->SetText(warning);
        text->gameObject()->SetActive(!warning.empty());
    }
    if (platform::InputField* field = m_inputField.Get())
        field->SetTextWithoutNotify("");
    m_validationMode = false;
    m_validationMessageValue.clear();
    if (platform::Transform* area = m_validationArea.Get())
        area->gameObject()->SetActive(false);
    SetButtonsInteractable(true, true);
    return true;
}

void EditTextWindow::Open(bool playSound) {
    Window::Open(playSound);
    Subscribe(true);
}

void EditTextWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    Subscribe(false);
    if (closeMode == WindowCloseModes::CloseButton)
        Answer(false);
}

void EditTextWindow::EnableValidationMode(std::string_view message) {
    m_validationMode = true;
    if (platform::Transform* area = m_validationArea.Get())
        area->gameObject()->SetActive(true);
    ShowValidationMessage(message, platform::Color::white());
}

void EditTextWindow::WaitingValidation(std::string_view message) {
    ShowValidationMessage(message, platform::Color::white());
    SetButtonsInteractable(false, false);
}

void EditTextWindow::ValidationFinished(std::string_view message, bool success) {
    ShowValidationMessage(message, success ? platform::Color::white() : platform::Color::red());
    if (success) {
        m_validationMode = false;
        SetButtonsInteractable(true, false);
    } else {
        SetButtonsInteractable(true, true);
    }
}

void EditTextWindow::OnAcceptClicked(platform::GameObject* /*source*/) {
    const platform::InputField* field = m_inputField.Get();
    const std::string text = field != nullptr ? field->text() : std::string();
    if (m_validationMode) {
        // The owner answers through ValidationFinished; the popup stays.
        const Callback callback = m_callback;
        if (callback)
            callback(true, text);
        return;
    }
    Callback callback = std::exchange(m_callback, {});
    Close(WindowCloseModes::None);
    if (callback)
        callback(true, text);
}

void EditTextWindow::OnCancelClicked(platform::GameObject* /*source*/) {
    OnCloseButton();
}

void EditTextWindow::Answer(bool accepted) {
    Callback callback = std::exchange(m_callback, {});
    const platform::InputField* field = m_inputField.Get();
    if (callback)
        callback(accepted, field != nullptr ? field->text() : std::string());
}

void EditTextWindow::Subscribe(bool subscribe) {
    if (subscribe) {
        Subscribe(false);
        m_subscribedAccept = m_acceptButton.Get();
        m_subscribedCancel = m_cancelButton.Get();
    }
    if (VantorButton* button = m_subscribedAccept.Get()) {
        if (subscribe)
            button->OnClickEvent.Subscribe(this, &EditTextWindow::OnAcceptClicked);
        else
            button->OnClickEvent.Unsubscribe(this, &EditTextWindow::OnAcceptClicked);
    }
    if (VantorButton* button = m_subscribedCancel.Get()) {
        if (subscribe)
            button->OnClickEvent.Subscribe(this, &EditTextWindow::OnCancelClicked);
        else
            button->OnClickEvent.Unsubscribe(this, &EditTextWindow::OnCancelClicked);
    }
    if (!subscribe) {
        m_subscribedAccept.Reset();
        m_subscribedCancel.Reset();
    }
}

void EditTextWindow::SetButtonsInteractable(bool accept, bool cancel) {
    if (VantorButton* button = m_acceptButton.Get())
        button->SetInteractable(accept);
    if (VantorButton* button = m_cancelButton.Get())
        button->SetInteractable(cancel);
}

void EditTextWindow::ShowValidationMessage(std::string_view message, platform::Color color) {
    m_validationMessageValue = message;
    m_validationColor = color;
    if (platform::Text* text = m_validationText.Get()) {
        text->SetText(message);
        text->SetColor(color);
    }
}

void EditTextWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void EditTextWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
