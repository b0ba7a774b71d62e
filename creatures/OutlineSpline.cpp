/*
 * Turns a closed curve into a flat triangle mesh and answers area questions from it. BuildAreaMesh
 * samples the curve, has Triangulate cut the outline into ears, and stores world-space triangles
 * with their share of the area. It runs once, on the first call of AreaTriangles or
 * ApproximateRadius, so the settings and the transform have to be in place before that.
 * ContainsPoint tests the triangles, GetRandomPoint draws from them by weight, and
 * TryGetRandomPoint combines both with distance, line and spawn limits. CalcBounds does not use
 * the mesh.
 */
#include "creatures/OutlineSpline.h"

#include <algorithm>
#include <cmath>

#include "core/math/GroundPlane.h"
#include "core/util/RenderExtensionMethods.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(OutlineSpline);

using platform::Random;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

constexpr float PI = 3.14159265358979f;

constexpr std::pair<std::string_view, CollisionDetectionMode> kCollisionModeNames[] = {
    {"Convex", CollisionDetectionMode::Convex},
    {"Concave", CollisionDetectionMode::Concave},
    {"Custom", CollisionDetectionMode::Custom},
};

// Twice the signed area of triangle a, b, c, positive for a counter-clockwise turn with x to the
// right and y up. For (0,0), (2,0), (0,3) it is 2 * 3 - 0 * 0 = 6, an area of 3.
float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InTriangle(const Vector3& point, const OutlineSpline::Triangle& triangle) {
    return RenderExtensionMethods::IsInTriangle(
        RenderExtensionMethods::Flatten(point),
        RenderExtensionMethods::Flatten(triangle.corners[0]),
        RenderExtensionMethods::Flatten(triangle.corners[1]),
        RenderExtensionMethods::Flatten(triangle.corners[2]));
}

// Ear clipping of a simple polygon; returns index triples into polygon.
// Collinear corners are dropped first, as they only add slivers; when no
// ear passes the test (a self-touching outline), a convex corner is clipped
// anyway, so the loop always ends.
std::vector<std::array<int, 3>> Triangulate(const std::vector<Vector2>& polygon) {
    std::vector<std::array<int, 3>> triangles;
    std::vector<int> ring;
    for (int i = 0; i < static_cast<int>(polygon.size()); ++i) {
        if (ring.empty() || (polygon[ring.back()] - polygon[i]).sqrMagnitude() > 1e-12f)
            ring.push_back(i);
    }
    while (ring.size() > 1 &&
           (polygon[ring.front()] - polygon[ring.back()]).sqrMagnitude() <= 1e-12f)
        ring.pop_back();
    if (ring.size() < 3)
        return triangles;

    // Shoelace sum over the ring, whose sign gives the winding. A negative sum leads to a
    // reversal, so that a positive Cross means a convex corner in the loop below.
    float doubleArea = 0.0f;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector2 a = polygon[ring[i]];
        const Vector2 b = polygon[ring[(i + 1) % ring.size()]];
        doubleArea += a.x * b.y - b.x * a.y;
    }
    if (doubleArea < 0.0f)
        std::reverse(ring.begin(), ring.end());

    auto collinear = [&](size_t i) {
        const size_t n = ring.size();
        const Vector2 a = polygon[ring[(i + n - 1) % n]];
        const Vector2 b = polygon[ring[i]];
        const Vector2 c = polygon[ring[(i + 1) % n]];
        const float scale = (b - a).magnitude() * (c - b).magnitude();
        // Scaling by both edge lengths makes this a limit on the sine of the turn, the same for
        // small and large outlines. A spike that folds straight back also passes.
        return std::fabs(Cross(a, b, c)) <= 1e-6f * scale;
    };

    while (ring.size() > 3) {
        for (size_t i = 0; i < ring.size() && ring.size() > 3; ++i) {
            if (collinear(i)) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                // Steps back to look at the corner that moved into this place. At i = 0 the
                // unsigned value wraps, and the loop's ++i brings it to 0 again.
                --i;
            }
        }
        if (ring.size() <= 3)
            break;
        const size_t n = ring.size();
        int fallback = -1;
        bool clipped = false;
        // Looks for an ear: a convex corner whose triangle holds no other corner of the ring. Each
        // ear takes one corner away, so a ring of 5 gives 3 triangles if no collinear corner is
        // dropped.
        for (size_t i = 0; i < n; ++i) {
            const int ia = ring[(i + n - 1) % n];
            const int ib = ring[i];
            const int ic = ring[(i + 1) % n];
            const Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross(a, b, c) <= 0.0f)
                continue;  // reflex corner
            if (fallback < 0)
                fallback = static_cast<int>(i);
            bool blocked = false;
            for (int other : ring) {
                if (other == ia || other == ib || other == ic)
                    continue;
                const Vector2 p = polygon[other];
                // A self-touching outline can hold the same position under another index. It would
                // lie on the edge of this triangle and block the ear if it were tested.
                if (p == a || p == b || p == c)
                    continue;
                if (RenderExtensionMethods::IsInTriangle(p, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked)
                continue;
            triangles.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            const size_t i = fallback >= 0 ? static_cast<size_t>(fallback) : 0;
            triangles.push_back({ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (ring.size() == 3 &&
        std::fabs(Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]])) > 0.0f)
        triangles.push_back({ring[0], ring[1], ring[2]});
    return triangles;
}

}  // namespace

