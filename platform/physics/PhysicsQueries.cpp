// The queries of the physics world: rays, sphere sweeps, overlaps and
// closest points against the colliders.
#include "platform/physics/PhysicsWorldBullet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::physics_detail {

namespace {

// ---- exact rays against the primitive shapes ----
//
// Bullet casts rays against convex shapes by iterating GJK, which costs a
// frame of many bullets most of its time; spheres, capsules and boxes have
// closed forms. Each answers where a ray from outside the shape (the
// queries leave out colliders holding the origin) first enters it, at t
// metres along the unit direction d, no further than maxT, and the outward
// normal there. The sizes are those of the Bullet shapes, thickness floors
// included, so that meshes (still cast by Bullet) and primitives meet the
// same surfaces.

struct RayEntry {
    float t = 0.0f;
    Vector3 normal;
};

bool RaySphere(Vector3 origin, Vector3 d, Vector3 centre, float radius, float maxT,
               RayEntry& entry) {
    const Vector3 oc = origin - centre;
    const float b = Vector3::Dot(oc, d);
    const float c = oc.sqrMagnitude() - radius * radius;
    if (c > 0.0f && b > 0.0f)
        return false;  // outside and heading away
    const float disc = b * b - c;
    if (disc < 0.0f)
        return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxT)
        return false;
    entry.t = t;
    entry.normal = (oc + d * t) / radius;
    return true;
}

bool RayCapsule(Vector3 origin, Vector3 d, const ColliderGeometry& g, float maxT, RayEntry& entry) {
    const float radius = std::max(g.radius, kMinExtent);
    const Vector3 axis = g.rotation * (g.axis == 0   ? Vector3::right()
                                       : g.axis == 2 ? Vector3::forward()
                                                     : Vector3::up());
    const Vector3 a = g.center - axis * g.halfHeight;
    const Vector3 b = g.center + axis * g.halfHeight;
    // The capsule is the union of its side and its two end balls, and the
    // origin lies outside all three: it enters where it enters the first.
    bool found = false;
    RayEntry best;
    best.t = maxT;
    RayEntry part;
    if (RaySphere(origin, d, a, radius, best.t, part)) {
        best = part;
        found = true;
    }
    if (RaySphere(origin, d, b, radius, best.t, part)) {
        best = part;
        found = true;
    }
    const float length = 2.0f * g.halfHeight;
    if (length > 0.0f) {
        // The side: the infinite cylinder about the axis, entered between
        // the end balls' centres.
        const Vector3 oa = origin - a;
        const Vector3 dPerp = d - axis * Vector3::Dot(d, axis);
        const Vector3 oPerp = oa - axis * Vector3::Dot(oa, axis);
        const float qa = dPerp.sqrMagnitude();
        const float qb = Vector3::Dot(oPerp, dPerp);
        const float qc = oPerp.sqrMagnitude() - radius * radius;
        if (qa > 1e-12f && qc > 0.0f && qb < 0.0f) {
            const float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                const float t = (-qb - std::sqrt(disc)) / qa;
                const float along = Vector3::Dot(oa + d * t, axis);
                if (t >= 0.0f && t <= best.t && along >= 0.0f && along <= length) {
                    best.t = t;
                    best.normal = (oPerp + dPerp * t) / radius;
                    found = true;
                }
            }
        }
    }
    if (found)
        entry = best;
    return found;
}

bool RayBox(Vector3 origin, Vector3 d, const ColliderGeometry& g, float maxT, RayEntry& entry) {
    const Quaternion inverse = Quaternion::Inverse(g.rotation);
    const Vector3 o = inverse * (origin - g.center);
    const Vector3 dir = inverse * d;
    const float half[3] = {std::max(g.halfExtents.x, kMinExtent),
                           std::max(g.halfExtents.y, kMinExtent),
                           std::max(g.halfExtents.z, kMinExtent)};
    const float os[3] = {o.x, o.y, o.z};
    const float ds[3] = {dir.x, dir.y, dir.z};
    // The slabs: the ray enters the box where it has entered all three.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = maxT;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (ds[i] == 0.0f) {
            if (std::fabs(os[i]) > half[i])
                return false;
            continue;
        }
        const float inv = 1.0f / ds[i];
        float near = (-half[i] - os[i]) * inv;
        float far = (half[i] - os[i]) * inv;
        if (near > far)
            std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = i;
        }
        exit = std::min(exit, far);
    }
    // A negative entry: the origin is inside.
    if (enterAxis < 0 || enter < 0.0f || enter > exit)
        return false;
    Vector3 local = Vector3::zero();
    const float sign = ds[enterAxis] > 0.0f ? -1.0f : 1.0f;
    (enterAxis == 0 ? local.x : enterAxis == 1 ? local.y : local.z) = sign;
    entry.t = enter;
    entry.normal = g.rotation * local;
    return true;
}

