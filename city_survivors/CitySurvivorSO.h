// The definition of a city survivor as an item: what loot, radios and the
// commander screens refer to by ItemIds.
#pragma once

#include "items/definitions/GameItemSO.h"

namespace game {

class CitySurvivorSO : public GameItemSO {};

}  // namespace game
