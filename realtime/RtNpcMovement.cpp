/*
 * Keeps a creature in step between the device that drives it and those that show a copy.
 * SetAsSender chooses the role: a sender leaves the NPCMovement packets, a receiver listens to
 * them. The sender compares the body with the last pose sent at each tick of its send timer, and
 * sends only for a reason such as a large enough change or a recent join. The receiver's
 * Interpolate moves the body and feeds the animator. Whether the creature may move by itself is
 * kept apart from the role, in m_canMove.
 */
#include "realtime/RtNpcMovement.h"

#include <algorithm>
#include <cmath>

#include "actors/actions/BaseMovementController.h"
#include "combat/BasicDamageTarget.h"
#include "combat/DamageTarget.h"
#include "combat/HitFeedbackController.h"
#include "creatures/AIMovementHelper.h"
#include "creatures/NPCBrain.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(RtNpcMovement);

RtNpcMovement::RtNpcMovement() : m_forceSendTimer(FORCE_SEND_TIME) {}

void RtNpcMovement::Awake() {
    m_sendTimer.SetTime(m_sentRateInSeconds);
    m_hitFeedbackController = GetComponent<HitFeedbackController>();
}

void RtNpcMovement::OnDestroy() {
    if (!m_subscribed)
        return;
    if (RTPacketManager* manager = RTPacketManager::Instance())
        manager->UnsubscribeListener(RTOpCodes::NPCMovement, this);
    m_subscribed = false;
}

void RtNpcMovement::Initialize(BaseMovementController* movementController, NPCBrain* npc) {
    m_movementController = movementController;
    m_npc = npc;
    if (npc != nullptr) {
        m_damageTarget = npc->MyDamageTarget();
        m_rigidbody = npc->GetComponent<platform::Rigidbody>();
        m_aiMovementHelper = npc->GetComponent<AIMovementHelper>();
        m_serverEntity = npc->GetComponent<ServerEntity>();
    }
    m_initialized = true;
}

void RtNpcMovement::Recycle(bool recycleAll) {
    RTBaseMovement::Recycle(recycleAll);
    // With the last sent pose cleared, a new sender measures its first tick from the origin, so a
    // creature standing beyond the threshold from there is sent at that tick.
    m_previousPosition = platform::Vector3::zero();
    m_previousRotation = platform::Quaternion::identity();
    m_previousIsMoving = false;
    m_previousHighRateSend = false;
    m_sendMovement = false;
    m_canMove = true;
}

void RtNpcMovement::SetAsSender(bool canSendMovement, bool canMove) {
    // Read before Recycle, which sets the permission to true and would hide that the creature is
    // being held.
    const bool couldMove = m_canMove;
    if (canSendMovement != m_sendMovement) {
        Recycle(false);
        m_sendMovement = canSendMovement;
        // The recycle does not touch the movement lock: the permission must
        // go on saying whether it is held, or a later call would leave it.
        m_canMove = couldMove;
    }
    // Done on every call and not only on a change of role, so a call made once the manager and the
    // packet exist still sets up the subscription.
    if (RTPacketManager* manager = RTPacketManager::Instance();
        manager != nullptr && manager->GetRTPacketOf<NpcMovementPacketSO>(RTOpCodes::NPCMovement)) {
        if (m_sendMovement) {
            manager->UnsubscribeListener(RTOpCodes::NPCMovement, this);
            m_subscribed = false;
        } else {
            manager->SubscribeListenerOnce(RTOpCodes::NPCMovement, this);
            m_subscribed = true;
        }
    }
    // The lock, the hit feedback and the body are touched only when the permission changes, so
    // repeated calls do not lock or unlock again.
    if (canMove == couldMove)
        return;
    m_canMove = canMove;
    if (BaseMovementController* movement = m_movementController.Get())
        movement->LockApplyMovement(canMove ? BaseMovementController::LockAction::Unlock
                                            : BaseMovementController::LockAction::Lock);
    if (HitFeedbackController* feedback = m_hitFeedbackController.Get())
        feedback->SetApplyMovement(canMove);
    // A kinematic body is not pushed by forces or collisions, so physics does not shift a creature
    // that may not move by itself.
    if (platform::Rigidbody* body = m_rigidbody.Get())
        body->SetIsKinematic(!canMove);
}

bool RtNpcMovement::IsAlive() const {
    const DamageTarget* target = m_damageTarget.Get();
    // A creature without a damage target counts as alive.
    return target == nullptr || !target->IsDead();
}

int RtNpcMovement::GetEntityId() const {
    int serverId = -1;
    if (const ServerEntity* entity = m_serverEntity.Get())
        entity->TryToGetServerId(serverId);
    return serverId;
}

