// What watches a ranged weapon: the HUD's weapon button and the weapon's own
// sound and bow helpers. Called in registration order; a listener removes
// itself before it goes away.
#pragma once

#include "combat/PartialDamage.h"

namespace platform {
class GameObject;
}

namespace game {

class AmmoModule;

class IRangeWeaponListener {
public:
    virtual ~IRangeWeaponListener() = default;
    // After each shot, with its partial damage.
    virtual void Shoot(const PartialDamage& damage) = 0;
    // False when a reload starts, true when it ends.
    virtual void ReloadingStateChanged(bool reloadEnded) = 0;
    virtual void AmmoChanged(AmmoModule* ammo, bool silently) = 0;
    virtual void OnSkillsChanged() = 0;
    virtual void StopBeingUsed() = 0;
    // The listener's scene object, named in warnings.
    virtual platform::GameObject* GetGameObject() const = 0;
};

}  // namespace game
