// The surface a level object offers to feet and impacts: its ground type,
// and whether impact-force effects should stay off on it. Read by the
// surface query of the physics helpers.
#pragma once

#include "platform/object/Component.h"

namespace game {

enum class GroundType {
    Default = 0,
    Water = 1,
    Grass = 2,
    Wood = 3,
    Stone = 4,
    Gravel = 5,
    Mud = 6
};

class GroundTypeComponent : public platform::Component {
public:
    GroundType m_groundType = GroundType::Default;
    bool m_stopForceParticles = false;
};

}  // namespace game
