#include "realtime/StaticEntity.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(StaticEntity);

}  // namespace game
