// The parameter of the entity damage packet (op code Damage): one damage as a
// target applied it, carried to the peers so that every device shows the hit
// and reconciles the target's health. The packet asset writes and reads it in
// the JSON form below; the target fills it, the packet layer reads it back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/Damage.h"
#include "realtime/RTPacket.h"

namespace game {

class EntityDamagePacketParameter : public RTPacketParameter {
public:
    // Size of the binary record behind "b64".
    static constexpr size_t RECORD_SIZE = 69;
    // The attack id of every received damage: applied at once, never merged
    // with a local attack.
    static constexpr int32_t RECEIVED_ATTACK_ID = 2147483647;

    // An empty damage for no target. The packet layer's recycling of the
    // inbox keeps the damage until the next packet overwrites it.
    using RTPacketParameter::Recycle;
    void Recycle();
    // A copy of the (sealed) damage; its target's server id becomes the
    // target id, -1 without a target.
    void SetData(const Damage& damage);
    const game::Damage& GetDamage() const { return m_damage; }
    int32_t TargetId() const { return m_targetId; }
    // Whether the receiver should look the doer up: false for the hits of
    // throwables, traps and the scenario, whose doer may be gone.
    bool CheckDamageDoer() const { return m_checkDamageDoer; }
    static bool ChecksDamageDoer(DamageSourceTypes weaponType);

    // {"tid": target id, "sid": doer id, "d": armour-reduced quantity,
    // "b64": the record, "chdd": check the doer, "si": health removed}. The
    // record, little-endian: Int32 doer id; hit point and direction (6
    // floats); attack direction, hit force, FX intensity, damage type and
    // death preset (bytes); critic (bool); stopping power and random value
    // (floats); Int32 damage groups; weapon origin (3 floats); weapon type,
    // FX material, FX hit type, weapon death type and amputable options
    // (bytes); raw quantity (float); doer type (byte); health removed (bool).
    nlohmann::ordered_json ToJson() const;
    // False, with the parameter unchanged and `error` naming the fault, for
    // a non-object, a missing or mistyped "tid", "d" or "b64", a "b64" that
    // does not decode to exactly one record, an enumeration value its type
    // does not have, or a quantity, point or direction that is not finite: a
    // bad packet must never reach a target's health. "sid", "chdd" and "si"
    // are the game server's and are not read: the doer, the health flag and
    // the doer check come from the record. The damage read back has no
    // target (the packet layer finds it by TargetId), attack id
    // RECEIVED_ATTACK_ID and no delay, as it is applied at once and never
    // merged.
    // An optional "h" (the target's health on the server after the hit,
    // which the game server writes into the copy it relays in place of the
    // sender's 0, and leaves out when it does not know that health) must be
    // a finite number.
    bool FromJson(const nlohmann::json& json, std::string& error);
    // The JSON text as UTF-8 bytes, and its reader (text that does not
    // parse is refused like any other fault of FromJson).
    std::vector<uint8_t> ToBytes() const;
    bool FromBytes(std::span<const uint8_t> payload, std::string& error);
    // The "h" of the packet last read; empty when the server did not fill
    // it in (a target whose health it does not know).
    std::optional<float> ServerHealth() const { return m_serverHealth; }

private:
    game::Damage m_damage;
    int32_t m_targetId = -1;
    bool m_checkDamageDoer = true;
    std::optional<float> m_serverHealth;
};

// The packet asset of op code Damage. A received damage is applied here, to
// the copy of the target on this device, before any listener runs.
class EntityDamagePacketSO : public RTPacketSO<EntityDamagePacketParameter> {
public:
    // The largest health difference tolerated between a device and the server.
    static constexpr float HEALTH_DIFF_UMBRAL = 0.1f;

    EntityDamagePacketSO()
        : RTPacketSO(RTOpCodes::Damage, RTPacketContentType::Json, "EntityDamagePacketSO") {}

    // One received damage on its target (the damage's target): the echo of
    // this device's own hit removes health only when it had not already and
    // shows no effects; a hit of another device removes health, shows the
    // effects and moves the target only on the match host. Before the hit
    // the health is brought within HEALTH_DIFF_UMBRAL of the server's value
    // (with a warning); without a server value nothing is reconciled.
    // Afterwards the target's entity keeps the server's health in its match
    // record.
    static void ApplyDamageToTarget(const std::string& senderId,
                                    std::optional<float> serverEntityHealth, Damage& damage);

    // Logs every damage received.
    void SetShowLogs(bool showLogs) { m_showLogs = showLogs; }

protected:
    void WriteBytes(const EntityDamagePacketParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override;
    // Reads the packet (JSON text), then applies it to the target with
    // server id "tid"; a target the match knows but this device has not
    // made yet only keeps "h" in its pending record; an unknown target is
    // logged and changes nothing (the listeners still get the packet).
    bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                   EntityDamagePacketParameter& parameterInbox, std::string& error) override;

private:
    bool m_showLogs = false;
};

}  // namespace game
