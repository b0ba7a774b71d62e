// The tree variable that hands a creature's brain to its tasks. A tree asset
// declares it as { "type": "NPCBrain" }; the brain puts itself into its
// tree's "Brain" variable when it is created.
#pragma once

#include "platform/behavior/SharedVariable.h"
#include "platform/object/Object.h"

namespace game {

class NPCBrain;

class SharedNPCBrain : public platform::SharedVariable<platform::Ref<NPCBrain>> {
public:
    SharedNPCBrain() = default;
    // A new, unbound variable holding the brain.
    SharedNPCBrain(NPCBrain* brain)  // NOLINT: converts from its value
        : SharedVariable(platform::Ref<NPCBrain>(brain)) {}

    NPCBrain* Brain() const { return Value().Get(); }
};

}  // namespace game
