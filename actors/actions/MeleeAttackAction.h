// One swing of a melee weapon, for any actor: plays the attack animation and,
// while the attack's damage window is open, finds the damageable targets in
// reach and in the attack's arc, checks that no obstacle stands between,
// queues one Damage per target and wears the weapon. Each hit freezes the
// attacker's animation briefly, shakes the camera and plays hit sounds. The
// action decides nothing about combos or charging: its owner picks the attack.
#pragma once

#include <string>
#include <vector>

#include "actors/actions/GenericActionController.h"
#include "combat/IDamageDoer.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class AnimatorHelper;
class DamageTarget;
class MeleeAttackSO;
class MeleeWeapon;

class MeleeAttackActionParameter : public ActionControllerParameter {
public:
    // The striking weapon.
    platform::Ref<MeleeWeapon> Weapon;
    // The attack; for a charged attack the weapon's charged attack.
    const MeleeAttackSO* MeleeAttack = nullptr;
    bool IsChargedAttack = false;
    // Seconds the attack was charged.
    float ChargedAttackTime = 0.0f;
    // Seconds into the attack animation where playback begins.
    float AttackAnimationTimeOffset = 0.0f;

    void Recycle(bool recycleAll) override;
    // "Weapon: {w}, MeleeAttack: {a}, IsChargedAttack: {c}, ChargedAttackTime: {t},
    // AttackAnimationTimeOffset: {o}"
    std::string ToString() const override;
};

class MeleeAttackAction : public GenericActionController<MeleeAttackActionParameter> {
public:
    static constexpr float CROSS_FADE_TIME = 0.2f;
    static constexpr float PARTICLE_HIT_DIRECTION_MODIFIER = 0.5f;
    static const int MELEE_ATTACK_SPEED_HASH;
    // Records an attack cannot be played from.
    static inline const ErrorEntry NO_WEAPON_ERROR{1, "The attack needs a melee weapon"};
    static inline const ErrorEntry NO_ATTACK_ERROR{
        2, "The attack needs a melee attack with its animation"};

    MeleeAttackAction();

    // An executer, a weapon and an attack with its animation; on error the
    // registry's context names the action, executer and record.
    game::ErrorRegistry& GetDependenciesAndCheckErrors(
        const MeleeAttackActionParameter& parameter) override;
    void Play(ActionControllerPlayer* player, const MeleeAttackActionParameter& parameter) override;
    // Gives the animator back the animation's own attack speed, then the
    // generic stop.
    void Stop(bool cancelled) override;
    // Empties the hit registry and the attack's vectors and resets the timer;
    // the weapon and trail instance stay.
    void Recycle(bool recycleAll) override;
    void Update() override;

    // True from the first hit until recycling; the survivor's attack step
    // tests whether the weapon broke by it.
    bool HasHitSomething() const { return m_hasHitSomething; }
    void SetHasHitSomething(bool hasHit) { m_hasHitSomething = hasHit; }
    // The attack timer: combos are timed against it.
    const Timer& GetTimer() const { return m_timer; }
    bool TargetAlreadyHit(const DamageTarget* target) const;
    void RegisterTarget(DamageTarget* target);

private:
    // One pass of hit detection; false when the frame's processing ends here.
    bool DetectHits(const MeleeAttackActionParameter& parameter);
    // Queues the damage of one reached target; true when this frame computed
    // a fully charged value.
    bool ApplyDamage(const MeleeAttackActionParameter& parameter, DamageTarget& target,
                     int attackId, const platform::Vector3& hitPoint,
                     const platform::Vector3& direction);
    void AfterHitEffects(const MeleeAttackActionParameter& parameter, bool fullyCharged);

    std::vector<platform::Ref<DamageTarget>> m_hitRegistry;
    // Blocked targets that already had the after-hit effects in this attack:
    // a target behind an obstacle wears the weapon once, not every frame.
    std::vector<platform::Ref<DamageTarget>> m_blockedRegistry;
    Timer m_timer;
    platform::Vector3 m_attackDir;
    platform::Vector3 m_closestPointToAttack;
    bool m_isChargedAttack = false;
    platform::Vector3 m_damageOrigin;
    DamageDoerRef m_damageDoer;
    platform::Ref<platform::ParticleSystem> m_trailparticle;
    bool m_hasHittedSomeEnemyOnThisAttack = false;
    bool m_hasMadeSpecialShake = false;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<MeleeWeapon> m_lastUsedWeapon;
    bool m_hasHitSomeEnemy = false;
    bool m_hasAlreadyUsedFullHitForceInThisAttack = false;
    bool m_isPlayerAttack = false;
    bool m_hasHitSomething = false;
};

}  // namespace game
