// The binary packets of a realtime match: an op code, a parameter record and
// the asset that writes the record into its buffer and reads received bytes
// into its inbox. The packet manager owns one asset per op code, sends the
// bytes to the match and hands what arrives to the subscribed listeners.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"

namespace game {

// The op codes of match messages: the negative ones are the session's own
// JSON messages, the positive ones the game's packets.
enum class RTOpCodes : int64_t {
    EntityDataRequest = -9,
    PlayerConfig = -8,
    RequestFullState = -7,
    TerminateMatch = -6,
    ModifyEntities = -5,
    UnregisterEntities = -4,
    RegisterEntities = -3,
    StringMessage = -2,
    SystemMessage = -1,
    None = 0,
    Damage = 2,
    Shot = 3,
    OverrideHealth = 6,
    Condition = 7,
    Healing = 8,
};

// What every received parameter carries besides its payload.
class RTPacketParameter {
public:
    virtual ~RTPacketParameter() = default;

    // The sending peer's user id; empty when the server sent it.
    std::string SenderId;
    // The server clock when the bytes arrived.
    platform::DateTime ReceivedAt;
};

class IRTPacketListener {
public:
    virtual ~IRTPacketListener() = default;
    // One received packet of an op code the listener subscribed to.
    virtual void PacketReceivedFromServer(const RTPacketParameter& parameter) = 0;
    // A listener that says false is skipped.
    virtual bool IsListening() const = 0;
};

class RTPacketSOBase {
public:
    static constexpr size_t BUFFER_SIZE = 512;

    explicit RTPacketSOBase(RTOpCodes opCode) : m_opCode(opCode) {}
    virtual ~RTPacketSOBase() = default;
    RTPacketSOBase(const RTPacketSOBase&) = delete;
    RTPacketSOBase& operator=(const RTPacketSOBase&) = delete;

    RTOpCodes OpCode() const { return m_opCode; }
    // Whether Send hands anything to the match (on by default).
    bool SendEnabled() const { return m_sendEnabled; }
    void SetSendEnabled(bool enabled) { m_sendEnabled = enabled; }

    // Sets the sender and the receive time on the inbox, then reads the
    // payload into it. False, with `error` naming the fault and the inbox's
    // payload fields unchanged, for a payload the parameter refuses.
    virtual bool Receive(std::span<const uint8_t> payload, const std::string& senderId,
                         const platform::DateTime& receivedAt, std::string& error) = 0;
    virtual const RTPacketParameter& Inbox() const = 0;

protected:
    // Hands the first `length` bytes of the buffer to the packet manager,
    // which sends them to the match under this op code. False without a
    // manager or when the match took nothing.
    bool SendBuffer(size_t length) const;

    std::array<uint8_t, BUFFER_SIZE> m_buffer{};

private:
    RTOpCodes m_opCode;
    bool m_sendEnabled = true;
};

// T writes itself with `std::vector<uint8_t> ToBytes() const` and reads
// itself with `bool FromBytes(std::span<const uint8_t>, std::string&)`.
template <class T>
class RTPacketSO : public RTPacketSOBase {
public:
    using RTPacketSOBase::RTPacketSOBase;

    // Writes the parameter into the buffer and sends it when sending is
    // enabled. False when disabled, too long for the buffer (nothing sent)
    // or not taken by the match.
    bool Send(const T& parameter) {
        if (!SendEnabled())
            return false;
        const std::vector<uint8_t> bytes = parameter.ToBytes();
        if (bytes.size() > m_buffer.size())
            return false;
        std::copy(bytes.begin(), bytes.end(), m_buffer.begin());
        return SendBuffer(bytes.size());
    }

    bool Receive(std::span<const uint8_t> payload, const std::string& senderId,
                 const platform::DateTime& receivedAt, std::string& error) override {
        m_inbox.SenderId = senderId;
        m_inbox.ReceivedAt = receivedAt;
        return m_inbox.FromBytes(payload, error);
    }
    const T& Inbox() const override { return m_inbox; }

private:
    T m_inbox;
};

// The op code's name, or its number when it has none.
inline std::string ToString(RTOpCodes opCode) {
    switch (opCode) {
        case RTOpCodes::EntityDataRequest:
            return "EntityDataRequest";
        case RTOpCodes::PlayerConfig:
            return "PlayerConfig";
        case RTOpCodes::RequestFullState:
            return "RequestFullState";
        case RTOpCodes::TerminateMatch:
            return "TerminateMatch";
        case RTOpCodes::ModifyEntities:
            return "ModifyEntities";
        case RTOpCodes::UnregisterEntities:
            return "UnregisterEntities";
        case RTOpCodes::RegisterEntities:
            return "RegisterEntities";
        case RTOpCodes::StringMessage:
            return "StringMessage";
        case RTOpCodes::SystemMessage:
            return "SystemMessage";
        case RTOpCodes::None:
            return "None";
        case RTOpCodes::Damage:
            return "Damage";
        case RTOpCodes::Shot:
            return "Shot";
        case RTOpCodes::OverrideHealth:
            return "OverrideHealth";
        case RTOpCodes::Condition:
            return "Condition";
        case RTOpCodes::Healing:
            return "Healing";
    }
    return std::to_string(static_cast<int64_t>(opCode));
}

}  // namespace game
