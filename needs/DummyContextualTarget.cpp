#include "needs/DummyContextualTarget.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(DummyContextualTarget);

}  // namespace game
