// Joint and the world's side of every joint kind: a Bullet constraint
// between the two bodies, made when both are simulated.
#include "platform/physics/Joint.h"

#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorldBullet.h"

namespace platform {

Joint::~Joint() {
    if (m_state != nullptr)
        physics_detail::RemoveJoint(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    m_connectedBody = body;
    Changed();
}
void Joint::SetAnchor(Vector3 anchor) {
    m_anchor = anchor;
    Changed();
}
void Joint::SetAxis(Vector3 axis) {
    m_axis = axis;
    Changed();
}
void Joint::SetEnableCollision(bool enable) {
    m_enableCollision = enable;
    Changed();
}

bool Joint::IsHolding() const {
    return m_state != nullptr && m_state->constraint != nullptr;
}

void Joint::Changed() {
    if (m_state != nullptr)
        m_state->dirty = true;
}

void Joint::OnEnable() {
    physics_detail::AddJoint(this);
}

void Joint::OnDisable() {
    physics_detail::RemoveJoint(this);
}

namespace physics_detail {

namespace {

// A right-handed frame whose first column is `first` and second the part of
// `second` square to it.
btMatrix3x3 Frame(Vector3 first, Vector3 second) {
    Vector3 x = first.normalized();
    if (x.sqrMagnitude() == 0.0f)
        x = Vector3::right();
    Vector3 y = second - x * Vector3::Dot(second, x);
    if (y.sqrMagnitude() < 1e-8f)
        y = Vector3::Cross(x, std::abs(x.y) < 0.9f ? Vector3::up() : Vector3::right());
    y = y.normalized();
    const Vector3 z = Vector3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

void AddJoint(Joint* joint) {
    TheWorld().Add(joint);
}

void RemoveJoint(Joint* joint) {
    TheWorld().Remove(joint);
}

void World::Add(Joint* joint) {
    if (joint->m_state != nullptr)
        return;
    auto j = std::make_unique<JointState>();
    j->owner = joint;
    joint->m_state = j.get();
    m_joints.push_back(std::move(j));
}

void World::Remove(Joint* joint) {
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
        btTypedConstraint* c = j->constraint.get();
        if (c != nullptr && (&c->getRigidBodyA() == body || &c->getRigidBodyB() == body)) {
            m_dynamics.removeConstraint(c);
            j->constraint.reset();
        }
    }
}

std::unique_ptr<btTypedConstraint> World::MakeConstraint(const Joint& joint, btRigidBody& a,
                                                         btRigidBody* b) {
    const Vector3 worldAnchor = joint.transform()->TransformPoint(joint.m_anchor);
    // The body's frame is its transform's pose, so local directions carry
    // over as they are.
    const auto frames = [&](const btMatrix3x3& basis, btTransform& frameA, btTransform& frameB) {
        frameA = btTransform(basis, a.getWorldTransform().inverse() * Bt(worldAnchor));
        frameB = b != nullptr ? b->getWorldTransform().inverse() * a.getWorldTransform() * frameA
                              : a.getWorldTransform() * frameA;
    };
    btTransform frameA;
    btTransform frameB;
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        // Bullet's hinge turns about the frame's z.
        const Vector3 axis = joint.m_axis.sqrMagnitude() > 0.0f ? joint.m_axis : Vector3::right();
        const Vector3 side = Vector3::Cross(
            axis, std::abs(axis.normalized().y) < 0.9f ? Vector3::up() : Vector3::right());
        const btMatrix3x3 basis = Frame(side, Vector3::Cross(axis, side));
        frames(basis, frameA, frameB);
        auto c = b != nullptr ? std::make_unique<btHingeConstraint>(a, *b, frameA, frameB)
                              : std::make_unique<btHingeConstraint>(a, frameA);
        if (hinge->m_useLimits) {
            c->setLimit(hinge->m_limits.min * Mathf::Deg2Rad, hinge->m_limits.max * Mathf::Deg2Rad);
        }
        return c;
    }
    const auto& character = static_cast<const CharacterJoint&>(joint);
    // x along the twist axis, y along the swing axis made square to it.
    frames(Frame(joint.m_axis, character.m_swingAxis), frameA, frameB);
    auto c = b != nullptr ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                          : std::make_unique<btConeTwistConstraint>(a, frameA);
    // Bullet's first swing span turns about the frame's z, the second about its y.
    c->setLimit(character.m_swing2Limit * Mathf::Deg2Rad, character.m_swing1Limit * Mathf::Deg2Rad,
                character.m_twistLimit * Mathf::Deg2Rad);
    return c;
}

void World::SyncJoints() {
    for (auto& jp : m_joints) {
        JointState& j = *jp;
        const Joint& joint = *j.owner;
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
        j.constraint = MakeConstraint(joint, *a, b);
        m_dynamics.addConstraint(j.constraint.get(), !joint.m_enableCollision);
        a->activate(true);
        if (b != nullptr)
            b->activate(true);
    }
}

}  // namespace physics_detail
}  // namespace platform
