#include "ui/popups/WaitingWindow.h"

#include <string>
#include <utility>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(WaitingWindow);

WaitingWindow::WaitingWindow() {
    SetBackgroundTypes(BackgroundTypes::Default);
    SetPlayOpenAndCloseSound(true);
}

bool WaitingWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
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
    PlayEffect();
    return true;
}

void WaitingWindow::Open(bool playSound) {
    Window::Open(playSound);
    PlayEffect();
}

void WaitingWindow::PlayEffect() {
    if (platform::ParticleSystem* particles = m_particleSystem.Get())
        particles->Play();
}

void WaitingWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void WaitingWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
