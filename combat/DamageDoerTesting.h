// A damage doer for tests: a local player's body hitting zombies, with the
// few things tests vary as plain fields.
#pragma once

#include <cstdint>

#include "combat/IDamageDoer.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleCollider.h"

namespace game::testing {

class TestDamageDoer : public platform::Component, public IDamageDoer {
public:
    bool alive = true;
    int32_t entityId = 3;
    DamageDoerTypes type = DamageDoerTypes::LocalDamageDoer;
    float damageFactor = 1.0f;
    // Damage comes from this high above the body's position.
    float originHeight = 0.0f;
    // The body's own capsule is its collider (none otherwise).
    bool ownCapsule = false;

    bool IsAlive() const override { return alive; }
    int32_t GetEntityId() const override { return entityId; }
    DamageDoerTypes GetDamageDoerType() const override { return type; }
    float ModifyWeaponDamage(float weaponDamage) const override {
        return weaponDamage * damageFactor;
    }
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override {
        return ownCapsule ? GetComponent<platform::CapsuleCollider>() : nullptr;
    }
    platform::Vector3 GetDamageOrigin() const override {
        return transform()->position() + platform::Vector3::up() * originHeight;
    }
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return DamageGroups::Zombie; }
    DamageGroups GetMyDamageGroup() const override { return DamageGroups::Player; }
    float SneakAttackModifier() const override { return 1.0f; }
};

}  // namespace game::testing
