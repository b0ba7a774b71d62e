// The physics world over Bullet, the one file that includes Bullet.
//
// Every enabled collider is one Bullet collision object that follows its
// transform: queries and triggers see these. A simulated (non-kinematic)
// rigidbody is one Bullet rigid body whose compound shape holds the shapes of
// its non-trigger colliders; the body collides with static and kinematic
// colliders and with other bodies, while its colliders' own objects only
// serve queries and triggers. Collision filter groups keep the two apart:
//
//   solid     static colliders and those of kinematic bodies
//   trigger   trigger colliders, wherever they are
//   attached  the colliders of simulated bodies
//   body      the simulated bodies
//
// The world is created on first use and lives until the program ends, across
// engine resets: colliders and bodies leave it when they are disabled or
// destroyed. It steps once per fixed step, after FixedUpdate, then raises the
// contact calls.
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
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Engine.h"

namespace platform::physics_detail {
namespace {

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
// Resting contacts hover around zero distance; this much gap still touches.
constexpr float kCollisionSlop = 0.01f;
constexpr float kOverlapSlop = 1e-4f;
// Bullet needs shapes of some thickness, and convex hulls need a margin.
constexpr float kMinExtent = 5e-4f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 Vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion Quat(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform Pose(Vector3 position, Quaternion rotation) {
    return btTransform(Bt(rotation), Bt(position));
}
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

enum class Mode { Solid, Trigger, Attached };

}  // namespace

struct BodyState;

struct ColliderState {
    Collider* owner = nullptr;
    size_t index = 0;  // in World::m_colliders
    // Where the object was last placed, and what its shape was built from.
    ColliderGeometry geometry;
    bool built = false;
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
    std::vector<ColliderState*> children;  // in compound child order
    // The transform's pose as last read or written by the world.
    Vector3 position;
    Quaternion rotation;
    Vector3 stepVelocity;  // before the last step, for relative velocities
};

namespace {

ColliderState* ColliderOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != kColliderKind)
        return nullptr;
    return static_cast<ColliderState*>(object->getUserPointer());
}

BodyState* BodyOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != kBodyKind)
        return nullptr;
    return static_cast<BodyState*>(object->getUserPointer());
}

