// Engine-internal: the Bullet side of the physics world, shared by the files
// that implement it. Only platform/physics/*.cpp include this.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Engine.h"

namespace platform::physics_detail {

constexpr int kSolidGroup = 1 << 0;
constexpr int kTriggerGroup = 1 << 1;
constexpr int kAttachedGroup = 1 << 2;
constexpr int kBodyGroup = 1 << 3;
constexpr int kQueryGroup = 1 << 4;
constexpr int kQueryMask = kSolidGroup | kTriggerGroup | kAttachedGroup;

// Bullet user indices telling what a collision object stands for.
constexpr int kColliderKind = 1;
constexpr int kBodyKind = 2;

constexpr float kFriction = 0.6f;
// Below these speeds (m/s, rad/s) for a while a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Solver passes per step: with Bullet's default of 10, bodies jointed in a
// chain and resting on the floor at their limits (a ragdoll) keep jittering
// and never fall asleep.
constexpr int kSolverIterations = 20;
// Resting contacts hover around zero distance; this much gap still touches.
constexpr float kCollisionSlop = 0.01f;
constexpr float kOverlapSlop = 1e-4f;
// Bullet needs shapes of some thickness, and convex hulls need a margin.
constexpr float kMinExtent = 5e-4f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
// How far ahead of a moving object, in its half sizes, its broadphase box
// reaches (World's constructor says why).
constexpr float kBroadphasePrediction = 1.0f;

inline btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 Vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion Quat(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform Pose(Vector3 position, Quaternion rotation) {
    return btTransform(Bt(rotation), Bt(position));
}
inline bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

enum class Mode { Solid, Trigger, Attached };

struct BodyState;

struct ColliderState {
    Collider* owner = nullptr;
    size_t index = 0;  // in World::m_colliders
    // Where the object was last placed, and what its shape was built from.
    ColliderGeometry geometry;
    bool built = false;
    // The transform's world values the geometry was last computed from: a
    // sync with the same values and no shape change has nothing to do.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    Vector3 syncedScale;
    // A non-convex mesh's triangles, which its Bullet shape reads in place.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    Mode mode = Mode::Solid;
    BodyState* body = nullptr;  // the rigidbody it belongs to, kinematic or not
    bool inCompound = false;
    bool warnedConcave = false;
};

struct BodyState {
    Rigidbody* owner = nullptr;
    size_t index = 0;  // in World::m_bodies
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;  // simulated: in the dynamics world
    bool kinematic = false;
    bool compoundDirty = true;
    bool childPosesDirty = false;
    bool awakeBeforeStep = false;
    bool moveQueued = false;               // in World::m_moves
    std::vector<ColliderState*> children;  // in compound child order
    // The transform's pose as last read or written by the world.
    Vector3 position;
    Quaternion rotation;
    // The transform's rotation as read, before normalising: the same value
    // again needs no new look.
    Quaternion readRotation;
    Vector3 stepVelocity;  // before the last step, for relative velocities
};

struct JointState {
    Joint* owner = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;  // while it holds
    bool dirty = true;                              // settings changed since it took hold
};

inline ColliderState* ColliderOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != kColliderKind)
        return nullptr;
    return static_cast<ColliderState*>(object->getUserPointer());
}

inline BodyState* BodyOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != kBodyKind)
        return nullptr;
    return static_cast<BodyState*>(object->getUserPointer());
}

inline int LayerOf(const btCollisionObject* object) {
    if (const ColliderState* s = ColliderOf(object))
        return s->owner->gameObject()->layer();
    if (const BodyState* b = BodyOf(object))
        return b->owner->gameObject()->layer();
    return -1;
}

// Whether Physics::IgnoreCollision keeps any collider of one side (a lone
// collider or a body's compound) from any of the other's.
inline bool IgnoredPair(const btCollisionObject* o0, const ColliderState* c0,
                        const btCollisionObject* o1, const ColliderState* c1) {
    const auto collidersOf = [](const btCollisionObject* o, const ColliderState* c,
                                const ColliderState* const*& begin, size_t& count) {
        if (c != nullptr) {
            begin = nullptr;
            count = 0;
            return c;
        }
        const BodyState* b = BodyOf(o);
        begin = b != nullptr ? b->children.data() : nullptr;
        count = b != nullptr ? b->children.size() : 0;
        return static_cast<const ColliderState*>(nullptr);
    };
    const ColliderState* const* list0 = nullptr;
    const ColliderState* const* list1 = nullptr;
    size_t n0 = 0;
    size_t n1 = 0;
    const ColliderState* lone0 = collidersOf(o0, c0, list0, n0);
    const ColliderState* lone1 = collidersOf(o1, c1, list1, n1);
    const auto each = [](const ColliderState* lone, const ColliderState* const* list, size_t n,
                         const auto& visit) {
        if (lone != nullptr)
            return visit(lone->owner);
        for (size_t i = 0; i < n; ++i)
            if (visit(list[i]->owner))
                return true;
        return false;
    };
    return each(lone0, list0, n0, [&](const Collider* a) {
        return each(lone1, list1, n1,
                    [&](const Collider* b) { return Physics::GetIgnoreCollision(a, b); });
    });
}

