// Cameras and pointer set-ups for trying scenes on a desktop: a cursor kept
// hidden and locked, and a free-flying camera steered with the mouse and
// keys.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class JsonReader;
}

namespace game {

// Hides the cursor when started and keeps it locked every frame.
class CursorLockHide : public platform::Component {
public:
    void Start() override;
    void Update() override;
};

// Flies with W/A/S/D (the arrows too), E up and Q down, Left Shift five times
// faster; looks around while the right mouse button is held. Position and
// rotation ease toward their targets at each physics step.
class FlyThrough : public platform::Component {
public:
    // The mouse axes' share of a pointer move, in axis units per pixel.
    static constexpr float MOUSE_AXIS_SENSITIVITY = 0.1f;
    static constexpr float FAST_FACTOR = 5.0f;
    static constexpr float EASE = 0.1f;

    void Start() override;
    void FixedUpdate() override;

    // "lookSpeed", "moveSpeed", optional.
    void Deserialize(platform::JsonReader& reader) override;
    float Yaw() const { return m_rotationX; }
    float Pitch() const { return m_rotationY; }
    const platform::Vector3& TargetPosition() const { return m_newPos; }

private:
    float m_lookSpeed = 4.0f;
    float m_moveSpeed = 2.0f;
    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;
    platform::Quaternion m_newRot = platform::Quaternion::identity();
    platform::Vector3 m_newPos;
    platform::Vector2 m_lastMouse;
};

}  // namespace game
