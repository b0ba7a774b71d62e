// A sphere collider. A scaled object scales the radius by its largest axis.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
public:
    const Vector3& center() const { return m_center; }
    void SetCenter(Vector3 center) {
        m_center = center;
        NoteShapeChange();
    }
    float radius() const { return m_radius; }
    void SetRadius(float radius) {
        m_radius = radius;
        NoteShapeChange();
    }

    // Reads "isTrigger", "center" and "radius".
    void Deserialize(JsonReader& reader) override;
    ColliderGeometry GeometryAt(Vector3 position, Quaternion rotation,
                                Vector3 lossyScale) const override;

private:
    Vector3 m_center = Vector3::zero();
    float m_radius = 0.5f;
};

}  // namespace platform
