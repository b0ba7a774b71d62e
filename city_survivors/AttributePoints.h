// Points in one survivor attribute: what a survivor carries per attribute,
// and what a recipe requires of the city's active survivors.
#pragma once

#include <cstdint>

#include "city_survivors/CitySurvivorEnums.h"

namespace platform {
class JsonReader;
}

namespace game {

class AttributePoints {
public:
    AttributePoints() = default;
    AttributePoints(CitySurvivorAttributeTypes citySurvivorAttributeType, int32_t points)
        : m_citySurvivorAttributeType(citySurvivorAttributeType), m_points(points) {}

    CitySurvivorAttributeTypes CitySurvivorAttributeType() const {
        return m_citySurvivorAttributeType;
    }
    int32_t Points() const { return m_points; }
    void AddPoints(int32_t pointsToAdd) { m_points += pointsToAdd; }

    // Authored points are never negative.
    bool Deserialize(platform::JsonReader& reader);

    friend bool operator==(const AttributePoints&, const AttributePoints&) = default;

private:
    CitySurvivorAttributeTypes m_citySurvivorAttributeType = CitySurvivorAttributeTypes::None;
    int32_t m_points = 0;
};

}  // namespace game
