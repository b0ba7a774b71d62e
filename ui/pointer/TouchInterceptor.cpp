#include "ui/pointer/TouchInterceptor.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(TouchInterceptor);

}  // namespace game
