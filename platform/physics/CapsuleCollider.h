// A capsule collider: a cylinder with hemispherical caps along one local
// axis. The height is the whole length, caps included; a height below twice
// the radius makes a sphere.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider final : public Collider {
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
    float height() const { return m_height; }
    void SetHeight(float height) {
        m_height = height;
        NoteShapeChange();
    }
    // 0 is the local x axis, 1 y, 2 z; other values are ignored.
    int direction() const { return m_direction; }
    void SetDirection(int direction);

    // Reads "isTrigger", "center", "radius", "height" and "direction".
    void Deserialize(JsonReader& reader) override;
    ColliderGeometry GeometryAt(Vector3 position, Quaternion rotation,
                                Vector3 lossyScale) const override;

private:
    Vector3 m_center = Vector3::zero();
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace platform
