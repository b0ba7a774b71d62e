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
class MeleeWeaponSO;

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

    // The attack at `index`; an index outside the list is logged and the
    // nearest attack taken. False, with none, for a weapon without attacks.
    bool GetComboAttack(int index, const MeleeAttackSO*& meleeAttack) const;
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
    // The weapon's SneakAttackMultiplier total, 1 without it.
    float GetSneakAttackMultiplier() const;
    // The reach of the first combo attack, 1 without attacks.
    float GetAttackDistance() const override;
    // The owner's damage origin (the weapon's own without an owner).
    platform::Vector3 GetDamageOrigin() const override;
    // Parents the particles to the weapon at the charge point, unrotated.
    void AttachChargeParticles(platform::Transform* particles);
    // The world position of the charge point.
    platform::Vector3 GetChargeParticlesOrigin() const;
    // Also looks up the owner's MeleeAttackSpeed stat.
    void SetOwner(IDamageDoer* owner) override;

    const std::vector<const MeleeAttackSO*>& ComboAttacks() const { return m_comboAttacks; }
    const ChargedAttackSO* ChargedAttack() const { return m_chargedAttack; }
    AudioCue& SwingCue() { return m_swingCUE; }
    AudioCue& SneakAttakExecutionCue() { return m_sneakAttakExecutionCUE; }
    AudioCue& SneakAttackCriticalHitCue() { return m_sneakAttackCriticalHitCUE; }
    // The item definition when it is a melee weapon's; null otherwise.
    const MeleeWeaponSO* GetMeleeWeaponSO() const { return m_meleeWeaponSO; }
    const platform::Vector3& ChargeParticlePoint() const { return m_chargeParticlePoint; }
    // The effect template id emitted at each hit point; empty for none.
    const std::string& HitParticles() const { return m_hitParticles; }

    // The weapon's fields, then "m_comboAttacks" and "m_chargedAttack"
    // (definition keys), "m_swingCUE", "m_sneakAttakExecutionCUE",
    // "m_sneakAttackCriticalHitCUE" (cue keys), "m_hitParticles" (an effect
    // template id), "m_chargeParticlePoint" (a local position).
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The weapon's stats, then the melee definition and, for a weapon that
    // can sneak-attack, its SneakAttackMultiplier stat (required).
    void SetUpItemStats() override;

private:
    float OwnerModifiedDamage();

    std::vector<const MeleeAttackSO*> m_comboAttacks;
    const ChargedAttackSO* m_chargedAttack = nullptr;
    AudioCue m_swingCUE;
    AudioCue m_sneakAttakExecutionCUE;
    AudioCue m_sneakAttackCriticalHitCUE;
    std::string m_hitParticles;
    platform::Vector3 m_chargeParticlePoint = platform::Vector3(0.0f, -1.0f, 0.0f);
    // A found stat is kept for good: the weapon serves one owner.
    ActorStat* m_strengthMultiplier = nullptr;         // the owner's, owned by its module
    ActorStat* m_sneakAttackMultiplierStat = nullptr;  // the weapon's own
    ActorStat* m_meleeAttackSpeedMultiplierStat = nullptr;
    const MeleeWeaponSO* m_meleeWeaponSO = nullptr;  // shared definition
};

}  // namespace game
