// The bones of an actor that an arrow-like object may stick in
// (ProjectileUtils::PierceObstacle): actors' ActorAnchorModule implements it.
#pragma once

#include <vector>

namespace platform {
class Transform;
}

namespace game {

class IPierceBones {
public:
    virtual ~IPierceBones() = default;
    // Every bone of the actor.
    virtual const std::vector<platform::Transform*>& ActorBones() const = 0;
    // The bones configured for piercing.
    virtual const std::vector<platform::Transform*>& ActorBonesToPierceObjects() const = 0;
};

}  // namespace game
