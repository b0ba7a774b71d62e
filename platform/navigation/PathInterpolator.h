// A walker along a path: its position on the path, how far is left, and the
// look-ahead step that moves it to where the path leaves a circle around the
// agent. Distances along the path are measured in 3D; the circle is planar
// (x, z), the agent's movement plane.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

class PathInterpolator {
public:
    // Starts at the first corner; fewer than two corners leave it invalid.
    void SetPath(const std::vector<Vector3>& corners);
    void Clear();
    bool Valid() const { return m_corners.size() >= 2; }

    Vector3 Position() const { return m_position; }
    // From the current position to the last corner; 0 when invalid.
    float RemainingDistance() const;
    // From the first corner to the last; 0 when invalid.
    float TotalDistance() const { return m_total; }

    // Moves forward (never back) to the point where the path leaves the
    // circle of `radius` around `centre`, or to the end when the rest of the
    // path lies inside it. From a position outside the circle it stays.
    void MoveToCircleIntersection(const Vector3& centre, float radius);

private:
    std::vector<Vector3> m_corners;
    // The segment being walked (from corner m_segment to m_segment + 1).
    size_t m_segment = 0;
    Vector3 m_position;
    float m_distance = 0.0f;
    float m_total = 0.0f;
};

}  // namespace platform