int LayerOf(const btCollisionObject* object) {
    if (const ColliderState* s = ColliderOf(object))
        return s->owner->gameObject()->layer();
    if (const BodyState* b = BodyOf(object))
        return b->owner->gameObject()->layer();
    return -1;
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
void Deliver(Collider* self, Fn&& fn) {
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

const ColliderState* QueryCandidate(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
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
    std::vector<Hit> hits;  // the nearest only, unless keepAll

    RayQuery(QueryFilter f, Vector3 from, bool all) : filter(f), origin(from), keepAll(all) {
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

}  // namespace

class World {
public:
    World()
        : m_dispatcher(&m_config), m_dynamics(&m_dispatcher, &m_broadphase, &m_solver, &m_config) {
        m_dynamics.setGravity(Bt(Physics::gravity()));
        m_dynamics.getPairCache()->setOverlapFilterCallback(&m_filter);
    }

    ~World() {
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
    void MarkAttachmentsDirty() { m_attachmentsDirty = true; }
    void MarkRefilter() { m_refilter = true; }
    void UpdateGravity();

    void Sync(bool forStep);
    void Step(float dt);

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, QueryFilter filter, bool all,
                 std::vector<RaycastHit>& out);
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
    void ResolveAttachments();
    BodyState* FindBody(const Collider* collider) const;
    void ApplyMoves();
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
    void WriteBack();
    void ProcessContacts();
    void Dispatch(std::vector<ContactEvent>& events);
    float Reach(Vector3 origin) const;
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
    std::map<PairKey, PairState> m_pairs;
    uint64_t m_stepCount = 0;
    bool m_attachmentsDirty = true;
    bool m_refilter = false;
};

namespace {

// Constant-initialised, so it is destroyed after every function-local static,
// the engine's objects among them: colliders dying at shutdown still find it.
std::unique_ptr<World> s_world;
const char kStepKey = 0;

World& TheWorld() {
    if (!s_world)
        s_world = std::make_unique<World>();
    // Refused while the subscription stands; renews it when a reset of the
    // engine's events dropped it.
    Engine::physicsStep().Subscribe(&kStepKey, [](float dt) {
        if (s_world)
            s_world->Step(dt);
    });
    return *s_world;
}

bool SizeDiffers(const ColliderGeometry& a, const ColliderGeometry& b) {
    if (a.kind != b.kind)
        return true;
    switch (a.kind) {
        case ColliderGeometry::Kind::Box:
            return !Same(a.halfExtents, b.halfExtents);
        case ColliderGeometry::Kind::Sphere:
            return a.radius != b.radius;
        case ColliderGeometry::Kind::Capsule:
            return a.radius != b.radius || a.halfHeight != b.halfHeight || a.axis != b.axis;
        case ColliderGeometry::Kind::Mesh:
            return a.mesh != b.mesh || a.meshRevision != b.meshRevision || a.convex != b.convex ||
                   !Same(a.scale, b.scale);
    }
    return true;
}

void GroupOf(Mode mode, int& group, int& mask) {
    switch (mode) {
        case Mode::Solid:
            group = kSolidGroup;
            mask = kBodyGroup | kTriggerGroup | kQueryGroup;
            return;
        case Mode::Trigger:
            group = kTriggerGroup;
            mask = kSolidGroup | kTriggerGroup | kAttachedGroup | kQueryGroup;
            return;
        case Mode::Attached:
            group = kAttachedGroup;
            mask = kTriggerGroup | kQueryGroup;
            return;
    }
}

}  // namespace

// ---- colliders ----

void World::Add(Collider* collider) {
    auto s = std::make_unique<ColliderState>();
    s->owner = collider;
    s->index = m_colliders.size();
    collider->m_state = s.get();
    m_colliders.push_back(std::move(s));
    m_attachmentsDirty = true;
}

void World::Remove(Collider* collider, bool raiseExits) {
    ColliderState* s = collider->m_state;
    if (s == nullptr)
        return;
    std::vector<ContactEvent> exits;
    const int id = collider->GetInstanceID();
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (it->first.a == id || it->first.b == id) {
            if (raiseExits) {
                ContactEvent e;
                e.phase = Phase::Exit;
                e.key = it->first;
                e.a = it->second.a;
                e.b = it->second.b;
                exits.push_back(std::move(e));
            }
            it = m_pairs.erase(it);
        } else {
            ++it;
        }
    }
    if (s->inWorld && s->mode == Mode::Solid)
        WakeNear(*s->object);
    BodyState* body = s->inCompound ? s->body : nullptr;
    s->body = nullptr;
    if (body != nullptr)
        RebuildCompound(*body);
    RemoveObject(*s);
    collider->m_state = nullptr;
    const size_t i = s->index;
    if (i + 1 != m_colliders.size()) {
        std::swap(m_colliders[i], m_colliders.back());
        m_colliders[i]->index = i;
    }
    m_colliders.pop_back();
    if (raiseExits) {
        for (ContactEvent& e : exits) {
            if (Collider* a = e.a.Get())
                e.velocityA = a->m_state != nullptr ? VelocityOf(a->m_state) : Vector3::zero();
            if (Collider* b = e.b.Get())
                e.velocityB = b->m_state != nullptr ? VelocityOf(b->m_state) : Vector3::zero();
        }
        Dispatch(exits);
    }
}

BodyState* World::FindBody(const Collider* collider) const {
    for (const Transform* t = collider->transform(); t != nullptr; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb != nullptr && rb->m_state != nullptr)
            return rb->m_state;
    }
    return nullptr;
}

void World::ResolveAttachments() {
    m_attachmentsDirty = false;
    for (auto& sp : m_colliders) {
        ColliderState& s = *sp;
        BodyState* b = FindBody(s.owner);
        const Mode mode = s.owner->isTrigger()                         ? Mode::Trigger
                          : (b != nullptr && !b->owner->m_isKinematic) ? Mode::Attached
                                                                       : Mode::Solid;
        if (b == s.body && mode == s.mode)
            continue;
        if (s.inCompound && s.body != nullptr)
            s.body->compoundDirty = true;
        s.body = b;
        s.mode = mode;
        if (mode == Mode::Attached)
            b->compoundDirty = true;
        if (s.inWorld) {
            // The pair filter and the groups change: Bullet re-pairs it.
            RemoveObject(s);
            AddObject(s);
        }
    }
}

void World::AddObject(ColliderState& s) {
    if (s.inWorld || !s.object || !s.shape)
        return;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.mode != Mode::Solid)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    int group = 0, mask = 0;
    GroupOf(s.mode, group, mask);
    m_dynamics.addCollisionObject(s.object.get(), group, mask);
    s.inWorld = true;
}

