/*
 * Carries encoded packets out to the match session and decoded ones in to listeners, with a table
 * indexed by op code as the meeting point. Awake creates the packets and builds the table, which
 * has to exist before a subscription or a received packet can find its slot; Start then hooks the
 * session's byte event. A received packet is looked up, decoded by its packet object and walked
 * over the slot's listeners, movement records through an index sorted by entity id. Listeners may
 * subscribe, unsubscribe or start another delivery from inside a walk, so removals and index
 * rebuilds wait until no walk depends on the old positions.
 */
#include "realtime/RTPacketManager.h"

#include <algorithm>

#include "core/util/KQZ_Extensions.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/ConditionPacketParameter.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/InteractionPacketParameter.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTClock.h"
#include "realtime/RevivePacketParameter.h"
#include "realtime/ShotPacketParameter.h"

namespace game {

REGISTER_COMPONENT(RTPacketManager);

// Static, so the record outlives a single manager. A position stays empty until the ring first
// reaches it; readers have to test each one before use.
std::array<std::optional<RTPacketManager::DebugPacket>, RTPacketManager::MAX_DEBUG_PACKETS>
    RTPacketManager::s_debugPackets;
// std::function has no equality comparison, so each registration is paired with the integer handle
// by which it is removed.
std::vector<std::pair<int, RTPacketManager::PacketSentCallback>>
    RTPacketManager::s_packetSentCallbacks;

// Raises m_skipApply around this one Receive call and lowers it before the result is examined, so
// a refused packet does not leave the flag up for the next ordinary Receive. On refusal the error
// is logged and null is returned.
const RTPacketParameter* RTBasePacketSO::ReceiveWithoutApplying(std::span<const uint8_t> bytes,
                                                                const std::string& userId) {
    m_skipApply = true;
    std::string error;
    const RTPacketParameter* received = Receive(bytes, userId, error);
    m_skipApply = false;
    if (received == nullptr)
        platform::Debug::LogError("[ERROR] " + Name() + ": " + error);
    return received;
}

// Without a manager the result is 0, the same answer SendPacket gives when nothing went out, so
// callers need no separate case.
int RTBasePacketSO::SendEncoded(std::span<const uint8_t> bytes, const std::string& json) const {
    RTPacketManager* manager = RTPacketManager::Instance();
    return manager != nullptr ? manager->SendPacket(*this, bytes, json) : 0;
}

// A packet that fills the buffer exactly still fits: 64 of 64 bytes passes, while 65 of 64 is
// logged and refused.
bool RTBasePacketSO::FitsBuffer(size_t count, size_t capacity) const {
    if (count <= capacity)
        return true;
    platform::Debug::LogError(platform::Format(
        "[ERROR] The buffer size {0} bytes for the packet {1} is to small. Current size packet "
        "size: {2}",
        capacity, m_name, count));
    return false;
}

platform::DateTime RTBasePacketSO::ReceivedNow() {
    // The clock reads the session's corrected time; without one the
    // session's own reading is the same.
    const RTClock* clock = RTClock::Instance();
    return clock != nullptr ? clock->ServerClock() : NakamaSessionManager::UtcNow();
}

// Only m_bytes is encoded. The record of a text packet keeps its content in m_json, which is not
// printed here.
std::string RTPacketManager::DebugPacket::ToString() const {
    return platform::Format("RTOpCodes: {0}, SizeInBytes: {1}, DeliveryIntent: {2}, RtData: {3}",
                            KQZ_Extensions::NameOf(m_opCode), m_sizeInBytes,
                            KQZ_Extensions::NameOf(m_deliveryIntent),
                            platform::Base64::Encode(std::span<const uint8_t>(m_bytes)));
}

RTPacketManager* RTPacketManager::Instance() {
    return s_instance.Get();
}

void RTPacketManager::Awake() {
    // The first manager to wake becomes the shared instance. A later one still builds its own
    // packets and table but does not replace it.
    if (s_instance.Get() == nullptr)
        s_instance = platform::Ref<RTPacketManager>(this);
    // Guards against a second Awake: creating the packets again would duplicate them, and
    // rebuilding the table would drop the listeners already subscribed.
    if (m_knownPackets.empty()) {
        m_knownPackets.push_back(std::make_unique<PlayerMovementPacketSO>());
        m_knownPackets.push_back(std::make_unique<EntityDamagePacketSO>());
        m_knownPackets.push_back(std::make_unique<ShotPacketSO>());
        m_knownPackets.push_back(std::make_unique<InteractionPacketSO>());
        m_knownPackets.push_back(std::make_unique<NpcMovementPacketSO>());
        m_knownPackets.push_back(std::make_unique<OverrideHealthPacketSO>());
        m_knownPackets.push_back(std::make_unique<ConditionPacketSO>());
        m_knownPackets.push_back(std::make_unique<RevivePacketSO>());
        // Runs after the last packet is added, because the table is sized and filled from the list
        // as it stands at this moment.
        BuildTable();
    }
}

// Makes the op code itself the index into the table. With a largest code of 7 the table has 8
// entries, 0 to 7, and codes without a packet stay empty optionals. The slots hold plain pointers
// to packets owned by m_knownPackets, so those packets must live as long as the table.
void RTPacketManager::BuildTable() {
    int64_t largest = 0;
    for (const auto& packet : m_knownPackets)
        if (packet != nullptr)
            largest = std::max(largest, static_cast<int64_t>(packet->OpCode()));
    // Clearing first destroys the old slots along with their listener lists; resize alone would
    // keep them.
    m_packetListeners.clear();
    m_packetListeners.resize(static_cast<size_t>(largest) + 1);
    // A later asset of the same op code takes the slot of an earlier one.
    for (const auto& packet : m_knownPackets)
        if (packet != nullptr && static_cast<int64_t>(packet->OpCode()) >= 0)
            m_packetListeners[static_cast<size_t>(packet->OpCode())].emplace(packet.get());
}

// The flag prevents a second subscription, which could deliver each packet twice. It is set only
// once a session was found, so another call can still subscribe if there was none.
void RTPacketManager::Start() {
    if (m_listensToSession)
        return;
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        session->OnRTBytes.Subscribe(this, &RTPacketManager::OnBytesReceived);
        m_listensToSession = true;
    }
}

