// The trunk of a felled tree: kinematic until the tree is gathered, then
// pushed to fall; a reused tree stands again where it stood.
#pragma once

#include <string>

#include "core/errors/IRecyclable.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class TreeFallController : public platform::Component, public IRecyclable {
public:
    // The body stops being kinematic and gets direction × force.
    void DirectionToFall(const platform::Vector3& direction);
    // Kinematic again, at the pose it had at creation.
    void Recycle(bool recycleAll) override;

    void SetRigidbody(platform::Rigidbody* body) { m_rigidbody = body; }
    void SetForce(float force) { m_force = force; }

    void Awake() override;
    // "m_rigidbody" (a child name; the own body when absent), "m_force",
    // "m_forceMode"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Ref<platform::Rigidbody> m_rigidbody;
    float m_force = 1.0f;
    platform::ForceMode m_forceMode = platform::ForceMode::Impulse;
    platform::Vector3 m_originalPosition;
    platform::Quaternion m_originalRotation;
    std::string m_rigidbodyName;
};

}  // namespace game