void World::RemoveObject(ColliderState& s) {
    if (!s.inWorld)
        return;
    m_dynamics.removeCollisionObject(s.object.get());
    s.inWorld = false;
}

void World::SyncCollider(ColliderState& s) {
    const Transform* t = s.owner->transform();
    const ColliderGeometry g = s.owner->GeometryAt(t->position(), t->rotation(), t->lossyScale());
    if (!s.built || SizeDiffers(g, s.geometry)) {
        Rebuild(s, g);
    } else if (!Same(g.center, s.geometry.center) || !Same(g.rotation, s.geometry.rotation)) {
        Place(s, g);
    }
}

void World::Rebuild(ColliderState& s, const ColliderGeometry& g) {
    if (s.inWorld && s.mode == Mode::Solid)
        WakeNear(*s.object);
    RemoveObject(s);
    // The old shape may still be a child of its body's compound: it lives
    // until the compound is rebuilt without it.
    std::unique_ptr<btCollisionShape> oldShape = std::move(s.shape);
    std::unique_ptr<btBvhTriangleMeshShape> oldMesh = std::move(s.meshShape);
    std::unique_ptr<btTriangleIndexVertexArray> oldArray = std::move(s.meshArray);
    std::vector<btScalar> oldVertices = std::move(s.meshVertices);
    std::vector<int> oldIndices = std::move(s.meshIndices);
    if (s.inCompound && s.body != nullptr)
        RebuildCompound(*s.body);

    s.geometry = g;
    s.built = true;
    s.shape = BuildShape(s, g);
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserIndex(kColliderKind);
        s.object->setUserPointer(&s);
        s.object->setFriction(kFriction);
    }
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(Pose(g.center, g.rotation));
    if (!s.shape)
        return;
    s.shape->setUserPointer(&s);
    AddObject(s);
    if (s.mode == Mode::Solid)
        WakeNear(*s.object);
    if (s.mode == Mode::Attached && s.body != nullptr)
        s.body->compoundDirty = true;
}

std::unique_ptr<btCollisionShape> World::BuildShape(ColliderState& s, const ColliderGeometry& g) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            const btVector3 half(std::max(g.halfExtents.x, kMinExtent),
                                 std::max(g.halfExtents.y, kMinExtent),
                                 std::max(g.halfExtents.z, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // A box's margin lies inside it; thin boxes get a thinner one.
            box->setMargin(std::min(kBoxMargin, 0.2f * half[half.minAxis()]));
            return box;
        }
        case ColliderGeometry::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
        case ColliderGeometry::Kind::Capsule: {
            const float radius = std::max(g.radius, kMinExtent);
            const float height = 2.0f * g.halfHeight;
            if (g.axis == 0)
                return std::make_unique<btCapsuleShapeX>(radius, height);
            if (g.axis == 2)
                return std::make_unique<btCapsuleShapeZ>(radius, height);
            return std::make_unique<btCapsuleShape>(radius, height);
        }
        case ColliderGeometry::Kind::Mesh: {
            const MeshCollider* mesh = g.mesh;
            if (mesh == nullptr || mesh->vertices().empty())
                return nullptr;
            if (g.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& v : mesh->vertices())
                    hull->addPoint(Bt(v), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(Bt(g.scale));
                hull->setMargin(kHullMargin);
                return hull;
            }
            if (mesh->triangles().empty())
                return nullptr;
            s.meshVertices.clear();
            s.meshVertices.reserve(mesh->vertices().size() * 3);
            for (const Vector3& v : mesh->vertices()) {
                s.meshVertices.push_back(v.x);
                s.meshVertices.push_back(v.y);
                s.meshVertices.push_back(v.z);
            }
            s.meshIndices.assign(mesh->triangles().begin(), mesh->triangles().end());
            s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices().size()),
                s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            s.meshShape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
            return std::make_unique<btScaledBvhTriangleMeshShape>(s.meshShape.get(), Bt(g.scale));
        }
    }
    return nullptr;
}

