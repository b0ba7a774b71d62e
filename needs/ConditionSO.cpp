/*
 * Fills a condition's definition from JSON and reports values that are unknown or out of range.
 * The numeric checks run after the value has been stored in its member, so reporting an error does
 * not put the default back.
 */
#include "needs/ConditionSO.h"

#include <cmath>

#include "actors/stats/ActorStatUtils.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(ConditionSO);

void ConditionSO::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_icon", m_icon);
    reader.Optional("m_immunityIcon", m_immunityIcon);
    reader.RequiredEnum("m_conditionType", m_conditionType, kConditionTypesNames);
    std::string resistanceStat;
    // The stat comes as text and is turned into the enum here. An empty string counts as no stat
    // given; an unknown name leaves the member as it was and is reported together with the name.
    if (reader.Optional("m_resistanceStat", resistanceStat) && !resistanceStat.empty()) {
        if (const auto parsed = ParseActorStatType(resistanceStat))
            m_resistanceStat = *parsed;
        else
            reader.Error("m_resistanceStat", "unknown stat '" + resistanceStat + "'");
    }
    reader.Optional("m_canBeMerged", m_canBeMerged);
    reader.Optional("m_isOverride", m_isOverride);
    reader.Optional("m_finishWhenCancelled", m_finishWhenCancelled);
    reader.Optional("m_showFloatingLabel", m_showFloatingLabel);
    reader.Optional("m_isIndefinite", m_isIndefinite);
    reader.Optional("m_startActiveTimeWhenAddCondition", m_startActiveTimeWhenAddCondition);
    reader.Optional("m_labelKey", m_labelKey);
    reader.Optional("m_conditionOverridePriority", m_conditionOverridePriority);
    ActorStatUtils::ReadModifiers(reader, "m_statModifiers", m_statModifiers);
    reader.Optional("m_particleSystem", m_particleSystem);
    if (reader.Optional("m_damagePerSecond", m_damagePerSecond) &&
        !std::isfinite(m_damagePerSecond))
        reader.Error("m_damagePerSecond", "must be a finite number");
    reader.OptionalEnum("m_damageType", m_damageType, kDamageTypesNames);
    // Written as a negated range so that a NaN, which fails both comparisons, is reported as well.
    if (reader.Optional("m_minimumHealthNormalized", m_minimumHealthNormalized) &&
        !(m_minimumHealthNormalized >= 0.0f && m_minimumHealthNormalized <= 1.0f))
        reader.Error("m_minimumHealthNormalized", "must lie between 0 and 1");
}

}  // namespace game
