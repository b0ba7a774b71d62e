// The parameter of the revive packet (op code Healing): which entity a local
// source asks every device to revive.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "realtime/RTPacket.h"

namespace platform {
class BinaryWriter;
}

namespace game {

class RevivePacketParameter : public RTPacketParameter {
public:
    // UInt16 target id.
    static constexpr size_t PAYLOAD_SIZE = 2;

    void SetData(int32_t targetId) { m_targetId = targetId; }
    // The server id of the entity to revive; -1 when none is set. Travels
    // in 16 bits: -1 arrives as 65535.
    int32_t TargetId() const { return m_targetId; }
    // The packet layer's recycling of the inbox keeps the target until the
    // next packet overwrites it; this one clears it.
    using RTPacketParameter::Recycle;
    void Recycle() { m_targetId = -1; }

    // The payload: UInt16 target id.
    void Serialize(platform::BinaryWriter& writer) const;
    std::vector<uint8_t> ToBytes() const;
    // False, with the parameter unchanged and `error` naming the fault, for
    // a payload that is not exactly PAYLOAD_SIZE bytes.
    bool FromBytes(std::span<const uint8_t> payload, std::string& error);

private:
    int32_t m_targetId = -1;
};

// The packet asset of op code Healing (binary). A received revive is applied
// here, before any listener runs: the target's damage target is revived as
// a remote change (Revive(false)); an unknown id is logged.
class RevivePacketSO : public RTPacketSO<RevivePacketParameter> {
public:
    RevivePacketSO()
        : RTPacketSO(RTOpCodes::Healing, RTPacketContentType::Bytes, "RevivePacketSO") {}

    static void Apply(const RevivePacketParameter& parameter);

protected:
    void WriteBytes(const RevivePacketParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override;
    bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                   RevivePacketParameter& parameterInbox, std::string& error) override;

private:
};

}  // namespace game