void OutlineSpline::BuildAreaMesh() {
    m_meshBuilt = true;
    m_triangles.clear();
    m_radius = 0.0f;
    const int count = std::max(3, m_vertexCount);
    std::vector<Vector3> local;
    std::vector<Vector2> flat;
    local.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // The parameter stops short of 1, where a closed curve is back at its start: with 50
        // vertices it runs from 0 to 0.98.
        const Vector3 p = GetLocalPoint(static_cast<float>(k) / static_cast<float>(count));
        local.push_back(p);
        flat.emplace_back(p.x, p.z);
    }
    const platform::Transform* tr = transform();
    std::vector<Vector3> world;
    world.reserve(local.size());
    for (const Vector3& p : local)
        world.push_back(tr != nullptr ? tr->TransformPoint(p) : p);

    float total = 0.0f;
    // Triangulation works on local x and z, but its indices fit world as well, since both lists
    // keep the sampling order. Weights are taken from world positions, so the object's scale and
    // rotation count.
    for (const auto& [a, b, c] : Triangulate(flat)) {
        Triangle triangle;
        triangle.corners = {world[a], world[b], world[c]};
        const Vector2 pa = RenderExtensionMethods::Flatten(world[a]);
        const Vector2 pb = RenderExtensionMethods::Flatten(world[b]);
        const Vector2 pc = RenderExtensionMethods::Flatten(world[c]);
        triangle.weight = std::fabs(Cross(pa, pb, pc)) * 0.5f;
        total += triangle.weight;
        m_triangles.push_back(triangle);
    }
    // Areas of 3 and 1 become weights of 0.75 and 0.25. With a total of 0 the weights are 0, which
    // avoids the division.
    for (Triangle& triangle : m_triangles)
        triangle.weight = total > 0.0f ? triangle.weight / total : 0.0f;

    if (!m_triangles.empty()) {
        Vector2 min = RenderExtensionMethods::Flatten(m_triangles[0].corners[0]);
        Vector2 max = min;
        for (const Triangle& triangle : m_triangles) {
            for (const Vector3& corner : triangle.corners) {
                min = Vector2::Min(min, RenderExtensionMethods::Flatten(corner));
                max = Vector2::Max(max, RenderExtensionMethods::Flatten(corner));
            }
        }
        const Vector2 half = (max - min) * 0.5f;
        m_radius = half.magnitude();
    }
}

const std::vector<OutlineSpline::Triangle>& OutlineSpline::AreaTriangles() {
    if (!m_meshBuilt)
        BuildAreaMesh();
    return m_triangles;
}

float OutlineSpline::ApproximateRadius() {
    if (!m_meshBuilt)
        BuildAreaMesh();
    return m_radius;
}

