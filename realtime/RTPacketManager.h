// The realtime packets of a match: one asset per op code, the listeners of
// each, and the path of their bytes to and from the match over the online
// session.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "realtime/RTPacket.h"

namespace game {

class RTPacketManager : public platform::Component {
public:
    // Where sent bytes go: (op code, payload) → whether the match took them.
    using Sender = std::function<bool(RTOpCodes, std::span<const uint8_t>)>;

    // The first manager awake; null before one exists and after it is destroyed.
    static RTPacketManager* Instance();

    // The asset registered for an op code; null when none is.
    RTPacketSOBase* GetRTPacket(RTOpCodes opCode) const;
    // The current manager's asset of an op code when it is a P; null without
    // a manager, without an asset or with one of another kind. Senders look
    // it up on use, so a manager created or destroyed later is followed.
    template <class P>
    static P* GetRTPacketOf(RTOpCodes opCode) {
        const RTPacketManager* manager = Instance();
        return manager != nullptr ? dynamic_cast<P*>(manager->GetRTPacket(opCode)) : nullptr;
    }
    // Adds a listener of an op code unless it already listens to it.
    void SubscribeListenerOnce(RTOpCodes opCode, IRTPacketListener* listener);
    void UnsubscribeListener(RTOpCodes opCode, IRTPacketListener* listener);

    // Sends a packet's bytes to the match under its op code: through the
    // sender when one is set, else through the online session while it is
    // in a match. False when nothing took them.
    bool SendBytes(RTOpCodes opCode, std::span<const uint8_t> payload) const;
    // Replaces the session as the destination of sent bytes (null restores it).
    void SetSender(Sender sender) { m_sender = std::move(sender); }

    // Received match bytes: a packet of a registered op code is read into
    // its asset's inbox (the damage, health-override, revive and condition
    // assets apply it to its entity there) and given to every listening
    // subscriber; a payload
    // the asset refuses is reported and given to nobody. Other op codes
    // belong to other readers and are ignored.
    void ReceiveBytes(std::span<const uint8_t> payload, int64_t opCode,
                      const std::string& senderId);

    // Registers the packet assets (Damage, Shot, OverrideHealth, Condition,
    // Healing) and listens to the session's match
    // bytes (also in Start, for a session created after this manager).
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ListenToSession();
    void OnRTBytes(const std::vector<uint8_t>& payload, int64_t opCode,
                   const std::string& senderId);

    std::map<RTOpCodes, std::unique_ptr<RTPacketSOBase>> m_packets;
    std::map<RTOpCodes, std::vector<IRTPacketListener*>> m_listeners;  // not owned
    Sender m_sender;
    bool m_listensToSession = false;

    static inline platform::Ref<RTPacketManager> s_instance;
};

}  // namespace game
