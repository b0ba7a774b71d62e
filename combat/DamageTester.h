// A developer tool: while it is active, its key deals one damage to every
// target within reach, with the damage's fields taken from its settings, and
// its refill operation (an inspector button) heals the targets around it.
#pragma once

#include <cstdint>

#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "combat/HitForceTypes.h"
#include "combat/IDamageDoer.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

class DamageTester : public platform::Component, public IDamageDoer {
public:
    // How far the tester reaches.
    static constexpr float DAMAGE_AREA = 3.0f;
    // The attack id of every test damage: never handed out by NewAttackId.
    static constexpr int32_t TEST_ATTACK_ID = 2147483647;
    // The system player's action the keyboard's K key is mapped to.
    static constexpr int DAMAGE_KEY_ACTION = 'K';

    bool IsAlive() const override { return true; }
    // Its server entity's server id; -1 without one.
    int32_t GetEntityId() const override;
    DamageDoerTypes GetDamageDoerType() const override { return m_damageDoerType; }
    float ModifyWeaponDamage(float weaponDamage) const override { return weaponDamage; }
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override { return nullptr; }
    platform::Vector3 GetDamageOrigin() const override;
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return m_damageGroups; }
    DamageGroups GetMyDamageGroup() const override { return m_myDamageGroup; }
    float SneakAttackModifier() const override { return 1.0f; }

    // One damage to every target within 3 m that the tester's groups may
    // hurt, its own object and survivors that are not the local player
    // excepted; each damage is queued on its target. The count queued.
    int DealDamageAround();
    // Sets every target within 3 m back to its maximum health through the
    // online health override.
    void RefillHealth();

    float RawDamage() const { return m_rawDamage; }
    void SetRawDamage(float rawDamage) { m_rawDamage = rawDamage; }
    void SetDamageGroups(DamageGroups groups) { m_damageGroups = groups; }
    void SetDamageType(DamageTypes type) { m_damageType = type; }

    // Deals the damage when the key goes down.
    void Update() override;
    // Fields, all optional: "m_rawDamage", "m_armorPiercing",
    // "m_damageDoerType", "m_direction" ([x, y, z]), "m_attackDirection",
    // "m_hitForce", "m_fxHitIntensity", "m_damageType",
    // "m_deathHitPresetType", "m_isCritic", "m_stoppingPowerQuantity",
    // "m_damageGroups", "m_weaponType", "m_fxMaterial", "m_fxHitType",
    // "m_weaponDeathType", "m_amputableOptionType", "m_myDamageGroup" (enums
    // by name).
    void Deserialize(platform::JsonReader& reader) override;

private:
    float m_rawDamage = 1.0f;
    float m_armorPiercing = 0.0f;
    DamageDoerTypes m_damageDoerType = DamageDoerTypes::LocalDamageDoer;
    platform::Vector3 m_direction;
    AttackDirections m_attackDirection = AttackDirections::Center;
    HitForceTypes m_hitForce = HitForceTypes::LightAdditive;
    FXHitIntensities m_fxHitIntensity = FXHitIntensities::Normal;
    DamageTypes m_damageType = DamageTypes::Default;
    DeathHitPresetTypes m_deathHitPresetType = DeathHitPresetTypes::Generic;
    bool m_isCritic = false;
    float m_stoppingPowerQuantity = 0.0f;
    DamageGroups m_damageGroups = DamageGroups::All;
    DamageSourceTypes m_weaponType = DamageSourceTypes::MeleeWeapon;
    FXMaterials m_fxMaterial = FXMaterials::Default;
    FXHitTypes m_fxHitType = FXHitTypes::Blunt;
    DeathType m_weaponDeathType = DeathType::Normal;
    AmputableOptionTypes m_amputableOptionType = AmputableOptionTypes::Explode;
    DamageGroups m_myDamageGroup = DamageGroups::All;
};

}  // namespace game
