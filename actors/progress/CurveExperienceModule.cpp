#include "actors/progress/CurveExperienceModule.h"

#include <vector>

#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"

namespace game {

REGISTER_ASSET(CurveExperienceModule);

void CurveExperienceModule::CalculateInverseCurve() {
    std::vector<platform::Keyframe> keys;
    keys.reserve(m_experienceCurve.keys().size());
    for (const platform::Keyframe& k : m_experienceCurve.keys())
        keys.emplace_back(k.value, k.time, 1.0f / k.inTangent, 1.0f / k.outTangent);
    m_invertedExperienceCurve = platform::AnimationCurve(std::move(keys));
}

float CurveExperienceModule::GetNeededExpToLevelUp(int level) const {
    return GetLevelTotalExp(level) - GetLevelTotalExp(level - 1);
}

float CurveExperienceModule::GetLevelTotalExp(int level) const {
    const float normalised =
        m_invertedExperienceCurve.Evaluate(static_cast<float>(level) / m_topLevel);
    return platform::Mathf::Clamp(normalised * m_maxExperienceToMaxLevel, 0.0f,
                                  m_maxExperienceToMaxLevel);
}

int CurveExperienceModule::GetLevel(float totalExp, bool minLevelReturnsOne) const {
    const float level =
        m_experienceCurve.Evaluate(totalExp / m_maxExperienceToMaxLevel) * m_topLevel;
    return static_cast<int>(
        platform::Mathf::Clamp(level, minLevelReturnsOne ? 1.0f : 0.0f, m_topLevel));
}

float CurveExperienceModule::GetLevelProgress(float experience) const {
    const int level = GetLevel(experience, false);
    if (level >= GetMaxLevel())
        return -1.0f;
    const float start = GetLevelTotalExp(level);
    const float next = GetLevelTotalExp(level + 1);
    if (next == start)
        return 0.0f;
    return platform::Mathf::Clamp01((experience - start) / (next - start));
}

int CurveExperienceModule::GetMaxLevel() const {
    return static_cast<int>(m_topLevel);
}

void CurveExperienceModule::Deserialize(platform::JsonReader& reader) {
    platform::ReadAnimationCurve(reader, "m_experienceCurve", m_experienceCurve);
    reader.Optional("m_topLevel", m_topLevel);
    reader.Optional("m_maxExperienceToMaxLevel", m_maxExperienceToMaxLevel);
}

}  // namespace game
