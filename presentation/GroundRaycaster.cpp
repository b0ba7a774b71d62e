#include "presentation/GroundRaycaster.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(GroundRaycaster);

}  // namespace game
