#include "devtools/VantorDebug.h"

#include "platform/core/RunState.h"

namespace game {

bool VantorDebug::s_debugCraftingTime = false;

REGISTER_RUN_STATE_RESET([] { VantorDebug::SetDebugCraftingTime(false); });

}  // namespace game