void World::Place(ColliderState& s, const ColliderGeometry& g) {
    const bool solid = s.inWorld && s.mode == Mode::Solid;
    if (solid)
        WakeNear(*s.object);  // bodies resting where it was
    s.geometry.center = g.center;
    s.geometry.rotation = g.rotation;
    s.object->setWorldTransform(Pose(g.center, g.rotation));
    if (s.inWorld)
        m_dynamics.updateSingleAabb(s.object.get());
    if (solid)
        WakeNear(*s.object);
    if (s.inCompound && s.body != nullptr)
        s.body->childPosesDirty = true;
}

// ---- bodies ----

void World::Add(Rigidbody* rb) {
    auto b = std::make_unique<BodyState>();
    b->owner = rb;
    b->index = m_bodies.size();
    b->kinematic = rb->m_isKinematic;
    b->compound = std::make_unique<btCompoundShape>();
    const Transform* t = rb->transform();
    b->position = t->position();
    b->rotation = Quaternion::Normalize(t->rotation());
    btRigidBody::btRigidBodyConstructionInfo info(rb->m_mass, nullptr, b->compound.get());
    info.m_startWorldTransform = Pose(b->position, b->rotation);
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyKind);
    b->body->setUserPointer(b.get());
    b->body->setLinearVelocity(Bt(rb->m_velocity));
    b->body->setAngularVelocity(Bt(rb->m_angularVelocity));
    rb->m_state = b.get();
    BodyState& state = *b;
    m_bodies.push_back(std::move(b));
    UpdateMass(state);
    if (!state.kinematic)
        InsertBody(state);
    ApplyFactorsAndGravity(state);
    m_attachmentsDirty = true;
}

void World::Remove(Rigidbody* rb) {
    BodyState* b = rb->m_state;
    if (b == nullptr)
        return;
    rb->m_velocity = Vec(b->body->getLinearVelocity());
    rb->m_angularVelocity = Vec(b->body->getAngularVelocity());
    TakeOutBody(*b);
    for (auto& s : m_colliders) {
        if (s->body == b) {
            s->body = nullptr;
            s->inCompound = false;
        }
    }
    rb->m_state = nullptr;
    m_attachmentsDirty = true;
    const size_t i = b->index;
    if (i + 1 != m_bodies.size()) {
        std::swap(m_bodies[i], m_bodies.back());
        m_bodies[i]->index = i;
    }
    m_bodies.pop_back();
}

void World::ApplySettings(Rigidbody* rb) {
    BodyState* b = rb->m_state;
    if (b == nullptr)
        return;
    if (b->kinematic != rb->m_isKinematic) {
        b->kinematic = rb->m_isKinematic;
        if (b->kinematic) {
            TakeOutBody(*b);
        } else {
            b->body->setWorldTransform(Pose(b->position, b->rotation));
            InsertBody(*b);
        }
        m_attachmentsDirty = true;
    }
    UpdateMass(*b);
    ApplyFactorsAndGravity(*b);
}

void World::UpdateGravity() {
    m_dynamics.setGravity(Bt(Physics::gravity()));
    for (auto& b : m_bodies)
        ApplyFactorsAndGravity(*b);
}

void World::InsertBody(BodyState& b) {
    if (b.inWorld)
        return;
    m_dynamics.addRigidBody(b.body.get(), kBodyGroup, kSolidGroup | kBodyGroup);
    b.inWorld = true;
    ApplyFactorsAndGravity(b);
}

void World::TakeOutBody(BodyState& b) {
    if (!b.inWorld)
        return;
    btVector3 min, max;
    b.body->getAabb(min, max);
    m_dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    WakeNear(min, max);  // bodies resting on it
}

void World::UpdateMass(BodyState& b) {
    const btScalar mass = b.owner->m_mass;
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) {
        b.compound->calculateLocalInertia(mass, inertia);
    } else {
        // No shape yet: a solid ball of half a metre.
        const btScalar i = 0.4f * mass * 0.25f;
        inertia.setValue(i, i, i);
    }
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
}