// Keeps pairs Bullet need not look at out of the pair cache: the layer
// matrix, triggers with no rigidbody on either side, and a body against its
// own colliders.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int l0 = LayerOf(o0);
        const int l1 = LayerOf(o1);
        if (l0 >= 0 && l1 >= 0 && Physics::GetIgnoreLayerCollision(l0, l1))
            return false;
        const ColliderState* c0 = ColliderOf(o0);
        const ColliderState* c1 = ColliderOf(o1);
        if (IgnoredPair(o0, c0, o1, c1))
            return false;
        if (c0 != nullptr && c1 != nullptr) {
            if (c0->body == nullptr && c1->body == nullptr)
                return false;
            return c0->body != c1->body;
        }
        if (c0 != nullptr)
            return c0->body != BodyOf(o1);
        if (c1 != nullptr)
            return c1->body != BodyOf(o0);
        return true;
    }
};

struct PairKey {
    int a = 0;  // the lower instance id
    int b = 0;
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PairState {
    Ref<Collider> a;
    Ref<Collider> b;
    uint64_t seenStep = 0;
};

enum class Phase { Enter, Stay, Exit };

struct ContactEvent {
    Phase phase = Phase::Enter;
    PairKey key;
    Ref<Collider> a;
    Ref<Collider> b;
    std::vector<ContactPoint> contacts;  // normals towards a
    Vector3 velocityA;
    Vector3 velocityB;
};

// Calls fn on the enabled components of the collider's object and, when its
// rigidbody sits on another object, of that one too.
template <class Fn>
inline void Deliver(Collider* self, Fn&& fn) {
    auto callObject = [&fn](GameObject* go) {
        std::vector<Ref<Component>> components;
        components.reserve(go->components().size());
        for (const auto& c : go->components())
            components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (c != nullptr && c->isActiveAndEnabled())
                fn(c);
        }
    };
    GameObject* own = self->gameObject();
    Rigidbody* body = self->attachedRigidbody();
    callObject(own);
    if (body != nullptr && body->gameObject() != own)
        callObject(body->gameObject());
}

struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
    bool Accepts(const ColliderState& s) const {
        if (s.owner->isTrigger() && !hitTriggers)
            return false;
        return LayerMask::Contains(layerMask, s.owner->gameObject()->layer());
    }
};

inline const ColliderState* QueryCandidate(const btBroadphaseProxy* proxy,
                                           const QueryFilter& filter) {
    const ColliderState* s =
        ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return s != nullptr && filter.Accepts(*s) ? s : nullptr;
}

struct RayQuery : btCollisionWorld::RayResultCallback {
    struct Hit {
        const ColliderState* state;
        btScalar fraction;
        btVector3 normal;
    };
    QueryFilter filter;
    Vector3 origin;
    bool keepAll = false;
    // The nearest only, unless keepAll. The caller's list, emptied here, so
    // that a reused list spares each query an allocation.
    std::vector<Hit>& hits;

    RayQuery(QueryFilter f, Vector3 from, bool all, std::vector<Hit>& into)
        : filter(f), origin(from), keepAll(all), hits(into) {
        hits.clear();
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kQueryMask;
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy))
            return false;
        const ColliderState* s = QueryCandidate(proxy, filter);
        return s != nullptr && !Contains(s->geometry, origin);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const ColliderState* s = ColliderOf(r.m_collisionObject);
        if (s == nullptr)
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (keepAll) {
            for (Hit& h : hits) {
                if (h.state == s) {
                    if (r.m_hitFraction < h.fraction)
                        h = {s, r.m_hitFraction, normal};
                    return m_closestHitFraction;
                }
            }
            hits.push_back({s, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        // Of hits at the same distance the lowest instance id is kept, the
        // one RaycastAll puts first, whatever order the walk met them in.
        if (!hits.empty() && !(r.m_hitFraction < hits.front().fraction) &&
            (r.m_hitFraction > hits.front().fraction ||
             s->owner->GetInstanceID() >= hits.front().state->owner->GetInstanceID()))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, {s, r.m_hitFraction, normal});
        return r.m_hitFraction;
    }
};

