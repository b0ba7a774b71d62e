#include "platform/physics/Collision.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

GameObject* Collision::gameObject() const {
    return m_collider != nullptr ? m_collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    if (m_collider == nullptr)
        return nullptr;
    if (Rigidbody* body = m_collider->attachedRigidbody())
        return body->transform();
    return m_collider->transform();
}

Rigidbody* Collision::rigidbody() const {
    return m_collider != nullptr ? m_collider->attachedRigidbody() : nullptr;
}

}  // namespace platform
