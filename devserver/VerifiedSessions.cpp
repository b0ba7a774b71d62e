/*
 * Keeps checked claims under the token's full text and tests the expiry both on lookup and on
 * insertion. No timer sweeps it: an expired entry can stay until it is looked up or a full cache
 * needs room.
 */
#include "devserver/VerifiedSessions.h"

namespace devserver {

const TokenClaims* VerifiedSessions::Find(std::string_view token, int64_t nowSeconds) {
    const auto it = m_entries.find(token);
    if (it == m_entries.end())
        return nullptr;
    if (it->second.expiresAt <= nowSeconds) {
        m_entries.erase(it);
        return nullptr;
    }
    return &it->second;
}

void VerifiedSessions::Add(std::string_view token, const TokenClaims& claims, int64_t nowSeconds) {
    if (claims.expiresAt <= nowSeconds)
        return;
    // A token already held only replaces its own entry, so even at 1024 entries nothing else is
    // dropped for it.
    if (m_entries.size() >= CAPACITY && m_entries.find(token) == m_entries.end()) {
        DropExpired(nowSeconds);
        if (m_entries.size() >= CAPACITY)
            m_entries.clear();
    }
    m_entries.insert_or_assign(std::string(token), claims);
}

void VerifiedSessions::Remove(std::string_view token) {
    if (const auto it = m_entries.find(token); it != m_entries.end())
        m_entries.erase(it);
}

void VerifiedSessions::DropExpired(int64_t nowSeconds) {
    std::erase_if(m_entries,
                  [nowSeconds](const auto& entry) { return entry.second.expiresAt <= nowSeconds; });
}

}  // namespace devserver
