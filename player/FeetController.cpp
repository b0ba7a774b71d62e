#include "player/FeetController.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(FeetController);

}  // namespace game
