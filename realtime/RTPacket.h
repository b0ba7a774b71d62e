// The game packets of a realtime match: an op code, a parameter record and
// the asset that writes the record as a binary payload or a JSON text and
// reads received bytes into its one inbox. The packet manager owns one asset
// per op code, sends what the assets write to the match and hands what
// arrives to the subscribed listeners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "platform/io/BinaryStream.h"
#include "platform/math/Color.h"
#include "platform/time/DateTime.h"

namespace game {

// The op codes of match messages: the session's own are negative, the game
// packets positive. The values travel on the wire.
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
    PlayerMovement = 1,
    Damage = 2,
    Shot = 3,
    EntityInteraction = 4,
    NPCMovement = 5,
    OverrideHealth = 6,
    Condition = 7,
    Healing = 8,
    PlayerGoesToBackground = 9,
    PlayerHeartbeat = 10,
};
inline constexpr std::pair<std::string_view, RTOpCodes> kRTOpCodesNames[] = {
    {"EntityDataRequest", RTOpCodes::EntityDataRequest},
    {"PlayerConfig", RTOpCodes::PlayerConfig},
    {"RequestFullState", RTOpCodes::RequestFullState},
    {"TerminateMatch", RTOpCodes::TerminateMatch},
    {"ModifyEntities", RTOpCodes::ModifyEntities},
    {"UnregisterEntities", RTOpCodes::UnregisterEntities},
    {"RegisterEntities", RTOpCodes::RegisterEntities},
    {"StringMessage", RTOpCodes::StringMessage},
    {"SystemMessage", RTOpCodes::SystemMessage},
    {"None", RTOpCodes::None},
    {"PlayerMovement", RTOpCodes::PlayerMovement},
    {"Damage", RTOpCodes::Damage},
    {"Shot", RTOpCodes::Shot},
    {"EntityInteraction", RTOpCodes::EntityInteraction},
    {"NPCMovement", RTOpCodes::NPCMovement},
    {"OverrideHealth", RTOpCodes::OverrideHealth},
    {"Condition", RTOpCodes::Condition},
    {"Healing", RTOpCodes::Healing},
    {"PlayerGoesToBackground", RTOpCodes::PlayerGoesToBackground},
    {"PlayerHeartbeat", RTOpCodes::PlayerHeartbeat},
};
constexpr std::span<const std::pair<std::string_view, RTOpCodes>> EnumNames(RTOpCodes) {
    return kRTOpCodesNames;
}
// The op code's name, or its number when it has none.
inline std::string ToString(RTOpCodes opCode) {
    for (const auto& [name, value] : kRTOpCodesNames)
        if (value == opCode)
            return std::string(name);
    return std::to_string(static_cast<int64_t>(opCode));
}

// How a packet's payload is handed to the session: Bytes as a binary
// payload, Json (and None) as text.
enum class RTPacketContentType : uint8_t { None = 0, Bytes = 1, Json = 2 };
inline constexpr std::pair<std::string_view, RTPacketContentType> kRTPacketContentTypeNames[] = {
    {"None", RTPacketContentType::None},
    {"Bytes", RTPacketContentType::Bytes},
    {"Json", RTPacketContentType::Json},
};
constexpr std::span<const std::pair<std::string_view, RTPacketContentType>> EnumNames(
    RTPacketContentType) {
    return kRTPacketContentTypeNames;
}

// The delivery a packet asks for; recorded with every sent packet (the
// session sends them all the same way).
enum class RTPacketDeliveryIntent : uint8_t {
    Reliable = 0,
    Unreliable = 1,
    UnreliableSequenced = 2
};
inline constexpr std::pair<std::string_view, RTPacketDeliveryIntent>
    kRTPacketDeliveryIntentNames[] = {
        {"Reliable", RTPacketDeliveryIntent::Reliable},
        {"Unreliable", RTPacketDeliveryIntent::Unreliable},
        {"UnreliableSequenced", RTPacketDeliveryIntent::UnreliableSequenced},
};
constexpr std::span<const std::pair<std::string_view, RTPacketDeliveryIntent>> EnumNames(
    RTPacketDeliveryIntent) {
    return kRTPacketDeliveryIntentNames;
}

