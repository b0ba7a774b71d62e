#include "actors/progress/GenericPointsPerLevelSO.h"

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(GenericPointsPerLevelSO);

int GenericPointsPerLevelSO::GetPointsAtLevel(int level) const {
    for (const PointElement& element : m_pointElements) {
        if (element.m_level == level)
            return element.m_point;
    }
    return 0;
}

void GenericPointsPerLevelSO::Deserialize(platform::JsonReader& reader) {
    reader.Array(
        "m_pointElements",
        [this](platform::JsonReader& element, size_t) {
            PointElement row;
            element.Required("m_level", row.m_level);
            element.Required("m_point", row.m_point);
            m_pointElements.push_back(row);
        },
        false);
}

}  // namespace game
