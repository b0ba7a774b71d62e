#include "city_survivors/EditTextWindow.h"

#include <utility>

#include "city_survivors/NameRules.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "save/SaveGameManager.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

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
    RememberValidationColor();
    std::string title;
    std::string warning;
    std::string placeHolder;
    Callback callback;
    if (!GetValueParameter(TITLE_TEXT, title, true) ||
        !GetValueParameter(PLACE_HOLDER_TEXT, placeHolder, true) ||
        !GetObjectParameter(CALLBACK, callback, true))
        return false;
    GetValueParameter(WARNING_TEXT, warning, false);
    m_callback = std::move(callback);
    m_inputValue.clear();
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
    ResetValidationMode();
    return true;
}

void EditTextWindow::Open(bool playSound) {
    Window::Open(playSound);
    ResetValidationMode();
    Subscribe(true);
    if (platform::InputField* field = m_inputField.Get())
        field->ActivateInputField();
}

void EditTextWindow::Close(WindowCloseModes closeMode) {
    // A tap on cancel or close ends the edit under way, as any tap off the
    // field does: the answer carries what was typed.
    if (platform::InputField* field = m_inputField.Get())
        field->DeactivateInputField();
    Window::Close(closeMode);
    Subscribe(false);
    if (closeMode == WindowCloseModes::CloseButton)
        Answer(false);
    m_callback = {};
}

void EditTextWindow::ResetValidationMode() {
    m_validationMode = false;
    m_validationMessageValue.clear();
    if (platform::GameObject* icon = m_waitingIcon.Get())
        icon->SetActive(false);
    if (platform::Transform* area = m_validationArea.Get())
        area->gameObject()->SetActive(false);
    if (platform::Text* text = m_validationText.Get())
        text->SetColor(m_validationColor);
    SetButtonsInteractable(true, true);
}

void EditTextWindow::EnableValidationMode(std::string_view message) {
    if (platform::Transform* area = m_validationArea.Get())
        area->gameObject()->SetActive(true);
    ShowValidationMessage(message, m_validationColor);
    m_validationMode = true;
}

void EditTextWindow::WaitingValidation(std::string_view message) {
    if (!m_validationMode) {
        platform::Debug::LogError(
            "[ERROR] You should call EnableValidationMode before calling this method.");
        return;
    }
    ShowValidationMessage(message, m_validationColor);
    if (platform::GameObject* icon = m_waitingIcon.Get())
        icon->SetActive(true);
    SetButtonsInteractable(false, false);
}

void EditTextWindow::ValidationFinished(std::string_view message, bool success) {
    ShowValidationMessage(message, success ? m_validationColor : m_validationErrorColor);
    if (platform::GameObject* icon = m_waitingIcon.Get())
        icon->SetActive(false);
    if (success) {
        m_validationMode = false;
        SetButtonsInteractable(true, false);
    } else {
        SetButtonsInteractable(true, true);
    }
}

void EditTextWindow::OnEndEdit(const std::string& text) {
    m_inputValue = text;
}

void EditTextWindow::OnAcceptClicked(platform::GameObject* /*source*/) {
    platform::InputField* field = m_inputField.Get();
    if (field != nullptr)
        field->DeactivateInputField();
    const std::string value = m_inputValue;
    if (const std::string_view broken = NameRules::Check(value); !broken.empty()) {
        if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
            toasts->ShowError(broken, true, true);
        if (field != nullptr)
            field->ActivateInputField();
        return;
    }
    if (m_validationMode) {
        // The owner answers through ValidationFinished; the popup stays.
        const Callback callback = m_callback;
        if (callback)
            callback(true, value);
    } else {
        Callback callback = std::exchange(m_callback, {});
        Close(WindowCloseModes::None);
        if (callback)
            callback(true, value);
    }
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(true, false, false, false);
}

void EditTextWindow::OnCancelClicked(platform::GameObject* /*source*/) {
    OnCloseButton();
}

void EditTextWindow::Answer(bool accepted) {
    Callback callback = std::exchange(m_callback, {});
    if (callback)
        callback(accepted, m_inputValue);
}

void EditTextWindow::Subscribe(bool subscribe) {
    if (subscribe) {
        Subscribe(false);
        m_subscribedAccept = m_acceptButton.Get();
        m_subscribedCancel = m_cancelButton.Get();
        m_subscribedField = m_inputField.Get();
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
    if (platform::InputField* field = m_subscribedField.Get()) {
        if (subscribe)
            field->onEndEdit.Subscribe(this, &EditTextWindow::OnEndEdit);
        else
            field->onEndEdit.Unsubscribe(this, &EditTextWindow::OnEndEdit);
    }
    if (!subscribe) {
        m_subscribedAccept.Reset();
        m_subscribedCancel.Reset();
        m_subscribedField.Reset();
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
    if (platform::Text* text = m_validationText.Get()) {
        text->SetText(message);
        text->SetColor(color);
    }
}

void EditTextWindow::RememberValidationColor() {
    if (m_validationColorTaken)
        return;
    if (platform::Text* text = m_validationText.Get()) {
        m_validationColor = text->color();
        m_validationColorTaken = true;
    }
}

void EditTextWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
    RememberValidationColor();
}

void EditTextWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_validationErrorColor", m_validationErrorColor);
}

}  // namespace game
