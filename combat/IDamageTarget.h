// Anything a hit on a collider can be resolved to: a damage target answers
// with itself, a body part's proxy with the target it stands for.
#pragma once

namespace game {

class DamageTarget;

class IDamageTarget {
public:
    virtual ~IDamageTarget() = default;
    virtual DamageTarget* GetDamageTarget() = 0;
};

}  // namespace game
