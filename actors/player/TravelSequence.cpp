/*
 * Steers the local survivor through up to three legs, to the exit point, the safe point and the
 * entry point, by feeding an override direction to the movement controller each frame. Play picks
 * the first leg, takes over the input and hides the interface; Update reads the stick, runs the
 * timers and moves between legs; End reports the result and gives the controls back. An exit ends
 * by time, whereas the other legs end by arrival or by a timer that guards against getting stuck.
 * The flags for locked input and the detached camera target record what was taken, so that only
 * that is returned.
 */
#include "actors/player/TravelSequence.h"

#include <algorithm>
#include <cmath>

#include "actors/actions/BaseMovementController.h"
#include "camera_hud/CameraManager.h"
#include "combat/PlayerMeleeWeaponSequence.h"
#include "core/input/InputController.h"
#include "core/math/GroundPlane.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/AutoplayAI.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "ui/GameUI.h"

namespace game {

REGISTER_COMPONENT(TravelSequence);

namespace {

using LockAction = BaseMovementController::LockAction;

// Does nothing without an interface; availability is asked before the instance is fetched.
void ToggleGameplayLayer(bool state) {
    if (GameUI* ui = GameUI::IsAvailable() ? GameUI::Instance() : nullptr)
        ui->ToggleLayerUI(GameUILayerTypes::Gameplay, state, 0.0f);
}

}  // namespace

// --- TravelSequenceParam ------------------------------------------------------

bool TravelSequenceParam::IsEqualTo(const SequenceParam* other) const {
    if (!SequenceParam::IsEqualTo(other))
        return false;
    const auto* travel = dynamic_cast<const TravelSequenceParam*>(other);
    if (travel == nullptr)
        return false;
    // Compared with squared lengths, so points up to 0.00001 apart count as equal. The callback
    // takes no part: two records that differ only in it are equal.
    constexpr float kPointTolerance = 1e-10f;
    return m_isLeaving == travel->m_isLeaving &&
           (m_entryPoint - travel->m_entryPoint).sqrMagnitude() < kPointTolerance &&
           (m_exitPoint - travel->m_exitPoint).sqrMagnitude() < kPointTolerance &&
           (m_safePoint - travel->m_safePoint).sqrMagnitude() < kPointTolerance &&
           std::fabs(m_travelTime - travel->m_travelTime) < 0.01f;
}

// Goes back to the defaults of a new record. Clearing the callback also releases whatever it has
// captured.
void TravelSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    m_isLeaving = true;
    m_entryPoint = platform::Vector3();
    m_exitPoint = platform::Vector3();
    m_safePoint = platform::Vector3();
    m_callback = nullptr;
    m_travelTime = 0.0f;
}

// --- TravelSequence -----------------------------------------------------------

void TravelSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    // A null owner leaves the earlier references in place. Any of the components below may be
    // missing; without a Survivor the sequence counts as not local and only the base work runs.
    if (owner == nullptr)
        return;
    m_movementController = owner->GetComponent<BaseMovementController>();
    m_survivor = owner->GetComponent<Survivor>();
    m_autoplayAI = owner->GetComponent<AutoplayAI>();
    m_inputController = owner->GetComponent<InputController>();
    m_transform = owner->transform();
}

bool TravelSequence::IsLocalPlayer() const {
    return m_survivor && m_survivor->IsLocalPlayer();
}

platform::Vector3 TravelSequence::GetTargetPoint() const {
    switch (m_state) {
        case State::TravelToExitPoint:
            return m_exitPoint;
        case State::TravelToEntryPoint:
            return m_entryPoint;
        default:
            return m_safePoint;
    }
}

