#include "ui/popups/InfoWindow.h"

#include <string>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/VantorButton.h"

namespace game {

REGISTER_COMPONENT(InfoWindow);

InfoWindow::InfoWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

bool InfoWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    m_customBehaviourOnAccept = nullptr;
    std::string title;
    std::string message;
    const bool hasTitle = GetValueParameter(TITLE_KEY, title, true);
    const bool hasMessage = GetValueParameter(MESSAGE_KEY, message, true);
    if (!hasTitle || !hasMessage)
        return false;
    if (platform::Text* label = m_titleLabel.Get())
        label->SetText(VantorLocalization::Get(title));
    if (platform::Text* label = m_messageLabel.Get())
        label->SetText(VantorLocalization::Get(message));
    return true;
}

void InfoWindow::OnAcceptButtonClicked(platform::GameObject* source) {
    if (m_customBehaviourOnAccept) {
        // A copy: the action may reopen this window, which clears the stored one.
        const AcceptAction action = m_customBehaviourOnAccept;
        action();
        return;
    }
    OnCloseButtonClicked(source);
}

void InfoWindow::SetCustomBehaviourForAcceptButton(AcceptAction action) {
    m_customBehaviourOnAccept = std::move(action);
}

void InfoWindow::SetAcceptButton(VantorButton* button) {
    const bool bound = static_cast<bool>(m_boundAccept);
    if (bound)
        UnbindCloseButton();
    m_acceptButton.Set(button);
    if (bound || IsActive())
        BindCloseButton();
}

void InfoWindow::BindCloseButton() {
    Window::BindCloseButton();
    ForEachPart(PartResolver(*this));
    if (VantorButton* button = m_acceptButton.Get()) {
        button->OnClickEvent.Subscribe(this, &InfoWindow::OnAcceptButtonClicked);
        m_boundAccept = button;
    }
}

void InfoWindow::UnbindCloseButton() {
    Window::UnbindCloseButton();
    if (VantorButton* button = m_boundAccept.Get())
        button->OnClickEvent.Unsubscribe(this, &InfoWindow::OnAcceptButtonClicked);
    m_boundAccept.Reset();
}

void InfoWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void InfoWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
