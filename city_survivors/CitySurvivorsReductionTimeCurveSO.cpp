#include "city_survivors/CitySurvivorsReductionTimeCurveSO.h"

#include <algorithm>

#include "city/CityData.h"
#include "city_survivors/GlobalAttributePointsData.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(CitySurvivorsReductionTimeCurveSO);

void CitySurvivorsReductionTimeCurveSO::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_citySurvivorAttributeType", m_citySurvivorAttributeType, true);
    ReadAnimationCurveField(reader, "m_animationCurve", m_animationCurve, false);
}

float CitySurvivorsReductionTimeCurveSO::GetReductionTimeMultiplier(
    const CityData& cityData) const {
    const GlobalAttributePointsData points =
        cityData.GetAllActivePoints(m_citySurvivorAttributeType);
    // The whole active total counts up to the total cap: six survivors with 3
    // points each read the curve at 1, though the normal points alone stop
    // at 10.
    const int total =
        std::clamp(points.TotalPointsUnclamped(), 0, GlobalAttributePointsData::MAX_TOTAL_POINT);
    const float t =
        static_cast<float>(total) / static_cast<float>(GlobalAttributePointsData::MAX_TOTAL_POINT);
    return m_animationCurve.Evaluate(t);
}

}  // namespace game
