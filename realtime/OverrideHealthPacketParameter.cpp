#include "realtime/OverrideHealthPacketParameter.h"

#include <cmath>
#include <limits>

#include "combat/DamageTarget.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

namespace {

bool ReadFloat(const nlohmann::json& json, const char* key, float& out, std::string& error) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
        std::fabs(it->get<double>()) > std::numeric_limits<float>::max()) {
        error = std::string("\"") + key + "\" is missing or not a finite number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadHealthInt32(const nlohmann::json& json, const char* key, int32_t& out,
                     std::string& error) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer() ||
        (it->is_number_unsigned() &&
         it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) ||
        (!it->is_number_unsigned() && (it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                       it->get<int64_t>() > std::numeric_limits<int32_t>::max()))) {
        error = std::string("\"") + key + "\" is missing or not a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
}

}  // namespace

void OverrideHealthPacketParameter::Recycle(bool recycleAll) {
    RTPacketParameter::Recycle(recycleAll);
    EntityId = -1;
    Quantity = 0.0f;
    IsRevive = false;
    NewServerHealth = 0.0f;
}

nlohmann::ordered_json OverrideHealthPacketParameter::ToJson() const {
    nlohmann::ordered_json json;
    json["id"] = EntityId;
    json["hq"] = Quantity;
    json["h"] = 0;
    json["rv"] = IsRevive ? 1 : 0;
    return json;
}

std::vector<uint8_t> OverrideHealthPacketParameter::ToBytes() const {
    const std::string text = ToJson().dump();
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool OverrideHealthPacketParameter::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "the health override is not an object";
        return false;
    }
    int32_t id = -1;
    int32_t revive = 0;
    float quantity = 0.0f;
    if (!ReadHealthInt32(json, "id", id, error) || !ReadFloat(json, "hq", quantity, error) ||
        !ReadHealthInt32(json, "rv", revive, error))
        return false;
    float serverHealth = quantity;
    if (json.contains("h") && !ReadFloat(json, "h", serverHealth, error))
        return false;
    EntityId = id;
    Quantity = quantity;
    IsRevive = revive > 0;
    NewServerHealth = serverHealth;
    return true;
}

bool OverrideHealthPacketParameter::FromBytes(std::span<const uint8_t> payload,
                                              std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(payload.begin(), payload.end(), nullptr,
                                                      /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        error = "the health override is not JSON";
        return false;
    }
    return FromJson(json, error);
}

void OverrideHealthPacketSO::WriteBytes(const OverrideHealthPacketParameter& parameter,
                                        platform::BinaryWriter& writer, std::string& json) {
    (void)writer;
    json = parameter.ToJson().dump();
}

bool OverrideHealthPacketSO::ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                                       OverrideHealthPacketParameter& parameterInbox,
                                       std::string& error) {
    (void)senderId;
    if (!parameterInbox.FromBytes(bytes, error))
        return false;
    if (!SkipApply())
        Apply(parameterInbox);
    return true;
}

void OverrideHealthPacketSO::Apply(const OverrideHealthPacketParameter& parameter) {
    ServerEntity* entity = nullptr;
    if (!ServerEntities::GetEntityByServerId(parameter.EntityId, entity) || entity == nullptr) {
        if (ServerEntities::PendingEntity* pending =
                ServerEntities::GetPendingEntityByServerId(parameter.EntityId)) {
            pending->m_matchEntityData.health = parameter.NewServerHealth;
            return;
        }
        platform::Debug::LogError(
            platform::Format("[ERROR] {0}: Can't find the damage target with id {1}",
                             "OverrideHealthPacketSO", parameter.EntityId));
        return;
    }
    DamageTarget* target = entity->GetComponent<DamageTarget>();
    if (target == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Damage target can't be null, it doesn't have sense. Entity: {0}",
            entity->gameObject()->name()));
        return;
    }
    target->OverrideHealth(parameter.NewServerHealth, true);
    entity->SetServerEntityHealth(parameter.NewServerHealth);
}

}  // namespace game
