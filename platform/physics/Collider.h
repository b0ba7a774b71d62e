// Base of the shapes that take part in physics, as components: solid or
// trigger, placed by its object's transform (world position, rotation and
// lossy scale), and in the physics world while it is enabled on an active
// object. A collider moves with the nearest rigidbody on its object or above
// it; without one it is static (it still follows its transform when code
// moves it).
//
// Contacts are raised after each physics step on the enabled components of
// both objects (and of a rigidbody's object when the collider sits below
// it): OnCollisionEnter/Stay/Exit between a simulated body and anything
// solid, OnTriggerEnter/Stay/Exit when a trigger overlaps another collider
// and at least one of the two has a rigidbody, kinematic or not, as in the
// engine. Exit also comes, at once, when either collider is disabled, or its
// object deactivated or destroyed.
#pragma once

#include <cstdint>

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

class MeshCollider;
class Rigidbody;
struct RaycastHit;

namespace physics_detail {
class World;
struct ColliderState;
}  // namespace physics_detail

// A collider's shape in world space, from its fields and a placement.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;                  // world centre; the transform's position for meshes
    Quaternion rotation;             // world rotation, unit length
    Vector3 halfExtents;             // box
    float radius = 0.0f;             // sphere and capsule
    float halfHeight = 0.0f;         // capsule: from the centre to each cap's centre
    int axis = 1;                    // capsule: 0 x, 1 y, 2 z
    Vector3 scale = Vector3::one();  // mesh: applied to its vertices
    const MeshCollider* mesh = nullptr;
    bool convex = false;
    uint32_t meshRevision = 0;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    // The world-space box around the collider; empty (zero) while it is not
    // in the physics world.
    Bounds bounds() const;
    // The nearest rigidbody on the object or above it that is in the world.
    Rigidbody* attachedRigidbody() const;
    // The point of the collider nearest to position; position itself when it
    // is inside. A non-convex mesh has no inside: it answers position.
    Vector3 ClosestPoint(Vector3 position) const;
    // Casts the ray against this collider alone, whatever its layer or
    // trigger flag; false when it is not in the world or the ray starts
    // inside it.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    // The friction of the collider's surface material, combined with the
    // other surface's by product (0 slides freely on anything). A body's
    // contacts use the lowest friction among its colliders. Read from the
    // template's "friction"; changes take effect when the collider next
    // enters the physics world.
    float friction() const { return m_friction; }
    void SetFriction(float friction) { m_friction = friction; }

    // Counts the shape changes of every collider (sizes, centres, meshes),
    // so the physics world can tell that nothing changed since its last sync.
    static std::uint64_t shapeVersion() { return s_shapeVersion; }

    // Reads "isTrigger" and "friction"; the shapes add their own fields.
    void Deserialize(JsonReader& reader) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    // The shape placed at a pose with the given lossy scale.
    virtual ColliderGeometry GeometryAt(Vector3 position, Quaternion rotation,
                                        Vector3 lossyScale) const = 0;
    // The shape where its transform now puts it.
    ColliderGeometry geometry() const;

protected:
    static void NoteShapeChange() { ++s_shapeVersion; }
    Collider() = default;

private:
    friend class physics_detail::World;
    physics_detail::ColliderState* m_state = nullptr;  // owned by the world while in it
    bool m_isTrigger = false;
    float m_friction = 0.6f;
    static inline std::uint64_t s_shapeVersion = 0;
};

}  // namespace platform
