/*
 * Turns one applied damage into a JSON packet and applies a received one to this device's copy of
 * the target. Most of the damage travels as a fixed-size binary record in Base64, which ToJson
 * writes and FromJson reads field by field, so both must keep the same order and widths. FromJson
 * checks everything before it changes the parameter. The packet asset then finds the target by
 * server id, brings its health in line with the server's and applies the hit, taking health only
 * where this device has not already done so.
 */
#include "realtime/EntityDamagePacketParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "combat/DamageTarget.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/PacketVector3.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

namespace {

// Keeps the low 8 bits only, so a value above 255 would not survive; the damage groups are
// therefore written as an Int32 instead.
template <class E>
uint8_t Byte(E value) {
    return static_cast<uint8_t>(static_cast<int>(value));
}

// The byte as a value of E when E has it: `maxValue` for plain
// enumerations, the union of the flags for flag sets.
template <class E>
bool ReadEnum(platform::BinaryReader& reader, int maxValue, bool flags, E& out) {
    const int value = reader.ReadByte();
    // A flag set may hold no bit outside the mask: with 15, a value of 16 is refused. A plain
    // enumeration must run from 0 to maxValue without gaps, because only the upper end is tested.
    // On a refusal the byte is consumed but out stays as it was.
    const bool valid = flags ? (value & ~maxValue) == 0 : value <= maxValue;
    if (valid)
        out = static_cast<E>(value);
    return valid;
}

bool ReadInt32(const nlohmann::json& json, const char* key, int32_t& out, std::string& error) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer()) {
        error = std::string("\"") + key + "\" is missing or not an integer";
        return false;
    }
    const auto value = it->get<int64_t>();
    // An unsigned number above the int64 range wraps in the conversion: 18446744073709551615 would
    // become -1 and pass the signed check below, so the unsigned value is tested first.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    if (value < std::numeric_limits<int32_t>::min() || value > INT32_MAX) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

void EntityDamagePacketParameter::Recycle() {
    m_damage = game::Damage();
    m_targetId = -1;
    m_checkDamageDoer = true;
    // Empty means that the server's health is unknown, which differs from a health of 0.
    m_serverHealth.reset();
}

// Used by the sender in SetData and by the receiver in FromJson, so both derive the flag from the
// weapon type by one rule.
bool EntityDamagePacketParameter::ChecksDamageDoer(DamageSourceTypes weaponType) {
    return weaponType != DamageSourceTypes::ThrowableWeapon &&
           weaponType != DamageSourceTypes::Trap && weaponType != DamageSourceTypes::Scenario;
}

void EntityDamagePacketParameter::SetData(const Damage& damage) {
    m_damage = damage;
    const DamageTarget* target = damage.DamageTarget();
    // The target pointer means nothing on another device, so the id is what travels.
    m_targetId = target != nullptr ? target->Id() : -1;
    m_checkDamageDoer = ChecksDamageDoer(damage.WeaponType());
}

nlohmann::ordered_json EntityDamagePacketParameter::ToJson() const {
    const Damage& d = m_damage;
    // The fields add up to RECORD_SIZE: 46 bytes up to and including the damage groups, 12 for the
    // weapon origin, 5 single bytes, 4 for the raw quantity and 2 for the doer type and health
    // flag, 69 in all. A new or widened field needs the same change in FromJson and in
    // RECORD_SIZE.
    platform::BinaryWriter writer;
    writer.Write(d.DamageDoerId());
    WriteVector3(writer, d.HitPoint());
    WriteVector3(writer, d.Direction());
    writer.Write(Byte(d.AttackDirection()));
    writer.Write(Byte(d.HitForce()));
    writer.Write(Byte(d.FXHitIntensity()));
    writer.Write(Byte(d.DamageType()));
    writer.Write(Byte(d.DeathDeathHitPresetType()));
    writer.Write(d.IsCritic());
    writer.Write(d.StoppingPowerQuantity());
    writer.Write(d.RandomValue());
    writer.Write(static_cast<int32_t>(d.DamageGroups()));
    WriteVector3(writer, d.WeaponDamageOrigin());
    writer.Write(Byte(d.WeaponType()));
    writer.Write(Byte(d.FXMaterial()));
    writer.Write(Byte(d.FXHitType()));
    writer.Write(Byte(d.WeaponDeathType()));
    writer.Write(Byte(d.WeaponAmputableOptionTypes()));
    writer.Write(d.RawDamageQuantity());
    writer.Write(Byte(d.DamageDoerType()));
    writer.Write(d.HealthRemoved());

    nlohmann::ordered_json json;
    json["tid"] = m_targetId;
    json["sid"] = d.DamageDoerId();
    // The armour-reduced quantity is not in the record, which holds the raw one; the receiver
    // takes it from here.
    json["d"] = d.DamageReducedByArmor();
    json["b64"] = platform::Base64::Encode(writer.Data());
    // The game server writes the target's health after the hit here in the
    // copy it relays, and leaves "h" out when it does not know that health.
    json["h"] = 0;
    json["chdd"] = m_checkDamageDoer;
    json["si"] = d.HealthRemoved();
    return json;
}