// The session is looked up again because it may be gone by now. The shared instance is cleared
// only by the manager that holds it, so destroying a second manager leaves the first one
// reachable.
void RTPacketManager::OnDestroy() {
    if (m_listensToSession)
        if (NakamaSessionManager* session = NakamaSessionManager::Instance())
            session->OnRTBytes.Unsubscribe(this, &RTPacketManager::OnBytesReceived);
    m_listensToSession = false;
    if (s_instance.Get() == this)
        s_instance = platform::Ref<RTPacketManager>();
}

// Null means either a code outside the table or a gap in it. The pointer leads into the table's
// own storage and stays valid until BuildTable runs again; subscribing and unsubscribing change
// only the lists inside the slot.
RtPacketListeners* RTPacketManager::Slot(int64_t opCode) {
    // Any 64-bit op code may arrive: only those inside the table index it.
    if (opCode < 0 || static_cast<uint64_t>(opCode) >= m_packetListeners.size())
        return nullptr;
    std::optional<RtPacketListeners>& slot = m_packetListeners[static_cast<size_t>(opCode)];
    return slot.has_value() ? &*slot : nullptr;
}

RTBasePacketSO* RTPacketManager::GetRTPacket(RTOpCodes opCode) const {
    for (const auto& packet : m_knownPackets) {
        if (packet == nullptr) {
            platform::Debug::LogError("[ERROR] Null packet in known packets array in " +
                                      gameObject()->name() + ", remove it from the prefab.");
            continue;
        }
        if (packet->OpCode() == opCode)
            return packet.get();
    }
    return nullptr;
}

void RTPacketManager::SubscribeListenerOnce(RTOpCodes opCode, IRTPacketListener* listener) {
    if (listener == nullptr)
        return;
    RtPacketListeners* slot = Slot(static_cast<int64_t>(opCode));
    if (slot == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Op Code: {0} isn't registered in the packet manager.",
                             KQZ_Extensions::NameOf(opCode)));
        return;
    }
    // The slot was filled from the packet's op code when the table was built. This catches a
    // packet that reports a different code now.
    if (slot->Packet()->OpCode() != opCode) {
        platform::Debug::LogError(
            platform::Format("[ERROR] The given Op Code: {0} doesn't agree with the assigned "
                             "packet Op Code: {1} {2}",
                             KQZ_Extensions::NameOf(opCode), slot->Packet()->Name(),
                             KQZ_Extensions::NameOf(slot->Packet()->OpCode())));
        return;
    }
    // An entry emptied during a delivery no longer matches, so a listener that leaves and comes
    // back within one walk is appended at the end as a new entry.
    std::vector<IRTPacketListener*>& listeners = slot->m_listeners;
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
        return;
    listeners.push_back(listener);
    // The cast is paid once here, not on each packet. An entry is pushed even when the result is
    // null, since both lists are read with the same index.
    slot->m_entityListeners.push_back(dynamic_cast<IRTEntityPacketListener*>(listener));
    slot->m_routesDirty = true;
}