platform::Vector3 TravelSequence::MovementVector() const {
    const platform::Vector3 position = m_transform ? m_transform->position() : platform::Vector3();
    platform::Vector3 d = Horizontal(GetTargetPoint() - position);
    // Shortens long ways to 1 and leaves short ones as they are: 4 m away gives length 1, 0.5 m
    // away gives 0.5. The divisor is at least 1, so standing on the target does not divide by
    // zero.
    d = d / std::max(d.magnitude(), 1.0f);
    // The stick's share grows with its deflection. With the way at (0, 0, 1) and the stick at
    // (0.5, 0, 0), half of each is taken, giving (0.25, 0, 0.5); a full deflection replaces the
    // way entirely.
    if (m_state == State::TravelToEntryPoint)
        d = d + (m_inputDirection - d) * std::min(m_inputDirection.magnitude(), 1.0f);
    return d;
}

// Acts only on a change, so each lock on the controller is matched by one unlock even if this is
// called twice. Unlocking also clears the override direction, so that no old steering remains.
void TravelSequence::LockInput(bool lock) {
    if (lock == m_isLocked || !m_movementController)
        return;
    const LockAction action = lock ? LockAction::Lock : LockAction::Unlock;
    m_movementController->LockOverrideDirection(action);
    m_movementController->LockAiming(action);
    m_movementController->SetOverrideMovementDirection(lock ? m_direction : platform::Vector3());
    m_isLocked = lock;
}

void TravelSequence::ToggleTransitionCamera(bool toggle) const {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->ToggleCamera(CamerasTypes::SceneTransition, toggle);
}

void TravelSequence::ReconnectCameraTargetIfDetached() {
    if (!m_cameraDisconnected)
        return;
    // Cleared first, so the target is reattached once per detachment, and only if Play detached
    // it.
    m_cameraDisconnected = false;
    if (m_survivor)
        m_survivor->ReconnectCameraTarget(1.0f);
}

void TravelSequence::ToggleVirtualCamera(bool toggle) {
    platform::Camera* camera = platform::Camera::main();
    platform::CameraBrain* brain =
        camera != nullptr ? camera->GetComponent<platform::CameraBrain>() : nullptr;
    if (brain == nullptr)
        return;
    // The object is remembered when first found, because a camera that has been switched off can
    // no longer be looked up as the live one when it is to be switched on again.
    if (!m_vCamObject) {
        if (platform::VirtualCamera* live = brain->ActiveVirtualCamera())
            m_vCamObject = live->gameObject();
    }
    if (m_vCamObject)
        m_vCamObject->SetActive(toggle);
}

void TravelSequence::Play(int sequencePlayId, std::shared_ptr<TravelSequenceParam> sequenceParam,
                          SequencePlayer* sequencePlayer) {
    // Keeps the record readable after the argument has been moved into the base call.
    const std::shared_ptr<TravelSequenceParam> param = sequenceParam;
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    if (!IsLocalPlayer() || !param)
        return;
    // A static flag shared by all melee sequences. End clears it, except after a completed exit.
    PlayerMeleeWeaponSequence::LockMeleeAttacks = true;

    m_duration = m_timer = param->TravelTime();
    m_entryPoint = param->EntryPoint();
    m_exitPoint = param->ExitPoint();
    m_safePoint = param->SafePoint();
    m_callback = param->Callback();
    m_isLeaving = param->IsLeaving();
    // The sequence object can be played again, so the leftovers of an earlier run are dropped
    // here.
    m_vCamObject.Reset();
    m_inputDirection = platform::Vector3();
    m_stuckFrameCount = 0;
    m_isAborting = false;
    m_cameraOff = m_cameraOff2 = false;

    ToggleGameplayLayer(false);
    if (m_isLeaving) {
        m_state = State::TravelToExitPoint;
    } else {
        m_state = State::TravelToSafePoint;
        // Off for the moment of the placement and on again at the end of the first full Update.
        ToggleVirtualCamera(false);
        m_cameraOff = true;
        m_cameraOff2 = false;
        m_safetyTimer = SAFETY_TIMER2;
        if (m_transform)
            m_transform->SetPosition(m_exitPoint + platform::Vector3::up() * 0.05f);
    }
    // Taken after the placement, so the jump to the exit point does not count as movement in the
    // stuck test.
    m_lastPosition = m_transform ? m_transform->position() : platform::Vector3();

    // Needs the state and the position set above. The direction is kept as the reference for the
    // whole leg: Update uses it to detect a pulled-back stick and an overshot target.
    const platform::Vector3 v = MovementVector();
    m_direction = v.magnitude() < 1e-5f ? platform::Vector3() : v.normalized();
    m_aborted = false;
    m_arrived = false;
    m_abortTimer = 0.0f;

    // Comes after m_direction is set, because the lock hands that direction to the controller.
    LockInput(true);

    auto* human = dynamic_cast<HumanController*>(m_movementController.Get());
    if (InputController* input = human != nullptr ? m_inputController.Get() : nullptr)
        input->SetIsCrouching(false);

    m_cameraTransition = m_isLeaving && CameraManager::Instance() != nullptr;
    m_cameraDisconnected = false;
    if (m_cameraTransition) {
        ToggleTransitionCamera(true);
        // A target that was already detached is left alone and will not be reattached by this
        // sequence.
        if (m_survivor && m_survivor->IsCameraTargetConnected()) {
            m_survivor->DetachCameraTarget();
            m_cameraDisconnected = true;
        }
    } else {
        ToggleTransitionCamera(false);
    }
}