bool EntityDamagePacketParameter::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "the damage packet is not an object";
        return false;
    }
    // "sid", "chdd" and "si" are for the game server: the record carries
    // the same facts and is what the receiver reads.
    int32_t targetId = -1;
    if (!ReadInt32(json, "tid", targetId, error))
        return false;
    const auto reduced = json.find("d");
    // The value is checked as a double against the float range because it is narrowed later: 1e39
    // is a finite double but does not fit in a float.
    if (reduced == json.end() || !reduced->is_number() || !std::isfinite(reduced->get<double>()) ||
        std::fabs(reduced->get<double>()) > std::numeric_limits<float>::max()) {
        error = "\"d\" is missing or not a finite number";
        return false;
    }
    std::optional<float> serverHealth;
    // A missing "h" is accepted and leaves the optional empty, while a present 0 counts as a real
    // health of 0.
    if (const auto h = json.find("h"); h != json.end()) {
        if (!h->is_number() || !std::isfinite(h->get<double>()) ||
            std::fabs(h->get<double>()) > std::numeric_limits<float>::max()) {
            error = "\"h\" is not a finite number";
            return false;
        }
        serverHealth = h->get<float>();
    }
    const auto text = json.find("b64");
    std::vector<uint8_t> bytes;
    if (text == json.end() || !text->is_string() ||
        !platform::Base64::Decode(text->get<std::string>(), bytes)) {
        error = "\"b64\" is missing or not Base64";
        return false;
    }
    // The exact size is required before any read, so a record with a different layout is refused
    // rather than read with shifted fields.
    if (bytes.size() != RECORD_SIZE) {
        error = "the damage record has " + std::to_string(bytes.size()) + " bytes, not " +
                std::to_string(RECORD_SIZE);
        return false;
    }

    platform::BinaryReader reader(bytes);
    const int32_t recordDoerId = reader.ReadInt32();
    const platform::Vector3 hitPoint = ReadVector3(reader);
    const platform::Vector3 direction = ReadVector3(reader);
    AttackDirections attackDirection{};
    HitForceTypes hitForce{};
    FXHitIntensities intensity{};
    DamageTypes damageType{};
    DeathHitPresetTypes preset{};
    bool enumsValid = ReadEnum(reader, 3, false, attackDirection);
    // The read stands to the left of && so that it happens even after an earlier value was
    // refused. The other way round, short-circuiting would skip the byte and shift all later
    // fields.
    enumsValid = ReadEnum(reader, 15, true, hitForce) && enumsValid;
    enumsValid = ReadEnum(reader, 2, false, intensity) && enumsValid;
    enumsValid = ReadEnum(reader, 7, false, damageType) && enumsValid;
    enumsValid = ReadEnum(reader, 6, false, preset) && enumsValid;
    const bool critic = reader.ReadBoolean();
    const float stoppingPower = reader.ReadSingle();
    const float randomValue = reader.ReadSingle();
    const int32_t groups = reader.ReadInt32();
    // 2047 covers the lowest eleven bits, so 2048 is refused, and so is a negative number because
    // its sign bit lies outside the mask.
    enumsValid = (groups & ~2047) == 0 && enumsValid;
    const platform::Vector3 origin = ReadVector3(reader);
    DamageSourceTypes weaponType{};
    FXMaterials material{};
    FXHitTypes hitType{};
    DeathType deathType{};
    AmputableOptionTypes amputable{};
    enumsValid = ReadEnum(reader, 6, false, weaponType) && enumsValid;
    enumsValid = ReadEnum(reader, 5, false, material) && enumsValid;
    enumsValid = ReadEnum(reader, 6, false, hitType) && enumsValid;
    enumsValid = ReadEnum(reader, 63, true, deathType) && enumsValid;
    enumsValid = ReadEnum(reader, 3, true, amputable) && enumsValid;
    const float raw = reader.ReadSingle();
    DamageDoerTypes doerType{};
    enumsValid = ReadEnum(reader, 2, false, doerType) && enumsValid;
    const bool recordHealthRemoved = reader.ReadBoolean();

    if (!reader.Ok()) {
        error = "the damage record is truncated";
        return false;
    }
    if (!enumsValid) {
        error = "the damage record holds a value its enumeration does not have";
        return false;
    }
    // Unlike JSON numbers, the raw 32-bit floats of the record can encode NaN or infinity, so they
    // need this check of their own.
    if (!IsFiniteVector3(hitPoint) || !IsFiniteVector3(direction) || !IsFiniteVector3(origin) ||
        !std::isfinite(stoppingPower) || !std::isfinite(randomValue) || !std::isfinite(raw)) {
        error = "the damage record holds a number that is not finite";
        return false;
    }

    // The members change only from here on, after the last possible refusal. The doer comes from
    // the record and not from "sid", and the target stays null until the packet asset has found
    // it.
    m_damage =
        game::Damage(RECEIVED_ATTACK_ID, recordDoerId, doerType, static_cast<DamageGroups>(groups),
                     origin, weaponType, material, hitType, deathType, amputable, nullptr, hitPoint,
                     direction, reduced->get<float>(), raw, attackDirection, hitForce, intensity,
                     damageType, preset, critic, stoppingPower, randomValue);
    // For an echo of this device's own hit, this flag later decides whether health is still to be
    // removed.
    m_damage.SetHealthRemoved(recordHealthRemoved);
    m_targetId = targetId;
    m_checkDamageDoer = ChecksDamageDoer(weaponType);
    m_serverHealth = serverHealth;
    return true;
}

