// An on-screen touch joystick: the finger (pointer) driving it, its value
// and its handle's rest position. While enabled it feeds its value to two
// axis actions of a player, like any other input element.
#pragma once

#include <climits>

#include "platform/input/Input.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class TouchJoystick : public Component, public InputSource {
public:
    // The pointer id of a joystick no finger drives.
    static constexpr int NO_POINTER = INT_MIN;

    bool HasPointer() const { return m_pointerId != NO_POINTER; }
    int PointerId() const { return m_pointerId; }
    void SetPointerId(int pointerId) { m_pointerId = pointerId; }

    // A finger drives the joystick with a value (each axis in [-1, 1]; longer
    // values are scaled to length 1) and the handle follows it. Ignored while
    // not interactable.
    void Touch(int pointerId, Vector2 value);
    // The finger lifts: no pointer, value zero, handle at rest.
    void Release();

    Vector2 Value() const { return m_value; }
    void ClearValue() { m_value = Vector2::zero(); }
    // The handle's offset from the joystick's centre, in pixels.
    Vector2 HandlePosition() const { return m_handlePosition; }
    Vector2 RestPosition() const { return m_restPosition; }
    void SetRestPosition(Vector2 position) { m_restPosition = position; }
    void ReturnToRestPosition() { m_handlePosition = m_restPosition; }
    // Drawn on screen; a hidden joystick still works when interactable.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // False ignores new touches and lets go of the finger driving it.
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // How far, in pixels, the handle moves for a value of length 1.
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    // Which actions the value feeds; -1 feeds none.
    void SetAxisActions(int playerId, int horizontalActionId, int verticalActionId);

    void OnEnable() override;
    void OnDisable() override;
    void Poll() override;

    // Fields: "m_playerId", "m_horizontalActionId", "m_verticalActionId",
    // "m_radius", all optional.
    void Deserialize(JsonReader& reader) override;

private:
    int m_pointerId = NO_POINTER;
    Vector2 m_value;
    Vector2 m_handlePosition;
    Vector2 m_restPosition;
    float m_radius = 100.0f;
    bool m_visible = true;
    bool m_interactable = true;
    int m_playerId = 0;
    int m_horizontalActionId = -1;
    int m_verticalActionId = -1;
};

}  // namespace platform
