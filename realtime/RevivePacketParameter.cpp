/*
 * Carries a revive request as a two-byte payload and carries it out on arrival. ReadBytes decodes
 * into the inbox and, unless SkipApply holds it back, calls Apply, which looks up the entity by
 * server id and revives its damage target.
 */
#include "realtime/RevivePacketParameter.h"

#include "combat/DamageTarget.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

void RevivePacketParameter::Serialize(platform::BinaryWriter& writer) const {
    // Keeps the low 16 bits, so only ids from 0 to 65535 arrive unchanged; 65536 would arrive as
    // 0.
    writer.Write(static_cast<uint16_t>(m_targetId));
}

std::vector<uint8_t> RevivePacketParameter::ToBytes() const {
    platform::BinaryWriter writer;
    Serialize(writer);
    return writer.TakeData();
}

bool RevivePacketParameter::FromBytes(std::span<const uint8_t> payload, std::string& error) {
    // Checked before anything is read, so a short payload is never read past its end and a failure
    // leaves the old target in place.
    if (payload.size() != PAYLOAD_SIZE) {
        error = "the payload has " + std::to_string(payload.size()) + " bytes, not " +
                std::to_string(PAYLOAD_SIZE);
        return false;
    }
    platform::BinaryReader reader(payload);
    m_targetId = reader.ReadUInt16();
    return true;
}

void RevivePacketSO::WriteBytes(const RevivePacketParameter& parameter,
                                platform::BinaryWriter& writer, std::string& json) {
    (void)json;
    parameter.Serialize(writer);
}

bool RevivePacketSO::ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                               RevivePacketParameter& parameterInbox, std::string& error) {
    (void)senderId;
    if (!parameterInbox.FromBytes(bytes, error))
        return false;
    if (!SkipApply())
        Apply(parameterInbox);
    // True means that the payload was decoded; an unknown target is only logged in Apply and still
    // ends here.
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
