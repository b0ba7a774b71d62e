// The aiming and turn-in-place test rig on a survivor: turns its body toward
// a target rotation at a set speed, turns in place by 90 or 180 degrees when
// the aim target stays far enough behind, toggles free aiming (the aim
// solver without the human controller) and slow motion (the P key).
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class AimIK;
class Animator;
class Rigidbody;
}  // namespace platform

namespace game {

class HumanController;

class DebugAimingScript : public platform::Component {
public:
    // Seconds the aim must stay beyond the turn limit between two turns.
    static constexpr float MIN_STATIONARY_TIME = 0.25f;
    static constexpr float SLOW_MOTION_SCALE = 0.2f;

    // The turn in place for a signed angle (degrees about up, from the
    // direction to the aim target to the forward direction): false within
    // the limits, where no turn is picked.
    static bool PickTurn(float angle, float& turnAngle, int& selector);

    // Free aiming on or off.
    void FreeAimingMode();
    bool FreeAiming() const { return m_freeAiming; }
    bool SlowMotion() const { return m_slowmo; }
    const platform::Quaternion& TargetRotation() const { return m_targetRotation; }
    void SetRotateRoot(bool rotateRoot) { m_rotateRoot = rotateRoot; }
    void SetTurningSpeed(float speed) { m_turningSpeed = speed; }

    // Looks up the required components (each missing one logged) and takes
    // the object's rotation as the last desired one.
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    // "m_turningSpeed", "m_rotateRoot", both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void TurnCheck(float deltaTime);

    float m_turningSpeed = 5.0f;
    bool m_rotateRoot = false;
    bool m_slowmo = false;
    bool m_freeAiming = false;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<platform::AimIK> m_aimIK;
    platform::Ref<platform::Animator> m_animator;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Quaternion m_targetRotation = platform::Quaternion::identity();
    platform::Quaternion m_frameRotation = platform::Quaternion::identity();
    platform::Quaternion m_lastDesiredRotation = platform::Quaternion::identity();
    float m_aimStationaryTime = 0.0f;
};

}  // namespace game
