// A signed-in session of the game server: the session and refresh tokens and
// what their payloads say (user, expiry, variables). Tokens are secrets: this
// type never prints them and nothing should log them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform {

class GameSession {
public:
    GameSession() = default;

    // Reads both tokens' payloads. False, with out untouched, when the
    // session token is not a readable token with a user and an expiry; an
    // empty or unreadable refresh token only leaves the refresh expiry 0.
    static bool Restore(const std::string& token, const std::string& refreshToken, GameSession& out,
                        bool created = false);

    const std::string& AuthToken() const { return m_token; }
    const std::string& RefreshToken() const { return m_refreshToken; }
    const std::string& UserId() const { return m_userId; }
    const std::string& Username() const { return m_username; }
    const std::map<std::string, std::string>& Vars() const { return m_vars; }
    bool Created() const { return m_created; }
    // Unix seconds.
    int64_t ExpireTime() const { return m_expireTime; }
    int64_t RefreshExpireTime() const { return m_refreshExpireTime; }

    bool IsValid() const { return !m_token.empty(); }
    // A session expires at its expiry second (the server refuses it from then).
    bool IsExpiredAt(int64_t unixSeconds) const { return unixSeconds >= m_expireTime; }
    bool IsRefreshExpiredAt(int64_t unixSeconds) const {
        return unixSeconds >= m_refreshExpireTime;
    }

private:
    std::string m_token;
    std::string m_refreshToken;
    std::string m_userId;
    std::string m_username;
    std::map<std::string, std::string> m_vars;
    bool m_created = false;
    int64_t m_expireTime = 0;
    int64_t m_refreshExpireTime = 0;
};

}  // namespace platform