void World::ApplyFactorsAndGravity(BodyState& b) {
    const Rigidbody& rb = *b.owner;
    const int c = static_cast<int>(rb.m_constraints);
    auto free = [c](RigidbodyConstraints flag) {
        return (c & static_cast<int>(flag)) != 0 ? btScalar(0) : btScalar(1);
    };
    b.body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                      free(RigidbodyConstraints::FreezePositionY),
                                      free(RigidbodyConstraints::FreezePositionZ)));
    b.body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                       free(RigidbodyConstraints::FreezeRotationY),
                                       free(RigidbodyConstraints::FreezeRotationZ)));
    if (rb.m_useGravity) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(m_dynamics.getGravity());
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    if (b.inWorld)
        b.body->activate(true);
}

void World::SyncBody(BodyState& b) {
    const Transform* t = b.owner->transform();
    const Vector3 p = t->position();
    const Quaternion q = Quaternion::Normalize(t->rotation());
    if (!Same(p, b.position) || !Same(q, b.rotation)) {
        // Moved by code: the body is teleported there.
        b.position = p;
        b.rotation = q;
        const btTransform pose = Pose(p, q);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        if (b.inWorld) {
            m_dynamics.updateSingleAabb(b.body.get());
            b.body->activate(true);
        }
    }
    if (b.compoundDirty) {
        RebuildCompound(b);
    } else if (b.childPosesDirty) {
        UpdateChildPoses(b);
    }
}

void World::RebuildCompound(BodyState& b) {
    const bool simulated = b.inWorld;
    if (simulated) {
        m_dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i)
        b.compound->removeChildShapeByIndex(i);
    for (ColliderState* c : b.children)
        c->inCompound = false;
    b.children.clear();
    const btTransform inverse = Pose(b.position, b.rotation).inverse();
    for (auto& sp : m_colliders) {
        ColliderState& s = *sp;
        if (s.body != &b || s.mode != Mode::Attached || !s.shape)
            continue;
        if (s.geometry.kind == ColliderGeometry::Kind::Mesh && !s.geometry.convex) {
            if (!s.warnedConcave) {
                s.warnedConcave = true;
                Debug::LogWarning("[WARNING] The MeshCollider of '" +
                                  s.owner->gameObject()->name() +
                                  "' is not convex, so its simulated Rigidbody cannot collide "
                                  "with it; mark it convex.");
            }
            continue;
        }
        b.compound->addChildShape(inverse * Pose(s.geometry.center, s.geometry.rotation),
                                  s.shape.get());
        b.children.push_back(&s);
        s.inCompound = true;
    }
    b.compoundDirty = false;
    b.childPosesDirty = false;
    UpdateMass(b);
    if (simulated)
        InsertBody(b);
}

void World::UpdateChildPoses(BodyState& b) {
    b.childPosesDirty = false;
    const btTransform inverse = Pose(b.position, b.rotation).inverse();
    bool changed = false;
    for (size_t i = 0; i < b.children.size(); ++i) {
        const ColliderState& s = *b.children[i];
        const btTransform local = inverse * Pose(s.geometry.center, s.geometry.rotation);
        const btTransform& current = b.compound->getChildTransform(static_cast<int>(i));
        bool same = (local.getOrigin() - current.getOrigin()).length2() <= btScalar(1e-10);
        for (int r = 0; r < 3 && same; ++r)
            same = (local.getBasis()[r] - current.getBasis()[r]).length2() <= btScalar(1e-10);
        if (!same) {
            b.compound->updateChildTransform(static_cast<int>(i), local, false);
            changed = true;
        }
    }
    if (changed) {
        b.compound->recalculateLocalAabb();
        if (b.inWorld)
            m_dynamics.updateSingleAabb(b.body.get());
    }
}

void World::WakeNear(const btVector3& min, const btVector3& max) {
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    for (auto& b : m_bodies) {
        if (!b->inWorld || b->body->isActive())
            continue;
        btVector3 bodyMin, bodyMax;
        b->body->getAabb(bodyMin, bodyMax);
        if (TestAabbAgainstAabb2(min - pad, max + pad, bodyMin, bodyMax))
            b->body->activate(true);
    }
}

