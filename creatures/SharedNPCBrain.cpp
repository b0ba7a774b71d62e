#include "creatures/SharedNPCBrain.h"

#include "creatures/NPCBrain.h"
#include "platform/behavior/TaskRegistry.h"

namespace game {

REGISTER_SHARED_VARIABLE_TYPE(platform::Ref<NPCBrain>, "NPCBrain");

}  // namespace game
