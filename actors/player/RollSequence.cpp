/*
 * Moves the survivor through a timed dash by overriding its movement. SetOwner collects the
 * components and has to run before Play, which takes the locks, starts the animation and sets the
 * timer. Update then turns the timer's progress into speed, direction and invulnerability each
 * frame, and End, reached from the timer or from outside, hands everything back. A missing
 * component just skips its part. The state block carries only the direction the roll was started
 * with.
 */
#include "actors/player/RollSequence.h"

#include <vector>

#include "actors/player/PlayerInvulnerabilitySwitch.h"
#include "combat/BasicDamageTarget.h"
#include "core/input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "player/ToggleGrabWeaponIK.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(RollSequence);

namespace {

using LockAction = BaseMovementController::LockAction;

// Play locks and End unlocks, so the two calls must stay paired. Without an owner or an inventory
// user this does nothing.
void SetRefreshLock(platform::GameObject* owner, bool locked) {
    if (owner == nullptr)
        return;
    if (auto* inventoryUser = owner->GetComponent<SurvivorInventoryUser>())
        inventoryUser->ToggleLockRefresh(locked);
}

}  // namespace

// Clears the direction so that a reused parameter object doesn't start the next roll with the old
// one.
void RollSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    m_worldDirection = platform::Vector3();
}

int RollSequence::AnimatorParameterRoll() {
    // The name is hashed once, on the first call, and the result is kept for later rolls.
    static const int hash = platform::Animator::StringToHash("Roll");
    return hash;
}

void RollSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    // Here and below, a lookup runs only while its reference is empty, so a repeated call fills
    // gaps, such as a player that was not yet attached to the survivor, and keeps what was already
    // found.
    if (!m_survivorPlayer) {
        if (auto* survivor = owner->GetComponent<Survivor>())
            m_survivorPlayer = survivor->Player();
    }
    if (!m_basicDamageTarget)
        m_basicDamageTarget = owner->GetComponent<BasicDamageTarget>();
    if (!m_humanController)
        m_humanController = owner->GetComponent<HumanController>();
    if (!m_humanAnimatorHelper)
        m_humanAnimatorHelper = owner->GetComponent<HumanAnimatorHelper>();
    if (!m_toggleGrabWeaponIK)
        m_toggleGrabWeaponIK = owner->GetComponent<ToggleGrabWeaponIK>();
    if (!m_inputController)
        m_inputController = owner->GetComponent<InputController>();
    if (!m_serverEntity)
        m_serverEntity = owner->GetComponent<ServerEntity>();
}

bool RollSequence::IsLocalPlayer() const {
    // Without a player record the roll counts as not local, so Play starts no cooldown.
    return m_survivorPlayer && m_survivorPlayer->IsLocalPlayer();
}

void RollSequence::Play(int sequencePlayId, std::shared_ptr<RollSequenceParam> sequenceParam,
                        SequencePlayer* sequencePlayer) {
    // Read before the parameter is moved into the base call, after which sequenceParam can't be
    // used. A null parameter gives a zero direction.
    const platform::Vector3 worldDirection =
        sequenceParam ? sequenceParam->WorldDirection() : platform::Vector3();
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);

    if (m_humanController) {
        m_humanController->LockAiming(LockAction::Lock);
        m_humanController->LockOverrideDirection(LockAction::Lock);
        // The override is locked in but zero, so the roll gets its direction only when the first
        // Update writes m_direction.
        m_humanController->SetOverrideMovementDirection(platform::Vector3());
        if (auto* speed = m_humanController->MovementSpeedModule())
            speed->SetCustomMovementSpeed(m_movementSpeed);
    }
    if (m_humanAnimatorHelper) {
        if (platform::Animator* animator = m_humanAnimatorHelper->GetAnimator())
            animator->CrossFadeInFixedTime(AnimatorParameterRoll(), CROSS_FADE_TIME,
                                           m_humanAnimatorHelper->EquipBaseLayer());
    }
    if (m_disableIK && m_toggleGrabWeaponIK) {
        // Remembers whether the grab was on, so End switches it back on only in that case. End
        // tests m_disableIK again to release the lock, so the flag must not change while a roll
        // runs.
        m_hasIK = m_toggleGrabWeaponIK->CurrentState();
        if (m_hasIK)
            m_toggleGrabWeaponIK->Toggle(false, false);
        m_toggleGrabWeaponIK->Lock(this, ToString());
    }

    m_direction = worldDirection;
    // The axis for steering, perpendicular to the roll direction. For a horizontal direction it is
    // plain world up (0, 1, 0).
    m_up = platform::Quaternion::LookRotation(m_direction) * platform::Vector3::up();
    m_timer.SetTime(m_animationTime);

    if (platform::GameObject* owner = Owner())
        m_rollSound.PlaySound(owner->transform()->position(), DamageGroups::None,
                              HearingIntensities::None);
    if (IsLocalPlayer() && m_inputController)
        m_inputController->SetRollCooldown(m_cooldown);
    SetRefreshLock(Owner(), true);
}

