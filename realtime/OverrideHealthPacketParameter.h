// The parameter of the health-override packet (op code OverrideHealth): the
// managing device's request to set an entity's health, and, in the copy the
// game server relays to every device, the health the server settled on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "realtime/RTPacket.h"

namespace game {

class OverrideHealthPacketParameter : public RTPacketParameter {
public:
    // The server id of the entity.
    int32_t EntityId = -1;
    // The health requested.
    float Quantity = 0.0f;
    bool IsRevive = false;
    // The health the server settled on ("h" of the relayed copy).
    float NewServerHealth = 0.0f;

    // Entity -1, no health, no revive, no sender.
    void Recycle(bool recycleAll) override;
    // {"id": EntityId, "hq": Quantity, "h": 0, "rv": 1 when IsRevive, else 0}.
    nlohmann::ordered_json ToJson() const;
    std::vector<uint8_t> ToBytes() const;
    // False, with the parameter unchanged and `error` naming the fault, for
    // text that is not a JSON object, a missing or mistyped "id", "hq" or
    // "rv", or a number that is not finite. A copy without "h" (one the
    // server did not settle) takes the requested health as the server's.
    bool FromJson(const nlohmann::json& json, std::string& error);
    bool FromBytes(std::span<const uint8_t> payload, std::string& error);
};

// The packet asset of op code OverrideHealth (JSON text). A received
// override is applied here, before any listener runs.
class OverrideHealthPacketSO : public RTPacketSO<OverrideHealthPacketParameter> {
public:
    OverrideHealthPacketSO()
        : RTPacketSO(RTOpCodes::OverrideHealth, RTPacketContentType::Json,
                     "OverrideHealthPacketSO") {}

    // The damage target of the entity with server id EntityId gets
    // NewServerHealth (clamped to its maximum) and the entity keeps it in
    // its match record; an entity the match knows but this device has not
    // made yet keeps it in its pending record; an unknown entity or one
    // without a damage target is logged and changes nothing.
    static void Apply(const OverrideHealthPacketParameter& parameter);

protected:
    void WriteBytes(const OverrideHealthPacketParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override;
    bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                   OverrideHealthPacketParameter& parameterInbox, std::string& error) override;

private:
};

}  // namespace game
