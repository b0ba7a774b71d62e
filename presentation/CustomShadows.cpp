#include "presentation/CustomShadows.h"

#include "platform/core/RunState.h"

namespace game {

REGISTER_RUN_STATE_RESET(CustomShadows::Reset);

}  // namespace game
