// Engine-internal: how the components and the settings of platform/physics
// reach the Bullet world, which lives in PhysicsWorld.cpp alone so that
// Bullet's headers stay out of every other file. Game code never includes
// this.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace platform {

class Collider;
class Joint;
class Rigidbody;
struct ColliderGeometry;

namespace physics_detail {

// Lifecycle of the components. Removing a collider raises the exit calls of
// the contacts it was in (unless it is being destroyed without its
// OnDisable, at shutdown).
void AddCollider(Collider* collider);
void RemoveCollider(Collider* collider, bool raiseExits);
void AddBody(Rigidbody* body);
void RemoveBody(Rigidbody* body);
void AddJoint(Joint* joint);
void RemoveJoint(Joint* joint);

// A change that may move colliders between bodies (a trigger flag, a parent,
// a body turning kinematic) is picked up at the next sync.
void MarkAttachmentsDirty();
void ApplyBodySettings(Rigidbody* body);
// A MovePosition or MoveRotation waits for the next step.
void QueueBodyMove(Rigidbody* body);
void OnGravityChanged();
void OnLayerMatrixChanged();
void SyncTransforms();

// The queries behind Physics. Hits are sorted nearest first and hold one
// entry per collider.
bool RaycastClosest(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                    bool hitTriggers, RaycastHit* hit);
void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                bool hitTriggers, std::vector<RaycastHit>& out);
bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                bool hitTriggers, RaycastHit* hit);
// Appends at most `limit` colliders.
void OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers, size_t limit,
                   std::vector<Collider*>& out);

// Shape maths without Bullet (Collider.cpp), and the convex-mesh cases that
// need it (PhysicsWorld.cpp).
Vector3 ClosestPointOn(const ColliderGeometry& geometry, Vector3 point);
bool Contains(const ColliderGeometry& geometry, Vector3 point);
Bounds BoundsOf(const ColliderGeometry& geometry);
// The nearest point of a convex mesh's hull; inside tells whether point lies
// within it.
Vector3 ConvexMeshClosestPoint(const ColliderGeometry& geometry, Vector3 point, bool& inside);

}  // namespace physics_detail
}  // namespace platform
