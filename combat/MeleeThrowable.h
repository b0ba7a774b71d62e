// A melee weapon that is thrown rather than swung (a knife, a hatchet): what
// the throw animation plays and the voice and whoosh of the throw. The throw
// itself deals no damage from the hand.
#pragma once

#include "combat/ThrowableObject.h"
#include "presentation/AudioCue.h"

namespace game {

class MeleeThrowable : public ThrowableObject {
public:
    // Played when the object leaves the hand.
    AudioCue m_throwSound;
    // The thrower's voice at the start of the throw.
    AudioCue m_attackVoice;

    // A throw strikes nothing within arm's reach.
    float GetAttackDistance() const override { return 0.0f; }

    // The throwable's fields, then "m_throwSound" and "m_attackVoice" (cue keys).
    void Deserialize(platform::JsonReader& reader) override;
};

}  // namespace game
