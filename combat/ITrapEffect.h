// An extra effect of a placed trap on the targets of its blast (the bear
// trap's clamp): the trap applies it with its chance and duration, carries
// its record inside the trap's record, and lets an effect that handles its
// own destruction keep the trap's object alive after the blast.
#pragma once

#include "platform/io/BinaryStream.h"

namespace game {

class Damage;
class DamageTarget;

class ITrapEffect {
public:
    virtual ~ITrapEffect() = default;

    // True when the effect destroys the trap's object itself.
    virtual bool HandlesDestruction() const = 0;
    virtual float Duration() const = 0;
    virtual void SetDuration(float duration) = 0;
    virtual float Probability() const = 0;
    virtual void SetProbability(float probability) = 0;
    // `target` is null when the trap itself was destroyed.
    virtual void OnDamage(DamageTarget* target, const Damage& damage) = 0;
    virtual void Serialize(platform::BinaryWriter& writer) = 0;
    virtual void Deserialize(platform::BinaryReader& reader) = 0;
    virtual void Stop() = 0;
};

}  // namespace game
