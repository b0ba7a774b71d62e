// Decides, frame by frame, how fast the survivor moves. Actions that need the
// survivor at a fixed speed (turning on the spot) set a custom speed and
// cancel it when they are done.
#pragma once

#include "platform/object/Component.h"

namespace game {

class HumanControllerMovementSpeed : public platform::Component {
public:
    // From now on the survivor moves at `movementSpeed`.
    void SetCustomMovementSpeed(float movementSpeed) {
        m_hasCustomMovementSpeed = true;
        m_customMovementSpeed = movementSpeed;
    }
    // Back to the normal speed; the stored custom value returns to 1.
    void CancelCustomMovementSpeed() {
        m_hasCustomMovementSpeed = false;
        m_customMovementSpeed = 1.0f;
    }
    bool HasCustomMovementSpeed() const { return m_hasCustomMovementSpeed; }
    float CustomMovementSpeed() const { return m_customMovementSpeed; }

    // TODO: the speed composition of the survivor (stats, walk, aim, crouch
    // and sprint rules, acceleration, stopping power), with the survivor's
    // movement (HumanController, player/); only the custom speed is here so far.

private:
    bool m_hasCustomMovementSpeed = false;
    float m_customMovementSpeed = 1.0f;
};

}  // namespace game