void RTPacketManager::UnsubscribeListener(RTOpCodes opCode, IRTPacketListener* listener) {
    RtPacketListeners* slot = Slot(static_cast<int64_t>(opCode));
    if (slot == nullptr || listener == nullptr)
        return;
    std::vector<IRTPacketListener*>& listeners = slot->m_listeners;
    const auto entry = std::find(listeners.begin(), listeners.end(), listener);
    if (entry == listeners.end())
        return;
    // Taken before any erase, which would invalidate the iterator. The same position then serves
    // the parallel list.
    const auto position = entry - listeners.begin();
    // A delivery walking the list by index keeps its positions: the entry
    // is emptied now and removed when the delivery ends.
    if (m_deliveries > 0) {
        *entry = nullptr;
        // The walk under way may still hold this position from the index; Offer finds null there
        // and passes over it.
        slot->m_entityListeners[static_cast<size_t>(position)] = nullptr;
        m_listenersEmptied = true;
        // The index keeps the listener itself: a nested delivery must not
        // reach it through the index.
        slot->m_routesDirty = true;
    } else {
        listeners.erase(entry);
        slot->m_entityListeners.erase(slot->m_entityListeners.begin() + position);
        slot->m_routesDirty = true;
    }
}

// Checks the payload, sends it, then does the bookkeeping. Each early return of 0 comes before the
// counter, the ring and the callbacks are touched.
int RTPacketManager::SendPacket(const RTBasePacketSO& packet, std::span<const uint8_t> bytes,
                                const std::string& json) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    // Past this test either m_sender is set or the session is non-null and in a match, which the
    // session branch below relies on. With a sender the session's state is not considered.
    if (!m_sender && (session == nullptr || session->GetRTState() != RTState::InMatch))
        return 0;
    const int64_t opCode = static_cast<int64_t>(packet.OpCode());
    // A view of the string's own bytes, not a copy, so it is valid only while json is.
    const auto text =
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(json.data()), json.size());
    // Whatever is not Bytes travels as text. An empty string is refused only for Json; a packet of
    // content type None may go out with empty text.
    const bool binary = packet.ContentType() == RTPacketContentType::Bytes;
    if (packet.ContentType() == RTPacketContentType::Json && json.empty()) {
        platform::Debug::LogError(
            platform::Format("The packet {0} if of type {1} but the json is null or empty.",
                             packet.Name(), KQZ_Extensions::NameOf(packet.ContentType())));
        return 0;
    }
    if (binary && bytes.empty()) {
        platform::Debug::LogError(platform::Format(
            "The packet {0} if of type {1} but the byte array is null or has 0 length.",
            packet.Name(), KQZ_Extensions::NameOf(packet.ContentType())));
        return 0;
    }
    int size = 0;
    if (m_sender) {
        if (!m_sender(packet.OpCode(), binary ? bytes : text))
            return 0;
        // Counted as the session counts: a text twice its length in characters.
        size = static_cast<int>(binary ? bytes.size() : json.size() * 2);
    } else {
        size = binary ? session->SendRTBytes(bytes, opCode) : session->SendRTJson(json, opCode);
    }
    // The limit is inclusive: 1399 binary bytes pass quietly, 1400 are reported. Through m_sender
    // a text of 700 bytes counts as 1400 and is reported too. The packet has already left, so the
    // bookkeeping continues regardless.
    if (size >= MAX_PACKET_SIZE_BYTES)
        platform::Debug::LogError(
            platform::Format("Packet {0} with size {1} violates max size limit {2}",
                             KQZ_Extensions::NameOf(packet.OpCode()), size, MAX_PACKET_SIZE_BYTES));
    // Signed overflow is undefined in C++, so the sum is made in unsigned arithmetic and converted
    // back: 2147483647 plus 1 becomes -2147483648.
    s_totalBytesSent =
        static_cast<int32_t>(static_cast<uint32_t>(s_totalBytesSent) + static_cast<uint32_t>(size));
    // Refers to the ring's own slot, which later sends overwrite. A callback that needs the record
    // after it returns must copy it.
    const DebugPacket& record = RegisterDebugPacket(
        packet.OpCode(), packet.DeliveryIntent(), binary ? bytes : std::span<const uint8_t>(),
        binary ? std::string_view() : std::string_view(json), size);
    // The emptiness test spares the copy on sends nobody observes. Because the loop runs over a
    // copy, a callback removed by an earlier one is still called for this packet, and one added
    // meanwhile waits for the next.
    if (!s_packetSentCallbacks.empty()) {
        // A callback may add or remove callbacks: those registered when the
        // packet went out are called.
        const auto callbacks = s_packetSentCallbacks;
        for (const auto& [handle, callback] : callbacks)
            if (callback)
                callback(packet, record);
    }
    return size;
}

