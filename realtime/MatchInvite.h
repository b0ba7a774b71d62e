// An invitation to join another player's realtime match: who sent it, which
// match, and until when it may be accepted. Squad travel builds one locally
// ("fake"), which is never refused as expired.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/time/DateTime.h"

namespace game {

struct MatchInvite {
    using DoneCallback = std::function<void(bool success)>;

    MatchInvite() = default;
    MatchInvite(std::string sender, std::string senderId, std::string matchId,
                const platform::DateTime& expiryDate, bool fakeInvite = false)
        : m_sender(std::move(sender)),
          m_senderId(std::move(senderId)),
          m_matchId(std::move(matchId)),
          m_expiryDate(expiryDate),
          m_fakeInvite(fakeInvite) {}

    // The server-corrected time (NakamaSessionManager::UtcNow) is past the
    // expiry.
    bool HasExpired() const;
    // Joins the match through the session. Without a session: false. An
    // expired invitation that was not built locally logs "Invite has
    // expired", reports false and is withdrawn from the session's list.
    void Accept(DoneCallback callback) const;
    // Withdraws the invitation from the session's list; false without one.
    void Reject(DoneCallback callback) const;

    // "m_sender: ..., m_senderId: ..., m_matchId: ..., m_expiryDate: ...".
    std::string ToString() const;

    std::string m_sender;
    std::string m_senderId;
    std::string m_matchId;
    platform::DateTime m_expiryDate;
    bool m_fakeInvite = false;
};

}  // namespace game
