#include "needs/ToolItemSO.h"

namespace game {

REGISTER_ASSET(ToolItemSO);

}  // namespace game