float RtNpcMovement::RotationChange(const platform::Quaternion& a, const platform::Quaternion& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
    // guards against rounding, since acos of anything above 1 is not a number.
    const float dot = std::min(std::fabs(platform::Quaternion::Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle: 0.7071 gives 2 x 45 = 90 degrees. Above
    // 0.999999, a turn of less than about 0.16 degrees, the result is taken as none.
    return dot > 0.999999f ? 0.0f : 2.0f * std::acos(dot) * platform::Mathf::Rad2Deg;
}

void RtNpcMovement::TryToSendMovement(float deltaTime) {
    // Updated before the early return, so it counts every step, though its end is only looked at
    // on a send tick.
    m_forceSendTimer.Update(deltaTime);
    if (!m_sendTimer.Update(deltaTime))
        return;
    platform::Rigidbody* body = m_rigidbody.Get();
    if (body == nullptr)
        return;
    const platform::Vector3 position = body->position();
    const platform::Quaternion rotation = body->rotation();
    // Measured from the pose the other devices were last given, so that a
    // creature walking or turning slowly (under 0.1 m or 3 degrees a tick)
    // is sent once it has gone that far, rather than only every 5 s.
    const float rotationChange = RotationChange(rotation, m_previousRotation);
    // Compared squared, which spares the root: 0.1 m becomes 0.01.
    const float sqrDistance = (position - m_previousPosition).sqrMagnitude();

    const AIMovementHelper* helper = m_aiMovementHelper.Get();
    const bool isMoving = helper != nullptr && helper->IsMoving();
    const bool turned = rotationChange > ROTATION_THRESHOLD;
    const bool shifted = sqrDistance > SQR_POSITION_THRESHOLD;
    const bool moved =
        turned || shifted || isMoving != m_previousIsMoving || m_forceSendTimer.HasFinished();
    // For a while after a join every tick sends, with both change flags set, so the newcomer also
    // gets the pose of a creature that stands still.
    const bool playerJoined =
        platform::Time::unscaledTime() - NakamaSessionManager::LastPlayerJoined <
        PLAYER_JOINED_VERBOSE_TIME;
    const bool rateChanged = m_highSendRate != m_previousHighRateSend;
    // Stored at once, so a switch of the rate forces a single send and not one on every tick after
    // it.
    m_previousHighRateSend = m_highSendRate;

    if (moved || playerJoined || rateChanged) {
        m_forceSendTimer.SetTime(FORCE_SEND_TIME);
        m_previousIsMoving = isMoving;
        NPCMovementParameter& record = NextOutgoingRecord();
        record.EntityId = GetEntityId();
        record.Position = position;
        // A record sent for another reason leaves these flags off: a creature that starts walking
        // and has gone 0.02 m is sent with IsMoving set but no position change.
        record.HasPositionChanged = shifted || playerJoined;
        record.HasRotationChanged = turned || playerJoined;
        // The position always travels; the rotation only with its flag.
        m_previousPosition = position;
        // Small turns add up this way. After a turn of 2 degrees sent without the flag, the
        // reference stays; 2 more make 4, which is over the 3 degree threshold.
        if (record.HasRotationChanged)
            m_previousRotation = rotation;
        record.Rotation = rt_movement::EulerDegrees(rotation);
        record.IsMoving = isMoving;
        record.Velocity = helper != nullptr ? helper->GetVelocity() : platform::Vector3::zero();
        record.TimeStamp = rt_movement::ServerUnixMilliseconds();
        record.SecondsSincePreviousSent = m_sendTimer.Elapsed();
        if (auto* packet =
                RTPacketManager::GetRTPacketOf<NpcMovementPacketSO>(RTOpCodes::NPCMovement))
            packet->Send(record);
    }
    // Set again even when nothing was sent, so the pose is compared once per interval and not on
    // every step.
    m_sendTimer.SetTime(NextSendInterval(m_sentRateInSeconds));
}

void RtNpcMovement::PacketReceivedFromServer(const RTPacketParameter& parameter) {
    if (const auto* movement = ReceivedParameterAs<NPCMovementParameter>(parameter))
        ReceiveMovement(*movement);
}

bool RtNpcMovement::IsListening() const {
    // A dead creature does not listen, whatever its role.
    return enabled() && IsAlive();
}

// Velocity and IsMoving have no change flag, so the received values stand and the previous sample
// is not needed. Position and rotation are not composed here.
void RtNpcMovement::ComposeMovParameter(NPCMovementParameter& composed,
                                        const NPCMovementParameter& previous,
                                        const NPCMovementParameter& received) {
    (void)previous;
    composed.Velocity = received.Velocity;
    composed.IsMoving = received.IsMoving;
}

void RtNpcMovement::Interpolate(const NPCMovementParameter& origin,
                                const NPCMovementParameter& target, float progress) {
    // Keeps the unclamped blends below from carrying the creature past the target when the next
    // sample is late.
    const float t = std::clamp(progress, 0.0f, 1.0f);
    platform::Rigidbody* body = m_rigidbody.Get();
    if (body != nullptr)
        body->SetPosition(platform::Vector3::LerpUnclamped(origin.Position, target.Position, t));
    bool moving = target.IsMoving;
    bool forcedStop = false;
    // The stop is forced only on the stretch from a moving sample to a still one. The animator is
    // told to stop from its start, while the body still covers the remaining distance. Between two
    // still samples both values are false.
    if (origin.IsMoving && !target.IsMoving) {
        moving = false;
        forcedStop = true;
    }
    if (AIMovementHelper* helper = m_aiMovementHelper.Get())
        helper->UpdateAnimator(
            moving, platform::Vector3::LerpUnclamped(origin.Velocity, target.Velocity, t),
            forcedStop);
    if (body != nullptr)
        body->SetRotation(
            platform::Quaternion::Lerp(StoredRotation(origin), StoredRotation(target), t));
}

void RtNpcMovement::Deserialize(platform::JsonReader& reader) {
    // When the key is absent the default rate stays. Awake passes the rate to the send timer, so
    // it should be read before then to count from the first tick.
    reader.Optional("m_sentRateInSeconds", m_sentRateInSeconds);
}

}  // namespace game
