/*
 * Keeps a survivor in step between its player's device and the others. Initialize caches the
 * components and, for a survivor that is not the local player's, hands control of it to the
 * received packets. The sending side samples body and input into a record in TryToSendMovement.
 * The receiving side passes records to the base through PacketReceivedFromServer, and Interpolate
 * writes a blend of two of them to the body, the inputs and the controller. m_subscribed ties
 * Initialize, Recycle and OnDestroy together, so that a subscription made is also ended.
 */
#include "realtime/RTPlayerMovement.h"

#include <algorithm>

#include "core/input/InputController.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(RTPlayerMovement);

void RTPlayerMovement::Awake() {
    m_timer.SetTime(m_sentRateInSeconds);
}

void RTPlayerMovement::OnDestroy() {
    Unsubscribe();
}

void RTPlayerMovement::Initialize(HumanController* humanController, Survivor* survivor) {
    // Has to come first: it ends a subscription left from an earlier survivor, and run after the
    // block below it would end the new one.
    Recycle(false);
    m_humanController = humanController;
    m_survivor = survivor;
    // A null survivor or controller leaves null references; IsSender then answers false without a
    // survivor, and TryToSendMovement does nothing without the body or the input.
    m_rigidbody = survivor != nullptr ? survivor->GetComponent<platform::Rigidbody>() : nullptr;
    m_serverEntity = survivor != nullptr ? survivor->GetComponent<ServerEntity>() : nullptr;
    m_inputController = humanController != nullptr ? humanController->MyInputController() : nullptr;
    if (survivor != nullptr && !survivor->IsLocalPlayer()) {
        if (humanController != nullptr) {
            // Without the locks the copy's own controller would work against the pose that
            // Interpolate sets.
            humanController->LockApplyMovement(BaseMovementController::LockAction::Lock);
            humanController->LockApplyRotation(BaseMovementController::LockAction::Lock);
        }
        if (RTPacketManager* manager = RTPacketManager::Instance()) {
            manager->SubscribeListenerOnce(RTOpCodes::PlayerMovement, this);
            m_subscribed = true;
        }
        if (humanController != nullptr)
            humanController->SetApplyGravity(false);
    }
    m_initialized = true;
}

void RTPlayerMovement::Recycle(bool recycleAll) {
    RTBaseMovement::Recycle(recycleAll);
    m_hadHorizontalMovement = false;
    m_hadVerticalMovement = false;
    m_wasAiming = false;
    m_wasCrouching = false;
    m_timer.SetTime(m_sentRateInSeconds);
    Unsubscribe();
}

void RTPlayerMovement::Unsubscribe() {
    if (!m_subscribed)
        return;
    // The manager may already be gone at teardown. The flag is cleared either way, so a second
    // call does nothing.
    if (RTPacketManager* manager = RTPacketManager::Instance())
        manager->UnsubscribeListener(RTOpCodes::PlayerMovement, this);
    m_subscribed = false;
}

bool RTPlayerMovement::IsSender() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

int RTPlayerMovement::GetEntityId() const {
    // Stays -1 when the survivor has no ServerEntity.
    int serverId = -1;
    if (const ServerEntity* entity = m_serverEntity.Get())
        entity->TryToGetServerId(serverId);
    return serverId;
}

void RTPlayerMovement::TryToSendMovement(float deltaTime) {
    InputController* input = m_inputController.Get();
    HumanController* human = m_humanController.Get();
    platform::Rigidbody* body = m_rigidbody.Get();
    // Leaves before the timer and the remembered input are touched, so neither moves on while a
    // component is missing.
    if (input == nullptr || human == nullptr || body == nullptr)
        return;
    const platform::Vector2 axis = input->MovementAxisInput();
    // Only zero against non-zero counts as a change of input. Going from 0 to 0.4 sends at once,
    // while going from 0.4 to 0.9 waits for the timer.
    const bool horizontal = axis.x != 0.0f;
    const bool vertical = axis.y != 0.0f;
    const bool aiming = input->IsAiming();
    const bool crouching = input->IsCrouching();
    // Updated ahead of the test below, so the time of this step is counted whether or not the
    // input has changed.
    const bool timeUp = m_timer.Update(deltaTime);
    const bool inputChanged = horizontal != m_hadHorizontalMovement ||
                              vertical != m_hadVerticalMovement || aiming != m_wasAiming ||
                              crouching != m_wasCrouching;
    m_hadHorizontalMovement = horizontal;
    m_hadVerticalMovement = vertical;
    m_wasAiming = aiming;
    m_wasCrouching = crouching;
    if (!inputChanged && !timeUp)
        return;

    PlayerMovementParameter& record = NextOutgoingRecord();
    record.EntityId = GetEntityId();
    // ComposeMovParameter falls back to the previous sample for a value whose flag is off. All
    // flags are set here, so each record is complete in itself.
    record.HasPositionChanged = true;
    record.Position = body->position();
    record.HasRotationChanged = true;
    record.Rotation = rt_movement::EulerDegrees(body->rotation());
    record.IsAiming = aiming;
    record.IsCrouching = crouching;
    record.HasMovementAxisChanged = true;
    record.MovementAxis = axis;
    record.IsMovementDirectionOverriden = human->IsOverridingMovementDirection();
    record.OverrideMovementDirection = human->OverrideDirection();
    record.HasVelocityChanged = true;
    record.Velocity = body->velocity();
    record.HasAimingAxisChanged = true;
    record.AimingAxis = input->AimAxisInput();
    record.AimingDirection = human->AimDirection();
    record.TimeStamp = rt_movement::ServerUnixMilliseconds();
    // An input change can send before the interval is over, so the time really elapsed is
    // recorded. It must be read before the timer is set again below.
    record.SecondsSincePreviousSent = m_timer.Elapsed();
    if (auto* packet =
            RTPacketManager::GetRTPacketOf<PlayerMovementPacketSO>(RTOpCodes::PlayerMovement))
        packet->Send(record);
    // A send caused by an input change also starts a new interval, so the next timed send is
    // counted from it.
    m_timer.SetTime(NextSendInterval(m_sentRateInSeconds));
}