void RollSequence::Update() {
    StepSequence::Update();
    // The base update may have ended the roll; going on would write speed and direction again
    // after End had restored them.
    if (RunningMode() == SequenceRunningModes::None)
        return;

    // Read before the timer advances at the bottom, so the first frame sees progress 0. A 1 s roll
    // at 0.125 s per frame sees 0, 1/8 and so on to 7/8, and its ninth frame sees 1 and ends.
    const float progress = m_timer.GetProgress();

    if (m_humanController) {
        if (auto* speed = m_humanController->MovementSpeedModule())
            speed->SetCustomMovementSpeed(m_animationCurve.Evaluate(progress) * m_movementSpeed);
        if (m_inputController && m_inputController->IsMovementAxisInput()) {
            const platform::Vector3 stick =
                m_inputController->GetWorldAimDirection(m_inputController->MovementAxisInput());
            // Only the sign is used: it picks the side to turn to, while the turn rate stays the
            // same however far the stick points away.
            const float signedAngle = platform::Vector3::SignedAngle(m_direction, stick, m_up);
            if (signedAngle != 0.0f) {
                // Scaled by frame time, so steering doesn't depend on the frame rate: the default
                // 0.2 gives 0.025 degrees in a frame of 0.125 s.
                const float step = m_airControl * platform::Time::deltaTime();
                m_direction =
                    platform::Quaternion::AngleAxis(signedAngle > 0.0f ? step : -step, m_up) *
                    m_direction;
            }
        }
        m_humanController->SetOverrideMovementDirection(m_direction);
    }

    if (m_basicDamageTarget) {
        const float invulnerability = m_invulnerabilityCurve.Evaluate(progress);
        if (invulnerability >= 1.0f) {
            if (!m_basicDamageTarget->IsInvulnerable())
                m_basicDamageTarget->SetAsInvulnerable(true, true, true);
        } else if (m_basicDamageTarget->IsInvulnerable() && !PlayerInvulnerableSwitchIsOn()) {
            // Below 1 this also clears an invulnerability the roll did not grant; only the player
            // switch prevents that.
            m_basicDamageTarget->SetAsInvulnerable(false, true, false);
        }
    }

    if (m_timer.HasFinished()) {
        End(SequenceEndModes::Success);
        // End has reset the timer, and returning here keeps it from being advanced again.
        return;
    }
    m_timer.Update(platform::Time::deltaTime());
}

// Needed at the end because an overridden roll can stop while its curve is still at 1 or more,
// with no further Update to clear the flag.
void RollSequence::SetAsVulnerableUnlessSwitchIsOn() {
    if (m_basicDamageTarget && m_basicDamageTarget->IsInvulnerable() &&
        !PlayerInvulnerableSwitchIsOn())
        m_basicDamageTarget->SetAsInvulnerable(false, true, false);
}

void RollSequence::End(SequenceEndModes endMode) {
    // The restorations below undo Play exactly once.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    m_timer.Reset();
    if (m_humanController) {
        m_humanController->LockAiming(LockAction::Unlock);
        m_humanController->LockOverrideDirection(LockAction::Unlock);
    }
    SetAsVulnerableUnlessSwitchIsOn();
    if (m_humanController) {
        if (auto* speed = m_humanController->MovementSpeedModule())
            speed->CancelCustomMovementSpeed();
    }
    if (m_disableIK && m_toggleGrabWeaponIK) {
        // Must pass the same owner and name as the Lock call in Play. The steps run in reverse:
        // unlock first, then toggle.
        m_toggleGrabWeaponIK->Unlock(this, ToString());
        if (m_hasIK)
            m_toggleGrabWeaponIK->Toggle(true, false);
    }
    SetRefreshLock(Owner(), false);
    // Comes last, since the check at the top relies on the running mode, which the base call ends.
    StepSequence::End(endMode);
}

void RollSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    const auto params = Params();
    // Takes the starting direction from the parameters, not the steered m_direction. Without
    // parameters it writes zeros, so the block always has its 12 bytes.
    const platform::Vector3 direction = params ? params->WorldDirection() : platform::Vector3();
    writer.Write(direction.x);
    writer.Write(direction.y);
    writer.Write(direction.z);
}

SequenceState RollSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = StepSequence::Deserialize(reader);
    auto params = std::make_shared<RollSequenceParam>(SequenceTypes::RollSkill);
    platform::Vector3 direction;
    // Separate statements fix the order x, y, z; as arguments of one call the reads could run in
    // any order.
    direction.x = reader.ReadSingle();
    direction.y = reader.ReadSingle();
    direction.z = reader.ReadSingle();
    params->SetWorldDirection(direction);
    state.Params = std::move(params);
    return state;
}

// Values read during a roll take effect at different times: speed, curves and steering in the next
// Update, but the duration and cooldown only at the next Play.
void RollSequence::Deserialize(platform::JsonReader& reader) {
    StepSequence::Deserialize(reader);
    platform::ReadAnimationCurve(reader, "m_animationCurve", m_animationCurve);
    platform::ReadAnimationCurve(reader, "m_invulnerabilityCurve", m_invulnerabilityCurve);
    m_rollSound.Deserialize(reader, "m_rollSound");
    reader.Optional("m_animationTime", m_animationTime);
    reader.Optional("m_movementSpeed", m_movementSpeed);
    reader.Optional("m_airControl", m_airControl);
    reader.Optional("m_cooldown", m_cooldown);
    reader.Optional("m_disableIK", m_disableIK);
}

}  // namespace game
