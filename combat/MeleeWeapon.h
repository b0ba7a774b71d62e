// A weapon that attacks through a chain of combo attacks and, optionally, a
// charged attack: it turns the item's and the owner's stats into the damage
// and stopping power of one hit.
#pragma once

#include <string>
#include <vector>

#include "combat/Weapon.h"
#include "presentation/AudioCue.h"

namespace game {

class ChargedAttackSO;
class DamageTarget;
class MeleeAttackSO;

class MeleeWeapon : public Weapon {
public:
    struct ComboDamage {
        float damage = 0.0f;
        float stoppingPower = 0.0f;
    };
    struct ChargedDamage {
        float damage = 0.0f;
        bool perfectHit = false;
        float stoppingPower = 0.0f;
        float normalizedCharge = 0.0f;
    };

    // The owner-modified weapon damage times the attack's damage multiplier;
    // the stopping power times the same multiplier.
    ComboDamage CalculatePartialDamageForCombo(const MeleeAttackSO& comboAttack);
    // The charged attack's damage for a charge time and a target: the charge
    // curve at the normalized charge, times the perfect-distance factor when
    // the target's collider lies within the perfect distances. Zero for a
    // weapon without a charged attack.
    ChargedDamage CalculateDamageQuantityForChargedAttack(float chargedAttackTime,
                                                          const DamageTarget& target);
    // The item's Damage stat total times the owner's StrengthMultiplier total.
    float WeaponDamageQuantity() override;
    // The owner's MeleeAttackSpeed total, 1 without it.
    float GetAttackSpeedMultiplier() const;
    // The reach of the first combo attack, 1 without attacks.
    float GetAttackDistance() const override;
    // The owner's damage origin (the weapon's own without an owner).
    platform::Vector3 GetDamageOrigin() const override;
    // The world position of the charge particle point (the weapon's own
    // without one).
    platform::Vector3 GetChargeParticlesOrigin() const;
    // Also looks up the owner's MeleeAttackSpeed stat.
    void SetOwner(IDamageDoer* owner) override;

    const std::vector<const MeleeAttackSO*>& ComboAttacks() const { return m_comboAttacks; }
    const ChargedAttackSO* ChargedAttack() const { return m_chargedAttack; }
    AudioCue& SwingCue() { return m_swingCUE; }
    // The effect template id emitted at each hit point; empty for none.
    const std::string& HitParticles() const { return m_hitParticles; }

    // The weapon's fields, then "m_comboAttacks" and "m_chargedAttack"
    // (definition keys), "m_swingCUE" (a cue key), "m_hitParticles" (an
    // effect template id), "m_chargeParticlesOrigin" (a path of child names).
    void Deserialize(platform::JsonReader& reader) override;

private:
    float OwnerModifiedDamage();

    std::vector<const MeleeAttackSO*> m_comboAttacks;
    const ChargedAttackSO* m_chargedAttack = nullptr;
    AudioCue m_swingCUE;
    std::string m_hitParticles;
    std::string m_chargeParticlesOriginPath;
    ActorStat* m_strengthMultiplier = nullptr;  // the owner's, owned by its module
    ActorStat* m_meleeAttackSpeedMultiplierStat = nullptr;
};

}  // namespace game
