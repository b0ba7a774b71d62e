/*
 * Turns a model about its vertical axis by horizontal drags and puts it back afterwards.
 * Initialize picks the transform and records its rotation, OnDrag adds to the rotation event by
 * event, and Close restores the record and drops the target. Without a target, drags do nothing.
 */
#include "screens/SurvivorRotateWithDragHelper.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "screens/SurvivorCameraHelper.h"

namespace game {

REGISTER_COMPONENT(SurvivorRotateWithDragHelper);
// SurvivorCameraHelper has its methods inline in its header, so it is registered here.
REGISTER_COMPONENT(SurvivorCameraHelper);

void SurvivorRotateWithDragHelper::Initialize(SurvivorCameraHelper* cameraHelper) {
    // Must come before the rotation is read: if the same model is bound again after a 30 degree
    // turn, it is first put back, and the turned pose is not recorded as the initial one.
    Close();
    if (cameraHelper == nullptr)
        return;
    m_target = cameraHelper->VisualParent();
    m_initialRotation = m_target->localRotation();
}

void SurvivorRotateWithDragHelper::Close() {
    if (platform::Transform* target = m_target.Get())
        target->SetLocalRotation(m_initialRotation);
    m_target.Reset();
}

platform::RectTransform* SurvivorRotateWithDragHelper::FrameRect() const {
    return gameObject()->GetComponent<platform::RectTransform>();
}

// Nothing to prepare, as OnDrag works from the movement in its own event and needs no starting
// point.
void SurvivorRotateWithDragHelper::OnBeginDrag(platform::PointerEventData& /*eventData*/) {}

void SurvivorRotateWithDragHelper::OnDrag(platform::PointerEventData& eventData) {
    platform::Transform* target = m_target.Get();
    if (target == nullptr)
        return;
    // Dragging right turns the model's front to the right.
    const platform::Quaternion turn =
        platform::Quaternion::Euler(0.0f, -eventData.delta.x * DEGREES_PER_UNIT, 0.0f);
    // A drag of 40 units to the right gives -40 * 0.5 = -20 degrees, added to the turn so far;
    // vertical movement is ignored.
    target->SetLocalRotation(turn * target->localRotation());
}

}  // namespace game
