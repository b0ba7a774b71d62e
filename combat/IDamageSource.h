// Implemented by weapons: the damage source every hit names. A damage record
// takes its groups, origin and effect options from it.
#pragma once

#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
}

namespace game {

class IDamageDoer;

class IDamageSource {
public:
    virtual ~IDamageSource() = default;

    // False (and null) when the source has no owner or its owner is not alive.
    virtual bool GetDamageDoer(IDamageDoer*& damageDoer) const = 0;
    // The groups the source's hits may damage.
    virtual DamageGroups GetDamageGroup() const = 0;
    virtual float WeaponDamageQuantity() = 0;
    virtual platform::GameObject* GetGameObject() const = 0;
    virtual platform::Vector3 GetDamageOrigin() const = 0;
    virtual DamageSourceTypes GetDamageSourceType() const = 0;
    virtual FXMaterials GetFXMaterial() const = 0;
    virtual FXHitTypes GetFxHitType() const = 0;
    virtual DeathType GetDeathType() const = 0;
    virtual AmputableOptionTypes GetAmputableOption() const = 0;
};

}  // namespace game
