// An experience model drawn as a designer curve from normalised experience
// (0 to 1 of the experience of the top level) to normalised level (0 to 1 of
// the top level), with its inverse for the way back.
#pragma once

#include "actors/progress/ExperienceModuleGeneric.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class CurveExperienceModule : public ExperienceModuleGeneric {
public:
    // Rebuilds the inverted curve: every key with time and value swapped and
    // reciprocal tangents (a flat key becomes a step).
    void CalculateInverseCurve();

    float GetNeededExpToLevelUp(int level) const override;
    float GetLevelTotalExp(int level) const override;
    int GetLevel(float totalExp, bool minLevelReturnsOne) const override;
    // -1 at the top level.
    float GetLevelProgress(float experience) const override;
    int GetMaxLevel() const override;

    // Fields: "m_experienceCurve" (keys [time, value] or [time, value, in,
    // out]), "m_topLevel", "m_maxExperienceToMaxLevel", all optional.
    void Deserialize(platform::JsonReader& reader) override;
    // The inverse is built from the curve as read.
    void OnLoaded() override { CalculateInverseCurve(); }

    platform::AnimationCurve m_experienceCurve;
    platform::AnimationCurve m_invertedExperienceCurve;
    float m_topLevel = 100.0f;
    float m_maxExperienceToMaxLevel = 100.0f;
};

}  // namespace game
