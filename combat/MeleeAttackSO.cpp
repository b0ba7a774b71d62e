#include "combat/MeleeAttackSO.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "combat/FlagNames.h"
#include "combat/MeleeAttackAnimationSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace game {
namespace {

// A curve as its keys: [[time, value], ...] or [[time, value, inTangent, outTangent], ...].
void ReadCurve(platform::JsonReader& reader, std::string_view key, platform::AnimationCurve& out) {
    const nlohmann::json* raw = reader.Raw(key);
    if (raw == nullptr)
        return;
    std::vector<platform::Keyframe> keys;
    bool ok = raw->is_array();
    for (size_t i = 0; ok && i < raw->size(); ++i) {
        const nlohmann::json& k = (*raw)[i];
        ok = k.is_array() && (k.size() == 2 || k.size() == 4);
        for (size_t j = 0; ok && j < k.size(); ++j)
            ok = k[j].is_number();
        if (!ok)
            break;
        keys.push_back(k.size() == 2 ? platform::Keyframe(k[0].get<float>(), k[1].get<float>())
                                     : platform::Keyframe(k[0].get<float>(), k[1].get<float>(),
                                                          k[2].get<float>(), k[3].get<float>()));
    }
    if (!ok) {
        reader.Error(key, "expected a list of keys [time, value] or [time, value, in, out]");
        return;
    }
    out = platform::AnimationCurve(std::move(keys));
}

}  // namespace

REGISTER_ASSET(MeleeAttackSO);
REGISTER_ASSET(ChargedAttackSO);

MeleeAttackSO::MeleeAttackSO()
    : m_angleDistanceModifier(platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f)) {}

void MeleeAttackSO::Deserialize(platform::JsonReader& reader) {
    std::string animation;
    if (reader.Required("m_animationSO", animation)) {
        m_animationSO =
            platform::AssetDatabase::Load<MeleeAttackAnimationSO>(animation, &reader.Errors());
        if (m_animationSO == nullptr)
            reader.Error("m_animationSO", "'" + animation + "' couldn't be loaded");
    }
    reader.Optional("m_damageArc", m_damageArc);
    reader.Optional("m_maxAttackDistance", m_maxAttackDistance);
    ReadCurve(reader, "m_angleDistanceModifier", m_angleDistanceModifier);
    reader.Optional("m_distanceForAngleModification", m_distanceForAngleModification);
    reader.Optional("m_nearAngle", m_nearAngle);
    reader.Optional("m_canHitMultipleEnemies", m_canHitMultipleEnemies);
    reader.Optional("m_damageMultiplierWhenHittingMultipleEnemies",
                    m_damageMultiplierWhenHittingMultipleEnemies);
    reader.Optional("m_damageMultiplier", m_damageMultiplier);
    ReadFlagNames(reader, "m_hitForce", m_hitForce);
    reader.OptionalEnum("m_fxHitIntensity", m_fxHitIntensity, EnumNames(FXHitIntensities{}));
    reader.OptionalEnum("m_deathHitPresetTypes", m_deathHitPresetTypes,
                        EnumNames(DeathHitPresetTypes{}));
    reader.Optional("m_trailParticleSystem", m_trailParticleSystem);
    reader.Optional("m_trailLocalPosition", m_trailLocalPosition);
    reader.Optional("m_trailLocalRotation", m_trailLocalRotation);
    m_attackVoice.Deserialize(reader, "m_attackVoice");
    m_additionalHitSound.Deserialize(reader, "m_additionalHitSound");
    reader.OptionalEnum("m_shakeImpulseType", m_shakeImpulseType, EnumNames(CameraImpulseType{}));
    reader.Optional("m_shakeForce", m_shakeForce);
}

void ChargedAttackSO::Deserialize(platform::JsonReader& reader) {
    MeleeAttackSO::Deserialize(reader);
    reader.Optional("m_minDamageTimeThreshold", m_minDamageTimeThreshold);
    reader.Optional("m_maxDamageTimeThreshold", m_maxDamageTimeThreshold);
    ReadCurve(reader, "m_chargedAttackTimeDamageCurve", m_chargedAttackTimeDamageCurve);
    reader.Optional("m_perfectHitDistanceStart", m_perfectHitDistanceStart);
    reader.Optional("m_perfectDistanceDamageMultiplier", m_perfectDistanceDamageMultiplier);
}

}  // namespace game
