// The surface a level object offers to feet and impacts: its ground type,
// and whether impact-force effects should stay off on it. Read by the
// surface query of the physics helpers.
#pragma once

#include "core/math/IGroundSurface.h"
#include "platform/object/Component.h"

namespace game {

class GroundTypeComponent : public platform::Component, public IGroundSurface {
public:
    GroundType SurfaceType() const override { return m_groundType; }
    bool StopForceParticles() const override { return m_stopForceParticles; }

    // Fields: "m_groundType" (one of "Default", "Water", "Grass", "Wood",
    // "Stone", "Gravel", "Mud"), "m_stopForceParticles".
    void Deserialize(platform::JsonReader& reader) override;

    GroundType m_groundType = GroundType::Wood;
    bool m_stopForceParticles = false;
};

}  // namespace game
