// Implemented by everything that deals damage (the survivor, the creatures'
// brains, traps): who the attacker is, where it strikes from and which
// groups it may hurt.
#pragma once

#include <cstdint>

#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
class Collider;
}  // namespace platform

namespace game {

class IDamageDoer {
public:
    virtual ~IDamageDoer() = default;

    virtual bool IsAlive() const = 0;
    // The doer's server id: the damage's doer id and the base of its attack ids.
    virtual int32_t GetEntityId() const = 0;
    virtual DamageDoerTypes GetDamageDoerType() const = 0;
    // The doer's own scaling of a weapon's damage.
    virtual float ModifyWeaponDamage(float weaponDamage) const = 0;
    virtual platform::GameObject* GetGameObject() const = 0;
    virtual platform::Collider* GetCollider() const = 0;
    // The world point damage is dealt from.
    virtual platform::Vector3 GetDamageOrigin() const = 0;
    virtual DamageGroups GetWhichDamageGroupsDoIAffect() const = 0;
    virtual DamageGroups GetMyDamageGroup() const = 0;
    virtual float SneakAttackModifier() const = 0;
};

// A weak handle to a damage doer: doers are components, and the handle reads
// empty once the doer's object is destroyed.
class DamageDoerRef {
public:
    DamageDoerRef() = default;
    DamageDoerRef(IDamageDoer* doer)  // NOLINT: converting, like Ref
        : m_object(dynamic_cast<platform::Object*>(doer)), m_doer(doer) {}

    IDamageDoer* Get() const { return m_object ? m_doer : nullptr; }
    IDamageDoer* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = DamageDoerRef(); }

private:
    platform::Ref<platform::Object> m_object;
    IDamageDoer* m_doer = nullptr;
};

}  // namespace game
