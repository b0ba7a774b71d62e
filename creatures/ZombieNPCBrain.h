// The zombie's brain: it runs back to where it left its normal path at full
// speed, invulnerable, and in a match tells the other machines so.
#pragma once

#include "creatures/NPCBrain.h"

namespace game {

class ZombieNPCBrain : public NPCBrain {
public:
    // The tree variable of this brain type, filled besides "Brain".
    static constexpr const char* ZOMBIE_BRAIN_VARIABLE = "ZombieBrain";

    // The base return, at the fastest speed animation; a locally managed
    // entity is marked modified so that its invulnerability reaches the peers.
    void ReturnToNormalPath() override;
    // The base arrival, back at the creature's own speed index.
    void ReachedNormalPathStartPoint() override;

protected:
    void BindTree() override;
};

}  // namespace game
