// A gathering tool (axe, pickaxe): a melee weapon that world interaction asks
// for at gather sources; the take-everything transfer does not equip it.
#pragma once

#include "items/definitions/WeaponSO.h"

namespace game {

class ToolItemSO : public MeleeWeaponSO {};

}  // namespace game