struct SweepQuery : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    Vector3 origin;
    float radius;
    const ColliderState* best = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};

    SweepQuery(QueryFilter f, Vector3 from, float r) : filter(f), origin(from), radius(r) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kQueryMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy))
            return false;
        const ColliderState* s = QueryCandidate(proxy, filter);
        if (s == nullptr)
            return false;
        // Colliders the sphere starts in are not hit, as in the engine. A
        // non-convex mesh has no inside: Bullet's own start hits are dropped
        // below instead.
        const ColliderGeometry& g = s->geometry;
        if (g.kind == ColliderGeometry::Kind::Mesh && !g.convex)
            return true;
        return (ClosestPointOn(g, origin) - origin).sqrMagnitude() >= radius * radius;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const ColliderState* s = ColliderOf(r.m_hitCollisionObject);
        if (s == nullptr || r.m_hitFraction <= 0 || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = s;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    size_t limit;
    std::vector<Collider*>& out;

    OverlapQuery(QueryFilter f, const btCollisionObject* p, size_t max, std::vector<Collider*>& o)
        : filter(f), probe(p), limit(max), out(o) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kQueryMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return out.size() < limit && ContactResultCallback::needsCollision(proxy) &&
               QueryCandidate(proxy, filter) != nullptr;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > kOverlapSlop || out.size() >= limit)
            return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const ColliderState* s = ColliderOf(other);
        if (s != nullptr && std::find(out.begin(), out.end(), s->owner) == out.end())
            out.push_back(s->owner);
        return 0;
    }
};

class World {
public:
    World()
        : m_dispatcher(&m_config), m_dynamics(&m_dispatcher, &m_broadphase, &m_solver, &m_config) {
        m_dynamics.setGravity(Bt(Physics::gravity()));
        m_dynamics.getPairCache()->setOverlapFilterCallback(&m_filter);
        m_dynamics.getSolverInfo().m_numIterations = kSolverIterations;
        // Only awake objects get their bounds recomputed at a step: every
        // placement by code (colliders, kinematic and teleported bodies)
        // updates its own bounds at once.
        m_dynamics.setForceUpdateAllAabbs(false);
        // A moved object's tree box reaches this share of its half size
        // ahead along its travel: a walking creature then leaves its box
        // every ten steps or so rather than every other one, and each exit
        // costs a re-insertion into the tree and a search for new pairs.
        // Contacts and queries still test the shapes themselves.
        m_broadphase.m_prediction = kBroadphasePrediction;
    }

    ~World() {
        for (auto& j : m_joints) {
            if (j->constraint)
                m_dynamics.removeConstraint(j->constraint.get());
            j->owner->m_state = nullptr;
        }
        for (auto& s : m_colliders) {
            RemoveObject(*s);
            s->owner->m_state = nullptr;
        }
        for (auto& b : m_bodies) {
            if (b->inWorld)
                m_dynamics.removeRigidBody(b->body.get());
            b->owner->m_state = nullptr;
        }
    }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Add(Collider* collider);
    void Remove(Collider* collider, bool raiseExits);
    void Add(Rigidbody* rigidbody);
    void Remove(Rigidbody* rigidbody);
    void ApplySettings(Rigidbody* rigidbody);
    void QueueMove(Rigidbody* rigidbody);
    void MarkAttachmentsDirty() { m_attachmentsDirty = true; }
    void MarkRefilter() { m_refilter = true; }
    void UpdateGravity();
    // Joints (Joint.cpp).
    void Add(Joint* joint);
    void Remove(Joint* joint);

    // A query's sync (neither forStep nor asked) is skipped while
    // Physics::autoSyncTransforms is off, and leaves the bodies, which no
    // query sees, to the step unless withBodies.
    void Sync(bool forStep, bool asked = false, bool withBodies = false);
    void Step(float dt);

    // Appends every hit, nearest first (equal distances by instance id).
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, QueryFilter filter, bool all,
                 std::vector<RaycastHit>& out);
    // The first hit Raycast would report with all, found without gathering
    // the others; hit may be null.
    bool RaycastNearest(Vector3 origin, Vector3 direction, float maxDistance, QueryFilter filter,
                        RaycastHit* hit);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    QueryFilter filter, RaycastHit* hit);
    void Overlap(Vector3 position, float radius, QueryFilter filter, size_t limit,
                 std::vector<Collider*>& out);
    bool RaycastOne(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit& hit);

    // Rigidbody members reach their Bullet body through these.
    static btRigidBody* Simulated(const Rigidbody& rb) {
        return rb.m_state != nullptr && rb.m_state->inWorld ? rb.m_state->body.get() : nullptr;
    }
    static btRigidBody* BodyOfRigidbody(const Rigidbody& rb) {
        return rb.m_state != nullptr ? rb.m_state->body.get() : nullptr;
    }
    static const std::vector<ColliderState*>* ChildrenOf(const Rigidbody& rb) {
        return rb.m_state != nullptr ? &rb.m_state->children : nullptr;
    }

