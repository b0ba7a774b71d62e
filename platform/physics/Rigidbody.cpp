// The Rigidbody's settings, pose and lifecycle. The members that drive its
// Bullet body (velocities, forces, sleep) are in PhysicsWorld.cpp, beside the
// world that owns that body.
#include "platform/physics/Rigidbody.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {
namespace {

// Stores a body's settings and hands them to physics_detail, which works on the Bullet side.
// Setters bring numbers into range first; those for mass, gravity, kinematic state and constraints
// then call ApplyBodySettings, while drag, angular drag and the angular speed limit are only
// stored. Pose reads and writes go straight to the transform, whereas MovePosition and
// MoveRotation leave a request for the next physics step. Deserialize fills the same fields from
// JSON and applies them once at the end.
constexpr float kMinMass = 1e-7f;

// Names accepted in the JSON "constraints" list, matched exactly and with case. The array size is
// written out, so a new entry needs the 10 raised too.
constexpr std::array<std::pair<std::string_view, RigidbodyConstraints>, 10> kConstraintNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

float NonNegative(float value) {
    return value > 0.0f ? value : 0.0f;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // Reached without OnDisable only when objects die at shutdown.
    if (m_state != nullptr)
        physics_detail::RemoveBody(this);
}

void Rigidbody::SetMass(float mass) {
    // Written so that NaN also falls to the minimum; std::max with the arguments in the wrong
    // order would let it through.
    m_mass = mass > kMinMass ? mass : kMinMass;
    physics_detail::ApplyBodySettings(this);
}

void Rigidbody::SetDrag(float drag) {
    m_drag = NonNegative(drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = NonNegative(drag);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    m_maxAngularVelocity = NonNegative(radiansPerSecond);
}

void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    physics_detail::ApplyBodySettings(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    m_isKinematic = kinematic;
    physics_detail::ApplyBodySettings(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    physics_detail::ApplyBodySettings(this);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::SetPosition(Vector3 position) {
    transform()->SetPosition(position);
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::SetRotation(Quaternion rotation) {
    transform()->SetRotation(rotation);
}

void Rigidbody::MovePosition(Vector3 position) {
    // Position and rotation wait in separate optionals, so a move and a turn asked for before the
    // same step don't overwrite each other.
    m_movePosition = position;
    physics_detail::QueueBodyMove(this);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    m_moveRotation = rotation;
    physics_detail::QueueBodyMove(this);
}

void Rigidbody::Deserialize(JsonReader& reader) {
    // Each number is read into a local that starts at the current value, so the member changes
    // only once the value has been checked or clamped, and an absent key leaves it as it was.
    float mass = m_mass;
    if (reader.Optional("mass", mass)) {
        if (mass > 0.0f) {
            m_mass = mass;
        } else {
            reader.Error("mass", "must be positive");
        }
    }
    float drag = m_drag;
    if (reader.Optional("drag", drag))
        m_drag = NonNegative(drag);
    float angularDrag = m_angularDrag;
    if (reader.Optional("angularDrag", angularDrag))
        m_angularDrag = NonNegative(angularDrag);
    float maxAngularVelocity = m_maxAngularVelocity;
    if (reader.Optional("maxAngularVelocity", maxAngularVelocity))
        m_maxAngularVelocity = NonNegative(maxAngularVelocity);
    reader.Optional("useGravity", m_useGravity);
    reader.Optional("isKinematic", m_isKinematic);
    std::vector<std::string> names;
    if (reader.Optional("constraints", names)) {
        // Starts from None, so a list that is present replaces the old constraints and an empty
        // one clears them.
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        for (const std::string& name : names) {
            bool known = false;
            for (const auto& [candidate, value] : kConstraintNames) {
                if (candidate == name) {
                    // Names combine as bits: "FreezePositionX" and "FreezeRotationY" give 2 | 32 =
                    // 34. Repeating a name, or listing one already covered by "FreezePosition",
                    // changes nothing.
                    constraints = constraints | value;
                    known = true;
                }
            }
            if (!known)
                reader.Error("constraints", "unknown constraint '" + name + "'");
        }
        m_constraints = constraints;
    }
    std::string detection;
    if (reader.Has("collisionDetectionMode") &&
        reader.Optional("collisionDetectionMode", detection)) {
        if (detection == "Discrete")
            m_collisionDetectionMode = CollisionDetectionMode::Discrete;
        else if (detection == "Continuous")
            m_collisionDetectionMode = CollisionDetectionMode::Continuous;
        else
            reader.Error("collisionDetectionMode", "unknown mode '" + detection + "'");
    }
    physics_detail::ApplyBodySettings(this);
}

void Rigidbody::OnEnable() {
    physics_detail::AddBody(this);
}

void Rigidbody::OnDisable() {
    physics_detail::RemoveBody(this);
}

REGISTER_COMPONENT(Rigidbody);

}  // namespace platform