std::vector<uint8_t> EntityDamagePacketParameter::ToBytes() const {
    const std::string text = ToJson().dump();
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool EntityDamagePacketParameter::FromBytes(std::span<const uint8_t> payload, std::string& error) {
    // With exceptions off, a syntax error yields a discarded value, which is tested below instead
    // of being caught.
    const nlohmann::json json = nlohmann::json::parse(payload.begin(), payload.end(), nullptr,
                                                      /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        error = "the damage packet is not JSON";
        return false;
    }
    return FromJson(json, error);
}

void EntityDamagePacketSO::WriteBytes(const EntityDamagePacketParameter& parameter,
                                      platform::BinaryWriter& writer, std::string& json) {
    (void)writer;
    // The packet's content type is Json, so the text is the output and the binary writer stays
    // unused.
    json = parameter.ToJson().dump();
}

// Returns false only for a packet that cannot be read. A pending, unknown or skipped target still
// returns true, because the packet itself was valid.
bool EntityDamagePacketSO::ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                                     EntityDamagePacketParameter& parameterInbox,
                                     std::string& error) {
    if (!parameterInbox.FromBytes(bytes, error))
        return false;
    const EntityDamagePacketParameter& packet = parameterInbox;
    ServerEntity* entity = nullptr;
    game::DamageTarget* target = nullptr;
    const bool instantiated =
        ServerEntities::GetEntityByServerId(packet.TargetId(), entity) && entity != nullptr;
    if (instantiated)
        target = entity->GetComponent<game::DamageTarget>();
    if (target == nullptr) {
        // The pending list is consulted only when no entity exists. An entity that exists but has
        // no damage target goes on to the error below.
        ServerEntities::PendingEntity* pending =
            instantiated ? nullptr : ServerEntities::GetPendingEntityByServerId(packet.TargetId());
        if (pending != nullptr) {
            // The entity is made later with the server's health.
            if (packet.ServerHealth().has_value())
                pending->m_matchEntityData.health = *packet.ServerHealth();
            return true;
        }
        platform::Debug::LogError(
            platform::Format("[ERROR] {0}: Can't find the damage target with id {1}",
                             "EntityDamagePacketSO", packet.TargetId()));
        return true;
    }
    if (m_showLogs) {
        platform::Debug::Log(
            platform::Format("[DamagePacket] Received: {0} Sender Id: {1} m_skipApplyDamage: {2}",
                             std::string(bytes.begin(), bytes.end()), senderId, SkipApply()));
    }
    // Tested after the log, so a skipped damage is still logged when logging is on.
    if (SkipApply())
        return true;
    // The target is set on a copy, so the damage in the inbox keeps its null target.
    Damage damage = packet.GetDamage();
    damage.SetDamageTarget(target);
    ApplyDamageToTarget(senderId, packet.ServerHealth(), damage);
    return true;
}

