// The damage target of a city survivor: an NPC's damage target without
// additions, its own type so the city survivor's template names it.
#pragma once

#include "combat/NPCDamageTarget.h"

namespace game {

class CitySurvivorDamageTarget : public NPCDamageTarget {};

}  // namespace game
