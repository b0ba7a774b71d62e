// A developer's check of the player-movement packet on a survivor: the match
// host's own survivor sends its place and angles every frame, and every other
// copy that carries this component snaps to each received place and angles,
// whichever entity sent them.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/RTPacket.h"

namespace game {

class ServerEntity;
class Survivor;

class RTEntityMovementTest : public platform::Component, public IRTPacketListener {
public:
    RTEntityMovementTest();

    // The host's survivor's position and Euler angles (degrees, each in 0
    // to 360) through the movement packet; the record's entity id is never
    // set.
    void SendDataToServer();
    // Ignored on the host's own local survivor; every other copy applies it.
    void PacketReceivedFromServer(const RTPacketParameter& parameter) override;
    // Sets this object's position and Euler angles, without smoothing.
    void ApplyMovement(const PlayerMovementParameter& parameter);
    bool IsListening() const override { return true; }

    // Keeps its object's entity and survivor and listens to the movement
    // packets once.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The host's own local survivor: the sender, never moved by packets.
    bool IsHostLocalSurvivor() const;

    PlayerMovementParameter m_movementParameter;
    platform::Ref<ServerEntity> m_entity;
    platform::Ref<Survivor> m_survivor;
    bool m_subscribed = false;
};

}  // namespace game
