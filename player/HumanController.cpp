#include "player/HumanController.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/HumanControllerMovementSpeed.h"

namespace game {

REGISTER_COMPONENT(HumanController);

void HumanController::Awake() {
    m_movementSpeedModule = GetComponent<HumanControllerMovementSpeed>();
}

HumanControllerMovementSpeed* HumanController::MovementSpeedModule() const {
    return m_movementSpeedModule.Get();
}

}  // namespace game
