#include "platform/input/TouchControls.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(TouchController);
REGISTER_COMPONENT(TouchButton);

void TouchButton::Press(int pointerId) {
    if (m_interactable)
        m_pointerId = pointerId;
}

void TouchButton::Release() {
    m_pointerId = NO_POINTER;
}

void TouchButton::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable)
        Release();
}

void TouchButton::ReturnToDefaultPosition() {
    Release();
    m_position = m_defaultPosition;
}

void TouchButton::SetButtonAction(int playerId, int actionId) {
    m_playerId = playerId;
    m_actionId = actionId;
}

void TouchButton::OnEnable() {
    Input::AddSource(this);
}

void TouchButton::OnDisable() {
    Input::RemoveSource(this);
    // A hidden button must not stay held.
    Release();
    if (InputPlayer* player = Input::GetPlayer(m_playerId);
        player != nullptr && m_actionId >= 0 && m_fedPressed)
        player->SetButton(m_actionId, false);
    m_fedPressed = false;
}

void TouchButton::Poll() {
    InputPlayer* player = Input::GetPlayer(m_playerId);
    const bool pressed = IsPressed();
    if (player != nullptr && m_actionId >= 0 && pressed != m_fedPressed) {
        player->SetButton(m_actionId, pressed);
        m_fedPressed = pressed;
    }
}

void TouchButton::Deserialize(JsonReader& reader) {
    reader.Optional("m_playerId", m_playerId);
    reader.Optional("m_actionId", m_actionId);
}

}  // namespace platform
