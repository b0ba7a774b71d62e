// The physics world over Bullet: colliders, bodies, syncing and stepping.
// Its contacts, queries and the Bullet side of Collider and Rigidbody live
// in PhysicsContacts.cpp, PhysicsQueries.cpp and RigidbodyBullet.cpp.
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
#include "platform/physics/PhysicsWorldBullet.h"

#include <algorithm>

namespace platform::physics_detail {

namespace {

// Constant-initialised, so it is destroyed after every function-local static,
// the engine's objects among them: colliders dying at shutdown still find it.
std::unique_ptr<World> s_world;
const char kStepKey = 0;
// The step event's revision when the world last made sure of its subscription.
unsigned s_stepRevision = ~0u;

}  // namespace

World& TheWorld() {
    if (!s_world)
        s_world = std::make_unique<World>();
    // Renews the subscription when a reset of the engine's events dropped
    // it; the revision spares the search of the subscribers on every query.
    Event<float>& step = Engine::physicsStep();
    if (step.Revision() != s_stepRevision) {
        step.Subscribe(&kStepKey, [](float dt) {
            if (s_world)
                s_world->Step(dt);
        });
        s_stepRevision = step.Revision();
    }
    return *s_world;
}

namespace {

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
    m_watchDirty = true;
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
    m_resolvedHierarchyVersion = Transform::hierarchyVersion();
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
    // Only triggers stay active: Bullet recomputes the bounds of every
    // active object on every step, while each placement made here already
    // updates its own; and a pair is looked at while either side is active,
    // so a trigger still sees the solids and attached colliders it holds.
    s.object->forceActivationState(s.mode == Mode::Trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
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
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    const Vector3 scale = t->lossyScale();
    if (s.built && !m_shapesChanged && Same(position, s.syncedPosition) &&
        Same(rotation, s.syncedRotation) && Same(scale, s.syncedScale))
        return;
    s.syncedPosition = position;
    s.syncedRotation = rotation;
    s.syncedScale = scale;
    const ColliderGeometry g = s.owner->GeometryAt(position, rotation, scale);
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
    }
    s.object->setFriction(s.owner->friction());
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
    btVector3 oldMin(0, 0, 0), oldMax(0, 0, 0);
    if (solid && s.object->getBroadphaseHandle() != nullptr) {
        oldMin = s.object->getBroadphaseHandle()->m_aabbMin;
        oldMax = s.object->getBroadphaseHandle()->m_aabbMax;
    }
    s.geometry.center = g.center;
    s.geometry.rotation = g.rotation;
    s.object->setWorldTransform(Pose(g.center, g.rotation));
    if (s.inWorld)
        m_dynamics.updateSingleAabb(s.object.get());
    if (solid && s.object->getBroadphaseHandle() != nullptr) {
        // Bodies resting where it was or where it is now: one look over both.
        btVector3 newMin = s.object->getBroadphaseHandle()->m_aabbMin;
        btVector3 newMax = s.object->getBroadphaseHandle()->m_aabbMax;
        newMin.setMin(oldMin);
        newMax.setMax(oldMax);
        WakeNear(newMin, newMax);
    }
    if (s.inCompound && s.body != nullptr)
        s.body->childPosesDirty = true;
}

// ---- bodies ----

// How deep, in body radii, a swept body is put into what it reaches.
constexpr btScalar kSweepDepth = 0.25f;

void World::ApplyCollisionDetection(BodyState& b, float dt) {
    if (b.owner->m_collisionDetectionMode != CollisionDetectionMode::Continuous)
        return;
    // Bullet sweeps only convex bodies and ours are compounds, so the sweep
    // is done here: a body that would reach a solid collider within this
    // step is first put where it touches it. The step then finds the
    // contact before it moves the body, and the solver answers it (bounce
    // and friction as usual) instead of finding the body already past a
    // collider thinner than its travel.
    btRigidBody& body = *b.body;
    const btVector3 motion = body.getLinearVelocity() * dt;
    btVector3 min, max;
    b.compound->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    const btScalar radius = std::min(half.x(), std::min(half.y(), half.z()));
    if (!(radius > 0.0f) || motion.length2() <= radius * radius * 0.25f)
        return;
    const btTransform from = body.getWorldTransform();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    btSphereShape sphere(radius);
    btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
    hit.m_collisionFilterGroup = kBodyGroup;
    hit.m_collisionFilterMask = kSolidGroup;
    m_dynamics.convexSweepTest(&sphere, from, to, hit);
    if (!hit.hasHit() || motion.dot(hit.m_hitNormalWorld) >= 0.0f)
        return;
    // A little into the surface: a body that merely touches it is not
    // always answered within the step.
    btTransform touching = from;
    touching.setOrigin(from.getOrigin() + motion * hit.m_closestHitFraction +
                       motion.normalized() * (radius * kSweepDepth));
    body.setWorldTransform(touching);
    body.setInterpolationWorldTransform(touching);
    if (body.getMotionState() != nullptr)
        body.getMotionState()->setWorldTransform(touching);
    m_dynamics.updateSingleAabb(&body);
}

void World::Add(Rigidbody* rb) {
    auto b = std::make_unique<BodyState>();
    b->owner = rb;
    b->index = m_bodies.size();
    b->kinematic = rb->m_isKinematic;
    b->compound = std::make_unique<btCompoundShape>();
    const Transform* t = rb->transform();
    b->position = t->position();
    b->readRotation = t->rotation();
    b->rotation = Quaternion::Normalize(b->readRotation);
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
    m_watchDirty = true;
    // Moves asked for while it was out of the world.
    if (rb->m_movePosition || rb->m_moveRotation)
        QueueMove(rb);
}

void World::Remove(Rigidbody* rb) {
    BodyState* b = rb->m_state;
    if (b == nullptr)
        return;
    if (b->inWorld) {
        // Simulated: Bullet holds the velocity (a kinematic body's is the
        // component's own).
        rb->m_velocity = Vec(b->body->getLinearVelocity());
        rb->m_angularVelocity = Vec(b->body->getAngularVelocity());
    }
    TakeOutBody(*b);
    if (b->moveQueued)
        m_moves.erase(std::find(m_moves.begin(), m_moves.end(), b));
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
    m_simulatedDirty = true;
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
            const btTransform pose = Pose(b->position, b->rotation);
            b->body->setWorldTransform(pose);
            b->body->setInterpolationWorldTransform(pose);
            b->body->setLinearVelocity(Bt(rb->m_velocity));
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
    m_simulatedDirty = true;
    ApplyFactorsAndGravity(b);
}

void World::TakeOutBody(BodyState& b) {
    if (!b.inWorld)
        return;
    DropJointsOn(b.body.get());
    btVector3 min, max;
    b.body->getAabb(min, max);
    m_dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    m_simulatedDirty = true;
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
    const Quaternion read = t->rotation();
    const bool rotated = !Same(read, b.readRotation);
    b.readRotation = read;
    const Quaternion q = rotated ? Quaternion::Normalize(read) : b.rotation;
    if (!Same(p, b.position) || !Same(q, b.rotation)) {
        // Moved by code: the body is teleported there. Bullet reads the pose
        // of a simulated body only; a kinematic one (a crowd's movers) gets
        // it when it turns dynamic.
        b.position = p;
        b.rotation = q;
        if (b.inWorld) {
            const btTransform pose = Pose(p, q);
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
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
    float friction = b.children.empty() ? kFriction : b.children.front()->owner->friction();
    for (const ColliderState* c : b.children)
        friction = std::min(friction, c->owner->friction());
    b.body->setFriction(friction);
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
    // Only simulated bodies fall asleep resting on something; while none
    // sleeps (a level of moving creatures) there is nothing to look for.
    if (!AnySimulatedBodyAsleep())
        return;
    // Through the broadphase, so a moved collider costs what lies near it,
    // not one test per body in the world.
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (object == nullptr || object->getUserIndex() != kBodyKind || object->isActive())
                return true;
            // Kinematic bodies are placed by code, never left resting.
            if (!static_cast<const BodyState*>(object->getUserPointer())->kinematic)
                object->activate(true);
            return true;
        }
    } waker;
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    m_broadphase.aabbTest(min - pad, max + pad, waker);
}

bool World::AnySimulatedBodyAsleep() {
    if (m_sleepersKnown)
        return m_anySleeper;
    for (const BodyState* b : SimulatedBodies()) {
        if (!b->kinematic && !b->body->isActive())
            return true;
    }
    return false;
}

const std::vector<BodyState*>& World::SimulatedBodies() {
    if (m_simulatedDirty) {
        m_simulatedDirty = false;
        m_simulated.clear();
        for (const auto& b : m_bodies) {
            if (b->inWorld)
                m_simulated.push_back(b.get());
        }
    }
    return m_simulated;
}

void World::WakeNear(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy != nullptr)
        WakeNear(proxy->m_aabbMin, proxy->m_aabbMax);
}

