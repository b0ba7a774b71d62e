// A creature's movement sync (op code NPCMovement): the device that manages
// the creature sends its pose when it moved more than 0.1 m or turned more
// than 3 degrees since the pose it last sent, started or stopped moving, after 5 s without a
// packet, and at every tick for a while after a player joined; the other devices move their copy
// from the received samples and animate it through its path-movement driver. The creature's
// bootstrap chooses the side whenever it refreshes who manages the creature.
#pragma once

#include "core/timing/Timer.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "realtime/RTBaseMovement.h"

namespace platform {
class JsonReader;
class Rigidbody;
}  // namespace platform

namespace game {

class AIMovementHelper;
class BaseMovementController;
class DamageTarget;
class HitFeedbackController;
class NPCBrain;
class ServerEntity;

class RtNpcMovement : public RTBaseMovement<NPCMovementParameter> {
public:
    static constexpr float ROTATION_THRESHOLD = 3.0f;
    static constexpr float SQR_POSITION_THRESHOLD = 0.01f;
    static constexpr float DEFAULT_SENT_RATE_IN_SECONDS = 0.1f;
    static constexpr float FORCE_SEND_TIME = 5.0f;

    RtNpcMovement();

    // The send timer takes the template's rate; the hit feedback controller
    // of the object is fetched.
    void Awake() override;
    void OnDestroy() override;

    // Called by the creature brain when it is created.
    void Initialize(BaseMovementController* movementController, NPCBrain* npc);
    // Whether this device sends the creature's movement, and whether the
    // creature's own physics may move it (otherwise its movement is locked,
    // hit reactions do not move it and its body is kinematic). A change of
    // side recycles the ring; a receiver listens to the creatures' packets.
    void SetAsSender(bool canSendMovement, bool canMove);

    // The base's recycling and the last sent state reset; receiver, free to
    // move. The subscription stays (SetAsSender owns it).
    void Recycle(bool recycleAll) override;

    bool IsSender() const override { return m_sendMovement; }
    // The damage target is not dead.
    bool IsAlive() const override;
    void TryToSendMovement(float deltaTime) override;
    int GetEntityId() const override;

    void PacketReceivedFromServer(const RTPacketParameter& parameter) override;
    // Enabled and alive.
    bool IsListening() const override;

    bool CanMove() const { return m_canMove; }
    float SentRateInSeconds() const { return m_sentRateInSeconds; }
    const Timer& SendTimerState() const { return m_sendTimer; }
    const Timer& ForceSendTimer() const { return m_forceSendTimer; }

    // Fields: "m_sentRateInSeconds" (optional, 0.1).
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void ComposeMovParameter(NPCMovementParameter& composedParameter,
                             const NPCMovementParameter& previousParameter,
                             const NPCMovementParameter& receivedMovParameter) override;
    void Interpolate(const NPCMovementParameter& origin, const NPCMovementParameter& target,
                     float progress) override;
    Timer& SendTimer() override { return m_sendTimer; }

private:
    // Degrees between two rotations; 0 when they are nearly the same.
    static float RotationChange(const platform::Quaternion& a, const platform::Quaternion& b);

    float m_sentRateInSeconds = DEFAULT_SENT_RATE_IN_SECONDS;
    Timer m_sendTimer;
    Timer m_forceSendTimer;
    platform::Ref<BaseMovementController> m_movementController;
    platform::Ref<NPCBrain> m_npc;
    bool m_sendMovement = false;
    bool m_canMove = true;
    bool m_subscribed = false;
    platform::Ref<DamageTarget> m_damageTarget;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Ref<AIMovementHelper> m_aiMovementHelper;
    // The brain's networked entity, which holds the server id.
    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<HitFeedbackController> m_hitFeedbackController;
    platform::Vector3 m_previousPosition;
    platform::Quaternion m_previousRotation = platform::Quaternion::identity();
    bool m_previousIsMoving = false;
    bool m_previousHighRateSend = false;
};

}  // namespace game
