// The router of a match's game packets: one asset per positive op code, the
// listeners of each, the path of encoded packets to the match over the
// online session and of received ones to the listeners, and the diagnostic
// record of what was sent.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "realtime/RTPacket.h"

namespace game {

// A listener that stands for one networked entity: the movement packets
// (op codes PlayerMovement and NPCMovement) reach it only when they carry
// its entity id, instead of every listener being offered every packet.
class IRTEntityPacketListener : public IRTPacketListener {
public:
    // The entity's server id; -1 before it is linked. It may change (a
    // binding, a recycle): the manager notices on the next packet.
    virtual int GetEntityId() const = 0;
};

// The asset of one op code and its listeners, in subscription order.
class RtPacketListeners {
public:
    explicit RtPacketListeners(RTBasePacketSO* packet) : m_packet(packet) {}

    RTBasePacketSO* Packet() const { return m_packet; }
    // An entry is null while a delivery walks the list after its listener
    // unsubscribed; the list is compacted when the delivery ends.
    const std::vector<IRTPacketListener*>& Listeners() const { return m_listeners; }

private:
    friend class RTPacketManager;

    RTBasePacketSO* m_packet;                     // owned by the manager
    std::vector<IRTPacketListener*> m_listeners;  // not owned
    // For each entry of m_listeners, the same listener when it is an
    // IRTEntityPacketListener, else null.
    std::vector<IRTEntityPacketListener*> m_entityListeners;
    // One entity listener in the routing index: its entity id when the
    // index was built, its position in m_listeners, and the listener.
    struct Route {
        int entityId;
        uint32_t position;
        IRTEntityPacketListener* listener;
    };
    // The routing index of an op code routed by entity id: every entity
    // listener, sorted by (entity id, position), as the ids stood when it
    // was built; and the positions of the other listeners, which get every
    // packet. Rebuilt on the next packet after a change of the list or a
    // stale entry.
    std::vector<Route> m_routes;
    std::vector<uint32_t> m_unrouted;
    // Match entity ids are handed out in sequence, so the ids of the index
    // mostly span a short range: then, for each id from m_firstRoutedId on,
    // the position in m_routes of its first entry (NO_ROUTE for none),
    // which finds an entity without a search. Empty when the ids spread too
    // far for it; the search serves then.
    static constexpr uint32_t NO_ROUTE = UINT32_MAX;
    std::vector<uint32_t> m_routeById;
    int m_firstRoutedId = 0;
    bool m_routesDirty = true;
};

// A received record as a P, null when it is none: the exact type is checked
// first, a single comparison of type identities where a cast would walk the
// class hierarchy (and compare type names across libraries) on every packet.
template <class P>
const P* ReceivedParameterAs(const RTPacketParameter& parameter) {
    if (typeid(parameter) == typeid(P))
        return static_cast<const P*>(&parameter);
    return dynamic_cast<const P*>(&parameter);
}

class RTPacketManager : public platform::Component {
public:
    // A sent packet of this size in bytes or more is reported (after sending).
    static constexpr int MAX_PACKET_SIZE_BYTES = 1400;
    static constexpr int MAX_DEBUG_PACKETS = 50;

    // The diagnostic record of one sent packet.
    struct DebugPacket {
        RTOpCodes m_opCode = RTOpCodes::None;
        std::vector<uint8_t> m_bytes;  // the binary payload; empty for text
        std::string m_json;            // the text payload; empty for binary
        int m_sizeInBytes = 0;
        RTPacketDeliveryIntent m_deliveryIntent = RTPacketDeliveryIntent::Unreliable;

        // "RTOpCodes: {0}, SizeInBytes: {1}, DeliveryIntent: {2}, RtData: {3}"
        // with the binary payload in Base64.
        std::string ToString() const;
    };
    using PacketSentCallback = std::function<void(const RTBasePacketSO&, const DebugPacket&)>;
    // Where encoded packets go instead of the session (a stand-in for a
    // session in a match): (op code, payload: the binary one or the text's
    // UTF-8 bytes) → whether it went out.
    using Sender = std::function<bool(RTOpCodes, std::span<const uint8_t>)>;

    // The first manager created; null before one exists and after it is destroyed.
    static RTPacketManager* Instance();
    static bool IsAvailable() { return Instance() != nullptr; }

    // The configured asset of an op code; null when none is. Gameplay code
    // fetches its asset once and keeps it.
    RTBasePacketSO* GetRTPacket(RTOpCodes opCode) const;
    // The current manager's asset of an op code when it is a P; null without
    // a manager, without an asset or with one of another kind.
    template <class P>
    static P* GetRTPacketOf(RTOpCodes opCode) {
        const RTPacketManager* manager = Instance();
        return manager != nullptr ? dynamic_cast<P*>(manager->GetRTPacket(opCode)) : nullptr;
    }
    // Adds a listener of an op code with an asset unless it already listens
    // to it; any other op code is logged and nothing is added.
    void SubscribeListenerOnce(RTOpCodes opCode, IRTPacketListener* listener);
    // Also during a delivery: a removed listener gets no further packets.
    void UnsubscribeListener(RTOpCodes opCode, IRTPacketListener* listener);

