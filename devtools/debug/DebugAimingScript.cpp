/*
 * Debug component that turns a character's body in quarter and half turns towards its aim target,
 * and switches a free aiming mode and slow motion. Update eases the rotation towards the current
 * target and then lets TurnCheck pick a new one, while FixedUpdate hands the eased result to the
 * rigidbody. The three share m_targetRotation and m_frameRotation, which Awake must set before the
 * first frame.
 */
#include "devtools/debug/DebugAimingScript.h"

#include "core/util/PeltoExtensionMethods.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/WeaponSO.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IKSolvers.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/ToggleAimIK.h"

namespace game {

REGISTER_COMPONENT(DebugAimingScript);

using platform::Quaternion;
using platform::Vector3;

// Maps the signed angle to a fixed turn and the animator's selector. The turn has the opposite
// sign because the angle is measured from the target to the forward direction: at 120 the body
// turns by -90, which leaves 30 to the target.
bool DebugAimingScript::PickTurn(float angle, float& turnAngle, int& selector) {
    if (angle > 90.0f && angle < 150.0f) {
        turnAngle = -90.0f;
        selector = -1;
    } else if (angle > 150.0f) {
        turnAngle = -180.0f;
        selector = -2;
    } else if (angle < -90.0f && angle > -150.0f) {
        turnAngle = 90.0f;
        selector = 1;
    } else if (angle < -150.0f) {
        turnAngle = 180.0f;
        selector = 2;
    } else {
        // No turn fits, and both outputs keep the caller's values.
        return false;
    }
    return true;
}

void DebugAimingScript::Awake() {
    PeltoExtensionMethods::GetRequiredComponent(this, m_humanController);
    PeltoExtensionMethods::GetRequiredComponent(this, m_aimIK);
    PeltoExtensionMethods::GetRequiredComponent(this, m_animator);
    PeltoExtensionMethods::GetRequiredComponent(this, m_rigidbody);
    // Starting from the present rotation keeps the first Slerp from swinging the body away from
    // its placed pose.
    m_lastDesiredRotation = transform()->rotation();
    // Until a turn is picked the body keeps the way it faces.
    m_targetRotation = m_lastDesiredRotation;
    m_frameRotation = m_lastDesiredRotation;
}

void DebugAimingScript::Update() {
    if (platform::Input::GetKeyUp(platform::KeyCode::P)) {
        m_slowmo = !m_slowmo;
        platform::Time::SetTimeScale(m_slowmo ? SLOW_MOTION_SCALE : 1.0f);
    }
    const float dt = platform::Time::deltaTime();
    // Each frame covers a share of the angle that is left, so the turn slows as it nears the
    // target. With dt 0.02 and a speed of 5 the share is 0.1: a 90 degree turn moves 9 degrees,
    // then 8.1.
    m_frameRotation =
        Quaternion::Slerp(m_lastDesiredRotation, m_targetRotation, dt * m_turningSpeed);
    m_lastDesiredRotation = m_frameRotation;
    if (m_rotateRoot)
        TurnCheck(dt);
}

void DebugAimingScript::FixedUpdate() {
    if (!m_rotateRoot)
        return;
    // The rotation goes through the physics body in the fixed step; fixed steps that fall between
    // two updates reuse the same m_frameRotation.
    if (platform::Rigidbody* body = m_rigidbody.Get())
        body->MoveRotation(m_frameRotation);
}

void DebugAimingScript::TurnCheck(float deltaTime) {
    const platform::AimIK* aim = m_aimIK.Get();
    if (aim == nullptr)
        return;
    // A target transform takes precedence over the stored target position.
    const Vector3 aimPoint =
        aim->Target() != nullptr ? aim->Target()->position() : aim->TargetPosition();
    Vector3 toTarget = aimPoint - transform()->position();
    // Height is dropped so that aiming up or down does not affect the angle around the vertical
    // axis.
    toTarget.y = 0.0f;
    const Vector3 forward = transform()->forward();
    const float angle = Vector3::SignedAngle(toTarget, forward, Vector3::up());
    // The timer also runs while the aim is within 90 degrees and restarts only when a turn is due,
    // which keeps turns at least MIN_STATIONARY_TIME apart.
    m_aimStationaryTime += deltaTime;
    platform::Animator* animator = m_animator.Get();
    // The target is in the front half, so the body stays as it is and the turn animation is
    // switched off.
    if (angle > -90.0f && angle < 90.0f) {
        platform::Debug::Log("ROTATION DOESN'T CHANGE");
        if (animator != nullptr)
            animator->SetBool("AimTurn", false);
        return;
    }
    if (m_aimStationaryTime < MIN_STATIONARY_TIME)
        return;
    m_aimStationaryTime = 0.0f;
    if (animator != nullptr)
        animator->SetBool("AimTurn", true);
    float turnAngle = 0.0f;
    int selector = 0;
    if (PickTurn(angle, turnAngle, selector)) {
        if (animator != nullptr)
            animator->SetInteger("AimTurnSelector", selector);
        // The turn is added to the way the body faces now, not to the previous target: facing 10
        // degrees with a turn of -90 gives a target of -80. Update then eases towards it over the
        // following frames.
        m_targetRotation =
            Quaternion::LookRotation(Quaternion::AngleAxis(turnAngle, Vector3::up()) * forward);
    }
    platform::Debug::Log("<color=green>TARGET ROTATION CHANGED</color>");
}

void DebugAimingScript::FreeAimingMode() {
    // Each call flips the mode, and the steps below follow the new state. The normal controller is
    // off while free aiming is on, and the aim IK is on only then.
    m_freeAiming = !m_freeAiming;
    const bool on = m_freeAiming;
    if (HumanController* controller = m_humanController.Get())
        controller->SetEnabled(!on);
    if (platform::Animator* animator = m_animator.Get())
        animator->SetBool("Aiming", on);
    if (platform::AimIK* aim = m_aimIK.Get()) {
        aim->SetEnabled(on);
        aim->SetPositionWeight(on ? 1.0f : 0.0f);
    }
    // The upper body's aim pose is the ranged weapon's; without one in the
    // hand there is none to switch to.
    const EquipmentHelper* equipment = GetComponent<EquipmentHelper>();
    // The weapon stays null when there is no equipment helper, no primary item, or a primary item
    // that is not a ranged weapon; the upper body switch is then skipped and the other steps still
    // run.
    const EquipableItem* primary = equipment != nullptr ? equipment->PrimaryItem() : nullptr;
    const auto* weapon = primary != nullptr
                             ? dynamic_cast<const RangeWeaponSO*>(primary->InventoryItemSo())
                             : nullptr;
    if (HumanAnimatorHelper* helper = GetComponent<HumanAnimatorHelper>();
        helper != nullptr && weapon != nullptr)
        helper->ToggleUpperBodyForRangeWeapons(on, weapon->SubType());
    if (ToggleAimIK* aimSwitch = GetComponent<ToggleAimIK>())
        aimSwitch->Toggle(true, false);
}

void DebugAimingScript::Deserialize(platform::JsonReader& reader) {
    // Only these two settings are read from the data; the rotations are runtime state taken from
    // the transform in Awake.
    reader.Optional("m_turningSpeed", m_turningSpeed);
    reader.Optional("m_rotateRoot", m_rotateRoot);
}

}  // namespace game
