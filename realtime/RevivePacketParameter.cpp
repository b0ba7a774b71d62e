#include "realtime/RevivePacketParameter.h"

#include "combat/DamageTarget.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

std::vector<uint8_t> RevivePacketParameter::ToBytes() const {
    platform::BinaryWriter writer;
    writer.Write(static_cast<uint16_t>(m_targetId));
    return writer.TakeData();
}

bool RevivePacketParameter::FromBytes(std::span<const uint8_t> payload, std::string& error) {
    if (payload.size() != PAYLOAD_SIZE) {
        error = "the payload has " + std::to_string(payload.size()) + " bytes, not " +
                std::to_string(PAYLOAD_SIZE);
        return false;
    }
    platform::BinaryReader reader(payload);
    m_targetId = reader.ReadUInt16();
    return true;
}

bool RevivePacketSO::Receive(std::span<const uint8_t> payload, const std::string& senderId,
                             const platform::DateTime& receivedAt, std::string& error) {
    if (!RTPacketSO::Receive(payload, senderId, receivedAt, error))
        return false;
    Apply(Inbox());
    return true;
}

void RevivePacketSO::Apply(const RevivePacketParameter& parameter) {
    ServerEntity* entity = nullptr;
    if (!ServerEntities::GetEntityByServerId(parameter.TargetId(), entity) || entity == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Target with server Id {0} not found!", parameter.TargetId()));
        return;
    }
    // An entity without a damage target has nothing to revive.
    if (DamageTarget* target = entity->GetComponent<DamageTarget>())
        target->Revive(false);
}

}  // namespace game