const RTPacketManager::DebugPacket& RTPacketManager::RegisterDebugPacket(
    RTOpCodes opCode, RTPacketDeliveryIntent deliveryIntent, std::span<const uint8_t> bytes,
    std::string_view json, int sizeInBytes) {
    std::optional<DebugPacket>& slot = s_debugPackets[static_cast<size_t>(s_debugPacketsCount)];
    if (!slot.has_value())
        slot.emplace();
    // The record's buffers are reused from the one 50 sends older.
    slot->m_opCode = opCode;
    slot->m_bytes.assign(bytes.begin(), bytes.end());
    slot->m_json.assign(json);
    slot->m_sizeInBytes = sizeInBytes;
    slot->m_deliveryIntent = deliveryIntent;
    // The counter is the next index to write, not a total: after position 49, (49 + 1) % 50 gives
    // 0 and the oldest record is the next to be overwritten.
    s_debugPacketsCount = (s_debugPacketsCount + 1) % MAX_DEBUG_PACKETS;
    return *slot;
}

const std::array<std::optional<RTPacketManager::DebugPacket>, RTPacketManager::MAX_DEBUG_PACKETS>&
RTPacketManager::DebugPackets() {
    return s_debugPackets;
}

// Handles count up from 1, so the handle of a removed registration does not come to name a later
// one. An empty callback is accepted and skipped when packets are sent.
int RTPacketManager::DebugSubscribeToPacketSent(PacketSentCallback callback) {
    const int handle = s_nextCallbackHandle++;
    s_packetSentCallbacks.emplace_back(handle, std::move(callback));
    return handle;
}

// An unknown or already removed handle matches nothing and leaves the list as it was.
void RTPacketManager::DebugUnsubscribeToPacketSent(int handle) {
    std::erase_if(s_packetSentCallbacks,
                  [handle](const auto& entry) { return entry.first == handle; });
}

void RTPacketManager::OnBytesReceived(const std::vector<uint8_t>& bytes, int64_t opCode,
                                      const std::string& userId) {
    ReceivePacket(bytes, opCode, userId, true);
}

// With deliverToListeners false the packet is still decoded and a refusal still logged; only the
// walk over the listeners is left out.
void RTPacketManager::ReceivePacket(std::span<const uint8_t> bytes, int64_t opCode,
                                    const std::string& userId, bool deliverToListeners) {
    RtPacketListeners* slot = Slot(opCode);
    if (slot == nullptr || !slot->Packet()->EnableReceive())
        return;
    std::string error;
    const RTPacketParameter* parameter = slot->Packet()->Receive(bytes, userId, error);
    if (parameter == nullptr) {
        // An empty userId is reported as the server.
        platform::Debug::LogError(
            platform::Format("[ERROR] Packet of op code {0} from {1} refused: {2}", opCode,
                             userId.empty() ? std::string("the server") : userId, error));
        return;
    }
    if (deliverToListeners)
        DeliverPacketToListeners(static_cast<RTOpCodes>(opCode), *parameter, slot);
}

bool RTPacketManager::RoutesByEntity(RTOpCodes opCode) {
    return opCode == RTOpCodes::PlayerMovement || opCode == RTOpCodes::NPCMovement;
}

// Reads the entry at the moment of its turn, so a listener removed or silenced by an earlier one
// in the same walk is skipped. The pointer is copied out first, because the callback may subscribe
// others and make the vector reallocate.
void RTPacketManager::Offer(RtPacketListeners& slot, size_t index,
                            const RTPacketParameter& parameter) {
    IRTPacketListener* listener = slot.m_listeners[index];
    if (listener != nullptr && listener->IsListening())
        listener->PacketReceivedFromServer(parameter);
}

