// Soft avoidance: bends a moving actor's velocity around the soft colliders
// near it. Obstacles too close together for the actor to pass between are
// joined into one; each obstacle in reach pushes the actor away (radial) and
// sideways past itself (cross); the sum is smoothed over time and blended into
// the actor's own velocity.
#pragma once

#include <limits>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class JsonReader;
}

namespace game {

class GridEntity;
class SoftCollider;

class SoftEvasion {
public:
    // One obstacle of the work buffer: a collider, or several joined.
    struct ColliderData {
        platform::Vector3 position;
        float radius = 0.0f;
        float hardness = 0.0f;
        bool isHigh = false;
    };
    // The tuning of the force step.
    struct ForceData {
        float radius = 0.0f;  // the actor's own
        float crossForce = 0.0f;
        float radialForce = 0.0f;
        float lookAheadTime = 0.0f;  // seconds
        float maxDist = 0.0f;        // metres
    };
    struct ForceResult {
        platform::Vector3 force;
        // From the nearest tall obstacle's centre to the actor, on the ground.
        platform::Vector3 minDisp;
        // That obstacle's squared ground distance minus its combined radius
        // squared: negative while overlapping, the float maximum with none.
        float minDist = std::numeric_limits<float>::max();
    };

    // Fills `buffer` (at least as long as `colliders`) with the obstacles as
    // an actor of `radius` moving at `velocity` meets them; returns how many.
    // `joined` is the caller's scratch list of the colliders already joined.
    static int JoinPoints(const platform::Vector3& velocity, float radius,
                          const std::vector<platform::Ref<SoftCollider>>& colliders,
                          std::vector<ColliderData>& buffer, std::vector<int>& joined);
    static ForceResult CalculateForce(const platform::Vector3& position,
                                      const platform::Vector3& velocity,
                                      const std::vector<ColliderData>& buffer, int count,
                                      const ForceData& forceData);
    // A debug drawing hook; draws nothing headless.
    static void DrawLine(const platform::Vector3& /*from*/, const platform::Vector3& /*to*/) {}
};

// What a moving actor owns to apply soft avoidance to its velocity. Its
// settings come from the owner's template.
class SoftEvasionModule {
public:
    SoftEvasionModule();
    ~SoftEvasionModule();
    SoftEvasionModule(const SoftEvasionModule&) = delete;
    SoftEvasionModule& operator=(const SoftEvasionModule&) = delete;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value) { m_enabled = value; }
    float Weight() const { return m_weight; }
    // Clamped to [0, 1].
    void SetWeight(float value);
    const SoftEvasion::ForceResult& LastResult() const { return m_lastResult; }
    const std::vector<platform::Ref<SoftCollider>>& SoftColliders() const {
        return m_softColliders;
    }

    // Binds the module to the owner's grid entity: the collider list then
    // follows it from cell to cell. Null unbinds.
    void SetGridEntity(GridEntity* entity);
    // Bound: the colliders around the entity; unbound: every soft collider
    // of the loaded scenes.
    void FindSoftColliders();
    // Refreshes the list from the grid within 3 m of the bound entity.
    void OnGridChanged(int oldX, int oldZ, int newX, int newZ);
    // The velocity bent around the colliders, blended by the weight; also
    // written to `softVelocity`. A disabled module or a weight of 0 returns
    // `velocity` and leaves `softVelocity` alone.
    platform::Vector3 CorrectVelocity(const platform::Vector3& position,
                                      const platform::Vector3& velocity,
                                      platform::Vector3& softVelocity);

    // Optional fields: "m_enabled", "m_weight", "m_radius", "m_crossForce",
    // "m_radialForce", "m_lookAheadTime", "m_maxDist", "m_damping".
    void Deserialize(platform::JsonReader& reader);

    float m_radius = 0.2f;
    float m_crossForce = 8.0f;
    float m_radialForce = 0.0f;
    float m_lookAheadTime = 4.0f;
    float m_maxDist = 0.25f;
    // Time constant of the force smoothing, seconds.
    float m_damping = 0.1f;

private:
    bool m_enabled = true;
    float m_weight = 1.0f;
    std::vector<SoftEvasion::ColliderData> m_data;
    std::vector<int> m_joined;
    platform::Vector3 m_dampedForce;
    SoftEvasion::ForceResult m_lastResult;
    platform::Ref<GridEntity> m_gridEntity;
    bool m_hasGridEntity = false;
    std::vector<platform::Ref<SoftCollider>> m_softColliders;
};

}  // namespace game
