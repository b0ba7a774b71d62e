// A survivor's movement sync (op code PlayerMovement): on the device of the
// survivor's player it sends the body's pose and the input state at its send
// rate and at every change of the input state; on the other devices it moves
// the copy, whose own movement and rotation are locked, from the received
// samples and drives its inputs so its controller animates it.
#pragma once

#include "core/timing/Timer.h"
#include "platform/object/Object.h"
#include "realtime/RTBaseMovement.h"

namespace platform {
class JsonReader;
class Rigidbody;
}  // namespace platform

namespace game {

class HumanController;
class InputController;
class ServerEntity;
class Survivor;

class RTPlayerMovement : public RTBaseMovement<PlayerMovementParameter> {
public:
    static constexpr float DEFAULT_SENT_RATE_IN_SECONDS = 0.1f;

    // The send timer takes the template's rate.
    void Awake() override;
    // Unsubscribes when it had subscribed and the packet manager still exists.
    void OnDestroy() override;

    // Called by the survivor's initialisation. A copy of another player's
    // survivor gets its movement and rotation locked, gravity off, and
    // listens to the survivors' movement packets.
    void Initialize(HumanController* humanController, Survivor* survivor);

    // The base's recycling, the previous input state cleared, the send
    // timer restarted and the subscription dropped.
    void Recycle(bool recycleAll) override;

    // The survivor is the local player's.
    bool IsSender() const override;
    bool IsAlive() const override { return true; }
    // Sends when the send timer has run out or the input state changed
    // since the previous step (movement on either axis, aiming, crouching).
    void TryToSendMovement(float deltaTime) override;
    int GetEntityId() const override;

    // Only op code PlayerMovement reaches it.
    void PacketReceivedFromServer(const RTPacketParameter& parameter) override;
    // Enabled on an active object.
    bool IsListening() const override;

    float SentRateInSeconds() const { return m_sentRateInSeconds; }
    const Timer& SendTimerState() const { return m_timer; }
    bool IsSubscribed() const { return m_subscribed; }

    // Fields: "m_sentRateInSeconds" (optional, 0.1).
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void ComposeMovParameter(PlayerMovementParameter& composedParameter,
                             const PlayerMovementParameter& previousParameter,
                             const PlayerMovementParameter& receivedMovParameter) override;
    void Interpolate(const PlayerMovementParameter& origin, const PlayerMovementParameter& target,
                     float progress) override;
    Timer& SendTimer() override { return m_timer; }

private:
    void Unsubscribe();

    float m_sentRateInSeconds = DEFAULT_SENT_RATE_IN_SECONDS;
    Timer m_timer;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<InputController> m_inputController;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Ref<ServerEntity> m_serverEntity;
    bool m_hadHorizontalMovement = false;
    bool m_hadVerticalMovement = false;
    bool m_wasAiming = false;
    bool m_wasCrouching = false;
    bool m_subscribed = false;
};

}  // namespace game
