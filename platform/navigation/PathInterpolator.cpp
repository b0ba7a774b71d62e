/*
 * Moves a point forward along a polyline of corners and tracks how much of it is left. SetPath
 * must supply at least two corners; otherwise the path stays empty. Circle tests use only x and z,
 * while travelled and total lengths are measured in 3D.
 */
#include "platform/navigation/PathInterpolator.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float PlanarSqrDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

void PathInterpolator::SetPath(const std::vector<Vector3>& corners) {
    Clear();
    if (corners.size() < 2)
        return;
    m_corners = corners;
    m_position = corners.front();
    for (size_t i = 0; i + 1 < m_corners.size(); ++i)
        m_total += Vector3::Distance(m_corners[i], m_corners[i + 1]);
}

void PathInterpolator::Clear() {
    m_corners.clear();
    m_segment = 0;
    m_position = Vector3();
    m_distance = 0.0f;
    m_total = 0.0f;
}

float PathInterpolator::RemainingDistance() const {
    // Rounding in the summed steps could push the travelled distance just past the total, hence
    // the floor at 0.
    return Valid() ? std::max(m_total - m_distance, 0.0f) : 0.0f;
}

void PathInterpolator::MoveToCircleIntersection(const Vector3& centre, float radius) {
    if (!Valid())
        return;
    const float sqrRadius = radius * radius;
    // With the position already outside the circle there is no exit to look for, so it stays put.
    if (PlanarSqrDistance(m_position, centre) > sqrRadius)
        return;
    while (m_segment + 1 < m_corners.size()) {
        const Vector3& end = m_corners[m_segment + 1];
        if (PlanarSqrDistance(end, centre) <= sqrRadius) {
            m_distance += Vector3::Distance(m_position, end);
            m_position = end;
            // Leaving m_segment on the last segment keeps m_segment + 1 a valid corner index.
            if (m_segment + 2 == m_corners.size())
                return;  // the whole rest lies inside: stay on the last corner
            ++m_segment;
            continue;
        }
        // The start is inside and the end outside: the larger root of
        // |start + t (end - start) - centre| = radius lies in (0, 1].
        const float ax = m_position.x - centre.x;
        const float az = m_position.z - centre.z;
        const float dx = end.x - m_position.x;
        const float dz = end.z - m_position.z;
        const float a = dx * dx + dz * dz;
        const float b = 2.0f * (ax * dx + az * dz);
        const float c = ax * ax + az * az - sqrRadius;
        const float disc = std::max(b * b - 4.0f * a * c, 0.0f);
        // Start and end differ in x or z here, so a is not 0. For a circle of radius 1 round the
        // start and an end 4 m away: a = 16, b = 0, c = -1, t = 8 / 32 = 0.25, which is 1 m along.
        const float t = std::clamp((-b + std::sqrt(disc)) / (2.0f * a), 0.0f, 1.0f);
        const Vector3 point = m_position + (end - m_position) * t;
        m_distance += Vector3::Distance(m_position, point);
        m_position = point;
        return;
    }
}

}  // namespace platform
