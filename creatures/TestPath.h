// A developer check: whether the straight line between two transforms
// crosses the scene's walkable graph without obstruction.
#pragma once

#include <optional>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Transform;
}

namespace game {

class TestPath : public platform::Component {
public:
    // How far from a point its graph node may lie.
    static constexpr float NEAREST_NODE_DISTANCE = 5.0f;

    // Logs "Valid: {0}" (as an error, so it stands out) for the line
    // between the two transforms.
    void Validate();
    // Missing nodes are the graph points nearest to v1 and v2; without a
    // node or without a graph the line counts as valid, otherwise it is
    // valid when the line cast from v1 to v2 meets no obstruction.
    bool ValidateLine(std::optional<platform::Vector3> n1, std::optional<platform::Vector3> n2,
                      const platform::Vector3& v1, const platform::Vector3& v2) const;
    // The two directions beside one of 8 grid directions (0 to 3 straight,
    // 4 to 7 diagonal).
    static void GetNearestNeighbours(int dir, int& left, int& right);

    void SetEnds(platform::Transform* t1, platform::Transform* t2) {
        m_t1 = t1;
        m_t2 = t2;
    }

private:
    platform::Ref<platform::Transform> m_t1;
    platform::Ref<platform::Transform> m_t2;
};

}  // namespace game
