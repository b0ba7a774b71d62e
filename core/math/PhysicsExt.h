// What surface lies below or along a ray: one cast against the default,
// water and terrain layers gives the top surface, the water depth above it
// and the ground type for footsteps and impact effects.
//
// Every query shares one hit buffer and one scratch list, made once: queries
// run on the main thread only and must not overlap.
#pragma once

#include <array>

#include "core/math/IGroundSurface.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace game {

// The answer of one surface query; a plain value.
class RayHitData {
public:
    RayHitData() = default;
    RayHitData(platform::Vector3 point, platform::Vector3 normal, float height, float depth,
               GroundType surfaceType, platform::Collider* collider, bool stopForceFX)
        : m_point(point),
          m_normal(normal),
          m_height(height),
          m_depth(depth),
          m_surfaceType(surfaceType),
          m_collider(collider),
          m_stopForceFX(stopForceFX) {}

    // Zero point, up normal, nothing else.
    static RayHitData Empty() { return RayHitData(); }

    // The first hit the physics query reported; zero and none when that hit
    // was on the ignored object.
    platform::Vector3 Point() const { return m_point; }
    platform::Collider* Collider() const { return m_collider; }
    // Of the top surface (up when none).
    platform::Vector3 Normal() const { return m_normal; }
    float Height() const { return m_height; }
    // How far the water stands above the top surface; 0 without water.
    float Depth() const { return m_depth; }
    GroundType SurfaceType() const { return m_surfaceType; }
    bool StopForceFX() const { return m_stopForceFX; }

private:
    platform::Vector3 m_point = platform::Vector3::zero();
    platform::Vector3 m_normal = platform::Vector3::up();
    float m_height = 0.0f;
    float m_depth = 0.0f;
    GroundType m_surfaceType = GroundType::Default;
    platform::Collider* m_collider = nullptr;
    bool m_stopForceFX = false;
};

class PhysicsExt {
public:
    static constexpr int DEFAULT = 0;
    static constexpr int WATER = 4;
    static constexpr int TERRAIN = 15;
    static constexpr float RAY_DIST = 11.0f;
    // Default-layer tops are raised by this, so water level with an
    // object's top does not count as covering it.
    static constexpr float EPSILON = 0.01f;
    static constexpr int RAY_MASK = (1 << DEFAULT) | (1 << WATER) | (1 << TERRAIN);
    static constexpr int HIT_BUFFER_SIZE = 10;

    // Whether anything was hit; data is Empty() when not. Hits on
    // objectToIgnore (its own colliders) take no part.
    static bool Raycast(platform::Vector3 origin, platform::Vector3 direction, RayHitData& data,
                        float maxDist = RAY_DIST, int layerMask = RAY_MASK,
                        const platform::GameObject* objectToIgnore = nullptr);
    // Straight down from 2 units above point, with the defaults.
    static bool GroundRaycast(platform::Vector3 point, RayHitData& data,
                              const platform::GameObject* objectToIgnore = nullptr);
    // Empties the scratch list and clears the first nHits buffer entries.
    static void ClearBuffers(int nHits);
};

}  // namespace game
