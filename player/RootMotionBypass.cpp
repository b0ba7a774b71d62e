/*
 * Registers the component; its behaviour is defined in the header.
 */
#include "player/RootMotionBypass.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RootMotionBypass);

}  // namespace game
