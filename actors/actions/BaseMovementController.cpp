/*
 * Keeps one counter per switchable feature and pushes the rigid body towards the floor. The Lock
 * methods raise and lower the counters through Count, and a feature is free at 0. SnapToGround
 * takes its force from the ground prober if there is one, otherwise from a short ray of its own.
 * Start fills in a prober and a body that nobody has set; until then the ray stands in for the
 * prober and MyRigidbody looks the body up at each call.
 */
#include "actors/actions/BaseMovementController.h"

#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/world/GroundRaycaster.h"

namespace game {
namespace {
constexpr float kFloorRayLift = 0.1f;
// Cast from 0.1 above the position, a ray of 0.5 ends 0.4 below it, the same limit that
// kFloorCloseHeight sets for the prober.
constexpr float kFloorRayLength = 0.5f;
constexpr float kFloorCloseHeight = 0.4f;
}  // namespace

BaseMovementController::BaseMovementController()
    : m_floorRaycastRay(platform::Vector3::zero(), platform::Vector3::down()) {}

BaseMovementController::~BaseMovementController() = default;

void BaseMovementController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("floorLayerMask", m_floorLayerMask);
}

void BaseMovementController::Recycle(bool /*recycleAll*/) {
    // Written directly and not through the virtual Lock methods, so subclass extensions do not
    // run. A holder from before the recycle must not unlock afterwards: it would take away a newer
    // holder's lock.
    m_applyMovementLock = 0;
    m_applyAnimatorMovementLock = 0;
    m_applyRotationLock = 0;
    m_applyAimingLock = 0;
    m_applyOverrideVelocityLock = 0;
    m_serverOverrideDirection = false;
}

void BaseMovementController::Start() {
    if (!m_raycaster)
        m_raycaster = GetComponent<GroundRaycaster>();
    if (!m_myRigidbody)
        m_myRigidbody = GetComponent<platform::Rigidbody>();
    // Read after the lookup, so that it covers a prober found here as well as one set before.
    m_hasRaycaster = static_cast<bool>(m_raycaster);
}

void BaseMovementController::SetGroundRaycaster(GroundRaycaster* raycaster) {
    m_raycaster = raycaster;
    m_hasRaycaster = raycaster != nullptr;
}

platform::Rigidbody* BaseMovementController::MyRigidbody() const {
    // A controller kept switched off until it is set up has not started yet.
    if (platform::Rigidbody* body = m_myRigidbody.Get())
        return body;
    return GetComponent<platform::Rigidbody>();
}

void BaseMovementController::SetMyRigidbody(platform::Rigidbody* body) {
    m_myRigidbody = body;
}

void BaseMovementController::Count(int& count, LockAction lockAction) {
    switch (lockAction) {
        case LockAction::Lock:
            ++count;
            break;
        case LockAction::Unlock:
            // A surplus Unlock is dropped; at -1 the next Lock would only reach 0 and leave the
            // feature free. Two Locks and one Unlock leave 1, still locked.
            if (count >= 1)
                --count;
            break;
    }
}

void BaseMovementController::LockApplyMovement(LockAction lockAction) {
    Count(m_applyMovementLock, lockAction);
}

void BaseMovementController::LockAnimatorMovement(LockAction lockAction) {
    Count(m_applyAnimatorMovementLock, lockAction);
}

void BaseMovementController::LockApplyRotation(LockAction lockAction) {
    Count(m_applyRotationLock, lockAction);
}

void BaseMovementController::LockAiming(LockAction lockAction) {
    Count(m_applyAimingLock, lockAction);
}

void BaseMovementController::SetOverrideMovementDirection(const platform::Vector3& direction) {
    m_overrideDirection = direction;
}

void BaseMovementController::LockOverrideDirection(LockAction lockAction) {
    Count(m_applyOverrideVelocityLock, lockAction);
    // Tested after counting, so the last Unlock clears the direction. Switching the network
    // override off does not pass through here and leaves the direction in place.
    if (!m_serverOverrideDirection && m_applyOverrideVelocityLock == 0)
        m_overrideDirection = platform::Vector3::zero();
}

void BaseMovementController::ToggleAll(LockAction lockAction) {
    // The override direction has its own lock, which this group does not touch.
    LockApplyMovement(lockAction);
    LockApplyRotation(lockAction);
    LockAnimatorMovement(lockAction);
    LockAiming(lockAction);
}

void BaseMovementController::SnapToGround() {
    if (!m_applyGravity)
        return;
    platform::Rigidbody* body = MyRigidbody();
    // Forces move no kinematic body: its floor ray would be wasted.
    if (body == nullptr || body->isKinematic())
        return;
    const platform::Vector3 position = body->position();
    platform::Vector3 force = GRAVITY_MODIFIER;
    if (GroundRaycaster* raycaster = m_hasRaycaster ? m_raycaster.Get() : nullptr) {
        // The normal times -20 points into the floor: (0, 1, 0) gives (0, -20, 0), as strong as
        // GRAVITY_MODIFIER, while a slope of (0.6, 0.8, 0) gives (-12, -16, 0), which presses the
        // body onto the slope instead of pulling it down along it. At 0.4 or more above the floor
        // the plain downward force stays.
        if (position.y - raycaster->m_currentHeight < kFloorCloseHeight)
            force = raycaster->m_currentNormal * PUSH_TO_FLOOR_FORCE;
    } else {
        // Only the origin follows the body; the direction remains the downward one given in the
        // constructor.
        m_floorRaycastRay = platform::Ray(position + platform::Vector3::up() * kFloorRayLift,
                                          m_floorRaycastRay.direction());
        if (platform::Physics::RaycastNonAlloc(m_floorRaycastRay, m_reusableHits, kFloorRayLength,
                                               m_floorLayerMask) > 0) {
            force = m_reusableHits[0].normal * PUSH_TO_FLOOR_FORCE;
        }
    }
    body->AddForce(force, platform::ForceMode::Acceleration);
}

}  // namespace game
