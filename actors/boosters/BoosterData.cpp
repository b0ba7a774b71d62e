#include "actors/boosters/BoosterData.h"

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"

namespace game {

std::string BoosterData::Icon() const {
    if (m_boosterLogic == nullptr || m_boosterLogic->BaseBoosterSO() == nullptr)
        return {};
    return m_boosterLogic->BaseBoosterSO()->m_icon;
}

float BoosterData::GetProgress() const {
    // A booster without length is over; the bar shows it full, not NaN.
    if (m_effectDuration <= 0.0f)
        return 1.0f;
    return (m_effectDuration - m_remainingTime) / m_effectDuration;
}

std::string BoosterData::ToJson() const {
    nlohmann::json json = {
        {"m_boosterType", std::string(BoosterTypeName(m_boosterType))},
        {"m_totalBoosterValue", m_totalBoosterValue},
        {"m_effectDuration", m_effectDuration},
        {"m_runInBackground", m_runInBackground},
    };
    if (m_runInBackground)
        json["m_endDate"] = m_endDate.Ticks();
    else
        json["m_remainingTime"] = m_remainingTime;
    return json.dump();
}

bool BoosterData::FromJson(std::string_view jsonString) {
    const nlohmann::json json = nlohmann::json::parse(jsonString, nullptr, false);
    if (!json.is_object()) {
        platform::Debug::LogError("[ERROR] BoosterData: the saved booster is not a JSON object.");
        return false;
    }
    BoosterTypes type = BoosterTypes::None;
    bool typeKnown = false;
    if (const auto it = json.find("m_boosterType"); it != json.end() && it->is_string()) {
        for (const auto& [name, value] : kBoosterTypesNames) {
            if (name == it->get<std::string>()) {
                type = value;
                typeKnown = true;
            }
        }
    }
    const auto number = [&](const char* key, float& out) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number())
            return false;
        out = it->get<float>();
        return true;
    };
    float total = 0.0f;
    float duration = 0.0f;
    float remaining = 0.0f;
    const auto background = json.find("m_runInBackground");
    bool ok = typeKnown && number("m_totalBoosterValue", total) &&
              number("m_effectDuration", duration) && background != json.end() &&
              background->is_boolean();
    const bool runInBackground = ok && background->get<bool>();
    int64_t endTicks = 0;
    if (ok && runInBackground) {
        const auto end = json.find("m_endDate");
        ok = end != json.end() && end->is_number_integer();
        if (ok)
            endTicks = end->get<int64_t>();
    } else if (ok) {
        ok = number("m_remainingTime", remaining);
    }
    if (!ok) {
        platform::Debug::LogError("[ERROR] BoosterData: the saved booster misses a field.");
        return false;
    }
    m_boosterType = type;
    m_totalBoosterValue = total;
    m_effectDuration = duration;
    m_runInBackground = runInBackground;
    m_endDate = platform::DateTime(endTicks, platform::DateTimeKind::Utc);
    m_remainingTime = remaining;
    m_boosterLogic.reset();
    m_hasFinished = false;
    return true;
}

void BoosterData::RestoreLogic(const BoosterSO* definition) {
    m_boosterLogic = definition != nullptr ? definition->GetNewBoosterLogic() : nullptr;
}

}  // namespace game