void RTPacketManager::DeliverPacketToListeners(RTOpCodes opCode,
                                               const RTPacketParameter& packetParameter,
                                               RtPacketListeners* rtPacketListeners) {
    RtPacketListeners* slot =
        rtPacketListeners != nullptr ? rtPacketListeners : Slot(static_cast<int64_t>(opCode));
    if (slot == nullptr)
        return;
    // From here until the matching decrement, UnsubscribeListener empties entries instead of
    // erasing them, which keeps positions stable for the walks under way, whichever op code they
    // serve.
    ++m_deliveries;
    // The op code suggests the exact type, so the cheap comparison is tried first. A movement
    // record of another type is caught by the cast to the base; a record that is no movement at
    // all goes to the whole list, even under a movement op code.
    const BaseMovementParameter* movement = nullptr;
    if (opCode == RTOpCodes::NPCMovement)
        movement = ReceivedParameterAs<NPCMovementParameter>(packetParameter);
    else if (opCode == RTOpCodes::PlayerMovement)
        movement = ReceivedParameterAs<PlayerMovementParameter>(packetParameter);
    if (movement == nullptr && RoutesByEntity(opCode))
        movement = dynamic_cast<const BaseMovementParameter*>(&packetParameter);
    if (movement != nullptr) {
        DeliverToEntity(*slot, movement->EntityId, packetParameter);
    } else {
        // Goes by index and rereads the size at each step: a subscription made by a listener may
        // reallocate the vector, and the new entry is to be reached as well.
        for (size_t i = 0; i < slot->m_listeners.size(); ++i)
            Offer(*slot, i, packetParameter);
    }
    // A nested delivery takes the counter from 2 to 1 and leaves the emptied entries alone; the
    // outermost one takes it to 0 and compacts.
    if (--m_deliveries == 0 && m_listenersEmptied)
        CompactListeners();
}

// Records each entity listener under the id it reports now, including the -1 of one not yet
// linked. Emptied entries are left out. m_routeById is cleared up front, because its being empty
// is what tells FirstRoute to search instead.
void RTPacketManager::RebuildRoutes(RtPacketListeners& slot) {
    slot.m_routes.clear();
    slot.m_unrouted.clear();
    slot.m_routeById.clear();
    for (size_t i = 0; i < slot.m_listeners.size(); ++i) {
        if (slot.m_listeners[i] == nullptr)
            continue;
        if (IRTEntityPacketListener* entity = slot.m_entityListeners[i])
            slot.m_routes.push_back({entity->GetEntityId(), static_cast<uint32_t>(i), entity});
        else
            slot.m_unrouted.push_back(static_cast<uint32_t>(i));
    }
    // Puts the routes of one entity side by side, and the position as second key keeps them in
    // subscription order, which the merge in DeliverToEntity needs.
    std::sort(slot.m_routes.begin(), slot.m_routes.end(),
              [](const RtPacketListeners::Route& a, const RtPacketListeners::Route& b) {
                  return a.entityId != b.entityId ? a.entityId < b.entityId
                                                  : a.position < b.position;
              });
    slot.m_routesDirty = false;
    if (slot.m_routes.empty())
        return;
    // A table a few times the size of the index at the most.
    const int64_t first = slot.m_routes.front().entityId;
    // Computed in 64 bits, since the distance between two int ids may not fit in 32. With 10
    // routes the limit is 4 * 10 + 64 = 104: ids 100 to 180 span 81 and get a table, ids 100 to
    // 300 span 201 and are searched. A single listener at -1 beside ids near 1000 also makes a
    // small index too wide.
    const int64_t span = static_cast<int64_t>(slot.m_routes.back().entityId) - first + 1;
    if (span > 4 * static_cast<int64_t>(slot.m_routes.size()) + 64)
        return;
    slot.m_firstRoutedId = static_cast<int>(first);
    // Filled from the back so that the first route of an id is written last and wins. Routes with
    // ids 5, 5, 7 give the table 0, NO_ROUTE, 2.
    slot.m_routeById.assign(static_cast<size_t>(span), RtPacketListeners::NO_ROUTE);
    for (size_t r = slot.m_routes.size(); r-- > 0;)
        slot.m_routeById[static_cast<size_t>(slot.m_routes[r].entityId - first)] =
            static_cast<uint32_t>(r);
}

