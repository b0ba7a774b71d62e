/*
 * Carries one survivor's pose across a match through the PlayerMovement packet, with the same
 * component acting as sender or receiver. Update sends the transform while the session is in a
 * match and the entity is linked; incoming packets pass through PacketReceivedFromServer to
 * ApplyMovement. IsHostLocalSurvivor decides the role anew on each call, so no role is stored.
 * Awake has to run first, because it fills the references that the role test reads.
 */
#include "devtools/online/RTEntityMovementTest.h"

#include "online/NakamaSessionManager.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "realtime/RTPacketManager.h"
#include "realtime/RTState.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(RTEntityMovementTest);

RTEntityMovementTest::RTEntityMovementTest() {
    // SendDataToServer overwrites only Position and Rotation, so the ids and flags given here go
    // out with each send.
    m_movementParameter.Index = -1;
    m_movementParameter.EntityId = -1;
    // The pose travels only where its flags say so.
    m_movementParameter.HasPositionChanged = true;
    m_movementParameter.HasRotationChanged = true;
}

void RTEntityMovementTest::Awake() {
    m_entity = GetComponent<ServerEntity>();
    m_survivor = GetComponent<Survivor>();
    // The flag stays false when no manager exists yet, and OnDestroy then has nothing to undo.
    if (RTPacketManager* manager = RTPacketManager::Instance(); manager && !m_subscribed) {
        manager->SubscribeListenerOnce(RTOpCodes::PlayerMovement, this);
        m_subscribed = true;
    }
}

void RTEntityMovementTest::OnDestroy() {
    if (!m_subscribed)
        return;
    if (RTPacketManager* manager = RTPacketManager::Instance())
        manager->UnsubscribeListener(RTOpCodes::PlayerMovement, this);
    m_subscribed = false;
}

// A missing session or survivor gives false, which makes this copy a receiver.
bool RTEntityMovementTest::IsHostLocalSurvivor() const {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const Survivor* survivor = m_survivor.Get();
    return session != nullptr && session->IsHost() && survivor != nullptr &&
           survivor->IsLocalPlayer();
}

void RTEntityMovementTest::Update() {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const ServerEntity* entity = m_entity.Get();
    if (session != nullptr && entity != nullptr && entity->IsLinkedWithServer() &&
        session->GetRTState() == RTState::InMatch && IsHostLocalSurvivor())
        SendDataToServer();
}

void RTEntityMovementTest::SendDataToServer() {
    m_movementParameter.Position = transform()->position();
    m_movementParameter.Rotation = transform()->eulerAngles();
    if (auto* packet =
            RTPacketManager::GetRTPacketOf<PlayerMovementPacketSO>(RTOpCodes::PlayerMovement))
        packet->Send(m_movementParameter);
}

void RTEntityMovementTest::PacketReceivedFromServer(const RTPacketParameter& parameter) {
    // Applying a packet here would pull the host's survivor back to an older pose, which the next
    // Update would send on.
    if (IsHostLocalSurvivor())
        return;
    if (const auto* movement = ReceivedParameterAs<PlayerMovementParameter>(parameter))
        ApplyMovement(*movement);
}

void RTEntityMovementTest::ApplyMovement(const PlayerMovementParameter& parameter) {
    transform()->SetPosition(parameter.Position);
    transform()->SetEulerAngles(parameter.Rotation);
}

}  // namespace game
