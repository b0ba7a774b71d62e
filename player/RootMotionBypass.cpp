#include "player/RootMotionBypass.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RootMotionBypass);

}  // namespace game
