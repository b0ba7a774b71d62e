// What a component learns of a collision in OnCollisionEnter/Stay/Exit: the
// other collider and where and how hard the two met.
#pragma once

#include <utility>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where the two colliders touch; the normal points from the other
// collider towards the one receiving the call.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
};

class Collision {
public:
    Collision() = default;
    Collision(Collider* other, Vector3 relativeVelocity, std::vector<ContactPoint> contacts)
        : m_collider(other),
          m_relativeVelocity(relativeVelocity),
          m_contacts(std::move(contacts)) {}

    // The other collider, valid until the end of the frame.
    Collider* collider() const { return m_collider; }
    // The other collider's object.
    GameObject* gameObject() const;
    // The transform of the other collider's rigidbody when it has one, else its own.
    Transform* transform() const;
    // The other collider's rigidbody, if any.
    Rigidbody* rigidbody() const;
    // The other body's velocity minus this one's, as they were before the
    // step in which they touched.
    Vector3 relativeVelocity() const { return m_relativeVelocity; }
    // Empty on exit.
    const std::vector<ContactPoint>& contacts() const { return m_contacts; }
    int contactCount() const { return static_cast<int>(m_contacts.size()); }
    // Throws std::out_of_range outside 0..contactCount()-1.
    const ContactPoint& GetContact(int index) const {
        return m_contacts.at(static_cast<size_t>(index));
    }

private:
    Collider* m_collider = nullptr;
    Vector3 m_relativeVelocity;
    std::vector<ContactPoint> m_contacts;
};

}  // namespace platform
