/*
 * Holds a melee animation's times as stored and converts them to the real seconds of a swing on
 * request. Deserialize fills the fields, and the getters pass theirs through Scaled, which divides
 * by the animation's speed and then by the caller's multiplier. As the same divisors apply to all
 * of them, the damage and combo windows keep their place within the attack at any speed.
 */
#include "combat/MeleeAttackAnimationSO.h"

#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(MeleeAttackAnimationSO);

// A stored 1.2 s at speed 1.5 and multiplier 2 lasts 0.4 s. Both divisors must be non-zero.
float MeleeAttackAnimationSO::GetAttackDurationSecs(float customMultiplier) const {
    return Scaled(m_attackDurationSecs, customMultiplier);
}
float MeleeAttackAnimationSO::GetDamageStartSecs(float customMultiplier) const {
    return Scaled(m_damageStartSecs, customMultiplier);
}
float MeleeAttackAnimationSO::GetDamageEndSecs(float customMultiplier) const {
    return Scaled(m_damageEndSecs, customMultiplier);
}
float MeleeAttackAnimationSO::GetComboWindowStartTime(float customMultiplier) const {
    return Scaled(m_comboWindowStartTime, customMultiplier);
}
float MeleeAttackAnimationSO::GetComboWindowEndTime(float customMultiplier) const {
    return Scaled(m_comboWindowEndTime, customMultiplier);
}
float MeleeAttackAnimationSO::GetNextComboStartTime(float customMultiplier) const {
    return Scaled(m_nextComboStartTime, customMultiplier);
}
float MeleeAttackAnimationSO::GetTrailStartTime(float customMultiplier) const {
    return Scaled(m_trailStartTime, customMultiplier);
}

void MeleeAttackAnimationSO::Deserialize(platform::JsonReader& reader) {
    // Nothing is scaled while reading, so the speed's place among the fields doesn't matter.
    reader.Optional("m_speedMultiplayer", m_speedMultiplayer);
    reader.Optional("m_attackDurationSecs", m_attackDurationSecs);
    reader.Optional("m_damageStartSecs", m_damageStartSecs);
    reader.Optional("m_damageEndSecs", m_damageEndSecs);
    reader.Optional("m_comboWindowStartTime", m_comboWindowStartTime);
    reader.Optional("m_comboWindowEndTime", m_comboWindowEndTime);
    reader.Optional("m_nextComboStartTime", m_nextComboStartTime);
    reader.Optional("m_animatorStateName", m_animatorStateName);
    reader.OptionalEnum("m_attackDir", m_attackDir, EnumNames(AttackDirections{}));
    reader.Optional("m_useTrail", m_useTrail);
    reader.Optional("m_trailStartTime", m_trailStartTime);
    // The hit stop times have no scaling getter; their readers get the stored seconds.
    reader.Optional("m_hitStopTime", m_hitStopTime);
    reader.Optional("m_hitStopTimeDelay", m_hitStopTimeDelay);
    reader.Optional("m_useCameraEffect", m_useCameraEffect);
    // Evaluated at the time the caller passes, without the speed divisors.
    platform::ReadAnimationCurve(reader, "m_movementSpeedMultCurve", m_movementSpeedMultCurve);
}

}  // namespace game
