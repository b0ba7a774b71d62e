/*
 * Converts a player record between JSON and its fields. Reading checks the kind of each value
 * before taking it, so a missing or mistyped entry leaves the default instead of throwing. Writing
 * emits all five keys, defaults included.
 */
#include "realtime/RTPlayerData.h"

#include <climits>
#include <cstdint>

namespace game {

RTPlayerData::RTPlayerData(const nlohmann::json& dictionary) {
    if (!dictionary.is_object())
        return;
    auto text = [&dictionary](const char* key, std::string& field) {
        auto it = dictionary.find(key);
        if (it != dictionary.end() && it->is_string())
            field = it->get<std::string>();
    };
    text(ID_KEY, m_userId);
    text(NAME_KEY, m_displayName);
    text(BASE64_KEY, m_configBase64);
    auto elo = dictionary.find(ELO_KEY);
    // Out of the 32-bit range the rating would wrap: such a value is ignored.
    if (elo != dictionary.end() && elo->is_number_unsigned()) {
        if (elo->get<uint64_t>() <= static_cast<uint64_t>(INT_MAX))
            m_elo = static_cast<int>(elo->get<uint64_t>());
    } else if (elo != dictionary.end() && elo->is_number_integer()) {
        const int64_t value = elo->get<int64_t>();
        if (value >= INT_MIN && value <= INT_MAX)
            m_elo = static_cast<int>(value);
    }
    auto online = dictionary.find(ONLINE_KEY);
    if (online != dictionary.end() && online->is_boolean())
        m_isConnected = online->get<bool>();
}

nlohmann::ordered_json RTPlayerData::ToDict() const {
    nlohmann::ordered_json dict = nlohmann::ordered_json::object();
    dict[ID_KEY] = m_userId;
    dict[NAME_KEY] = m_displayName;
    dict[BASE64_KEY] = m_configBase64;
    dict[ELO_KEY] = m_elo;
    dict[ONLINE_KEY] = m_isConnected;
    return dict;
}

}  // namespace game
