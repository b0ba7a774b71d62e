// What every joint shares: the rigid body on its own object is held to a
// connected one (or to the world when none is set) at an anchor, with the
// kind's freedom about `axis`. The connected body keeps the anchor where it
// was when the joint took hold. A joint holds only while both bodies are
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

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // In the own object's local space.
    Vector3 anchor() const { return m_anchor; }
    void SetAnchor(Vector3 anchor);
    Vector3 axis() const { return m_axis; }
    void SetAxis(Vector3 axis);
    // The two joined bodies do not collide with each other.
    bool enableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);

    // Whether the joint now holds in the simulation.
    bool IsHolding() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint() = default;
    // The kind's settings changed: the joint takes hold anew at the next step.
    void Changed();

    physics_detail::JointState* m_state = nullptr;  // owned by the world while in it

private:
    friend class physics_detail::World;

    Ref<Rigidbody> m_connectedBody;
    Vector3 m_anchor;
    Vector3 m_axis{1, 0, 0};
    bool m_enableCollision = false;
};

}  // namespace platform
