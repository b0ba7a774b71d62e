// Put on a survivor: holds the model the windows' background camera shows,
// and the parent the framing measures (the survivor's model root).
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

class SurvivorCameraHelper : public platform::Component {
public:
    // The model's parent; the helper's own object when none is set.
    platform::Transform* VisualParent() const {
        return m_visualParent ? m_visualParent.Get() : transform();
    }
    // The framing starts from the parent's rotation as it is now.
    void SetVisualParent(platform::Transform* visualParent) {
        m_visualParent = visualParent;
        m_initialRotation = VisualParent()->localRotation();
    }
    // The framing back to its initial state: the model's parent turned as
    // when the helper woke or got its parent.
    void Reset() { VisualParent()->SetLocalRotation(m_initialRotation); }

    void Awake() override { m_initialRotation = VisualParent()->localRotation(); }

private:
    platform::Ref<platform::Transform> m_visualParent;
    platform::Quaternion m_initialRotation;
};

}  // namespace game
