// The ground area of a city building, bounded by an outline spline on the
// same object: it registers with the scene's wander area manager (or becomes
// its primary area) and gives the building its 2D bounds.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class OutlineSpline;

class SplineCollider : public platform::Component {
public:
    static constexpr float BOUNDS_EXTRUDE = 1.25f;

    bool IsPrimary() const { return m_isPrimary; }
    void SetIsPrimary(bool primary) { m_isPrimary = primary; }
    bool IsRegistered() const { return m_isRegistered; }
    bool IsInit() const { return m_isInit; }
    // The outline; looked up on the same object when unset.
    OutlineSpline* Spline();
    void SetSpline(OutlineSpline* spline);

    // (x, z, width, depth), as last calculated.
    const platform::Vector4& Bounds2D() const { return m_bounds2D; }
    void SetBounds2D(const platform::Vector4& bounds) { m_bounds2D = bounds; }

    // Takes the outline of its object when none is assigned; with a manager,
    // becomes its primary area (primary areas) or registers with it, and is
    // marked registered; marked initialised in every case. Buildings call it
    // when their game view is created.
    void Init();
    // Leaves the manager (clearing its primary area when it is this one).
    void Deregister();
    // Zeros for the primary area; otherwise the refreshed outline's end-point
    // bounds grown by 1.25 m, kept in Bounds2D. Zeros without an outline.
    platform::Vector4 CalcBounds();

    // "m_initOnAwake" (true), "m_isPrimary" (false), "m_bounds2D" ([x, z,
    // width, depth]).
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_initOnAwake = true;
    bool m_isPrimary = false;
    platform::Vector4 m_bounds2D;
    platform::Ref<OutlineSpline> m_spline;
    bool m_isRegistered = false;
    bool m_isInit = false;
};

}  // namespace game