// Which peers a packet is meant for; the game server routes, the client
// does not transmit it.
enum class RTPacketTargetPeers : uint8_t {
    AllPlayersAndServer = 0,
    AllPlayersAndServerExcludingMyself = 1,
    OnlyServer = 2,
    OnlyHost = 3,
};
inline constexpr std::pair<std::string_view, RTPacketTargetPeers> kRTPacketTargetPeersNames[] = {
    {"AllPlayersAndServer", RTPacketTargetPeers::AllPlayersAndServer},
    {"AllPlayersAndServerExcludingMyself", RTPacketTargetPeers::AllPlayersAndServerExcludingMyself},
    {"OnlyServer", RTPacketTargetPeers::OnlyServer},
    {"OnlyHost", RTPacketTargetPeers::OnlyHost},
};
constexpr std::span<const std::pair<std::string_view, RTPacketTargetPeers>> EnumNames(
    RTPacketTargetPeers) {
    return kRTPacketTargetPeersNames;
}

// What every received parameter carries besides its payload.
class RTPacketParameter : public IRecyclable {
public:
    // The game-server user id of the sender; empty when the server sent it.
    std::string SenderPeerId;
    // The server clock when the bytes arrived.
    platform::DateTime ReceivedDate;

    void SetReceivedInfo(const std::string& senderId, const platform::DateTime& receivedDate) {
        SenderPeerId = senderId;
        ReceivedDate = receivedDate;
    }
    // No sender and the minimum date; records that reset their own fields
    // on receipt extend it.
    void Recycle(bool recycleAll) override {
        (void)recycleAll;
        SenderPeerId.clear();
        ReceivedDate = platform::DateTime::MinValue();
    }
};

class IRTPacketListener {
public:
    virtual ~IRTPacketListener() = default;
    // One received packet of an op code the listener subscribed to: the
    // asset's inbox, valid until the next packet of that op code arrives,
    // so a listener copies what it keeps.
    virtual void PacketReceivedFromServer(const RTPacketParameter& parameter) = 0;
    // A listener that says false stays subscribed and is skipped.
    virtual bool IsListening() const = 0;
};

// The definition of one op code's packet: how it travels and whether it is
// sent and received at all.
class RTBasePacketSO {
public:
    RTBasePacketSO(RTOpCodes opCode, RTPacketContentType contentType, std::string name)
        : m_name(std::move(name)), m_opCode(opCode), m_contentType(contentType) {}
    virtual ~RTBasePacketSO() = default;
    RTBasePacketSO(const RTBasePacketSO&) = delete;
    RTBasePacketSO& operator=(const RTBasePacketSO&) = delete;

    const std::string& Name() const { return m_name; }
    RTOpCodes OpCode() const { return m_opCode; }
    RTPacketDeliveryIntent DeliveryIntent() const { return m_deliveryIntent; }
    RTPacketTargetPeers TargetPeers() const { return m_targetPeers; }
    RTPacketContentType ContentType() const { return m_contentType; }
    // The colour of the movement sync's diagnostic rays.
    const platform::Color& DebugColor() const { return m_debugColor; }
    // Off: sending this packet does nothing.
    bool EnableSend() const { return m_enableSend; }
    void SetEnableSend(bool enabled) { m_enableSend = enabled; }
    // Off: received packets of this op code are dropped undecoded.
    bool EnableReceive() const { return m_enableReceive; }
    void SetEnableReceive(bool enabled) { m_enableReceive = enabled; }

