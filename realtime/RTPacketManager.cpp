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

std::array<std::optional<RTPacketManager::DebugPacket>, RTPacketManager::MAX_DEBUG_PACKETS>
    RTPacketManager::s_debugPackets;
std::vector<std::pair<int, RTPacketManager::PacketSentCallback>>
    RTPacketManager::s_packetSentCallbacks;

int RTBasePacketSO::SendEncoded(std::span<const uint8_t> bytes, const std::string& json) const {
    RTPacketManager* manager = RTPacketManager::Instance();
    return manager != nullptr ? manager->SendPacket(*this, bytes, json) : 0;
}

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
    if (s_instance.Get() == nullptr)
        s_instance = platform::Ref<RTPacketManager>(this);
    if (m_knownPackets.empty()) {
        m_knownPackets.push_back(std::make_unique<PlayerMovementPacketSO>());
        m_knownPackets.push_back(std::make_unique<EntityDamagePacketSO>());
        m_knownPackets.push_back(std::make_unique<ShotPacketSO>());
        m_knownPackets.push_back(std::make_unique<InteractionPacketSO>());
        m_knownPackets.push_back(std::make_unique<NpcMovementPacketSO>());
        m_knownPackets.push_back(std::make_unique<OverrideHealthPacketSO>());
        m_knownPackets.push_back(std::make_unique<ConditionPacketSO>());
        m_knownPackets.push_back(std::make_unique<RevivePacketSO>());
        BuildTable();
    }
}

void RTPacketManager::BuildTable() {
    int64_t largest = 0;
    for (const auto& packet : m_knownPackets)
        if (packet != nullptr)
            largest = std::max(largest, static_cast<int64_t>(packet->OpCode()));
    m_packetListeners.clear();
    m_packetListeners.resize(static_cast<size_t>(largest) + 1);
    // A later asset of the same op code takes the slot of an earlier one.
    for (const auto& packet : m_knownPackets)
        if (packet != nullptr && static_cast<int64_t>(packet->OpCode()) >= 0)
            m_packetListeners[static_cast<size_t>(packet->OpCode())].emplace(packet.get());
}

void RTPacketManager::Start() {
    if (m_listensToSession)
        return;
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        session->OnRTBytes.Subscribe(this, &RTPacketManager::OnBytesReceived);
        m_listensToSession = true;
    }
}

void RTPacketManager::OnDestroy() {
    if (m_listensToSession)
        if (NakamaSessionManager* session = NakamaSessionManager::Instance())
            session->OnRTBytes.Unsubscribe(this, &RTPacketManager::OnBytesReceived);
    m_listensToSession = false;
    if (s_instance.Get() == this)
        s_instance = platform::Ref<RTPacketManager>();
}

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
    if (slot->Packet()->OpCode() != opCode) {
        platform::Debug::LogError(
            platform::Format("[ERROR] The given Op Code: {0} doesn't agree with the assigned "
                             "packet Op Code: {1} {2}",
                             KQZ_Extensions::NameOf(opCode), slot->Packet()->Name(),
                             KQZ_Extensions::NameOf(slot->Packet()->OpCode())));
        return;
    }
    std::vector<IRTPacketListener*>& listeners = slot->Listeners();
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void RTPacketManager::UnsubscribeListener(RTOpCodes opCode, IRTPacketListener* listener) {
    RtPacketListeners* slot = Slot(static_cast<int64_t>(opCode));
    if (slot == nullptr || listener == nullptr)
        return;
    std::vector<IRTPacketListener*>& listeners = slot->Listeners();
    const auto entry = std::find(listeners.begin(), listeners.end(), listener);
    if (entry == listeners.end())
        return;
    // A delivery walking the list by index keeps its positions: the entry
    // is emptied now and removed when the delivery ends.
    if (m_deliveries > 0) {
        *entry = nullptr;
        m_listenersEmptied = true;
    } else {
        listeners.erase(entry);
    }
}

int RTPacketManager::SendPacket(const RTBasePacketSO& packet, std::span<const uint8_t> bytes,
                                const std::string& json) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (!m_sender && (session == nullptr || session->GetRTState() != RTState::InMatch))
        return 0;
    const int64_t opCode = static_cast<int64_t>(packet.OpCode());
    const auto text =
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(json.data()), json.size());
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
    if (size >= MAX_PACKET_SIZE_BYTES)
        platform::Debug::LogError(
            platform::Format("Packet {0} with size {1} violates max size limit {2}",
                             KQZ_Extensions::NameOf(packet.OpCode()), size, MAX_PACKET_SIZE_BYTES));
    s_totalBytesSent =
        static_cast<int32_t>(static_cast<uint32_t>(s_totalBytesSent) + static_cast<uint32_t>(size));
    const DebugPacket& record = RegisterDebugPacket(
        packet.OpCode(), packet.DeliveryIntent(), binary ? bytes : std::span<const uint8_t>(),
        binary ? std::string_view() : std::string_view(json), size);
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
    s_debugPacketsCount = (s_debugPacketsCount + 1) % MAX_DEBUG_PACKETS;
    return *slot;
}

const std::array<std::optional<RTPacketManager::DebugPacket>, RTPacketManager::MAX_DEBUG_PACKETS>&
RTPacketManager::DebugPackets() {
    return s_debugPackets;
}

int RTPacketManager::DebugSubscribeToPacketSent(PacketSentCallback callback) {
    const int handle = s_nextCallbackHandle++;
    s_packetSentCallbacks.emplace_back(handle, std::move(callback));
    return handle;
}

void RTPacketManager::DebugUnsubscribeToPacketSent(int handle) {
    std::erase_if(s_packetSentCallbacks,
                  [handle](const auto& entry) { return entry.first == handle; });
}

void RTPacketManager::OnBytesReceived(const std::vector<uint8_t>& bytes, int64_t opCode,
                                      const std::string& userId) {
    ReceivePacket(bytes, opCode, userId, true);
}

void RTPacketManager::ReceivePacket(std::span<const uint8_t> bytes, int64_t opCode,
                                    const std::string& userId, bool deliverToListeners) {
    RtPacketListeners* slot = Slot(opCode);
    if (slot == nullptr || !slot->Packet()->EnableReceive())
        return;
    std::string error;
    const RTPacketParameter* parameter = slot->Packet()->Receive(bytes, userId, error);
    if (parameter == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Packet of op code {0} from {1} refused: {2}", opCode,
                             userId.empty() ? std::string("the server") : userId, error));
        return;
    }
    if (deliverToListeners)
        DeliverPacketToListeners(static_cast<RTOpCodes>(opCode), *parameter, slot);
}

void RTPacketManager::DeliverPacketToListeners(RTOpCodes opCode,
                                               const RTPacketParameter& packetParameter,
                                               RtPacketListeners* rtPacketListeners) {
    RtPacketListeners* slot =
        rtPacketListeners != nullptr ? rtPacketListeners : Slot(static_cast<int64_t>(opCode));
    if (slot == nullptr)
        return;
    ++m_deliveries;
    std::vector<IRTPacketListener*>& listeners = slot->Listeners();
    for (size_t i = 0; i < listeners.size(); ++i) {
        IRTPacketListener* listener = listeners[i];
        if (listener != nullptr && listener->IsListening())
            listener->PacketReceivedFromServer(packetParameter);
    }
    if (--m_deliveries == 0 && m_listenersEmptied)
        CompactListeners();
}

void RTPacketManager::CompactListeners() {
    m_listenersEmptied = false;
    for (std::optional<RtPacketListeners>& slot : m_packetListeners)
        if (slot.has_value())
            std::erase(slot->Listeners(), nullptr);
}

}  // namespace game
