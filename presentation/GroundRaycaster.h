// Probes the ground under and ahead of a moving actor at the physics step and
// keeps a blended result, which the movement base reads for its ground snap.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "presentation/world/GroundTypeComponent.h"

namespace game {

class GroundRaycaster : public platform::Component {
public:
    // The ground height under the object and the ground's surface normal,
    // each blended towards every new probe over about a second.
    // TODO: the probing and blending of the rendering subsystem; until it is
    // built the owner of the object sets both.
    float m_currentHeight = 0.0f;
    platform::Vector3 m_currentNormal = platform::Vector3::up();
    // The surface under the feet, the water depth at the feet (0 out of
    // water) and whether impact-force effects stay off on that surface.
    // TODO: probed with the height, by the same rendering-subsystem step.
    GroundType m_groundType = GroundType::Default;
    float m_currentDepth = 0.0f;
    bool m_stopForceParticles = false;
};

}  // namespace game