    // Sends one encoded packet while the session is in a match (otherwise
    // nothing is sent, counted or recorded): Bytes packets as a binary
    // payload, Json and None ones as text. A packet of MAX_PACKET_SIZE_BYTES
    // or more is reported after it went out. Every sent packet is counted in
    // TotalBytesSent, recorded in the diagnostic ring and handed to the
    // diagnostic callbacks. The size counted, 0 when nothing went out.
    int SendPacket(const RTBasePacketSO& packet, std::span<const uint8_t> bytes,
                   const std::string& json);
    // Replaces the session as the destination of sent packets (null restores it).
    void SetSender(Sender sender) { m_sender = std::move(sender); }

    // The session's handler of received match bytes: ReceivePacket with delivery.
    void OnBytesReceived(const std::vector<uint8_t>& bytes, int64_t opCode,
                         const std::string& userId);
    // Decodes one received packet with the asset of its op code and, when
    // asked, hands it to the listeners. An op code without an asset is
    // dropped without a word; one whose asset does not receive is dropped
    // undecoded; a payload the asset refuses is logged and reaches nobody.
    void ReceivePacket(std::span<const uint8_t> bytes, int64_t opCode, const std::string& userId,
                       bool deliverToListeners);
    // Hands a decoded record to the listening subscribers of an op code
    // (those of `rtPacketListeners` when given), in subscription order. A
    // listener that unsubscribes during the walk gets nothing more; one
    // subscribed during it is reached in this walk. A movement record (op
    // codes PlayerMovement and NPCMovement) reaches only the entity
    // listeners of its entity id, found through an index, and every other
    // listener; a record of an entity nobody here stands for reaches no
    // entity listener.
    void DeliverPacketToListeners(RTOpCodes opCode, const RTPacketParameter& packetParameter,
                                  RtPacketListeners* rtPacketListeners = nullptr);

    // Sum of the sizes of every packet sent in this run (wraps like the
    // 32-bit counter it is).
    static int32_t TotalBytesSent() { return s_totalBytesSent; }
    // Stores the record of a sent packet at the ring's next position (the
    // one 50 sends older once the ring is full) and returns it.
    static const DebugPacket& RegisterDebugPacket(RTOpCodes opCode,
                                                  RTPacketDeliveryIntent deliveryIntent,
                                                  std::span<const uint8_t> bytes,
                                                  std::string_view json, int sizeInBytes);
    // The ring of the last MAX_DEBUG_PACKETS sent packets, and the position
    // of the next record (0..49).
    static const std::array<std::optional<DebugPacket>, MAX_DEBUG_PACKETS>& DebugPackets();
    static int DebugPacketsCount() { return s_debugPacketsCount; }
    // Adds a diagnostic callback of every sent packet (the same one may be
    // added again) and returns its handle; removing takes one registration.
    static int DebugSubscribeToPacketSent(PacketSentCallback callback);
    static void DebugUnsubscribeToPacketSent(int handle);

    // Builds the table of the known packets (Damage, Shot, OverrideHealth,
    // Condition, Healing).
    void Awake() override;
    // Listens to the session's match bytes when a session exists.
    void Start() override;
    void OnDestroy() override;

private:
    void BuildTable();
    RtPacketListeners* Slot(int64_t opCode);
    void CompactListeners();
    // Whether the records of an op code go by entity id.
    static bool RoutesByEntity(RTOpCodes opCode);
    static void RebuildRoutes(RtPacketListeners& slot);
    // The position in the slot's index of the first entry of an entity;
    // the index's size when it has none.
    static size_t FirstRoute(const RtPacketListeners& slot, int entityId);
    // Listener `index` of the slot is offered the record when it listens.
    static void Offer(RtPacketListeners& slot, size_t index, const RTPacketParameter& parameter);
    // The walk of a record of entity `entityId` over a routed slot.
    void DeliverToEntity(RtPacketListeners& slot, int entityId, const RTPacketParameter& parameter);

    std::vector<std::unique_ptr<RTBasePacketSO>> m_knownPackets;
    std::vector<std::optional<RtPacketListeners>> m_packetListeners;  // by op code
    Sender m_sender;
    bool m_listensToSession = false;
    int m_deliveries = 0;             // nested deliveries under way
    bool m_listenersEmptied = false;  // entries to remove once they end

    static inline platform::Ref<RTPacketManager> s_instance;
    static inline int32_t s_totalBytesSent = 0;
    static inline int s_debugPacketsCount = 0;
    static inline int s_nextCallbackHandle = 1;
    static std::array<std::optional<DebugPacket>, MAX_DEBUG_PACKETS> s_debugPackets;
    static std::vector<std::pair<int, PacketSentCallback>> s_packetSentCallbacks;
};

}  // namespace game
