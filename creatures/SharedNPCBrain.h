// The tree variables that hand a creature's brain to its tasks. A tree asset
// declares them as { "type": "NPCBrain" }, { "type": "ZombieBrain" } or
// { "type": "NPCSurvivorBrain" }; the brain puts itself into its tree's
// "Brain" variable, and a variant also into "ZombieBrain" or "SurvivorBrain",
// when it is created.
#pragma once

#include "platform/behavior/SharedVariable.h"
#include "platform/object/Object.h"

namespace game {

class NPCBrain;
class SurvivorNPCBrain;
class ZombieNPCBrain;

class SharedNPCBrain : public platform::SharedVariable<platform::Ref<NPCBrain>> {
public:
    SharedNPCBrain() = default;
    // A new, unbound variable holding the brain.
    SharedNPCBrain(NPCBrain* brain)  // NOLINT: converts from its value
        : SharedVariable(platform::Ref<NPCBrain>(brain)) {}

    NPCBrain* Brain() const { return Value().Get(); }
};

// The variant brains' variables are defined out of line: their brain types
// stay incomplete for the tasks' headers.
class SharedZombieBrain : public platform::SharedVariable<platform::Ref<ZombieNPCBrain>> {
public:
    SharedZombieBrain() = default;
    SharedZombieBrain(ZombieNPCBrain* brain);  // NOLINT: converts from its value

    ZombieNPCBrain* Brain() const;
};

class SharedNPCSurvivorBrain : public platform::SharedVariable<platform::Ref<SurvivorNPCBrain>> {
public:
    SharedNPCSurvivorBrain() = default;
    SharedNPCSurvivorBrain(SurvivorNPCBrain* brain);  // NOLINT: converts from its value

    SurvivorNPCBrain* Brain() const;
};

}  // namespace game