// ---- syncing and stepping ----

void World::QueueMove(Rigidbody* rb) {
    BodyState* b = rb->m_state;
    if (b == nullptr || b->moveQueued)
        return;
    b->moveQueued = true;
    m_moves.push_back(b);
}

void World::ApplyMoves() {
    // In the bodies' order, as a body's move may carry another body below it.
    const auto byIndex = [](const BodyState* a, const BodyState* b) { return a->index < b->index; };
    if (!std::is_sorted(m_moves.begin(), m_moves.end(), byIndex))
        std::sort(m_moves.begin(), m_moves.end(), byIndex);
    for (BodyState* b : m_moves) {
        b->moveQueued = false;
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
    m_moves.clear();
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

void World::Sync(bool forStep, bool asked, bool withBodies) {
    if (m_refilter)
        Refilter();
    if (!forStep && !asked && !Physics::autoSyncTransforms())
        return;
    // Queries between two changes share one sync: with many colliders and
    // many rays a frame, syncing every collider before every ray is what the
    // frame would otherwise spend its time on. Only the transforms of
    // colliders and bodies and their parents are watched, so that the
    // bullets moving between their rays leave the next ray nothing to sync.
    const bool reparented = Transform::hierarchyVersion() != m_syncedHierarchy;
    if (!forStep && !m_attachmentsDirty && !reparented &&
        !((asked || withBodies) && m_bodiesBehind) &&
        m_syncedTransforms == Transform::watchedChangeVersion() &&
        m_syncedShapes == Collider::shapeVersion())
        return;
    if (m_watchDirty || reparented)
        WatchTransforms();
    // Re-parenting does not announce itself to the world: a step looks again
    // whenever any transform changed its parent since the last look.
    if (m_attachmentsDirty ||
        (forStep && Transform::hierarchyVersion() != m_resolvedHierarchyVersion))
        ResolveAttachments();
    if (forStep)
        ApplyMoves();
    m_anySleeper = AnySimulatedBodyAsleep();
    m_sleepersKnown = true;
    m_shapesChanged = m_syncedShapes != Collider::shapeVersion();
    // Each sync follows a chain of pointers (state, component, transform,
    // Bullet object), every link somewhere else on the heap: the links of
    // the next few are fetched ahead, one stage further each step.
    const size_t colliders = m_colliders.size();
    for (size_t i = 0; i < colliders; ++i) {
        if (i + 6 < colliders)
            __builtin_prefetch(m_colliders[i + 6].get());
        if (i + 3 < colliders) {
            const ColliderState& later = *m_colliders[i + 3];
            __builtin_prefetch(later.owner);
            __builtin_prefetch(later.object.get());
        }
        if (i + 1 < colliders)
            __builtin_prefetch(m_colliders[i + 1]->owner->transform());
        SyncCollider(*m_colliders[i]);
    }
    m_sleepersKnown = false;
    // A crowd's queries come between its movers' moves, each after some
    // transform changed: the bodies, which no query sees, wait for the step.
    m_bodiesBehind = !forStep && !asked && !withBodies;
    const size_t bodies = m_bodiesBehind ? 0 : m_bodies.size();
    for (size_t i = 0; i < bodies; ++i) {
        if (i + 6 < bodies)
            __builtin_prefetch(m_bodies[i + 6].get());
        if (i + 3 < bodies) {
            const BodyState& later = *m_bodies[i + 3];
            __builtin_prefetch(later.owner);
            if (later.inWorld)
                __builtin_prefetch(later.body.get());
        }
        if (i + 1 < bodies)
            __builtin_prefetch(m_bodies[i + 1]->owner->transform());
        SyncBody(*m_bodies[i]);
    }
    m_syncedTransforms = Transform::watchedChangeVersion();
    m_syncedShapes = Collider::shapeVersion();
}

void World::WatchTransforms() {
    m_watchDirty = false;
    m_syncedHierarchy = Transform::hierarchyVersion();
    // The whole chain each time: a watched transform may have been moved
    // under parents nobody watches yet.
    for (const auto& s : m_colliders)
        for (Transform* t = s->owner->transform(); t != nullptr; t = t->parent())
            t->SetWatched();
    for (const auto& b : m_bodies)
        for (Transform* t = b->owner->transform(); t != nullptr; t = t->parent())
            t->SetWatched();
}

void World::Step(float dt) {
    if (!(dt > 0.0f))
        return;
    Sync(true);
    SyncJoints();
    for (BodyState* bp : SimulatedBodies()) {
        BodyState& b = *bp;
        btRigidBody& body = *b.body;
        b.awakeBeforeStep = body.isActive();
        if (b.awakeBeforeStep) {
            if (b.owner->m_drag > 0.0f)
                body.setLinearVelocity(body.getLinearVelocity() / (1.0f + b.owner->m_drag * dt));
            if (b.owner->m_angularDrag > 0.0f)
                body.setAngularVelocity(body.getAngularVelocity() /
                                        (1.0f + b.owner->m_angularDrag * dt));
            CapAngularSpeed(b);
        }
        ApplyCollisionDetection(b, dt);
        b.stepVelocity = Vec(body.getLinearVelocity());
    }
    m_dynamics.stepSimulation(dt, 0);
    // Contacts and joints may have spun a body past its cap within the step.
    for (BodyState* bp : SimulatedBodies()) {
        if (bp->body->isActive())
            CapAngularSpeed(*bp);
    }
    WriteBack();
    ++m_stepCount;
    ProcessContacts();
}

void World::CapAngularSpeed(BodyState& b) {
    const float cap = b.owner->m_maxAngularVelocity;
    const btVector3 spin = b.body->getAngularVelocity();
    if (spin.length2() > cap * cap)
        b.body->setAngularVelocity(cap > 0.0f ? spin * (cap / spin.length()) : btVector3(0, 0, 0));
}

void World::WriteBack() {
    for (BodyState* bp : SimulatedBodies()) {
        BodyState& b = *bp;
        if (!b.awakeBeforeStep && !b.body->isActive())
            continue;
        Transform* t = b.owner->transform();
        const btTransform& pose = b.body->getWorldTransform();
        t->SetPositionAndRotation(Vec(pose.getOrigin()), Quat(pose.getRotation()));
        // What the transform reads back, so the next sync sees no teleport.
        b.position = t->position();
        b.readRotation = t->rotation();
        b.rotation = Quaternion::Normalize(b.readRotation);
    }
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

void QueueBodyMove(Rigidbody* body) {
    if (s_world)
        s_world->QueueMove(body);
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
    TheWorld().Sync(false, true);
}

}  // namespace platform::physics_detail
