// The members of Collider and Rigidbody that reach into Bullet.
#include "platform/physics/PhysicsWorldBullet.h"

namespace platform {

using physics_detail::Bt;
using physics_detail::TheWorld;
using physics_detail::Vec;
using physics_detail::World;

// hitInfo is cleared before anything else, so a miss, or a collider with no physics state, leaves
// a default hit and nothing from an earlier query.
bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    hitInfo = RaycastHit{};
    if (m_state == nullptr)
        return false;
    return TheWorld().RaycastOne(*this, ray, maxDistance, hitInfo);
}

// A kinematic body is never simulated: its velocity is the one set here,
// kept on the component alone (a crowd's movers set it every step) and
// handed to Bullet when the body turns dynamic.
Vector3 Rigidbody::velocity() const {
    if (m_isKinematic)
        return m_velocity;
    if (const btRigidBody* body = World::Simulated(*this))
        return Vec(body->getLinearVelocity());
    return m_velocity;
}

// The component's copy is written first because velocity() falls back on it whenever Simulated()
// finds no body. An existing body that is not being simulated still takes the velocity, but is not
// woken.
void Rigidbody::SetVelocity(Vector3 velocity) {
    m_velocity = velocity;
    if (m_isKinematic)
        return;
    if (btRigidBody* body = World::BodyOfRigidbody(*this)) {
        body->setLinearVelocity(Bt(velocity));
        if (World::Simulated(*this) != nullptr)
            body->activate(true);
    }
}

// Unlike velocity(), this has no kinematic branch of its own: Simulated() alone decides between
// Bullet's value and the stored one.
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
            // Bullet divides a force by the mass, so multiplying first cancels it: with mass 2, an
            // acceleration of 10 goes in as a force of 20 and comes out as 10 again.
            body->applyCentralForce(Bt(force * m_mass));
            break;
        case ForceMode::Impulse:
            // An impulse changes the body's velocity within this call, while the forces above add
            // up until the next step uses them.
            body->applyCentralImpulse(Bt(force));
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(Bt(force * m_mass));
            break;
    }
    // Bullet does not wake a body when a force or impulse is applied, so a sleeping one would not
    // move without this.
    body->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = World::Simulated(*this);
    if (body == nullptr)
        return;
    // The torque is given in the body's own axes, but Bullet takes it in world axes.
    const btVector3 world = Bt(rotation() * torque);
    // Acceleration and velocity changes are scaled by the body's inertia.
    const btMatrix3x3 inertia = body->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(world);
            break;
        case ForceMode::Acceleration:
            body->applyTorque(inertia * world);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(world);
            break;
        case ForceMode::VelocityChange:
            body->applyTorqueImpulse(inertia * world);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (m_state == nullptr)
        return;
    // Its colliders as they now stand, also those added since the last step.
    TheWorld().Sync(false, false, true);
    // Fetched after the sync, so that the body and its colliders are read in their updated state.
    btRigidBody* body = World::Simulated(*this);
    if (body == nullptr)
        return;
    const Vector3 centre = Vec(body->getCenterOfMassPosition());
    // The centre of mass stands in as the nearest point when the body has no colliders.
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
    // The push fades linearly to zero at the radius: 2.5 away with a radius of 5 gives 0.5. A
    // radius of zero or less means no limit and no fading.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // Lowering the apparent source tilts the push upwards. Distance and fall-off are still
    // measured from the real position, so only the direction changes.
    const Vector3 apparentCentre = explosionPosition + Vector3::down() * upwardsModifier;
    Vector3 direction = (nearest - apparentCentre).normalized();
    // A zero vector stays zero when normalized, which happens if the nearest point is the apparent
    // centre. The centre of mass is tried next, then straight up.
    if (direction.sqrMagnitude() == 0.0f)
        direction = (centre - apparentCentre).normalized();
    if (direction.sqrMagnitude() == 0.0f)
        direction = Vector3::up();
    const Vector3 push = direction * (explosionForce * falloff);
    // Bullet wants the point of attack relative to the centre of mass. A push whose line misses
    // that centre also spins the body.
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
    // Both velocities are cleared so that the body does not resume its old motion when it is
    // woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = World::Simulated(*this))
        body->activate(true);
}

// A body that is not simulated, such as a kinematic one, counts as awake.
bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = World::Simulated(*this);
    return body != nullptr && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace platform
