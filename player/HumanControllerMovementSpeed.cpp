#include "player/HumanControllerMovementSpeed.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(HumanControllerMovementSpeed);

}  // namespace game
