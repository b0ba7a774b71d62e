// Placed beside a particle system of an effect template: how many particles
// one use of the effect emits into that system, and how likely it is to.
#pragma once

#include "platform/object/Component.h"

namespace game {

class ParticleBurstQuantity : public platform::Component {
public:
    // Emitted per use when the caller gives no quantity.
    int burstQuantity = 0;
    // Chance of that emission per use; 1 or more always emits.
    float probability = 1.0f;

    // Fields: burstQuantity, probability.
    void Deserialize(platform::JsonReader& reader) override;
};

}  // namespace game
