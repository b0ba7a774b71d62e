#include "presentation/RenderNotifier.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RenderNotifier);

}  // namespace game
