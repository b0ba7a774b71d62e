// The survivors' movement component: moves the human by input, aim and the
// overrides of actions, on top of the counted locks of the movement base.
#pragma once

#include "actors/actions/BaseMovementController.h"

namespace game {

class HumanControllerMovementSpeed;

class HumanController : public BaseMovementController {
public:
    // The speed module on the same object; actions set custom speeds on it.
    HumanControllerMovementSpeed* MovementSpeedModule() const;

    void Awake() override;

    // TODO: input, aiming, rotation and the velocity of the survivor, and the
    // extensions of the locks (stopping the body, resetting the animator's
    // movement values), with the survivor's own movement (player/); only the
    // movement base and the speed module so far.

private:
    platform::Ref<HumanControllerMovementSpeed> m_movementSpeedModule;
};

}  // namespace game
