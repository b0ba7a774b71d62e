#include "platform/input/TouchJoystick.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

REGISTER_COMPONENT(TouchJoystick);

void TouchJoystick::Touch(int pointerId, Vector2 value) {
    if (!m_interactable)
        return;
    m_pointerId = pointerId;
    m_value = value.sqrMagnitude() > 1.0f ? value.normalized() : value;
    m_handlePosition = m_restPosition + m_value * m_radius;
}

void TouchJoystick::Release() {
    m_pointerId = NO_POINTER;
    ClearValue();
    ReturnToRestPosition();
}

void TouchJoystick::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable)
        Release();
}

void TouchJoystick::SetAxisActions(int playerId, int horizontalActionId, int verticalActionId) {
    m_playerId = playerId;
    m_horizontalActionId = horizontalActionId;
    m_verticalActionId = verticalActionId;
}

void TouchJoystick::OnEnable() {
    Input::AddSource(this);
}

void TouchJoystick::OnDisable() {
    Input::RemoveSource(this);
    // A hidden joystick must not hold its last value on the axes.
    if (InputPlayer* player = Input::GetPlayer(m_playerId)) {
        if (m_horizontalActionId >= 0)
            player->SetAxis(m_horizontalActionId, 0.0f);
        if (m_verticalActionId >= 0)
            player->SetAxis(m_verticalActionId, 0.0f);
    }
}

void TouchJoystick::Poll() {
    InputPlayer* player = Input::GetPlayer(m_playerId);
    if (player == nullptr)
        return;
    if (m_horizontalActionId >= 0)
        player->SetAxis(m_horizontalActionId, m_value.x);
    if (m_verticalActionId >= 0)
        player->SetAxis(m_verticalActionId, m_value.y);
}

void TouchJoystick::Deserialize(JsonReader& reader) {
    reader.Optional("m_playerId", m_playerId);
    reader.Optional("m_horizontalActionId", m_horizontalActionId);
    reader.Optional("m_verticalActionId", m_verticalActionId);
    reader.Optional("m_radius", m_radius);
}

}  // namespace platform