void RTPlayerMovement::PacketReceivedFromServer(const RTPacketParameter& parameter) {
    if (const auto* movement = dynamic_cast<const PlayerMovementParameter*>(&parameter))
        ReceiveMovement(*movement);
}

bool RTPlayerMovement::IsListening() const {
    return isActiveAndEnabled();
}

// Fills gaps in a received sample from the one before it. Aiming, crouching and the direction
// override have no change flag and are taken as received. Rotation, entity id and time are not
// composed here.
void RTPlayerMovement::ComposeMovParameter(PlayerMovementParameter& composed,
                                           const PlayerMovementParameter& previous,
                                           const PlayerMovementParameter& received) {
    composed.Position = received.HasPositionChanged ? received.Position : previous.Position;
    composed.Velocity = received.HasVelocityChanged ? received.Velocity : previous.Velocity;
    composed.IsAiming = received.IsAiming;
    composed.IsCrouching = received.IsCrouching;
    composed.AimingAxis = received.HasAimingAxisChanged ? received.AimingAxis : previous.AimingAxis;
    // The aiming direction has no flag of its own and follows that of the aiming axis.
    composed.AimingDirection =
        received.HasAimingAxisChanged ? received.AimingDirection : previous.AimingDirection;
    composed.MovementAxis =
        received.HasMovementAxisChanged ? received.MovementAxis : previous.MovementAxis;
    composed.IsMovementDirectionOverriden = received.IsMovementDirectionOverriden;
    composed.OverrideMovementDirection = received.OverrideMovementDirection;
}

void RTPlayerMovement::Interpolate(const PlayerMovementParameter& origin,
                                   const PlayerMovementParameter& target, float progress) {
    // The vector blends below do not clamp, so this keeps them from running past the target: a
    // progress of 1.3 holds the target pose.
    const float t = std::clamp(progress, 0.0f, 1.0f);
    if (platform::Rigidbody* body = m_rigidbody.Get()) {
        body->SetPosition(platform::Vector3::LerpUnclamped(origin.Position, target.Position, t));
        // Blended as quaternions, since a blend of the Euler degrees from 350 to 10 would swing
        // through 180.
        body->SetRotation(
            platform::Quaternion::Lerp(StoredRotation(origin), StoredRotation(target), t));
    }
    InputController* input = m_inputController.Get();
    HumanController* human = m_humanController.Get();
    if (input != nullptr)
        input->SetAimAxisInput(
            platform::Vector2::LerpUnclamped(origin.AimingAxis, target.AimingAxis, t));
    if (human != nullptr)
        human->OverrideAimDirection(
            platform::Vector3::LerpUnclamped(origin.AimingDirection, target.AimingDirection, t));
    if (input != nullptr)
        input->SetMovementAxisInput(
            platform::Vector2::LerpUnclamped(origin.MovementAxis, target.MovementAxis, t));
    if (human != nullptr) {
        // On and off states cannot be blended, so they switch to the target's value as soon as the
        // blend begins.
        human->ToggleServerOverrideDirection(target.IsMovementDirectionOverriden);
        if (target.IsMovementDirectionOverriden)
            human->SetOverrideMovementDirection(platform::Vector3::LerpUnclamped(
                origin.OverrideMovementDirection, target.OverrideMovementDirection, t));
    }
    if (input != nullptr) {
        input->SetIsAiming(target.IsAiming);
        input->SetIsCrouching(target.IsCrouching);
    }
}

void RTPlayerMovement::Deserialize(platform::JsonReader& reader) {
    // Awake hands this rate to the timer; a rate read later takes effect when the timer is next
    // set.
    reader.Optional("m_sentRateInSeconds", m_sentRateInSeconds);
}

}  // namespace game
