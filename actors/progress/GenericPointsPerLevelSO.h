// How many points (skill points, learning points, threat levels) each player
// level grants, as designer-set rows of level and points.
#pragma once

#include <vector>

#include "platform/assets/ScriptableObject.h"

namespace game {

struct PointElement {
    int m_level = 0;
    int m_point = 0;
};

class GenericPointsPerLevelSO : public platform::ScriptableObject {
public:
    // The points of the first row of that level; 0 when none.
    int GetPointsAtLevel(int level) const;
    int Length() const { return static_cast<int>(m_pointElements.size()); }

    // "m_pointElements": [{"m_level", "m_point"}].
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<PointElement> m_pointElements;
};

}  // namespace game
