// The parameter of the condition packet (op code Condition): one change of an
// actor's conditions that a device decided in a match (add, remove, grant or
// end an immunity, clear all), carried to every participant, the sender
// included, which then applies it as a remote change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "needs/NeedsTypes.h"
#include "platform/time/DateTime.h"
#include "realtime/RTPacket.h"

namespace platform {
class BinaryReader;
class BinaryWriter;
}  // namespace platform

namespace game {

enum class ConditionPacketModes : uint8_t {
    Add = 0,
    Remove = 1,
    Immunity = 2,
    RemoveImmunity = 3,
    RemoveAll = 4,
};
inline constexpr std::pair<std::string_view, ConditionPacketModes> kConditionPacketModesNames[] = {
    {"Add", ConditionPacketModes::Add},
    {"Remove", ConditionPacketModes::Remove},
    {"Immunity", ConditionPacketModes::Immunity},
    {"RemoveImmunity", ConditionPacketModes::RemoveImmunity},
    {"RemoveAll", ConditionPacketModes::RemoveAll},
};

class ConditionPacketParameter : public RTPacketParameter {
public:
    // UInt8 type, UInt8 mode, UInt16 doer, UInt16 target, UInt64 end time.
    static constexpr size_t PAYLOAD_SIZE = 1 + 1 + 2 + 2 + 8;

    // No type, mode Add, ids -1, end time at the zero date. The packet
    // layer's recycling of the inbox keeps them until the next packet
    // overwrites them.
    using RTPacketParameter::Recycle;
    void Recycle();
    void SetData(ConditionTypes type, ConditionPacketModes mode, int damageDoerId, int targetId,
                 const platform::DateTime& endsAtUtc);
    // The same with the end `duration` seconds after the session's
    // server-corrected now.
    void SetData(ConditionTypes type, float duration, int targetId, int damageDoerId,
                 ConditionPacketModes mode);

    ConditionTypes Type() const { return m_type; }
    ConditionPacketModes ConditionMode() const { return m_mode; }
    // Ids travel in 16 bits: -1 arrives as 65535.
    int DamageDoerId() const { return m_damageDoerId; }
    int TargetId() const { return m_targetId; }
    // Whole milliseconds on the wire, so it arrives rounded down to them.
    const platform::DateTime& EndsAtUtc() const { return m_endsAtUtc; }

    // The payload, little-endian: UInt8 type, UInt8 mode, UInt16 doer id,
    // UInt16 target id, then the end time as the save format's UTC date
    // (SerializationExt::WriteUtc: UInt64 milliseconds since its reference
    // date; 0 reads as now).
    void Serialize(platform::BinaryWriter& writer) const;
    std::vector<uint8_t> ToBytes() const;
    // False, with the parameter unchanged and `error` naming the fault, for
    // a payload that is not exactly PAYLOAD_SIZE bytes, or a type or mode
    // their enumerations do not have: a bad packet never reaches an actor.
    bool FromBytes(std::span<const uint8_t> payload, std::string& error);

private:
    ConditionTypes m_type = ConditionTypes::None;
    ConditionPacketModes m_mode = ConditionPacketModes::Add;
    int m_damageDoerId = -1;
    int m_targetId = -1;
    platform::DateTime m_endsAtUtc;
};

// The packet asset of op code Condition (binary). Every received change is
// applied here, before any listener runs, by the target's condition
// controller (ConditionController::ReceiveConditionPacket).
class ConditionPacketSO : public RTPacketSO<ConditionPacketParameter> {
public:
    ConditionPacketSO()
        : RTPacketSO(RTOpCodes::Condition, RTPacketContentType::Bytes, "ConditionPacketSO") {}

protected:
    void WriteBytes(const ConditionPacketParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override;
    bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                   ConditionPacketParameter& parameterInbox, std::string& error) override;
};

}  // namespace game