bool OutlineSpline::ContainsPoint(const Vector3& point) {
    for (const Triangle& triangle : AreaTriangles()) {
        if (InTriangle(point, triangle))
            return true;
    }
    return false;
}

Vector3 OutlineSpline::GetRandomPoint() {
    const std::vector<Triangle>& triangles = AreaTriangles();
    if (triangles.empty()) {
        const Vector3 p = transform() != nullptr ? transform()->position() : Vector3::zero();
        return {p.x, 0.0f, p.z};
    }
    // Walks down the weights, so a triangle is chosen in proportion to its area: with 0.75 and
    // 0.25, a draw of 0.8 leaves 0.05 after the first and drops below 0 at the second.
    float r = Random::value();
    size_t chosen = 0;
    for (; chosen < triangles.size(); ++chosen) {
        r -= triangles[chosen].weight;
        if (r <= 0.0f)
            break;
    }
    // Rounding can leave a little of r after the last weight.
    if (chosen == triangles.size())
        chosen = triangles.size() - 1;
    const Triangle& triangle = triangles[chosen];
    const Vector3 p1 = triangle.corners[0];
    const Vector3 e1 = triangle.corners[1] - p1;
    const Vector3 e2 = triangle.corners[2] - p1;
    Vector3 q;
    // The two edges span a parallelogram of which the triangle is half, so about every second draw
    // is kept and the kept ones are spread evenly. If no draw passes, the last one is used.
    for (int draw = 0; draw < MAX_ATTEMPTS; ++draw) {
        const float a = Random::value();
        const float b = Random::value();
        q = p1 + e1 * a + e2 * b;
        if (InTriangle(q, triangle))
            break;
    }
    return {q.x, 0.0f, q.z};
}

Vector3 OutlineSpline::GetRandomPoint(const Vector3& startPos, float minDist, float maxDist,
                                      bool raycast) {
    // The spawn position has no effect here, since FLOAT_MAX as the last limit switches that check
    // off.
    return GetRandomPoint(startPos, Vector3::zero(), minDist, maxDist, raycast, FLOAT_MAX);
}

Vector3 OutlineSpline::GetRandomPoint(const Vector3& startPos, const Vector3& spawnPos,
                                      float minDist, float maxDist, bool raycast,
                                      float maxDistFromSpawn) {
    Vector3 point;
    TryGetRandomPoint(startPos, spawnPos, minDist, maxDist, raycast, maxDistFromSpawn, point);
    return point;
}

// Samples the line at n inner points, leaving out both ends. A start outside is allowed: the line
// fails only when it leaves the area after the start or an earlier sample was inside.
bool OutlineSpline::RayTest(const Vector3& startPos, const Vector3& candidate, float distance,
                            bool startInside) {
    // The floor of 0.01 keeps a zero or negative step out of the division. With step 0.5 and a cap
    // of 20, a distance of 5 gives 10 samples, 30 gives 60 cut to 20, and 0.3 is raised to 2.
    const float step = std::max(0.01f, m_rayStep);
    const float steps =
        std::max(2.0f, std::min(distance / step, static_cast<float>(m_maxRaySteps)));
    const int n = static_cast<int>(std::nearbyint(steps));
    bool wasInside = startInside;
    for (int k = 1; k <= n; ++k) {
        const Vector3 p =
            startPos + (candidate - startPos) * (static_cast<float>(k) / static_cast<float>(n + 1));
        ++m_raySamples;
        if (ContainsPoint(p))
            wasInside = true;
        else if (wasInside)
            return false;
    }
    return true;
}

