#include "city_survivors/CitySurvivorSO.h"

namespace game {

REGISTER_ASSET(CitySurvivorSO);

}  // namespace game