size_t RTPacketManager::FirstRoute(const RtPacketListeners& slot, int entityId) {
    if (!slot.m_routeById.empty()) {
        // Widened before subtracting, so an id far from the first one cannot overflow. Ids outside
        // the table have no route.
        const int64_t offset = static_cast<int64_t>(entityId) - slot.m_firstRoutedId;
        if (offset < 0 || offset >= static_cast<int64_t>(slot.m_routeById.size()))
            return slot.m_routes.size();
        const uint32_t route = slot.m_routeById[static_cast<size_t>(offset)];
        return route == RtPacketListeners::NO_ROUTE ? slot.m_routes.size() : route;
    }
    // Finds the first route whose id is not smaller. For an absent id that may be another entity's
    // route, so the caller compares ids before using it.
    const auto found = std::lower_bound(
        slot.m_routes.begin(), slot.m_routes.end(), entityId,
        [](const RtPacketListeners::Route& route, int id) { return route.entityId < id; });
    return static_cast<size_t>(found - slot.m_routes.begin());
}

// Uses the index when it is current and agrees with the ids its entries report now; otherwise asks
// the entity listeners in the list one by one. Both ways offer the record in subscription order.
void RTPacketManager::DeliverToEntity(RtPacketListeners& slot, int entityId,
                                      const RTPacketParameter& parameter) {
    // Fixed before the first offer, to separate the entries present at the start from those
    // appended by listeners during the walk.
    const size_t count = slot.m_listeners.size();
    // Only the outermost walk rebuilds the index: a nested one (a listener
    // that makes another delivery) must not move it under the outer walk.
    if (slot.m_routesDirty && m_deliveries == 1)
        RebuildRoutes(slot);
    size_t first = 0;
    size_t last = 0;
    bool routed = !slot.m_routesDirty;
    if (routed) {
        first = FirstRoute(slot, entityId);
        last = first;
        // Finds the end of the entity's run. One changed id is enough to give up the index for
        // this record, but the loop goes on so that first and last still show whether the index
        // had entries.
        while (last < slot.m_routes.size() && slot.m_routes[last].entityId == entityId) {
            // An entity listener whose id changed since the index was built.
            if (slot.m_routes[last].listener->GetEntityId() != entityId)
                routed = false;
            ++last;
        }
        // No entry: the entity may have been linked since the index was
        // built, so the list is asked once more.
        if (first == last)
            routed = false;
    }
    if (routed) {
        // The entity's listeners and the others, merged in subscription order.
        size_t route = first;
        size_t other = 0;
        while (route < last || other < slot.m_unrouted.size()) {
            const bool takeRoute =
                other == slot.m_unrouted.size() ||
                (route < last && slot.m_routes[route].position < slot.m_unrouted[other]);
            Offer(slot, takeRoute ? slot.m_routes[route++].position : slot.m_unrouted[other++],
                  parameter);
        }
    } else {
        // Tells a stale index from an unknown entity. If neither the list nor the index knows the
        // id, the index stays as it is, so records of entities without a listener here do not
        // force a rebuild each time.
        bool found = false;
        for (size_t i = 0; i < count; ++i) {
            if (const IRTEntityPacketListener* entity = slot.m_entityListeners[i]) {
                if (entity->GetEntityId() != entityId)
                    continue;
                found = true;
            }
            Offer(slot, i, parameter);
        }
        // Ids have changed since the index was built.
        if (found || first != last)
            slot.m_routesDirty = true;
    }
    // Listeners subscribed during the walk.
    for (size_t i = count; i < slot.m_listeners.size(); ++i) {
        // An entry added and emptied again within the walk has null in both lists: it passes the
        // test below and Offer skips it.
        const IRTEntityPacketListener* entity = slot.m_entityListeners[i];
        if (entity == nullptr || entity->GetEntityId() == entityId)
            Offer(slot, i, parameter);
    }
}

// Called when no delivery is under way, as it moves entries to new positions. It visits each slot,
// because a listener may have left the list of a different op code than the one being delivered.
void RTPacketManager::CompactListeners() {
    m_listenersEmptied = false;
    for (std::optional<RtPacketListeners>& slot : m_packetListeners) {
        if (!slot.has_value())
            continue;
        // The two lists stay side by side.
        size_t kept = 0;
        // Shifts the remaining entries forward in order: A, null, C becomes A, C. The write
        // position never passes the read position, so no entry is overwritten before it is moved.
        for (size_t i = 0; i < slot->m_listeners.size(); ++i) {
            if (slot->m_listeners[i] == nullptr)
                continue;
            slot->m_listeners[kept] = slot->m_listeners[i];
            slot->m_entityListeners[kept] = slot->m_entityListeners[i];
            ++kept;
        }
        slot->m_listeners.resize(kept);
        slot->m_entityListeners.resize(kept);
        // The index stores positions, which may just have shifted, so it has to be rebuilt before
        // it is used again.
        slot->m_routesDirty = true;
    }
}

}  // namespace game