bool OutlineSpline::TryGetRandomPoint(const Vector3& startPos, const Vector3& spawnPos,
                                      float minDist, float maxDist, bool raycast,
                                      float maxDistFromSpawn, Vector3& point) {
    const bool inside = ContainsPoint(startPos);
    const float radius = ApproximateRadius();
    const float span = maxDist - minDist;
    // Drawing from the whole area suits a wide ring of allowed distances; with a narrow one most
    // draws would miss it. For radius 20 and minDist 5, maxDist 30 qualifies (30 > 15, span 25),
    // while maxDist 10 does not, and points are then drawn from the ring itself.
    const bool wholeArea = maxDist > 0.75f * radius && span >= 0.1f * maxDist && span >= 0.1f &&
                           span >= 0.01f * radius;
    const bool limited = maxDist < FLOAT_MAX;

    if (!inside) {
        const Vector3 nearest = FindNearestPointTo(startPos, 50.0f);
        // From far outside, getting back to the area comes first: with maxDist 10 and the nearest
        // point 6 away, that point is returned without an attempt, and minDist, raycast and the
        // spawn limit are not checked.
        if (limited && HorizontalDistance(startPos, nearest) > maxDist / 2.0f) {
            point = nearest;
            return true;
        }
    }

    Vector3 candidate = startPos;
    bool accepted = false;
    int attempts = 0;
    while (attempts < MAX_ATTEMPTS && !accepted) {
        ++attempts;
        bool passed;
        float distance;
        if (wholeArea) {
            candidate = GetRandomPoint();
            distance = HorizontalDistance(startPos, candidate);
            if (limited && (distance > maxDist || distance < minDist)) {
                // Leaves a point one unit from startPos towards the draw, so that if no attempt
                // succeeds the result can be a short step instead of a point out of range.
                candidate = startPos + (candidate - startPos).normalized();
                continue;
            }
            passed = !raycast || RayTest(startPos, candidate, distance, inside);
        } else {
            // The distance is drawn evenly, not by area, so points lie denser towards minDist.
            const float dist = Random::Range(minDist, maxDist);
            const float angle = Random::Range(-PI, PI);
            candidate = {startPos.x + dist * std::cos(angle), 0.0f,
                         startPos.z + dist * std::sin(angle)};
            if (!ContainsPoint(candidate))
                continue;
            distance = HorizontalDistance(startPos, candidate);
            passed = !raycast || RayTest(startPos, candidate, distance, inside);
        }
        if (passed && maxDistFromSpawn < FLOAT_MAX &&
            HorizontalDistance(candidate, spawnPos) > maxDistFromSpawn)
            passed = false;
        accepted = passed;
    }
    m_attempts += attempts;
    point = candidate;
    return accepted;
}

Vector4 OutlineSpline::CalcBounds(float extrude) const {
    const std::vector<Vector3>& points = Points();
    if (points.empty())
        return {-extrude, -extrude, 2.0f * extrude, 2.0f * extrude};
    const platform::Transform* tr = transform();
    Vector2 min(FLOAT_MAX, FLOAT_MAX);
    Vector2 max(-FLOAT_MAX, -FLOAT_MAX);
    // Every third point is an end point of a curve piece; the handles between them are left out.
    // End points spanning (2, 3) to (8, 5) with extrude 1 give (1, 2, 8, 4).
    for (size_t i = 0; i < points.size(); i += 3) {
        const Vector3 p = tr != nullptr ? tr->TransformPoint(points[i]) : points[i];
        min = Vector2::Min(min, {p.x, p.z});
        max = Vector2::Max(max, {p.x, p.z});
    }
    return {min.x - extrude, min.y - extrude, max.x - min.x + 2.0f * extrude,
            max.y - min.y + 2.0f * extrude};
}

void OutlineSpline::Deserialize(platform::JsonReader& reader) {
    BezierSpline::Deserialize(reader);
    // A count below 3 is reported and replaced by the default. m_rayStep is read without a check,
    // as RayTest applies its own lower limit.
    if (reader.Optional("m_vertexCount", m_vertexCount) && m_vertexCount < 3) {
        reader.Error("m_vertexCount", "must be 3 or more");
        m_vertexCount = 50;
    }
    reader.Optional("m_rayStep", m_rayStep);
    if (reader.Optional("m_maxRaySteps", m_maxRaySteps) && m_maxRaySteps < 1) {
        reader.Error("m_maxRaySteps", "must be 1 or more");
        m_maxRaySteps = 20;
    }
    reader.OptionalEnum("m_collisionDetectionMode", m_collisionDetectionMode, kCollisionModeNames);
}

}  // namespace game