// Casts the ray from `from` to `to` (origin + d * length) against one
// collider: primitives exactly, meshes through Bullet. Reports to the query
// as Bullet's own ray test would, nearest-only queries keeping only a hit
// nearer than the one they hold.
void RayTestCollider(btCollisionObject& object, const ColliderState& s, Vector3 origin, Vector3 d,
                     float length, RayQuery& query) {
    const ColliderGeometry& g = s.geometry;
    RayEntry entry;
    bool hit = false;
    switch (g.kind) {
        case ColliderGeometry::Kind::Sphere:
            hit = RaySphere(origin, d, g.center, std::max(g.radius, kMinExtent), length, entry);
            break;
        case ColliderGeometry::Kind::Capsule:
            hit = RayCapsule(origin, d, g, length, entry);
            break;
        case ColliderGeometry::Kind::Box:
            hit = RayBox(origin, d, g, length, entry);
            break;
        case ColliderGeometry::Kind::Mesh:
            btCollisionWorld::rayTestSingle(
                btTransform(btQuaternion::getIdentity(), Bt(origin)),
                btTransform(btQuaternion::getIdentity(), Bt(origin + d * length)), &object,
                object.getCollisionShape(), object.getWorldTransform(), query);
            return;
    }
    if (!hit)
        return;
    const btScalar fraction = entry.t / length;
    // A nearest-only query hears a tie with the hit it holds too: the lower
    // instance id wins it (RayQuery::addSingleResult).
    const bool tieCounts = !query.keepAll && !query.hits.empty();
    if (!(fraction < query.m_closestHitFraction) &&
        !(tieCounts && fraction == query.m_closestHitFraction))
        return;
    btCollisionWorld::LocalRayResult result(&object, nullptr, Bt(entry.normal), fraction);
    query.addSingleResult(result, true);
}

// The broadphase's walk along the ray, handing each collider the query
// wants to RayTestCollider.
struct RayWalk : btBroadphaseRayCallback {
    RayQuery& query;
    Vector3 origin;
    Vector3 d;
    float length;

    RayWalk(RayQuery& q, Vector3 from, Vector3 direction, float meters)
        : query(q), origin(from), d(direction), length(meters) {
        const btVector3 dir = Bt(direction);
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = meters;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (query.m_closestHitFraction == btScalar(0))
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!query.needsCollision(object->getBroadphaseHandle()))
            return true;
        if (const ColliderState* s = ColliderOf(object))
            RayTestCollider(*object, *s, origin, d, length, query);
        return true;
    }
};

// Walks one tree of the broadphase as btDbvt::rayTestInternal does, handing
// the walk the same leaves in the same order, but first drops each node
// whose box misses the ray's own bounds: a short ray (a bullet's step)
// misses most boxes, and that test is the cheaper. A leaf is then handed on
// only when Bullet's slab test passes it. That test passes every box
// around a box it passes (its rounding is monotone), so a short ray skips it
// at the inner nodes without handing on any other leaf; a long one, whose
// bounds overlap much, keeps it there. The stack is the caller's, so a walk
// allocates only until it is deep enough.
void WalkTree(const btDbvt& tree, const btDbvtVolume& rayBounds, bool slabAtInnerNodes,
              const btVector3& from, RayWalk& walk, std::vector<const btDbvtNode*>& stack) {
    if (tree.m_root == nullptr)
        return;
    const auto slab = [&](const btDbvtNode* node) {
        const btVector3 box[2] = {node->volume.Mins(), node->volume.Maxs()};
        btScalar tmin = 1;
        return btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, box, tmin, 0,
                          walk.m_lambda_max);
    };
    stack.clear();
    if (Intersect(tree.m_root->volume, rayBounds))
        stack.push_back(tree.m_root);
    // A node is stacked only once its box meets the ray's bounds: most
    // children of a short ray's nodes do not, and are never stacked.
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node->isinternal()) {
            if (slabAtInnerNodes && !slab(node))
                continue;
            for (const btDbvtNode* child : node->childs) {
                if (Intersect(child->volume, rayBounds))
                    stack.push_back(child);
            }
        } else if (slab(node)) {
            // Bullet keeps its proxies in the leaves (btDbvtBroadphase).
            walk.process(static_cast<const btDbvtProxy*>(node->data));
        }
    }
}

}  // namespace

// ---- queries ----

