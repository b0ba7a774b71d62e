/*
 * Carries one condition change between devices as a small binary payload of fixed size. The sender
 * fills a parameter through SetData and the packet type writes it out; on the receiving side the
 * bytes are checked, turned back into a parameter and passed on to ConditionController. Serialize
 * and FromBytes have to agree on field order and widths.
 */
#include "realtime/ConditionPacketParameter.h"

#include "needs/ConditionController.h"
#include "online/NakamaSessionManager.h"
#include "platform/io/BinaryStream.h"
#include "save/SerializationExt.h"

namespace game {

// Assigning a fresh value returns each field to its default, so a reused parameter keeps nothing
// from its last packet.
void ConditionPacketParameter::Recycle() {
    *this = ConditionPacketParameter();
}

void ConditionPacketParameter::SetData(ConditionTypes type, ConditionPacketModes mode,
                                       int damageDoerId, int targetId,
                                       const platform::DateTime& endsAtUtc) {
    m_type = type;
    m_mode = mode;
    m_damageDoerId = damageDoerId;
    m_targetId = targetId;
    m_endsAtUtc = endsAtUtc;
}

// Turns a duration in seconds into a moment on the session's clock: 5 seconds at 12:00:00 gives
// 12:00:05. The ids come in the opposite order to the other overload, and both are plain ints, so
// the compiler won't notice a swap.
void ConditionPacketParameter::SetData(ConditionTypes type, float duration, int targetId,
                                       int damageDoerId, ConditionPacketModes mode) {
    SetData(type, mode, damageDoerId, targetId,
            NakamaSessionManager::UtcNow().AddSeconds(static_cast<double>(duration)));
}

void ConditionPacketParameter::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<uint8_t>(m_type));
    writer.Write(static_cast<uint8_t>(m_mode));
    // Ids travel in sixteen bits, so only 0 to 65535 come back unchanged.
    writer.Write(static_cast<uint16_t>(m_damageDoerId));
    writer.Write(static_cast<uint16_t>(m_targetId));
    SerializationExt::WriteUtc(writer, m_endsAtUtc);
}

std::vector<uint8_t> ConditionPacketParameter::ToBytes() const {
    platform::BinaryWriter writer;
    Serialize(writer);
    return writer.TakeData();
}

bool ConditionPacketParameter::FromBytes(std::span<const uint8_t> payload, std::string& error) {
    // The length must match exactly; longer payloads are refused as well as shorter ones.
    if (payload.size() != PAYLOAD_SIZE) {
        error = "the payload has " + std::to_string(payload.size()) + " bytes, not " +
                std::to_string(PAYLOAD_SIZE);
        return false;
    }
    platform::BinaryReader reader(payload);
    const uint8_t type = reader.ReadByte();
    const uint8_t mode = reader.ReadByte();
    const uint16_t doer = reader.ReadUInt16();
    const uint16_t target = reader.ReadUInt16();
    // Checked before the cast, so no number above the last enumerator becomes a condition type.
    if (type > static_cast<uint8_t>(ConditionTypes::ThirstHunger)) {
        error = "unknown condition type " + std::to_string(type);
        return false;
    }
    if (mode > static_cast<uint8_t>(ConditionPacketModes::RemoveAll)) {
        error = "unknown condition mode " + std::to_string(mode);
        return false;
    }
    const platform::DateTime endsAt = SerializationExt::ReadUtc(reader);
    if (!reader.Ok()) {
        error = "the payload ends early";
        return false;
    }
    // Fields are set only after all checks, so a refused payload leaves the parameter as it was.
    SetData(static_cast<ConditionTypes>(type), static_cast<ConditionPacketModes>(mode), doer,
            target, endsAt);
    return true;
}

void ConditionPacketSO::WriteBytes(const ConditionPacketParameter& parameter,
                                   platform::BinaryWriter& writer, std::string& json) {
    (void)json;
    parameter.Serialize(writer);
}

bool ConditionPacketSO::ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                                  ConditionPacketParameter& parameterInbox, std::string& error) {
    (void)senderId;
    // A refused payload never reaches the controller; the reason is left in error.
    if (!parameterInbox.FromBytes(bytes, error))
        return false;
    ConditionController::ReceiveConditionPacket(parameterInbox);
    return true;
}

}  // namespace game
