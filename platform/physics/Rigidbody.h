// A rigid body, as a component: it puts its object under the physics
// simulation (gravity, forces, collisions) and writes the simulated pose back
// to the transform after every physics step. Its shape is made of the
// non-trigger colliders on its object and below it (those without a
// rigidbody of their own). A kinematic body is not simulated: it moves only
// where code puts it (MovePosition teleports it at the next step), simulated
// bodies collide with it, and it takes part in trigger calls.
//
// The centre of mass is the transform's origin. Drag slows the body as the
// engine does: velocity / (1 + drag * dt) at every step.
#pragma once

#include <limits>
#include <optional>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

namespace physics_detail {
class World;
struct BodyState;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // continuous, mass-dependent: for one step
    Acceleration,    // continuous, ignoring mass
    Impulse,         // instant, mass-dependent
    VelocityChange,  // instant, ignoring mass
};

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}

// Discrete: a body is placed step by step and collides where it lands.
// Continuous: its travel over each step is swept against the other
// colliders, so a fast body cannot pass through one thinner than that travel.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    // Kept above zero (1e-7 at least).
    float mass() const { return m_mass; }
    void SetMass(float mass);
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Metres per second; a body that is not simulated keeps what was set.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    // Radians per second: the simulation keeps the body's angular speed at or
    // below it at every step (a velocity set by code is capped at the next
    // step). Unlimited by default; kept at zero or above.
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    CollisionDetectionMode collisionDetectionMode() const { return m_collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode) { m_collisionDetectionMode = mode; }

    // The body's pose is its transform's world pose; setting it teleports.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    // Puts the body there at the next physics step (the last call wins).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Ignored while the body is not simulated (kinematic or not in the world).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // A torque given in the body's own axes; ignored like AddForce.
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from the explosion, at the point of its colliders
    // nearest to it, with a force that falls from explosionForce at the
    // centre to 0 at explosionRadius (no fall-off for a radius of 0); nothing
    // beyond the radius. upwardsModifier lowers the explosion's apparent
    // centre, so the push lifts.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Reads "mass", "drag", "angularDrag", "maxAngularVelocity", "useGravity",
    // "isKinematic", "constraints" (a list of RigidbodyConstraints names) and
    // "collisionDetectionMode" ("Discrete" or "Continuous").
    void Deserialize(JsonReader& reader) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::World;
    physics_detail::BodyState* m_state = nullptr;  // owned by the world while in it
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = std::numeric_limits<float>::infinity();
    bool m_useGravity = true;
    bool m_isKinematic = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    CollisionDetectionMode m_collisionDetectionMode = CollisionDetectionMode::Discrete;
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
    std::optional<Vector3> m_movePosition;
    std::optional<Quaternion> m_moveRotation;
};

}  // namespace platform
