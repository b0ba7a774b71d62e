/*
 * Makes the damage target component known to the component registry by its type.
 */
#include "city_survivors/CitySurvivorDamageTarget.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorDamageTarget);

}  // namespace game
