// The component on a ranged weapon's object that turns the weapon's Shooting
// state into shots. The weapon decides when a burst starts and stops; the
// module decides what each shot is.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Transform;
}

namespace game {

class DamageTarget;
class RangedWeapon;

class ShootModule : public platform::Component {
public:
    // Called by the weapon each time it gets an owner.
    virtual void Initialize(RangedWeapon* weapon);
    virtual bool IsShooting() const = 0;
    virtual void StartShooting() = 0;
    virtual void StopShooting() = 0;
    // Once per weapon update while the weapon shoots.
    virtual void CustomUpdate(float deltaTime, bool triggerPressed) = 0;

    // The aim controller's target for the next shot; cleared after each shot.
    void SetPriorityTarget(DamageTarget* target);
    DamageTarget* PriorityTarget() const;
    RangedWeapon* Weapon() const;
    // The weapon's damage-origin transform, set by Initialize.
    platform::Transform* ShootPoint() const { return m_shootPoint; }

protected:
    platform::Ref<RangedWeapon> m_weapon;
    platform::Transform* m_shootPoint = nullptr;  // on the weapon's object
    platform::Ref<DamageTarget> m_priorityTarget;
};

}  // namespace game
