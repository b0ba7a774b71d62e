/*
 * Loads the definitions of plain and charged melee attacks from JSON. Keys of other assets are
 * resolved here to shared pointers, the animation being required and the next combo attack
 * optional, while effect ids are just stored. A failed load is reported to the reader and reading
 * goes on, so one pass can collect several errors. A charged attack reads the whole base
 * definition before its own fields.
 */
#include "combat/MeleeAttackSO.h"

#include <vector>

#include "combat/FlagNames.h"
#include "combat/MeleeAttackAnimationSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(MeleeAttackSO);
REGISTER_ASSET(ChargedAttackSO);

// Falls in a straight line from 1 at 0 to 0 at 1, so 0.25 gives 0.75; an asset can replace it with
// its own curve.
MeleeAttackSO::MeleeAttackSO()
    : m_angleDistanceModifier(platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f)) {}

void MeleeAttackSO::Deserialize(platform::JsonReader& reader) {
    std::string animation;
    if (reader.Required("m_animationSO", animation)) {
        // The reader's error list is handed on, so faults met while loading the animation land
        // beside this asset's own. The error below adds which field asked for it.
        m_animationSO =
            platform::AssetDatabase::Load<MeleeAttackAnimationSO>(animation, &reader.Errors());
        if (m_animationSO == nullptr)
            reader.Error("m_animationSO", "'" + animation + "' couldn't be loaded");
    }
    std::string comboAttack;
    // An empty key is treated like a missing one: the pointer stays null, the chain ends here and
    // no error is reported.
    if (reader.Optional("m_comboAttack", comboAttack) && !comboAttack.empty()) {
        m_comboAttack = platform::AssetDatabase::Load<MeleeAttackSO>(comboAttack, &reader.Errors());
        if (m_comboAttack == nullptr)
            reader.Error("m_comboAttack", "'" + comboAttack + "' couldn't be loaded");
    }
    reader.Optional("m_damageArc", m_damageArc);
    reader.Optional("m_maxAttackDistance", m_maxAttackDistance);
    platform::ReadAnimationCurve(reader, "m_angleDistanceModifier", m_angleDistanceModifier);
    reader.Optional("m_distanceForAngleModification", m_distanceForAngleModification);
    reader.Optional("m_nearAngle", m_nearAngle);
    reader.Optional("m_canHitMultipleEnemies", m_canHitMultipleEnemies);
    reader.Optional("m_damageMultiplierWhenHittingMultipleEnemies",
                    m_damageMultiplierWhenHittingMultipleEnemies);
    reader.Optional("m_damageMultiplier", m_damageMultiplier);
    reader.Optional("m_stoppingPower", m_stoppingPower);
    reader.Optional("m_allEnemiesSufferFullHitForce", m_allEnemiesSufferFullHitForce);
    // Read as flag names, unlike the single enum names that follow.
    ReadFlagNames(reader, "m_hitForce", m_hitForce);
    reader.OptionalEnum("m_fxHitIntensity", m_fxHitIntensity, EnumNames(FXHitIntensities{}));
    reader.OptionalEnum("m_deathHitPresetTypes", m_deathHitPresetTypes,
                        EnumNames(DeathHitPresetTypes{}));
    // Kept as text and not looked up, so a wrong id goes unnoticed at this point.
    reader.Optional("m_trailParticleSystem", m_trailParticleSystem);
    reader.Optional("m_trailLocalPosition", m_trailLocalPosition);
    reader.Optional("m_trailLocalRotation", m_trailLocalRotation);
    // A cue reads its own data and needs the field name to find it.
    m_attackVoice.Deserialize(reader, "m_attackVoice");
    m_additionalHitSound.Deserialize(reader, "m_additionalHitSound");
    reader.OptionalEnum("m_shakeImpulseType", m_shakeImpulseType, EnumNames(CameraImpulseType{}));
    reader.Optional("m_shakeForce", m_shakeForce);
}

void ChargedAttackSO::Deserialize(platform::JsonReader& reader) {
    // Without this call the animation, reach and damage fields would keep their defaults, with
    // m_animationSO null.
    MeleeAttackSO::Deserialize(reader);
    reader.Optional("m_minDamageTimeThreshold", m_minDamageTimeThreshold);
    reader.Optional("m_maxDamageTimeThreshold", m_maxDamageTimeThreshold);
    // Unlike m_angleDistanceModifier, this curve is given no shape by a constructor here, so its
    // values are expected from the asset.
    platform::ReadAnimationCurve(reader, "m_chargedAttackTimeDamageCurve",
                                 m_chargedAttackTimeDamageCurve);
    reader.Optional("m_perfectHitDistanceStart", m_perfectHitDistanceStart);
    reader.Optional("m_perfectDistanceDamageMultiplier", m_perfectDistanceDamageMultiplier);
    reader.Optional("m_toChargeAnimatorStateName", m_toChargeAnimatorStateName);
    reader.Optional("m_comboAttack1AnimTimeOffsetWhenChargeFails",
                    m_comboAttack1AnimTimeOffsetWhenChargeFails);
    reader.Optional("m_particlesOnCharge", m_particlesOnCharge);
    m_soundOnCharge.Deserialize(reader, "m_soundOnCharge");
    m_soundOnStartCharge.Deserialize(reader, "m_soundOnStartCharge");
}

}  // namespace game
