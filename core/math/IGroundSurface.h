// What a level object's surface is made of, as the surface query of the
// physics helpers reports it: footsteps and impact effects follow it. Levels
// label their objects with presentation's GroundTypeComponent, which
// implements the interface.
#pragma once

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

class IGroundSurface {
public:
    virtual ~IGroundSurface() = default;
    virtual GroundType SurfaceType() const = 0;
    // Impact-force effects stay off on this surface.
    virtual bool StopForceParticles() const = 0;
};

}  // namespace game
