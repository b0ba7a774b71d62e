// A box collider: a box of the given size around a centre, both in the
// object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
public:
    const Vector3& center() const { return m_center; }
    void SetCenter(Vector3 center) {
        m_center = center;
        NoteShapeChange();
    }
    const Vector3& size() const { return m_size; }
    void SetSize(Vector3 size) {
        m_size = size;
        NoteShapeChange();
    }

    // Reads "isTrigger", "center" and "size".
    void Deserialize(JsonReader& reader) override;
    ColliderGeometry GeometryAt(Vector3 position, Quaternion rotation,
                                Vector3 lossyScale) const override;

private:
    Vector3 m_center = Vector3::zero();
    Vector3 m_size = Vector3::one();
};

}  // namespace platform
