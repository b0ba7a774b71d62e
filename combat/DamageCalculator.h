// The single place where armour turns raw damage into applied damage, and
// where a hit's cost to worn armour is read. A component beside the damage
// manager; the curves a level really uses are set on its template.
#pragma once

#include <array>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/object/Component.h"

namespace game {

class DamageCalculator : public platform::Component {
public:
    DamageCalculator();

    // The share (normally 0..1) of the unpierced damage that passes armour.
    // Only the unpierced part of the damage chooses between the reduction
    // curves; equal bounds normalise to 0 instead of dividing by zero.
    float GetDamageReductionByArmor(float damage, float armor, float piercingPercentage) const;
    // Pierced share + unpierced share x reduction x multiplier.
    float GetDamage(float damage, float armor, float damageMultiplierBecauseOfDamageType,
                    float piercingPercentage) const;
    // Durability lost by the worn armour; the part count is clamped to the
    // factor table (four or more use the last of the five entries).
    float GetDurabilityReductionToArmorParts(float damage, int numberOfEquippedArmorParts) const;

    // Fields: "m_armorRemapCurve", "m_minArmor", "m_maxArmor",
    // "m_damageRemapCurve", "m_minDamage", "m_maxDamage",
    // "m_damageReductionCurves" ([{"m_curve": keys}]), "m_damageToArmorRemap",
    // "m_damageToArmorModifierByNumberOfParts" (five numbers).
    void Deserialize(platform::JsonReader& reader) override;

    platform::AnimationCurve m_armorRemapCurve;
    float m_minArmor = 0.0f;
    float m_maxArmor = 2000.0f;
    platform::AnimationCurve m_damageRemapCurve;
    float m_minDamage = 0.0f;
    float m_maxDamage = 200.0f;
    // Ordered from low to high damage; each maps the armour key to the share
    // that passes. A fresh component has one curve letting everything pass.
    std::vector<platform::AnimationCurve> m_damageReductionCurves;
    platform::AnimationCurve m_damageToArmorRemap;
    std::vector<float> m_damageToArmorModifierByNumberOfParts;
};

}  // namespace game
