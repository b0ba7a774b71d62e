// A closed outline curve that bounds an area of a level: wander zones,
// spawn areas and city building areas. On top of the curve it answers area
// queries from a triangulated mesh of its outline: containment, uniform and
// distance-constrained random points, and bounds.
#pragma once

#include <array>
#include <limits>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/spline/BezierSpline.h"

namespace game {

enum class CollisionDetectionMode { Convex = 0, Concave = 1, Custom = 2 };

class OutlineSpline : public platform::BezierSpline {
public:
    static constexpr float FLOAT_MAX = std::numeric_limits<float>::max();
    static constexpr int MAX_ATTEMPTS = 1000;

    // Per-asset settings.
    int VertexCount() const { return m_vertexCount; }
    void SetVertexCount(int count) { m_vertexCount = count; }
    float RayStep() const { return m_rayStep; }
    void SetRayStep(float step) { m_rayStep = step; }
    int MaxRaySteps() const { return m_maxRaySteps; }
    CollisionDetectionMode CollisionMode() const { return m_collisionDetectionMode; }

    // True when the horizontal projection of point lies in a triangle of the
    // area mesh (edges count as inside). Builds the mesh on first use.
    bool ContainsPoint(const platform::Vector3& point);
    // A uniformly distributed point of the area at height 0; the object's
    // ground position when the outline encloses no area.
    platform::Vector3 GetRandomPoint();
    // The wander query with the spawn position at the origin and no spawn limit.
    platform::Vector3 GetRandomPoint(const platform::Vector3& startPos, float minDist,
                                     float maxDist, bool raycast);
    // A point to walk to from startPos: inside the area, between minDist and
    // maxDist away (horizontally; maxDist at the float maximum means no
    // limit), reachable along a straight line that does not leave the area
    // once inside when raycast is set, and within maxDistFromSpawn of
    // spawnPos. When every attempt fails the last candidate is returned,
    // which may break those limits; TryGetRandomPoint tells that case apart.
    platform::Vector3 GetRandomPoint(const platform::Vector3& startPos,
                                     const platform::Vector3& spawnPos, float minDist,
                                     float maxDist, bool raycast, float maxDistFromSpawn);
    // The same query; false (point = the last candidate) when no attempt
    // was accepted.
    bool TryGetRandomPoint(const platform::Vector3& startPos, const platform::Vector3& spawnPos,
                           float minDist, float maxDist, bool raycast, float maxDistFromSpawn,
                           platform::Vector3& point);

    // (min x - extrude, min z - extrude, width + 2 extrude, depth + 2 extrude)
    // over the world end points (not the curve), as (x, z, width, depth).
    platform::Vector4 CalcBounds(float extrude) const;

    // The area mesh: world-space triangles, built once and kept.
    struct Triangle {
        std::array<platform::Vector3, 3> corners;
        float weight = 0.0f;  // its area over the total area
    };
    const std::vector<Triangle>& AreaTriangles();
    // The half diagonal of the world-space bounding rectangle of the mesh.
    float ApproximateRadius();

    // Counters of the random-point queries, for developer tools.
    int AttemptsMade() const { return m_attempts; }
    int RaySamplesMade() const { return m_raySamples; }
    void ResetCounters() {
        m_attempts = 0;
        m_raySamples = 0;
    }

    // The curve's fields plus "m_vertexCount" (3 or more), "m_rayStep",
    // "m_maxRaySteps" (1 or more) and "m_collisionDetectionMode".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void BuildAreaMesh();
    // Accepts a candidate when the straight line from startPos to it, once
    // inside the area, stays inside.
    bool RayTest(const platform::Vector3& startPos, const platform::Vector3& candidate,
                 float distance, bool startInside);

    int m_vertexCount = 50;
    float m_rayStep = 0.5f;
    int m_maxRaySteps = 20;
    CollisionDetectionMode m_collisionDetectionMode = CollisionDetectionMode::Concave;

    bool m_meshBuilt = false;
    std::vector<Triangle> m_triangles;
    float m_radius = 0.0f;
    int m_attempts = 0;
    int m_raySamples = 0;
};

}  // namespace game
