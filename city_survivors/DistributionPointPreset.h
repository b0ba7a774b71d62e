// How a recruit's attribute points are spread: weighted attributes, each
// pick lowering the picked attribute's weight, so a walkie-talkie can favour
// some attributes over others.
#pragma once

#include <vector>

#include "city_survivors/CitySurvivorEnums.h"
#include "core/math/WeightedRandomGenerator.h"

namespace platform {
class JsonReader;
}

namespace game {

// One attribute a point may go to, with its weight.
class DistributionPoint : public WeightedRandomData {
public:
    DistributionPoint() = default;
    DistributionPoint(CitySurvivorAttributeTypes type, float weight, float reductionPerRoll = 0.0f)
        : WeightedRandomData(weight, reductionPerRoll), m_citySurvivorAttributeType(type) {}

    CitySurvivorAttributeTypes CitySurvivorAttributeType() const {
        return m_citySurvivorAttributeType;
    }

    // "m_citySurvivorAttributeType" (required, not None), "m_weight" and
    // "m_reductionPerRoll" (optional).
    bool Deserialize(platform::JsonReader& reader);

private:
    CitySurvivorAttributeTypes m_citySurvivorAttributeType = CitySurvivorAttributeTypes::None;
};

struct DistributionPointPreset {
    std::vector<DistributionPoint> m_distributionPoints;

    // "m_distributionPoints" (required).
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game
