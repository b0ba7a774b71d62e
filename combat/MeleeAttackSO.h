// The definition of one melee attack: how far and how wide it reaches, how
// hard it hits and what it shows; its timing is its animation asset. A
// charged attack is the attack released after charging, with its charge
// curve and perfect-distance bonus.
#pragma once

#include <string>

#include "camera_hud/CameraShakeController.h"
#include "combat/DamageEnums.h"
#include "combat/HitForceTypes.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"

namespace game {

class MeleeAttackAnimationSO;

class MeleeAttackSO : public platform::ScriptableObject {
public:
    MeleeAttackSO();

    // Fields under their own names; the animation and the cues by their
    // definition keys, the trail by its effect template id.
    void Deserialize(platform::JsonReader& reader) override;

    float StoppingPowerMultiplier() const { return m_stoppingPower; }

    const MeleeAttackAnimationSO* m_animationSO = nullptr;  // shared, not owned
    // The next attack of the combo chain; none restarts the chain at its
    // first attack. Shared, not owned.
    const MeleeAttackSO* m_comboAttack = nullptr;
    // Full width of the arc at long range, degrees.
    float m_damageArc = 0.0f;
    // Reach from the attacker's damage origin to the target collider's
    // closest point, metres.
    float m_maxAttackDistance = 0.0f;
    // Blends the accepted half-angle from m_nearAngle (close) to half the arc (far).
    platform::AnimationCurve m_angleDistanceModifier;
    float m_distanceForAngleModification = 1.5f;
    float m_nearAngle = 90.0f;
    bool m_canHitMultipleEnemies = true;
    float m_damageMultiplierWhenHittingMultipleEnemies = 1.0f;
    float m_damageMultiplier = 1.0f;
    // Carried for content; neither damage formula applies it: both scale the
    // weapon's stopping power by m_damageMultiplier.
    float m_stoppingPower = 1.0f;
    // Carried for content; the first target alone takes the full hit force.
    bool m_allEnemiesSufferFullHitForce = false;
    HitForceTypes m_hitForce = HitForceTypes::None;
    FXHitIntensities m_fxHitIntensity = FXHitIntensities::None;
    DeathHitPresetTypes m_deathHitPresetTypes = DeathHitPresetTypes::None;
    // The swing trail's effect template id; empty for none.
    std::string m_trailParticleSystem;
    platform::Vector3 m_trailLocalPosition = platform::Vector3::zero();
    platform::Quaternion m_trailLocalRotation = platform::Quaternion::identity();
    // Cues keep their own play state, shared by every user of the asset.
    mutable AudioCue m_attackVoice;
    mutable AudioCue m_additionalHitSound;
    CameraImpulseType m_shakeImpulseType = CameraImpulseType::Hits;
    float m_shakeForce = 1.0f;
};

class ChargedAttackSO : public MeleeAttackSO {
public:
    // The base fields, then these.
    void Deserialize(platform::JsonReader& reader) override;

    // A release before the minimum is a failed charge; the maximum completes it.
    float m_minDamageTimeThreshold = 0.0f;
    float m_maxDamageTimeThreshold = 0.0f;
    // Damage factor over the normalized charge.
    platform::AnimationCurve m_chargedAttackTimeDamageCurve;
    float m_perfectHitDistanceStart = 0.0f;
    float m_perfectDistanceDamageMultiplier = 1.5f;
    // The animator state the charge plays.
    std::string m_toChargeAnimatorStateName;
    // Seconds of the first combo swing skipped when a charge is released too
    // early, so the swing comes out at once.
    float m_comboAttack1AnimTimeOffsetWhenChargeFails = 0.0f;
    // The effect template id shown once the charge is full; empty for none.
    std::string m_particlesOnCharge;
    mutable AudioCue m_soundOnCharge;
    mutable AudioCue m_soundOnStartCharge;
};

}  // namespace game