private:
    // Makes the constraints of joints whose bodies are both simulated, and
    // drops those whose bodies are not.
    void SyncJoints();
    // The Bullet constraint of a joint of that kind, between own (a) and
    // connected (b, or the world when null), in the pose of this moment.
    static std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a,
                                                             btRigidBody* b);
    // Before a body leaves the dynamics world: no constraint may outlive it.
    void DropJointsOn(const btRigidBody* body);
    void ResolveAttachments();
    BodyState* FindBody(const Collider* collider) const;
    void ApplyMoves();
    // Watches the transforms of every collider and body and their parents,
    // so that their changes count in Transform::watchedChangeVersion.
    void WatchTransforms();
    void Refilter();
    void SyncCollider(ColliderState& s);
    void Rebuild(ColliderState& s, const ColliderGeometry& g);
    std::unique_ptr<btCollisionShape> BuildShape(ColliderState& s, const ColliderGeometry& g);
    void Place(ColliderState& s, const ColliderGeometry& g);
    void AddObject(ColliderState& s);
    void RemoveObject(ColliderState& s);
    void SyncBody(BodyState& b);
    void RebuildCompound(BodyState& b);
    void UpdateChildPoses(BodyState& b);
    void UpdateMass(BodyState& b);
    void ApplyFactorsAndGravity(BodyState& b);
    void InsertBody(BodyState& b);
    void TakeOutBody(BodyState& b);
    void WakeNear(const btVector3& min, const btVector3& max);
    void WakeNear(const btCollisionObject& object);
    bool AnySimulatedBodyAsleep();
    // The simulated bodies (those in the dynamics world) in m_bodies' order:
    // the step's passes and the look for sleepers go over these alone, not
    // over a crowd's kinematic movers.
    const std::vector<BodyState*>& SimulatedBodies();
    // Keeps a simulated body's angular speed within its maxAngularVelocity.
    static void CapAngularSpeed(BodyState& b);
    // For a body of continuous detection: puts it where it first touches a
    // solid collider along this step's travel, if it would reach one.
    void ApplyCollisionDetection(BodyState& b, float dt);
    void WriteBack();
    void ProcessContacts();
    void Dispatch(std::vector<ContactEvent>& events);
    float Reach(Vector3 origin) const;
    // Walks the ray through the broadphase into m_rayHits; the ray's length
    // as cast, 0 when it was not cast. The vectors by reference: by value,
    // each call spilt and reread them, stalling every ray.
    float CastRay(const Vector3& origin, const Vector3& d, float maxDistance, QueryFilter filter,
                  bool all);
    RaycastHit ToHit(const RayQuery::Hit& h, Vector3 origin, Vector3 d, float length) const;
    static Vector3 VelocityOf(const ColliderState* s);
    static ColliderState* Side(const btCollisionObject* object, int childIndex);

    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    PairFilter m_filter;
    btDiscreteDynamicsWorld m_dynamics;

    std::vector<std::unique_ptr<ColliderState>> m_colliders;
    std::vector<std::unique_ptr<BodyState>> m_bodies;
    std::vector<std::unique_ptr<JointState>> m_joints;
    std::map<PairKey, PairState> m_pairs;
    uint64_t m_stepCount = 0;
    bool m_attachmentsDirty = true;
    std::uint64_t m_resolvedHierarchyVersion = 0;
    // The watched transforms' and the shapes' versions the last full sync
    // saw: a query sync with neither changed has nothing to do.
    std::uint64_t m_syncedTransforms = ~std::uint64_t{0};
    std::uint64_t m_syncedShapes = ~std::uint64_t{0};
    // The hierarchy the transforms of colliders and bodies were last watched
    // in, and whether a collider or body came since.
    std::uint64_t m_syncedHierarchy = ~std::uint64_t{0};
    bool m_watchDirty = true;
    bool m_refilter = false;
    // During a sync's collider pass: whether any simulated body slept when
    // it began (waking one only lowers the count, so the answer holds).
    bool m_sleepersKnown = false;
    bool m_shapesChanged = true;  // since the last full sync
    bool m_anySleeper = false;
    std::vector<BodyState*> m_simulated;
    // The bodies given a MovePosition or MoveRotation since the last step.
    std::vector<BodyState*> m_moves;
    bool m_simulatedDirty = true;  // a body entered or left the dynamics world
    // A query's sync leaves the bodies to the step (queries never see them):
    // an asked-for sync still brings them up to date.
    bool m_bodiesBehind = false;
    // The ray queries' hits; queries never overlap (main thread only).
    std::vector<RayQuery::Hit> m_rayHits;
    // The ray walks' stack of broadphase nodes, kept for the same reason.
    std::vector<const btDbvtNode*> m_rayStack;
};

// The one world, created on first use (see PhysicsWorld.cpp).
World& TheWorld();

}  // namespace platform::physics_detail