void TravelSequence::Abort() {
    if (m_state != State::TravelToExitPoint)
        return;
    m_arrived = false;
    // From here on the walk no longer counts as an exit, so End returns the interface and melee
    // attacks however it finishes.
    m_isLeaving = false;
    m_aborted = true;
    m_isAborting = false;
    m_state = State::TravelToSafePoint;
    m_timer = m_duration;
    m_safetyTimer = SAFETY_TIMER;
    m_stuckFrameCount = 0;
    // The direction must be turned toward the safe point. With the old one, the way back would
    // point against it and the next arrival test would report an overshoot at once.
    const platform::Vector3 v = MovementVector();
    m_direction = v.magnitude() < 1e-5f ? platform::Vector3() : v.normalized();
    if (m_cameraTransition)
        ToggleTransitionCamera(false);
}

void TravelSequence::Update() {
    StepSequence::Update();
    // Checked after the base update, so nothing below acts on a sequence that is no longer
    // running.
    if (RunningMode() == SequenceRunningModes::None || !IsLocalPlayer())
        return;
    if (m_autoplayAI && m_autoplayAI->IsPlaying())
        return;
    const float dt = platform::Time::deltaTime();

    // The stick, as a world direction.
    m_inputDirection = platform::Vector3();
    if (m_inputController && m_inputController->Initialized())
        m_inputDirection =
            m_inputController->GetWorldAimDirection(m_inputController->MovementAxisInput());
    const float stickLength = m_inputDirection.magnitude();
    if (m_state == State::TravelToExitPoint) {
        // The length test comes first and keeps a resting stick from dividing by zero. A dot
        // product below -0.15 means the stick points more than about 99 degrees away from the
        // walking direction.
        m_isAborting = stickLength > 0.25f &&
                       platform::Vector3::Dot(m_inputDirection / stickLength, m_direction) < -0.15f;
        if (m_isAborting)
            m_abortTimer += dt;
        else
            m_abortTimer = std::max(0.0f, m_abortTimer - dt * 0.25f);
        if (m_abortTimer >= ABORT_TIME)
            Abort();
    }

    // Timers.
    const platform::Vector3 position = m_transform ? m_transform->position() : platform::Vector3();
    if (m_state == State::TravelToSafePoint) {
        const bool stillThisFrame = Horizontal(position - m_lastPosition).sqrMagnitude() < 1e-4f;
        // Still means less than 1 cm of horizontal movement in a frame. From the third such frame
        // in a row the timer runs eleven times as fast, so a blocked survivor with 3 s left gives
        // up after about 0.27 s.
        m_stuckFrameCount = stillThisFrame ? m_stuckFrameCount + 1 : 0;
        if (m_stuckFrameCount > 2)
            m_safetyTimer -= 10.0f * dt;
        m_safetyTimer -= dt;
        if (m_safetyTimer <= 0.0f) {
            if (m_cameraTransition)
                ToggleTransitionCamera(false);
            ReconnectCameraTargetIfDetached();
            End(SequenceEndModes::Cancel);
            return;
        }
    } else if ((m_state == State::TravelToExitPoint && !m_isAborting) ||
               m_state == State::TravelToEntryPoint) {
        m_timer -= dt;
        if (m_timer <= 0.0f) {
            End(m_aborted ? SequenceEndModes::Cancel : SequenceEndModes::Success);
            return;
        }
    }
    m_lastPosition = position;

    // Movement.
    const platform::Vector3 v = MovementVector();
    const float distance = v.magnitude();
    // Arrived when close enough or when the way points against the leg's direction, which means
    // the target was passed. The stick is part of the vector on the last leg, so steering back
    // against that direction ends the walk as well.
    m_arrived = platform::Vector3::Dot(v, m_direction) < 0.0f || distance < THRESH;
    if (!m_arrived && m_movementController) {
        platform::Vector3 direction = v;
        // Full speed up to the safe point, without slowing in the last metre. On the last leg the
        // speed does not fall below the stick's deflection: 0.2 m away with the stick at 0.5 the
        // same way, the blend gives 0.35 and is raised to 0.5. Length zero cannot occur here,
        // since it counts as arrived.
        if (m_state == State::TravelToSafePoint)
            direction = v.normalized();
        else if (m_state == State::TravelToEntryPoint && distance < stickLength)
            direction = v.normalized() * stickLength;
        m_movementController->SetOverrideMovementDirection(direction);
    }

    // Arrival.
    if (m_arrived) {
        if (m_state == State::TravelToSafePoint) {
            m_arrived = false;
            m_state = State::TravelToEntryPoint;
            // The time the last leg takes at 3 m/s, such as 2 s for 6 m. It ends the walk if the
            // entry point is not reached by then.
            m_timer = (m_entryPoint - m_safePoint).magnitude() / SPEED;
            ReconnectCameraTargetIfDetached();
        } else if (m_state == State::TravelToEntryPoint) {
            End(m_aborted ? SequenceEndModes::Cancel : SequenceEndModes::Success);
            return;
        }
    }

    // An arriving survivor's camera cuts to its new place one frame after play.
    if (m_cameraOff) {
        m_cameraOff = false;
        ToggleVirtualCamera(true);
    }
    if (m_cameraOff2) {
        m_cameraOff2 = false;
        ToggleVirtualCamera(true);
    }
}