    // Recycles the inbox, stamps it with the sender and the server clock,
    // then decodes the payload into it (an asset whose packet changes game
    // state applies it here). The inbox, or null with `error` naming the
    // fault when the payload is refused; the inbox then keeps what was
    // decoded so far.
    virtual RTPacketParameter* Receive(std::span<const uint8_t> bytes, const std::string& userId,
                                       std::string& error) = 0;
    // Decodes a packet without applying it (the developer tools' ghost
    // copies): the inbox, or null with the fault logged for a refused one.
    const RTPacketParameter* ReceiveWithoutApplying(std::span<const uint8_t> bytes,
                                                    const std::string& userId);

protected:
    // True only during ReceiveWithoutApplying: an asset whose packet changes
    // game state decodes it and applies nothing.
    bool SkipApply() const { return m_skipApply; }
    // Hands the encoded packet to the packet manager, which sends it while
    // the session is in a match. The size counted, 0 when nothing went out.
    int SendEncoded(std::span<const uint8_t> bytes, const std::string& json) const;
    // False, with the error logged, for a binary payload of more than
    // BUFFER_SIZE bytes.
    bool FitsBuffer(size_t count, size_t capacity) const;
    // The server clock that stamps a received packet.
    static platform::DateTime ReceivedNow();

private:
    std::string m_name;
    RTOpCodes m_opCode;
    RTPacketDeliveryIntent m_deliveryIntent = RTPacketDeliveryIntent::Unreliable;
    RTPacketTargetPeers m_targetPeers = RTPacketTargetPeers::AllPlayersAndServer;
    RTPacketContentType m_contentType;
    platform::Color m_debugColor{0.0f, 1.0f, 0.0f, 1.0f};
    bool m_enableSend = true;
    bool m_enableReceive = true;
    bool m_skipApply = false;
};

// The asset of one parameter type T: one write buffer and one inbox for its
// whole life. The concrete assets say how T is written and read.
template <class T>
class RTPacketSO : public RTBasePacketSO {
public:
    static constexpr size_t BUFFER_SIZE = 512;

    RTPacketSO(RTOpCodes opCode, RTPacketContentType contentType, std::string name)
        : RTBasePacketSO(opCode, contentType, std::move(name)) {
        m_memoryStreamBuffer.reserve(BUFFER_SIZE);
    }

    // Encodes the parameter and sends it while the session is in a match.
    // False when sending is off, the payload does not fit the buffer or
    // nothing went out.
    bool Send(const T& parameter) {
        if (!EnableSend())
            return false;
        m_memoryStreamBuffer.clear();
        m_json.clear();
        {
            platform::BinaryWriter writer(m_memoryStreamBuffer);
            WriteBytes(parameter, writer, m_json);
        }
        std::span<const uint8_t> bytes;
        if (ContentType() == RTPacketContentType::Bytes) {
            if (!FitsBuffer(m_memoryStreamBuffer.size(), BUFFER_SIZE))
                return false;
            bytes = m_memoryStreamBuffer;
        }
        return SendEncoded(bytes, m_json) > 0;
    }

    RTPacketParameter* Receive(std::span<const uint8_t> bytes, const std::string& userId,
                               std::string& error) override {
        RTPacketParameter& inbox = m_packetParameterInbox;
        inbox.Recycle(false);
        inbox.SetReceivedInfo(userId, ReceivedNow());
        if (!ReadBytes(bytes, userId, m_packetParameterInbox, error))
            return nullptr;
        return &inbox;
    }
    // Every received packet of this op code is decoded into this object.
    const T& Inbox() const { return m_packetParameterInbox; }
    // ReceiveWithoutApplying, typed.
    const T* ReceiveForGhost(std::span<const uint8_t> bytes, const std::string& userId) {
        return ReceiveWithoutApplying(bytes, userId) != nullptr ? &m_packetParameterInbox : nullptr;
    }

protected:
    // The binary form into the writer (Bytes), or the JSON text into `json`.
    virtual void WriteBytes(const T& parameter, platform::BinaryWriter& writer,
                            std::string& json) = 0;
    // Decodes a received payload into the inbox. False, with `error` naming
    // the fault, for a payload the format refuses.
    virtual bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                           T& parameterInbox, std::string& error) = 0;

private:
    T m_packetParameterInbox;
    std::vector<uint8_t> m_memoryStreamBuffer;
    std::string m_json;
};

}  // namespace game
