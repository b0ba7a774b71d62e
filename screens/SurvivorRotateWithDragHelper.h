// A UI area over a window that turns the survivor model behind it by
// horizontal drags; its rectangle is where the model is framed.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class RectTransform;
}  // namespace platform

namespace game {

class SurvivorCameraHelper;

class SurvivorRotateWithDragHelper : public platform::Component,
                                     public platform::IBeginDragHandler,
                                     public platform::IDragHandler {
public:
    // Degrees of turn per screen unit dragged.
    static constexpr float DEGREES_PER_UNIT = 0.5f;

    // Starts turning the helper's model; its rotation now is the one Close
    // gives back.
    void Initialize(SurvivorCameraHelper* cameraHelper);
    // Gives the model its rotation back and stops turning it.
    void Close();
    bool IsTurning() const { return static_cast<bool>(m_target); }

    // The rectangle that frames the model: this object's.
    platform::RectTransform* FrameRect() const;

    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;

private:
    platform::Ref<platform::Transform> m_target;
    platform::Quaternion m_initialRotation;
};

}  // namespace game
