#include "city/FireplaceSO.h"

namespace game {

REGISTER_ASSET(FireplaceSO);

}  // namespace game
