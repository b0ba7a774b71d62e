// CharacterJoint and the world's side of it: a Bullet cone-twist constraint
// between the two bodies, made when both are simulated.
#include "platform/physics/CharacterJoint.h"

#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorldBullet.h"

namespace platform {

namespace {

constexpr float kMaxLimit = 177.0f;

float Limit(float degrees) {
    return degrees > 0.0f ? (degrees < kMaxLimit ? degrees : kMaxLimit) : 0.0f;
}

}  // namespace

CharacterJoint::~CharacterJoint() {
    if (m_state != nullptr)
        physics_detail::RemoveJoint(this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    m_connectedBody = body;
    Changed();
}
void CharacterJoint::SetAnchor(Vector3 anchor) {
    m_anchor = anchor;
    Changed();
}
void CharacterJoint::SetAxis(Vector3 axis) {
    m_axis = axis;
    Changed();
}
void CharacterJoint::SetSwingAxis(Vector3 axis) {
    m_swingAxis = axis;
    Changed();
}
void CharacterJoint::SetTwistLimit(float degrees) {
    m_twistLimit = Limit(degrees);
    Changed();
}
void CharacterJoint::SetSwing1Limit(float degrees) {
    m_swing1Limit = Limit(degrees);
    Changed();
}
void CharacterJoint::SetSwing2Limit(float degrees) {
    m_swing2Limit = Limit(degrees);
    Changed();
}
void CharacterJoint::SetEnableCollision(bool enable) {
    m_enableCollision = enable;
    Changed();
}

bool CharacterJoint::IsHolding() const {
    return m_state != nullptr && m_state->constraint != nullptr;
}

void CharacterJoint::Changed() {
    if (m_state != nullptr)
        m_state->dirty = true;
}

void CharacterJoint::OnEnable() {
    physics_detail::AddJoint(this);
}

void CharacterJoint::OnDisable() {
    physics_detail::RemoveJoint(this);
}

namespace physics_detail {

void AddJoint(CharacterJoint* joint) {
    TheWorld().Add(joint);
}

void RemoveJoint(CharacterJoint* joint) {
    TheWorld().Remove(joint);
}

void World::Add(CharacterJoint* joint) {
    if (joint->m_state != nullptr)
        return;
    auto j = std::make_unique<JointState>();
    j->owner = joint;
    joint->m_state = j.get();
    m_joints.push_back(std::move(j));
}

void World::Remove(CharacterJoint* joint) {
    JointState* state = joint->m_state;
    if (state == nullptr)
        return;
    if (state->constraint)
        m_dynamics.removeConstraint(state->constraint.get());
    joint->m_state = nullptr;
    std::erase_if(m_joints,
                  [state](const std::unique_ptr<JointState>& j) { return j.get() == state; });
}

void World::DropJointsOn(const btRigidBody* body) {
    for (auto& j : m_joints) {
        btConeTwistConstraint* c = j->constraint.get();
        if (c != nullptr && (&c->getRigidBodyA() == body || &c->getRigidBodyB() == body)) {
            m_dynamics.removeConstraint(c);
            j->constraint.reset();
        }
    }
}

void World::SyncJoints() {
    for (auto& jp : m_joints) {
        JointState& j = *jp;
        const CharacterJoint& joint = *j.owner;
        const Rigidbody* own = joint.GetComponent<Rigidbody>();
        btRigidBody* a = own != nullptr ? Simulated(*own) : nullptr;
        const Rigidbody* connected = joint.m_connectedBody.Get();
        btRigidBody* b = connected != nullptr ? Simulated(*connected) : nullptr;
        const bool canHold = a != nullptr && (connected == nullptr || b != nullptr) && a != b;
        if (j.constraint) {
            const bool sameBodies = &j.constraint->getRigidBodyA() == a &&
                                    (connected == nullptr || &j.constraint->getRigidBodyB() == b);
            if (j.dirty || !canHold || !sameBodies) {
                m_dynamics.removeConstraint(j.constraint.get());
                j.constraint.reset();
            }
        }
        j.dirty = false;
        if (j.constraint || !canHold)
            continue;

        // The joint's frame in the own body: x along the twist axis, y along
        // the swing axis made square to it. The body's frame is its
        // transform's pose, so local directions carry over as they are.
        Vector3 x = joint.m_axis.normalized();
        if (x.sqrMagnitude() == 0.0f)
            x = Vector3::right();
        Vector3 y = joint.m_swingAxis - x * Vector3::Dot(joint.m_swingAxis, x);
        if (y.sqrMagnitude() < 1e-8f)
            y = Vector3::Cross(x, std::abs(x.y) < 0.9f ? Vector3::up() : Vector3::right());
        y = y.normalized();
        const Vector3 z = Vector3::Cross(x, y);
        const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const Vector3 worldAnchor = own->transform()->TransformPoint(joint.m_anchor);
        const btTransform frameA(basis, a->getWorldTransform().inverse() * Bt(worldAnchor));
        if (b != nullptr) {
            const btTransform frameB =
                b->getWorldTransform().inverse() * a->getWorldTransform() * frameA;
            j.constraint = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
        } else {
            j.constraint = std::make_unique<btConeTwistConstraint>(*a, frameA);
        }
        // Bullet's first swing span turns about the frame's z, the second about its y.
        j.constraint->setLimit(joint.m_swing2Limit * Mathf::Deg2Rad,
                               joint.m_swing1Limit * Mathf::Deg2Rad,
                               joint.m_twistLimit * Mathf::Deg2Rad);
        m_dynamics.addConstraint(j.constraint.get(), !joint.m_enableCollision);
        a->activate(true);
        if (b != nullptr)
            b->activate(true);
    }
}

}  // namespace physics_detail
}  // namespace platform