void World::WakeNear(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy != nullptr)
        WakeNear(proxy->m_aabbMin, proxy->m_aabbMax);
}

// ---- syncing and stepping ----

void World::ApplyMoves() {
    for (auto& b : m_bodies) {
        Rigidbody& rb = *b->owner;
        if (rb.m_movePosition) {
            rb.transform()->SetPosition(*rb.m_movePosition);
            rb.m_movePosition.reset();
        }
        if (rb.m_moveRotation) {
            rb.transform()->SetRotation(*rb.m_moveRotation);
            rb.m_moveRotation.reset();
        }
    }
}

void World::Refilter() {
    m_refilter = false;
    for (auto& s : m_colliders) {
        if (s->inWorld) {
            RemoveObject(*s);
            AddObject(*s);
        }
    }
    for (auto& b : m_bodies) {
        if (b->inWorld) {
            m_dynamics.removeRigidBody(b->body.get());
            b->inWorld = false;
            InsertBody(*b);
        }
    }
}

void World::Sync(bool forStep) {
    if (m_refilter)
        Refilter();
    // Hierarchy changes do not announce themselves: each step looks again.
    if (forStep || m_attachmentsDirty)
        ResolveAttachments();
    if (forStep)
        ApplyMoves();
    for (auto& s : m_colliders)
        SyncCollider(*s);
    for (auto& b : m_bodies)
        SyncBody(*b);
}

void World::Step(float dt) {
    if (!(dt > 0.0f))
        return;
    Sync(true);
    for (auto& bp : m_bodies) {
        BodyState& b = *bp;
        if (!b.inWorld)
            continue;
        btRigidBody& body = *b.body;
        b.awakeBeforeStep = body.isActive();
        if (b.awakeBeforeStep) {
            if (b.owner->m_drag > 0.0f)
                body.setLinearVelocity(body.getLinearVelocity() / (1.0f + b.owner->m_drag * dt));
            if (b.owner->m_angularDrag > 0.0f)
                body.setAngularVelocity(body.getAngularVelocity() /
                                        (1.0f + b.owner->m_angularDrag * dt));
        }
        b.stepVelocity = Vec(body.getLinearVelocity());
    }
    m_dynamics.stepSimulation(dt, 0);
    WriteBack();
    ++m_stepCount;
    ProcessContacts();
}

void World::WriteBack() {
    for (auto& bp : m_bodies) {
        BodyState& b = *bp;
        if (!b.inWorld || (!b.awakeBeforeStep && !b.body->isActive()))
            continue;
        Transform* t = b.owner->transform();
        const btTransform& pose = b.body->getWorldTransform();
        t->SetPositionAndRotation(Vec(pose.getOrigin()), Quat(pose.getRotation()));
        // What the transform reads back, so the next sync sees no teleport.
        b.position = t->position();
        b.rotation = Quaternion::Normalize(t->rotation());
    }
}

Vector3 World::VelocityOf(const ColliderState* s) {
    if (s == nullptr || s->body == nullptr || !s->body->inWorld)
        return Vector3::zero();
    return s->body->stepVelocity;
}

ColliderState* World::Side(const btCollisionObject* object, int childIndex) {
    if (ColliderState* s = ColliderOf(object))
        return s;
    BodyState* b = BodyOf(object);
    if (b == nullptr || b->children.empty())
        return nullptr;
    if (b->children.size() == 1)
        return b->children.front();
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size())
        return b->children[static_cast<size_t>(childIndex)];
    return nullptr;
}

