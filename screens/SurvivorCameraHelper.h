// Put on a survivor: holds the model the windows' background camera shows,
// and the parent the framing measures (the survivor's model root).
#pragma once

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
    void SetVisualParent(platform::Transform* visualParent) { m_visualParent = visualParent; }

private:
    platform::Ref<platform::Transform> m_visualParent;
};

}  // namespace game
