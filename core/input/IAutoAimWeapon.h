// The equipped ranged weapon as the input controller sees it: with simple
// controls the survivor aims on its own while the weapon has a target in
// reach (combat's RangedWeapon implements it).
#pragma once

#include "platform/math/Vector3.h"

namespace platform {
class Component;
}

namespace game {

class IAutoAimWeapon {
public:
    virtual ~IAutoAimWeapon() = default;
    // Whether a damage target lies within the weapon's auto-aim distance of
    // `position`, of the weapon's damage groups or, when `shooter` (the
    // controller's survivor, or null) is a damage doer, of the groups it
    // affects; never a scenario target nor a trap. False without the
    // scene's damage manager.
    virtual bool AnyAutoAimTargets(platform::Vector3 position,
                                   const platform::Component* shooter) const = 0;
};

}  // namespace game
