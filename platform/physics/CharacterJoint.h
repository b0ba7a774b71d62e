// A joint between the rigid body on its own object and a connected one (or
// the world when none is set), as a ragdoll's bones hang together: the
// connected body keeps the anchor where it was when the joint took hold, and
// the own body may twist about `axis` within ±twistLimit degrees and swing
// away from it within swing1Limit (about the swing axis) and swing2Limit
// (about the third axis) degrees. A joint holds only while both bodies are
// simulated; it takes hold again, from the pose of that moment, once they are.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace physics_detail {
class World;
struct JointState;
}  // namespace physics_detail

class CharacterJoint final : public Component {
public:
    ~CharacterJoint() override;

    Rigidbody* connectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // In the own object's local space.
    Vector3 anchor() const { return m_anchor; }
    void SetAnchor(Vector3 anchor);
    Vector3 axis() const { return m_axis; }
    void SetAxis(Vector3 axis);
    Vector3 swingAxis() const { return m_swingAxis; }
    void SetSwingAxis(Vector3 axis);
    // Degrees, kept within [0, 177].
    float twistLimit() const { return m_twistLimit; }
    void SetTwistLimit(float degrees);
    float swing1Limit() const { return m_swing1Limit; }
    void SetSwing1Limit(float degrees);
    float swing2Limit() const { return m_swing2Limit; }
    void SetSwing2Limit(float degrees);
    // The two joined bodies do not collide with each other.
    bool enableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);

    // Whether the joint now holds in the simulation.
    bool IsHolding() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::World;
    void Changed();

    physics_detail::JointState* m_state = nullptr;  // owned by the world while in it
    Ref<Rigidbody> m_connectedBody;
    Vector3 m_anchor;
    Vector3 m_axis{1, 0, 0};
    Vector3 m_swingAxis{0, 1, 0};
    float m_twistLimit = 20.0f;
    float m_swing1Limit = 40.0f;
    float m_swing2Limit = 40.0f;
    bool m_enableCollision = false;
};

}  // namespace platform