void World::ProcessContacts() {
    struct Seen {
        PairKey key;
        ColliderState* a;
        ColliderState* b;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Seen> seen;
    std::map<PairKey, size_t> seenIndex;
    // The pair's entry, its colliders in key order; swapped tells whether x
    // came second.
    auto touch = [&](ColliderState* x, ColliderState* y, bool trigger, bool& swapped) -> Seen& {
        const int ix = x->owner->GetInstanceID();
        const int iy = y->owner->GetInstanceID();
        swapped = iy < ix;
        const PairKey key{std::min(ix, iy), std::max(ix, iy), trigger};
        auto [it, added] = seenIndex.emplace(key, seen.size());
        if (added)
            seen.push_back({key, swapped ? y : x, swapped ? x : y, {}});
        return seen[it->second];
    };

    const int manifolds = m_dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        ColliderState* c0 = ColliderOf(o0);
        ColliderState* c1 = ColliderOf(o1);
        if (c0 != nullptr && c1 != nullptr) {
            // Triggers need a rigidbody on at least one side, as in the engine.
            if (c0->mode != Mode::Trigger && c1->mode != Mode::Trigger)
                continue;
            if ((c0->body == nullptr && c1->body == nullptr) || c0->body == c1->body)
                continue;
            bool touching = false;
            for (int j = 0; j < m->getNumContacts() && !touching; ++j)
                touching = m->getContactPoint(j).getDistance() <= 0;
            bool swapped = false;
            if (touching)
                touch(c0, c1, true, swapped);
            continue;
        }
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kCollisionSlop)
                continue;
            ColliderState* s0 = Side(o0, p.m_index0);
            ColliderState* s1 = Side(o1, p.m_index1);
            if (s0 == nullptr || s1 == nullptr || s0 == s1)
                continue;
            bool swapped = false;
            Seen& entry = touch(s0, s1, false, swapped);
            // Bullet's normal points from body 1 towards body 0.
            ContactPoint cp{Vec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                            Vec(p.m_normalWorldOnB)};
            if (swapped)
                cp.normal = -cp.normal;
            entry.contacts.push_back(cp);
        }
    }

    std::vector<ContactEvent> events;
    events.reserve(seen.size());
    for (Seen& s : seen) {
        ContactEvent e;
        e.key = s.key;
        e.a = s.a->owner;
        e.b = s.b->owner;
        e.contacts = std::move(s.contacts);
        e.velocityA = VelocityOf(s.a);
        e.velocityB = VelocityOf(s.b);
        auto it = m_pairs.find(s.key);
        if (it == m_pairs.end()) {
            m_pairs.emplace(s.key, PairState{e.a, e.b, m_stepCount});
            e.phase = Phase::Enter;
        } else {
            it->second.seenStep = m_stepCount;
            e.phase = Phase::Stay;
        }
        events.push_back(std::move(e));
    }
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (it->second.seenStep == m_stepCount) {
            ++it;
            continue;
        }
        ContactEvent e;
        e.phase = Phase::Exit;
        e.key = it->first;
        e.a = it->second.a;
        e.b = it->second.b;
        if (Collider* a = e.a.Get())
            e.velocityA = VelocityOf(a->m_state);
        if (Collider* b = e.b.Get())
            e.velocityB = VelocityOf(b->m_state);
        events.push_back(std::move(e));
        it = m_pairs.erase(it);
    }
    Dispatch(events);
}

void World::Dispatch(std::vector<ContactEvent>& events) {
    for (ContactEvent& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a == nullptr || b == nullptr)
            continue;
        // An earlier call may have ended the pair (a collider disabled or
        // destroyed at once): its exit was raised then.
        if (e.phase != Phase::Exit && m_pairs.find(e.key) == m_pairs.end())
            continue;
        if (e.key.trigger) {
            auto send = [&e](Collider* self, Collider* other) {
                Deliver(self, [&](Component* c) {
                    switch (e.phase) {
                        case Phase::Enter:
                            c->OnTriggerEnter(other);
                            break;
                        case Phase::Stay:
                            c->OnTriggerStay(other);
                            break;
                        case Phase::Exit:
                            c->OnTriggerExit(other);
                            break;
                    }
                });
            };
            send(a, b);
            if (e.b.Get() != nullptr && e.a.Get() != nullptr)
                send(b, a);
            continue;
        }
        std::vector<ContactPoint> flipped = e.contacts;
        for (ContactPoint& cp : flipped)
            cp.normal = -cp.normal;
        const Collision toA(b, e.velocityB - e.velocityA, std::move(e.contacts));
        const Collision toB(a, e.velocityA - e.velocityB, std::move(flipped));
        auto send = [&e](Collider* self, const Collision& collision) {
            Deliver(self, [&](Component* c) {
                switch (e.phase) {
                    case Phase::Enter:
                        c->OnCollisionEnter(collision);
                        break;
                    case Phase::Stay:
                        c->OnCollisionStay(collision);
                        break;
                    case Phase::Exit:
                        c->OnCollisionExit(collision);
                        break;
                }
            });
        };
        send(a, toA);
        if (e.b.Get() != nullptr && e.a.Get() != nullptr)
            send(b, toB);
    }
}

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
    RayQuery query(filter, origin, all);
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
    RayQuery query(QueryFilter{}, origin, false);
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

