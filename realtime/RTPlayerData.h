// One player of a realtime match as the server reports it: who it is, its
// look-and-equipment blob, whether it is in the match now and whether it
// hosts it. The joining device sends its own record in this form.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct RTPlayerData {
    // JSON keys of the record.
    static constexpr const char* ID_KEY = "id";
    static constexpr const char* NAME_KEY = "name";
    static constexpr const char* BASE64_KEY = "base64";
    static constexpr const char* ELO_KEY = "elo";
    static constexpr const char* ONLINE_KEY = "online";

    RTPlayerData() = default;
    // Each key present with a value of its kind sets its field; the others
    // keep their defaults. A non-object gives the defaults.
    explicit RTPlayerData(const nlohmann::json& dictionary);

    // "id", "name", "base64", "elo", "online", in this order.
    nlohmann::ordered_json ToDict() const;

    std::string m_userId;
    std::string m_displayName;
    std::string m_configBase64;
    int m_elo = 0;
    bool m_isConnected = false;
    // Set by the session from the server's host; not sent.
    bool m_isHost = false;
    // The player appeared in the match before its record arrived.
    bool m_waitingForPlayerData = false;
};

}  // namespace game
