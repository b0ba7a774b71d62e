#include "devtools/VantorDebug.h"

namespace game {

bool VantorDebug::s_debugCraftingTime = false;

}  // namespace game
