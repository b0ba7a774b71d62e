// The scene's registry of wander zones and city building areas: a creature
// that wanders asks it for the zone closest to where it stands, then asks
// that zone's outline for a point to walk to.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class OutlineSpline;
class SplineCollider;

// A zone creatures may roam: the outline spline on the same object,
// registered with the scene's manager while the zone lives.
class WanderZone : public platform::Component {
public:
    // The outline of the same object, looked up on first use; null when the
    // object carries none.
    OutlineSpline* Spline();
    bool IsRegistered() const { return m_isRegistered; }

    // Registers with the manager, when one exists and the zone is not yet
    // registered.
    void Start() override;
    void OnDestroy() override;

private:
    platform::Ref<OutlineSpline> m_spline;
    bool m_isRegistered = false;
};

class WanderAreaManager : public platform::Component {
public:
    static constexpr int INITIAL_CAPACITY = 20;

    // The first manager created; null before and after it is destroyed.
    static WanderAreaManager* Instance() { return s_instance.Get(); }

    WanderAreaManager();

    // Adds unless present; removes when present.
    void RegisterWanderZone(WanderZone* zone);
    void UnregisterWanderZone(WanderZone* zone);
    void RegisterSplineCollider(SplineCollider* collider);
    void UnregisterSplineCollider(SplineCollider* collider);

    // Destroyed entries read as empty handles.
    const std::vector<platform::Ref<WanderZone>>& WanderZones() const { return m_splines; }
    const std::vector<platform::Ref<SplineCollider>>& SplineColliders() const {
        return m_splineColliders;
    }
    // The city's primary building area, or null.
    SplineCollider* PrimarySplineCollider() const;
    void SetPrimarySplineCollider(SplineCollider* collider);

    // The first zone whose outline holds position (closestPoint =
    // position), all zones being asked before any distance counts; else the
    // zone whose outline comes nearest on the ground plane (closestPoint =
    // that outline point; the search stops at the first within 1 m). Null,
    // with closestPoint = position, when no zone is registered.
    WanderZone* GetClosestAreaModule(const platform::Vector3& position,
                                     platform::Vector3& closestPoint) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<WanderAreaManager> s_instance;
    std::vector<platform::Ref<WanderZone>> m_splines;
    std::vector<platform::Ref<SplineCollider>> m_splineColliders;
    platform::Ref<SplineCollider> m_primarySplineCollider;
};

}  // namespace game
