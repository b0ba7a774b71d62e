#include "combat/DamageCalculator.h"

#include <algorithm>
#include <cmath>

#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(DamageCalculator);

namespace {
float Normalise(float value, float min, float max) {
    if (min == max)
        return 0.0f;
    return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}
}  // namespace

DamageCalculator::DamageCalculator()
    : m_armorRemapCurve(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      m_damageRemapCurve(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      m_damageReductionCurves{platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f)},
      m_damageToArmorRemap(platform::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 100.0f)),
      m_damageToArmorModifierByNumberOfParts(5, 0.0f) {}

float DamageCalculator::GetDamageReductionByArmor(float damage, float armor,
                                                  float piercingPercentage) const {
    if (m_damageReductionCurves.empty())
        return 1.0f;
    const float key = m_armorRemapCurve.Evaluate(Normalise(armor, m_minArmor, m_maxArmor));
    const float p = std::clamp(piercingPercentage, 0.0f, 1.0f);
    const float td = Normalise(damage - p * damage, m_minDamage, m_maxDamage);
    const float d = std::clamp(m_damageRemapCurve.Evaluate(td), 0.0f, 1.0f) *
                    static_cast<float>(m_damageReductionCurves.size() - 1);
    const float lo = std::floor(d);
    const float hi = std::ceil(d);
    const float vLo = m_damageReductionCurves[static_cast<size_t>(lo)].Evaluate(key);
    const float vHi = m_damageReductionCurves[static_cast<size_t>(hi)].Evaluate(key);
    const float t = lo == hi ? 0.0f : std::clamp((d - lo) / (hi - lo), 0.0f, 1.0f);
    return vLo + (vHi - vLo) * t;
}

float DamageCalculator::GetDamage(float damage, float armor,
                                  float damageMultiplierBecauseOfDamageType,
                                  float piercingPercentage) const {
    const float p = std::clamp(piercingPercentage, 0.0f, 1.0f);
    return p * damage + (damage - p * damage) * GetDamageReductionByArmor(damage, armor, p) *
                            damageMultiplierBecauseOfDamageType;
}

float DamageCalculator::GetDurabilityReductionToArmorParts(float damage,
                                                           int numberOfEquippedArmorParts) const {
    if (m_damageToArmorModifierByNumberOfParts.empty())
        return 0.0f;
    const int last = static_cast<int>(m_damageToArmorModifierByNumberOfParts.size()) - 1;
    const int n = std::clamp(numberOfEquippedArmorParts, 0, last);
    return m_damageToArmorRemap.Evaluate(damage) *
           m_damageToArmorModifierByNumberOfParts[static_cast<size_t>(n)];
}

void DamageCalculator::Deserialize(platform::JsonReader& reader) {
    platform::ReadAnimationCurve(reader, "m_armorRemapCurve", m_armorRemapCurve);
    reader.Optional("m_minArmor", m_minArmor);
    reader.Optional("m_maxArmor", m_maxArmor);
    platform::ReadAnimationCurve(reader, "m_damageRemapCurve", m_damageRemapCurve);
    reader.Optional("m_minDamage", m_minDamage);
    reader.Optional("m_maxDamage", m_maxDamage);
    std::vector<platform::AnimationCurve> curves;
    const bool hasCurves = reader.Array(
        "m_damageReductionCurves",
        [&](platform::JsonReader& curveReader, size_t) {
            platform::AnimationCurve curve;
            platform::ReadAnimationCurve(curveReader, "m_curve", curve);
            curves.push_back(std::move(curve));
        },
        false);
    if (hasCurves && !curves.empty())
        m_damageReductionCurves = std::move(curves);
    platform::ReadAnimationCurve(reader, "m_damageToArmorRemap", m_damageToArmorRemap);
    reader.Optional("m_damageToArmorModifierByNumberOfParts",
                    m_damageToArmorModifierByNumberOfParts);
}

}  // namespace game
