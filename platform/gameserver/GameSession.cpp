#include "platform/gameserver/GameSession.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"

namespace platform {

namespace {

// The JSON payload of a three-part token (base64url without padding).
bool TokenPayload(const std::string& token, nlohmann::json& out) {
    const size_t first = token.find('.');
    if (first == std::string::npos)
        return false;
    const size_t second = token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos)
        return false;
    std::string text = token.substr(first + 1, second - first - 1);
    for (char& c : text) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return false;
    }
    if (text.size() % 4 == 1)
        return false;
    text.append((4 - text.size() % 4) % 4, '=');
    std::string decoded;
    if (!Base64::Decode(text, decoded))
        return false;
    out = nlohmann::json::parse(decoded, nullptr, false);
    return out.is_object();
}

bool Expiry(const nlohmann::json& payload, int64_t& out) {
    const auto exp = payload.find("exp");
    if (exp == payload.end() || !exp->is_number_integer())
        return false;
    out = exp->get<int64_t>();
    return true;
}

}  // namespace

bool GameSession::Restore(const std::string& token, const std::string& refreshToken,
                          GameSession& out, bool created) {
    nlohmann::json payload;
    int64_t expiry = 0;
    if (!TokenPayload(token, payload) || !Expiry(payload, expiry))
        return false;
    const auto uid = payload.find("uid");
    if (uid == payload.end() || !uid->is_string() || uid->get<std::string>().empty())
        return false;
    GameSession session;
    session.m_token = token;
    session.m_refreshToken = refreshToken;
    session.m_userId = uid->get<std::string>();
    if (auto usn = payload.find("usn"); usn != payload.end() && usn->is_string())
        session.m_username = usn->get<std::string>();
    if (auto vrs = payload.find("vrs"); vrs != payload.end() && vrs->is_object()) {
        for (const auto& [key, value] : vrs->items()) {
            if (value.is_string())
                session.m_vars[key] = value.get<std::string>();
        }
    }
    session.m_expireTime = expiry;
    nlohmann::json refreshPayload;
    if (TokenPayload(refreshToken, refreshPayload))
        Expiry(refreshPayload, session.m_refreshExpireTime);
    session.m_created = created;
    out = std::move(session);
    return true;
}

}  // namespace platform
