/*
 * Ties a collider component to the physics world and answers geometric questions about its shape.
 * Enabling and disabling add and remove it there, while changes to the trigger flag or the parent
 * only mark attachments dirty, and only while m_state is set. Queries build a ColliderGeometry
 * from the current world pose, which the functions in physics_detail then switch on by kind. That
 * geometry is already in world units, except for mesh vertices, which are scaled as they are read.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::~Collider() {
    // Reached without OnDisable only when objects die at shutdown.
    if (m_state != nullptr)
        physics_detail::RemoveCollider(this, false);
}

void Collider::SetIsTrigger(bool trigger) {
    if (m_isTrigger == trigger)
        return;
    m_isTrigger = trigger;
    if (m_state != nullptr)
        physics_detail::MarkAttachmentsDirty();
}

// Without m_state the result is a default Bounds, not the box the shape would have; ClosestPoint
// makes no such check.
Bounds Collider::bounds() const {
    if (m_state == nullptr)
        return Bounds();
    return physics_detail::BoundsOf(geometry());
}

// The search starts at the collider's own object, so the nearest body wins. A disabled or inactive
// body is passed over and the walk goes on to the parents.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        if (body != nullptr && body->isActiveAndEnabled())
            return body;
    }
    return nullptr;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    return physics_detail::ClosestPointOn(geometry(), position);
}

ColliderGeometry Collider::geometry() const {
    const Transform* t = transform();
    return GeometryAt(t->position(), t->rotation(), t->lossyScale());
}

void Collider::Deserialize(JsonReader& reader) {
    bool trigger = m_isTrigger;
    reader.Optional("isTrigger", trigger);
    // Goes through the setter so that a changed flag also marks the attachments dirty; an
    // unchanged one costs nothing.
    SetIsTrigger(trigger);
    float friction = m_friction;
    if (reader.Optional("friction", friction)) {
        // NaN fails the first comparison and infinity the second. Either way the error is reported
        // and the old friction stays.
        if (friction >= 0.0f && std::isfinite(friction))
            m_friction = friction;
        else
            reader.Error("friction", "must be a finite number, not negative");
    }
}

void Collider::OnEnable() {
    physics_detail::AddCollider(this);
}

void Collider::OnDisable() {
    physics_detail::RemoveCollider(this, true);
}

void Collider::OnTransformParentChanged() {
    if (m_state != nullptr)
        physics_detail::MarkAttachmentsDirty();
}

namespace physics_detail {
namespace {

Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::right() : axis == 2 ? Vector3::forward() : Vector3::up();
}

// Gives the centres of the two caps, not the tips. An upright capsule with halfHeight 0.5 and
// radius 0.5 has its segment from -0.5 to 0.5 about the centre, while the shape reaches from -1 to
// 1.
void CapsuleSegment(const ColliderGeometry& g, Vector3& a, Vector3& b) {
    const Vector3 half = g.rotation * AxisVector(g.axis) * g.halfHeight;
    a = g.center - half;
    b = g.center + half;
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float lengthSq = ab.sqrMagnitude();
    // A capsule with no straight part has both ends in one place; returning here avoids dividing
    // by zero.
    if (lengthSq <= 0.0f)
        return a;
    return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / lengthSq);
}

// The point at radius from centre towards p, or p when it is within it.
Vector3 OntoBall(Vector3 centre, float radius, Vector3 p) {
    const Vector3 d = p - centre;
    const float distanceSq = d.sqrMagnitude();
    if (distanceSq <= radius * radius)
        return p;
    // The distance is above zero here, since a point at the centre has already returned. With
    // radius 1 and p 4 away, the offset is scaled by 0.25.
    return centre + d * (radius / std::sqrt(distanceSq));
}

// Only takes off rotation and offset, because halfExtents already include the object's scale.
Vector3 BoxLocal(const ColliderGeometry& g, Vector3 p) {
    return Quaternion::Inverse(g.rotation) * (p - g.center);
}

bool InsideBox(const ColliderGeometry& g, Vector3 local) {
    return std::fabs(local.x) <= g.halfExtents.x && std::fabs(local.y) <= g.halfExtents.y &&
           std::fabs(local.z) <= g.halfExtents.z;
}

Vector3 AbsVector(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

Vector3 ClosestPointOn(const ColliderGeometry& g, Vector3 p) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            const Vector3 local = BoxLocal(g, p);
            // Returning p itself keeps an inside point exact, free of rounding from the turn into
            // box space and back. Outside, each axis is clamped alone: with half extents of 1,
            // local (3, 0.5, 0) becomes (1, 0.5, 0).
            if (InsideBox(g, local))
                return p;
            const Vector3 clamped(Mathf::Clamp(local.x, -g.halfExtents.x, g.halfExtents.x),
                                  Mathf::Clamp(local.y, -g.halfExtents.y, g.halfExtents.y),
                                  Mathf::Clamp(local.z, -g.halfExtents.z, g.halfExtents.z));
            return g.center + g.rotation * clamped;
        }
        case ColliderGeometry::Kind::Sphere:
            return OntoBall(g.center, g.radius, p);
        case ColliderGeometry::Kind::Capsule: {
            Vector3 a, b;
            CapsuleSegment(g, a, b);
            return OntoBall(ClosestOnSegment(a, b, p), g.radius, p);
        }
        case ColliderGeometry::Kind::Mesh:
            if (g.convex && g.mesh != nullptr && !g.mesh->vertices().empty()) {
                bool inside = false;
                const Vector3 closest = ConvexMeshClosestPoint(g, p, inside);
                return inside ? p : closest;
            }
            // A mesh that is not convex, or has no vertices, gives p back unchanged. Contains is
            // false in the same case, so getting p back does not prove that it lies inside.
            return p;
    }
    return p;
}

// Points exactly on the surface of a box, sphere or capsule count as inside.
bool Contains(const ColliderGeometry& g, Vector3 p) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            return InsideBox(g, BoxLocal(g, p));
        case ColliderGeometry::Kind::Sphere:
            return (p - g.center).sqrMagnitude() <= g.radius * g.radius;
        case ColliderGeometry::Kind::Capsule: {
            Vector3 a, b;
            CapsuleSegment(g, a, b);
            return (p - ClosestOnSegment(a, b, p)).sqrMagnitude() <= g.radius * g.radius;
        }
        case ColliderGeometry::Kind::Mesh:
            if (g.convex && g.mesh != nullptr && !g.mesh->vertices().empty()) {
                bool inside = false;
                ConvexMeshClosestPoint(g, p, inside);
                return inside;
            }
            return false;
    }
    return false;
}

Bounds BoundsOf(const ColliderGeometry& g) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            // Each half axis is rotated and its absolute parts are summed, giving the tightest
            // axis-aligned box. A cube with half extents of 1 turned 45 degrees about y reaches
            // 0.707 + 0.707 = 1.414 along x; the doubling below is for Bounds, which takes the
            // full size.
            const Vector3 extents = AbsVector(g.rotation * Vector3(g.halfExtents.x, 0, 0)) +
                                    AbsVector(g.rotation * Vector3(0, g.halfExtents.y, 0)) +
                                    AbsVector(g.rotation * Vector3(0, 0, g.halfExtents.z));
            return Bounds(g.center, extents * 2.0f);
        }
        case ColliderGeometry::Kind::Sphere:
            return Bounds(g.center, Vector3::one() * (2.0f * g.radius));
        case ColliderGeometry::Kind::Capsule: {
            Vector3 a, b;
            CapsuleSegment(g, a, b);
            Bounds bounds;
            // The radius is added on all axes after the ends are sorted, as either end may be the
            // lower one.
            bounds.SetMinMax(Vector3::Min(a, b) - Vector3::one() * g.radius,
                             Vector3::Max(a, b) + Vector3::one() * g.radius);
            return bounds;
        }
        case ColliderGeometry::Kind::Mesh: {
            Bounds bounds(g.center, Vector3::zero());
            if (g.mesh == nullptr || g.mesh->vertices().empty())
                return bounds;
            // The box starts at the first vertex rather than at the centre, which may lie outside
            // the mesh and would stretch the bounds.
            bool first = true;
            for (const Vector3& v : g.mesh->vertices()) {
                const Vector3 world = g.center + g.rotation * Vector3::Scale(v, g.scale);
                if (first) {
                    bounds = Bounds(world, Vector3::zero());
                    first = false;
                } else {
                    bounds.Encapsulate(world);
                }
            }
            return bounds;
        }
    }
    return Bounds();
}

}  // namespace physics_detail
}  // namespace platform