void TravelSequence::End(SequenceEndModes endMode) {
    // A second call after the end does nothing.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    if (IsLocalPlayer()) {
        const bool success = endMode == SequenceEndModes::Success;
        // Taken out of the member before the call, so that a callback that ends this sequence
        // again is not called twice. A moved-from function has no guaranteed content, hence the
        // explicit null.
        const std::function<void(bool)> callback = std::move(m_callback);
        m_callback = nullptr;
        if (callback)
            callback(success && !m_aborted);
        LockInput(false);
        m_vCamObject.Reset();
        // After a completed exit the transition camera stays on for the scene change.
        if ((!success || m_state == State::TravelToEntryPoint) && m_cameraTransition)
            ToggleTransitionCamera(false);
        // Only a completed exit keeps these for the scene change; an exit cut
        // short by another sequence stays in the level.
        const bool completedExit = m_isLeaving && success;
        if (!completedExit) {
            ReconnectCameraTargetIfDetached();
            ToggleGameplayLayer(true);
            PlayerMeleeWeaponSequence::LockMeleeAttacks = false;
        }
    }
    // The base call comes last: the work above still relies on the state of the running sequence.
    StepSequence::End(endMode);
}

void TravelSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
}

SequenceState TravelSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = StepSequence::Deserialize(reader);
    // A record with default values, enough for a remote copy, since Play does not read it unless
    // the survivor is the local player.
    state.Params = std::make_shared<TravelSequenceParam>(SequenceTypes::Travel);
    return state;
}

}  // namespace game
