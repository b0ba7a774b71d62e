// How much the city's active survivors shorten bench tasks: for one
// attribute, a curve from the city's active points in it (normalised to
// 0..1 by the total cap) to the multiplier of the task's duration.
#pragma once

#include "city_survivors/CitySurvivorEnums.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class CityData;

class CitySurvivorsReductionTimeCurveSO : public platform::ScriptableObject {
public:
    // "m_citySurvivorAttributeType" (required) and "m_animationCurve" (a
    // keyframed curve; without one the multiplier is 1).
    void Deserialize(platform::JsonReader& reader) override;

    CitySurvivorAttributeTypes CitySurvivorAttributeType() const {
        return m_citySurvivorAttributeType;
    }
    void SetCitySurvivorAttributeType(CitySurvivorAttributeTypes type) {
        m_citySurvivorAttributeType = type;
    }
    void SetAnimationCurve(platform::AnimationCurve curve) { m_animationCurve = std::move(curve); }

    // The curve at the city's active points in the attribute, capped at 12
    // and divided by 12: 1 = unchanged, below 1 = shorter.
    float GetReductionTimeMultiplier(const CityData& cityData) const;

private:
    CitySurvivorAttributeTypes m_citySurvivorAttributeType = CitySurvivorAttributeTypes::None;
    platform::AnimationCurve m_animationCurve =
        platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
};

}  // namespace game
