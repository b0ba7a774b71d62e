#include "realtime/RTPacketManager.h"

#include <algorithm>

#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "realtime/ConditionPacketParameter.h"
#include "realtime/EntityDamagePacketParameter.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTClock.h"
#include "realtime/RevivePacketParameter.h"
#include "realtime/ShotPacketParameter.h"

namespace game {

REGISTER_COMPONENT(RTPacketManager);

bool RTPacketSOBase::SendBuffer(size_t length) const {
    const RTPacketManager* manager = RTPacketManager::Instance();
    if (manager == nullptr)
        return false;
    return manager->SendBytes(m_opCode, std::span<const uint8_t>(m_buffer.data(), length));
}

RTPacketManager* RTPacketManager::Instance() {
    return s_instance.Get();
}

void RTPacketManager::Awake() {
    if (s_instance.Get() == nullptr)
        s_instance = platform::Ref<RTPacketManager>(this);
    if (m_packets.empty()) {
        m_packets.emplace(RTOpCodes::Damage, std::make_unique<EntityDamagePacketSO>());
        m_packets.emplace(RTOpCodes::Shot, std::make_unique<ShotPacketSO>());
        m_packets.emplace(RTOpCodes::OverrideHealth, std::make_unique<OverrideHealthPacketSO>());
        m_packets.emplace(RTOpCodes::Condition, std::make_unique<ConditionPacketSO>());
        m_packets.emplace(RTOpCodes::Healing, std::make_unique<RevivePacketSO>());
    }
    ListenToSession();
}

void RTPacketManager::Start() {
    ListenToSession();
}

void RTPacketManager::OnDestroy() {
    if (m_listensToSession)
        if (NakamaSessionManager* session = NakamaSessionManager::Instance())
            session->OnRTBytes.Unsubscribe(this, &RTPacketManager::OnRTBytes);
    m_listensToSession = false;
    if (s_instance.Get() == this)
        s_instance = platform::Ref<RTPacketManager>();
}

void RTPacketManager::ListenToSession() {
    if (m_listensToSession)
        return;
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        session->OnRTBytes.Subscribe(this, &RTPacketManager::OnRTBytes);
        m_listensToSession = true;
    }
}

RTPacketSOBase* RTPacketManager::GetRTPacket(RTOpCodes opCode) const {
    auto packet = m_packets.find(opCode);
    return packet != m_packets.end() ? packet->second.get() : nullptr;
}

void RTPacketManager::SubscribeListenerOnce(RTOpCodes opCode, IRTPacketListener* listener) {
    if (listener == nullptr)
        return;
    std::vector<IRTPacketListener*>& listeners = m_listeners[opCode];
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void RTPacketManager::UnsubscribeListener(RTOpCodes opCode, IRTPacketListener* listener) {
    auto listeners = m_listeners.find(opCode);
    if (listeners == m_listeners.end())
        return;
    std::erase(listeners->second, listener);
}

bool RTPacketManager::SendBytes(RTOpCodes opCode, std::span<const uint8_t> payload) const {
    if (m_sender)
        return m_sender(opCode, payload);
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    return session != nullptr && session->SendMatchData(static_cast<int64_t>(opCode), payload);
}

void RTPacketManager::OnRTBytes(const std::vector<uint8_t>& payload, int64_t opCode,
                                const std::string& senderId) {
    ReceiveBytes(payload, opCode, senderId);
}

void RTPacketManager::ReceiveBytes(std::span<const uint8_t> payload, int64_t opCode,
                                   const std::string& senderId) {
    RTPacketSOBase* packet = GetRTPacket(static_cast<RTOpCodes>(opCode));
    if (packet == nullptr)
        return;
    const RTClock* clock = RTClock::Instance();
    const platform::DateTime now =
        clock != nullptr ? clock->ServerClock() : platform::Clock::UtcNow();
    std::string error;
    if (!packet->Receive(payload, senderId, now, error)) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Packet of op code {0} from {1} refused: {2}", opCode,
                             senderId.empty() ? std::string("the server") : senderId, error));
        return;
    }
    auto listeners = m_listeners.find(packet->OpCode());
    if (listeners == m_listeners.end())
        return;
    // A listener may unsubscribe (or subscribe another) while it handles
    // the packet; those still subscribed when their turn comes get it.
    const std::vector<IRTPacketListener*> snapshot = listeners->second;
    for (IRTPacketListener* listener : snapshot) {
        const std::vector<IRTPacketListener*>& current = m_listeners[packet->OpCode()];
        if (std::find(current.begin(), current.end(), listener) == current.end())
            continue;
        if (listener->IsListening())
            listener->PacketReceivedFromServer(packet->Inbox());
    }
}

}  // namespace game
