// Keeps the two on-screen touch joysticks from being driven by one finger:
// a finger that slides from one joystick onto the other keeps driving only
// the first. On a large screen both joystick anchors are drawn smaller.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class TouchJoystick;
class Transform;
}  // namespace platform

namespace game {

enum class FirstTouchedJoystick : int { None = 0, Left = 1, Right = 2 };

class CustomTouchController : public platform::Component {
public:
    void SetJoysticks(platform::TouchJoystick* left, platform::TouchJoystick* right);
    void SetAnchors(platform::Transform* bottomLeft, platform::Transform* bottomRight);

    FirstTouchedJoystick FirstJoystick() const { return m_firstJoystick; }

    void Start() override;
    // After every frame's updates, so the joysticks' pointers of this frame
    // are settled.
    void LateUpdate() override;

private:
    platform::Ref<platform::TouchJoystick> m_leftJoystick;
    platform::Ref<platform::TouchJoystick> m_rightJoystick;
    platform::Ref<platform::Transform> m_bottomLeftAnchor;
    platform::Ref<platform::Transform> m_bottomRightAnchor;
    float m_tabletAnchorScale = 0.675f;
    FirstTouchedJoystick m_firstJoystick = FirstTouchedJoystick::None;
};

}  // namespace game
