// The queries of the physics world: rays, sphere sweeps, overlaps and
// closest points against the colliders.
#include "platform/physics/PhysicsWorldBullet.h"

namespace platform::physics_detail {

// ---- queries ----

float World::Reach(Vector3 origin) const {
    btVector3 min, max;
    m_broadphase.getBroadphaseAabb(min, max);
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 c((corner & 1) != 0 ? max.x() : min.x(),
                        (corner & 2) != 0 ? max.y() : min.y(),
                        (corner & 4) != 0 ? max.z() : min.z());
        reach = std::max(reach, Vector3::Distance(origin, c));
    }
    return reach + 1.0f;
}

bool World::Raycast(Vector3 origin, Vector3 direction, float maxDistance, QueryFilter filter,
                    bool all, std::vector<RaycastHit>& out) {
    const Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f))
        return false;
    Sync(false);
    // A ray reaches no further than the farthest collider: Bullet's hit
    // fractions are single floats, so a needlessly long ray loses precision.
    const float length = std::min(maxDistance, Reach(origin));
    RayQuery query(filter, origin, all, m_rayHits);
    m_dynamics.rayTest(Bt(origin), Bt(origin + d * length), query);
    if (query.hits.empty())
        return false;
    const size_t first = out.size();
    for (const RayQuery::Hit& h : query.hits) {
        RaycastHit hit;
        hit.distance = h.fraction * length;
        hit.point = origin + d * hit.distance;
        hit.normal = Vec(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
        hit.collider = h.state->owner;
        out.push_back(hit);
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const RaycastHit& x, const RaycastHit& y) {
                  if (x.distance != y.distance)
                      return x.distance < y.distance;
                  return x.collider->GetInstanceID() < y.collider->GetInstanceID();
              });
    return true;
}

bool World::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                       QueryFilter filter, RaycastHit* hit) {
    const Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || !(radius >= 0.0f))
        return false;
    Sync(false);
    const float length = std::min(maxDistance, Reach(origin) + radius);
    const btSphereShape sphere(std::max(radius, kMinExtent));
    SweepQuery query(filter, origin, radius);
    const btTransform from(btQuaternion::getIdentity(), Bt(origin));
    const btTransform to(btQuaternion::getIdentity(), Bt(origin + d * length));
    m_dynamics.convexSweepTest(&sphere, from, to, query);
    if (query.best == nullptr)
        return false;
    if (hit != nullptr) {
        hit->distance = query.m_closestHitFraction * length;
        hit->point = Vec(query.point);
        hit->normal = Vec(query.normal.length2() > 0 ? query.normal.normalized() : query.normal);
        hit->collider = query.best->owner;
    }
    return true;
}

void World::Overlap(Vector3 position, float radius, QueryFilter filter, size_t limit,
                    std::vector<Collider*>& out) {
    if (!(radius >= 0.0f) || limit == 0)
        return;
    Sync(false);
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(position)));
    OverlapQuery query(filter, &probe, limit, out);
    m_dynamics.contactTest(&probe, query);
}

bool World::RaycastOne(const Collider& collider, const Ray& ray, float maxDistance,
                       RaycastHit& hit) {
    Sync(false);
    const ColliderState* s = collider.m_state;
    if (s == nullptr || !s->shape || !(maxDistance > 0.0f))
        return false;
    const Vector3 origin = ray.origin();
    const Vector3 d = ray.direction();
    if (d.sqrMagnitude() == 0.0f || Contains(s->geometry, origin))
        return false;
    const Bounds box = BoundsOf(s->geometry);
    const float reach = Vector3::Distance(origin, box.center) + box.extents.magnitude() + 1.0f;
    const float length = std::min(maxDistance, reach);
    RayQuery query(QueryFilter{}, origin, false, m_rayHits);
    btCollisionWorld::rayTestSingle(
        btTransform(btQuaternion::getIdentity(), Bt(origin)),
        btTransform(btQuaternion::getIdentity(), Bt(origin + d * length)), s->object.get(),
        s->shape.get(), s->object->getWorldTransform(), query);
    if (query.hits.empty())
        return false;
    const RayQuery::Hit& h = query.hits.front();
    hit.distance = h.fraction * length;
    hit.point = origin + d * hit.distance;
    hit.normal = Vec(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
    hit.collider = s->owner;
    return true;
}

bool RaycastClosest(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                    bool hitTriggers, RaycastHit* hit) {
    std::vector<RaycastHit> hits;
    const bool found =
        TheWorld().Raycast(origin, direction, maxDistance, {layerMask, hitTriggers}, false, hits);
    if (hit != nullptr)
        *hit = found ? hits.front() : RaycastHit{};
    return found;
}

void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                bool hitTriggers, std::vector<RaycastHit>& out) {
    TheWorld().Raycast(origin, direction, maxDistance, {layerMask, hitTriggers}, true, out);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                bool hitTriggers, RaycastHit* hit) {
    if (hit != nullptr)
        *hit = RaycastHit{};
    return TheWorld().SphereCast(origin, radius, direction, maxDistance, {layerMask, hitTriggers},
                                 hit);
}

void OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers, size_t limit,
                   std::vector<Collider*>& out) {
    TheWorld().Overlap(position, radius, {layerMask, hitTriggers}, limit, out);
}

Vector3 ConvexMeshClosestPoint(const ColliderGeometry& g, Vector3 point, bool& inside) {
    inside = false;
    if (g.mesh == nullptr || g.mesh->vertices().empty())
        return point;
    btConvexHullShape hull;
    for (const Vector3& v : g.mesh->vertices())
        hull.addPoint(Bt(v), false);
    hull.recalcLocalAabb();
    hull.setLocalScaling(Bt(g.scale));
    hull.setMargin(kHullMargin);
    btGjkEpaSolver2::sResults results;
    const btScalar distance =
        btGjkEpaSolver2::SignedDistance(Bt(point), 0, &hull, Pose(g.center, g.rotation), results);
    if (distance == SIMD_INFINITY)
        return point;
    inside = distance < 0;
    return Vec(results.witnesses[0]);
}

}  // namespace platform::physics_detail
