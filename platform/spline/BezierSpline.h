// A curve of cubic Bezier segments placed in a scene: end points with two
// control points between each pair, optionally closed into a loop. Level
// content uses it for outlines and paths; the points are serialized in the
// object's local frame and evaluated in world space.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class BezierSpline : public Component {
public:
    // Points in the local frame: end point, control, control, end point, ...
    // so a curve of n segments has 3n + 1 points. Closed, the last end point
    // is the first one.
    int ControlPointCount() const { return static_cast<int>(m_points.size()); }
    // Zero segments for fewer than four points.
    int CurveCount() const { return ControlPointCount() < 4 ? 0 : (ControlPointCount() - 1) / 3; }
    // Local point i; the origin for an index outside the curve.
    Vector3 GetControlPoint(int index) const;
    // Moves one local point (ignored outside the curve); on a closed curve
    // moving the first or last end point moves both. Marks the 2D cache stale.
    void SetControlPoint(int index, const Vector3& point);
    // Replaces every point; refused (false, curve unchanged) unless the count
    // is 3n + 1 with n >= 1.
    bool SetPoints(std::vector<Vector3> points);
    const std::vector<Vector3>& Points() const { return m_points; }

    bool Loop() const { return m_loop; }
    // Closing the curve joins its last end point to the first.
    void SetLoop(bool loop);

    // The world point at normalised parameter t (clamped to [0, 1]) along
    // the whole curve, each segment taking an equal share of t. A curve
    // without segments answers its first point (or the object's position).
    Vector3 GetPoint(float t) const;
    // The same in the local frame.
    Vector3 GetLocalPoint(float t) const;

    // The curve point nearest to position in 3D, sampling t from 0 in steps
    // of clamp(1 / accuracy, 0.001, 0.2) (0.2 when accuracy <= 0) while
    // t < 1; the first of equally near samples wins.
    Vector3 FindNearestPointTo(const Vector3& position, float accuracy) const;

    // The world end points flattened to (x, z), rebuilt by RefreshAll when
    // stale.
    const std::vector<Vector2>& EndPoints2D() const { return m_endPoints2D; }
    bool Is2DCacheStale() const { return m_cacheStale; }
    // Revalidates every end point (a closed curve's last end point follows
    // the first) and rebuilds the 2D cache when it is stale.
    void RefreshAll();

    // "points" (required: arrays of 3 numbers, 3n + 1 of them) and "loop"
    // (optional, false).
    void Deserialize(JsonReader& reader) override;

private:
    void JoinLoop();

    std::vector<Vector3> m_points;
    bool m_loop = false;
    std::vector<Vector2> m_endPoints2D;
    bool m_cacheStale = true;
};

}  // namespace platform
