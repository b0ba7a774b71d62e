/*
 * Registers three brain references as variable types for behaviour trees and defines the variant
 * variables' members here, where their brain classes are complete.
 */
#include "creatures/SharedNPCBrain.h"

#include "creatures/NPCBrain.h"
#include "creatures/SurvivorNPCBrain.h"
#include "creatures/ZombieNPCBrain.h"
#include "platform/behavior/TaskRegistry.h"

namespace game {

// These names are the type strings that tree assets declare, so changing one breaks the assets
// that use it.
REGISTER_SHARED_VARIABLE_TYPE(platform::Ref<NPCBrain>, "NPCBrain");
REGISTER_SHARED_VARIABLE_TYPE(platform::Ref<ZombieNPCBrain>, "ZombieBrain");
REGISTER_SHARED_VARIABLE_TYPE(platform::Ref<SurvivorNPCBrain>, "NPCSurvivorBrain");

SharedZombieBrain::SharedZombieBrain(ZombieNPCBrain* brain)
    : SharedVariable(platform::Ref<ZombieNPCBrain>(brain)) {}

SharedNPCSurvivorBrain::SharedNPCSurvivorBrain(SurvivorNPCBrain* brain)
    : SharedVariable(platform::Ref<SurvivorNPCBrain>(brain)) {}

ZombieNPCBrain* SharedZombieBrain::Brain() const {
    return Value().Get();
}

SurvivorNPCBrain* SharedNPCSurvivorBrain::Brain() const {
    return Value().Get();
}

}  // namespace game