// ---- the free functions of PhysicsWorld.h ----

void AddCollider(Collider* collider) {
    TheWorld().Add(collider);
}

void RemoveCollider(Collider* collider, bool raiseExits) {
    if (s_world)
        s_world->Remove(collider, raiseExits);
}

void AddBody(Rigidbody* body) {
    TheWorld().Add(body);
}

void RemoveBody(Rigidbody* body) {
    if (s_world)
        s_world->Remove(body);
}

void MarkAttachmentsDirty() {
    if (s_world)
        s_world->MarkAttachmentsDirty();
}

void ApplyBodySettings(Rigidbody* body) {
    if (s_world)
        s_world->ApplySettings(body);
}

void OnGravityChanged() {
    if (s_world)
        s_world->UpdateGravity();
}

void OnLayerMatrixChanged() {
    if (s_world)
        s_world->MarkRefilter();
}

void SyncTransforms() {
    TheWorld().Sync(false);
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

// ---- the members of Collider and Rigidbody that reach Bullet ----

namespace platform {

using physics_detail::Bt;
using physics_detail::TheWorld;
using physics_detail::Vec;
using physics_detail::World;

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    hitInfo = RaycastHit{};
    if (m_state == nullptr)
        return false;
    return TheWorld().RaycastOne(*this, ray, maxDistance, hitInfo);
}

Vector3 Rigidbody::velocity() const {
    if (const btRigidBody* body = World::Simulated(*this))
        return Vec(body->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    m_velocity = velocity;
    if (btRigidBody* body = World::BodyOfRigidbody(*this)) {
        body->setLinearVelocity(Bt(velocity));
        if (World::Simulated(*this) != nullptr)
            body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (const btRigidBody* body = World::Simulated(*this))
        return Vec(body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    m_angularVelocity = velocity;
    if (btRigidBody* body = World::BodyOfRigidbody(*this)) {
        body->setAngularVelocity(Bt(velocity));
        if (World::Simulated(*this) != nullptr)
            body->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = World::Simulated(*this);
    if (body == nullptr)
        return;
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(Bt(force));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(Bt(force * m_mass));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(Bt(force));
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(Bt(force * m_mass));
            break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (m_state == nullptr)
        return;
    // Its colliders as they now stand, also those added since the last step.
    TheWorld().Sync(false);
    btRigidBody* body = World::Simulated(*this);
    if (body == nullptr)
        return;
    const Vector3 centre = Vec(body->getCenterOfMassPosition());
    Vector3 nearest = centre;
    float nearestSq = Mathf::Infinity;
    for (const physics_detail::ColliderState* s : *World::ChildrenOf(*this)) {
        const Vector3 p = physics_detail::ClosestPointOn(s->geometry, explosionPosition);
        const float dSq = (p - explosionPosition).sqrMagnitude();
        if (dSq < nearestSq) {
            nearestSq = dSq;
            nearest = p;
        }
    }
    const float distance = Vector3::Distance(nearest, explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius)
        return;
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    const Vector3 apparentCentre = explosionPosition + Vector3::down() * upwardsModifier;
    Vector3 direction = (nearest - apparentCentre).normalized();
    if (direction.sqrMagnitude() == 0.0f)
        direction = (centre - apparentCentre).normalized();
    if (direction.sqrMagnitude() == 0.0f)
        direction = Vector3::up();
    const Vector3 push = direction * (explosionForce * falloff);
    const btVector3 at = Bt(nearest - centre);
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(Bt(push), at);
            break;
        case ForceMode::Acceleration:
            body->applyForce(Bt(push * m_mass), at);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(Bt(push), at);
            break;
        case ForceMode::VelocityChange:
            body->applyImpulse(Bt(push * m_mass), at);
            break;
    }
    body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = World::Simulated(*this);
    if (body == nullptr)
        return;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = World::Simulated(*this))
        body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = World::Simulated(*this);
    return body != nullptr && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace platform
