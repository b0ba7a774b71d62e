/*
 * Answers an invitation through the session singleton: the expiry is judged against the session's
 * clock, and the caller's callback is handed on to the session or answered on the spot.
 */
#include "realtime/MatchInvite.h"

#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

// The comparison is strict, so an invitation is still good at the exact moment of its expiry.
bool MatchInvite::HasExpired() const {
    return NakamaSessionManager::UtcNow() > m_expiryDate;
}

void MatchInvite::Accept(DoneCallback callback) const {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr) {
        // Calling an empty std::function throws, hence the test.
        if (callback)
            callback(false);
        return;
    }
    if (!HasExpired() || m_fakeInvite) {
        session->JoinMatch(m_matchId, std::move(callback));
        return;
    }
    platform::Debug::LogError("Invite has expired");
    if (callback)
        callback(false);
    // The caller has its answer by now, so the outcome of this withdrawal goes unreported.
    session->RejectMatchInvite(m_matchId, nullptr);
}

void MatchInvite::Reject(DoneCallback callback) const {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr) {
        if (callback)
            callback(false);
        return;
    }
    session->RejectMatchInvite(m_matchId, std::move(callback));
}

std::string MatchInvite::ToString() const {
    return platform::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "m_sender", m_sender,
                            "m_senderId", m_senderId, "m_matchId", m_matchId, "m_expiryDate",
                            m_expiryDate.ToString());
}

}  // namespace game
