#include "core/input/CustomTouchController.h"

#include "core/input/InputDevice.h"
#include "platform/input/TouchJoystick.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CustomTouchController);

void CustomTouchController::SetJoysticks(platform::TouchJoystick* left,
                                         platform::TouchJoystick* right) {
    m_leftJoystick = left;
    m_rightJoystick = right;
}

void CustomTouchController::SetAnchors(platform::Transform* bottomLeft,
                                       platform::Transform* bottomRight) {
    m_bottomLeftAnchor = bottomLeft;
    m_bottomRightAnchor = bottomRight;
}

void CustomTouchController::Start() {
    const float scale = InputDevice::IsLargeScreenDeviceHook() ? m_tabletAnchorScale : 1.0f;
    const platform::Vector3 uniform(scale, scale, scale);
    if (platform::Transform* anchor = m_bottomLeftAnchor.Get())
        anchor->SetLocalScale(uniform);
    if (platform::Transform* anchor = m_bottomRightAnchor.Get())
        anchor->SetLocalScale(uniform);
}

void CustomTouchController::LateUpdate() {
    platform::TouchJoystick* left = m_leftJoystick.Get();
    platform::TouchJoystick* right = m_rightJoystick.Get();
    if (left == nullptr || right == nullptr)
        return;
    for (platform::TouchJoystick* joystick : {left, right}) {
        if (!joystick->isActiveAndEnabled())
            joystick->SetPointerId(platform::TouchJoystick::NO_POINTER);
    }

    const bool leftTouched = left->HasPointer();
    const bool rightTouched = right->HasPointer();
    if (!leftTouched && !rightTouched) {
        m_firstJoystick = FirstTouchedJoystick::None;
    } else if (leftTouched != rightTouched) {
        m_firstJoystick = leftTouched ? FirstTouchedJoystick::Left : FirstTouchedJoystick::Right;
    } else if (left->PointerId() == right->PointerId()) {
        // One finger slid from one joystick onto the other: the later one lets go.
        switch (m_firstJoystick) {
            case FirstTouchedJoystick::Left:
                right->Release();
                break;
            case FirstTouchedJoystick::Right:
                left->Release();
                break;
            default:
                platform::Debug::LogError("[ERROR] We shouldn't enter in this case never");
                break;
        }
    }
}

}  // namespace game