namespace {
// What Reach adds to the distance of the farthest corner.
constexpr float kLeastReach = 1.0f;
// How far a ray's bounds are grown: a millimetre, and more far from the
// origin and for long rays, where rounding grows.
constexpr float kRayBoundsPad = 1e-3f;
constexpr float kRayBoundsRelativePad = 1e-5f;
// Rays up to this long walk the broadphase by their bounds alone down to
// the leaves (WalkTree).
constexpr float kShortRay = 4.0f;
}  // namespace

float World::Reach(Vector3 origin) const {
    btVector3 min, max;
    m_broadphase.getBroadphaseAabb(min, max);
    // The farthest corner is the one farthest along each axis on its own.
    const auto far = [](float o, float lo, float hi) {
        return std::max(std::fabs(o - lo), std::fabs(o - hi));
    };
    const float x = far(origin.x, min.x(), max.x());
    const float y = far(origin.y, min.y(), max.y());
    const float z = far(origin.z, min.z(), max.z());
    return std::sqrt(x * x + y * y + z * z) + kLeastReach;
}

float World::CastRay(const Vector3& origin, const Vector3& d, float maxDistance, QueryFilter filter,
                     bool all) {
    if (d.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f))
        return 0.0f;
    // A batch of rays with the automatic sync off (the projectiles' step)
    // has nothing to sync: spared the call.
    if (m_refilter || Physics::autoSyncTransforms())
        Sync(false);
    // A ray reaches no further than the farthest collider: Bullet's hit
    // fractions are single floats, so a needlessly long ray loses precision.
    // The reach is never below a metre, so a ray no longer than that (a
    // bullet's step) needs no look at the world's bounds.
    const float length =
        maxDistance <= kLeastReach ? maxDistance : std::min(maxDistance, Reach(origin));
    const btVector3 from = Bt(origin);
    const btVector3 to = Bt(origin + d * length);
    // Padded well beyond rounding, so that this test never drops a box the
    // slab test would keep.
    const btVector3 far = from.absolute();
    const btScalar pad =
        kRayBoundsPad + kRayBoundsRelativePad * (std::max({far.x(), far.y(), far.z()}) + length);
    btVector3 lo = from;
    lo.setMin(to);
    btVector3 hi = from;
    hi.setMax(to);
    const btVector3 padding(pad, pad, pad);
    const btDbvtVolume rayBounds = btDbvtVolume::FromMM(lo - padding, hi + padding);
    // Most of a bullet's steps meet neither tree's box: such a ray is done
    // before the walk is even set up.
    const auto reaches = [&rayBounds](const btDbvt& tree) {
        return tree.m_root != nullptr && Intersect(tree.m_root->volume, rayBounds);
    };
    if (!reaches(m_broadphase.m_sets[0]) && !reaches(m_broadphase.m_sets[1])) {
        m_rayHits.clear();
        return length;
    }
    RayQuery query(filter, origin, all, m_rayHits);
    RayWalk walk(query, origin, d, length);
    // Bullet's own walk (btDbvtBroadphase::rayTest) visits its two trees,
    // the moving and the resting proxies, in this order.
    for (const btDbvt& tree : m_broadphase.m_sets)
        WalkTree(tree, rayBounds, length > kShortRay, from, walk, m_rayStack);
    return length;
}

RaycastHit World::ToHit(const RayQuery::Hit& h, Vector3 origin, Vector3 d, float length) const {
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = origin + d * hit.distance;
    hit.normal = Vec(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
    hit.collider = h.state->owner;
    return hit;
}

bool World::Raycast(Vector3 origin, Vector3 direction, float maxDistance, QueryFilter filter,
                    bool all, std::vector<RaycastHit>& out) {
    const Vector3 d = direction.normalized();
    const float length = CastRay(origin, d, maxDistance, filter, all);
    if (!(length > 0.0f) || m_rayHits.empty())
        return false;
    const size_t first = out.size();
    for (const RayQuery::Hit& h : m_rayHits)
        out.push_back(ToHit(h, origin, d, length));
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const RaycastHit& x, const RaycastHit& y) {
                  if (x.distance != y.distance)
                      return x.distance < y.distance;
                  return x.collider->GetInstanceID() < y.collider->GetInstanceID();
              });
    return true;
}

bool World::RaycastNearest(Vector3 origin, Vector3 direction, float maxDistance, QueryFilter filter,
                           RaycastHit* hit) {
    const Vector3 d = direction.normalized();
    const float length = CastRay(origin, d, maxDistance, filter, false);
    if (!(length > 0.0f) || m_rayHits.empty())
        return false;
    if (hit != nullptr)
        *hit = ToHit(m_rayHits.front(), origin, d, length);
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
    RayTestCollider(*s->object, *s, origin, d, length, query);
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
    if (hit != nullptr)
        *hit = RaycastHit{};
    return TheWorld().RaycastNearest(origin, direction, maxDistance, {layerMask, hitTriggers}, hit);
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