void EntityDamagePacketSO::ApplyDamageToTarget(const std::string& senderId,
                                               std::optional<float> serverEntityHealth,
                                               Damage& damage) {
    game::DamageTarget* target = damage.DamageTarget();
    if (target == nullptr)
        return;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    // An empty sender id counts as another device, so such a hit removes health and shows its
    // effects.
    const bool fromThisDevice = !senderId.empty() && senderId == NakamaSessionManager::UserId();
    // The echo of an own hit that already took health must not take it twice; a hit from elsewhere
    // has not been applied here yet, whatever its flag says.
    const bool removeHealth = fromThisDevice ? !damage.HealthRemoved() : true;
    const bool affectMovement = !fromThisDevice && session != nullptr && session->IsHost();
    const float reduced = damage.DamageReducedByArmor();
    const std::string name = target->gameObject()->name();

    if (serverEntityHealth.has_value()) {
        const float server = *serverEntityHealth;
        const float current = target->GetHealth();
        if (removeHealth) {
            // Clamped at 0 like a real health: with 20 left and a hit of 30, the result is 0 and
            // matches a server value of 0, where -10 would be reported as out of sync.
            const float expected = std::max(0.0f, current - reduced);
            // With a current health of 100, a hit of 30 and a server value of 60, the expected 70
            // is off by 10. The health is then set to 90, and the hit below brings it to 60.
            if (std::fabs(expected - server) > HEALTH_DIFF_UMBRAL) {
                platform::Debug::Log(platform::Format("CURRENT HEALTH {0}", current));
                platform::Debug::Log(platform::Format("damage.DamageReducedByArmor {0}", reduced));
                platform::Debug::Log(platform::Format("newHealth {0}", expected));
                platform::Debug::LogWarning(platform::Format(
                    "[WARNING] Entity {0} health is out sync. Remove Health: True. Server "
                    "health: {1} Client health after attack: {2}. Health will be sync with server",
                    name, server, expected));
                // The hit applied next then lands exactly on the server's value.
                target->OverrideHealth(server + reduced, true);
            }
        } else if (std::fabs(current - server) > HEALTH_DIFF_UMBRAL) {
            platform::Debug::LogWarning(platform::Format(
                "[WARNING] Entity {0} health is out sync. Remove Health: False. Server health: "
                "{1} Client health: {2}. Health will be sync with server",
                name, server, current));
            // No health is removed below in this case, so the server's value is set as it is,
            // without adding the hit back.
            target->OverrideHealth(server, true);
        }
    }
    if (removeHealth) {
        const auto* basic = dynamic_cast<const BasicDamageTarget*>(target);
        // This only reports the mismatch; the damage is still applied below. Targets that are not
        // a BasicDamageTarget are not checked.
        if (basic != nullptr && basic->IsInvulnerable()) {
            const MultiplayerGameController* controller = MultiplayerGameController::Instance();
            const bool authoritative =
                controller == nullptr || controller->m_selectedOptions.UseAuthoritativeDamage();
            platform::Debug::LogError(platform::Format(
                "[ERROR] We shouldn't receive a damage packet in a target that is invulnerable: "
                "{0} UseAuthoritativeDamage: {1}",
                name, authoritative));
        }
    }
    // Comes after the reconciliation, which relies on this call to subtract the hit. Effects are
    // shown only for hits of other devices, since the sender has already shown its own.
    target->ApplyDamageFinal_(damage, removeHealth, !fromThisDevice, affectMovement, false, true);
    ServerEntity* entity = nullptr;
    if (serverEntityHealth.has_value() &&
        ServerEntities::GetEntityByServerId(target->Id(), entity) && entity != nullptr)
        entity->SetServerEntityHealth(*serverEntityHealth);
}

}  // namespace game
