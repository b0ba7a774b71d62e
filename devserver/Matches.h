// The development server's realtime matches: relayed ones, ones run by a Lua
// match handler on a tick loop, and the matchmaker that pairs tickets.
// Transport-free and single-threaded: the socket layer hands in envelope
// bodies, the server's loop drives the ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/LuaRuntime.h"
#include "devserver/ServerCore.h"

namespace devserver {

class ServerCore;

// Error codes of the realtime protocol, as its error envelopes carry them.
namespace socket_error {
constexpr int RUNTIME_EXCEPTION = 0;
constexpr int UNRECOGNIZED_PAYLOAD = 1;
constexpr int BAD_INPUT = 3;
constexpr int MATCH_NOT_FOUND = 4;
constexpr int MATCH_JOIN_REJECTED = 5;
constexpr int RUNTIME_FUNCTION_NOT_FOUND = 6;
constexpr int RUNTIME_FUNCTION_EXCEPTION = 7;
}  // namespace socket_error

struct SocketError {
    int code = 0;
    std::string message;
};

class Matches {
public:
    // A tick rate above this is refused, as the game server refuses it.
    static constexpr int MAX_TICK_RATE = 60;

    explicit Matches(ServerCore& core);
    ~Matches();
    Matches(const Matches&) = delete;
    Matches& operator=(const Matches&) = delete;

    // Sends the reply envelope of a request (the caller adds its "cid"), so
    // that the reply goes out before any event the request causes.
    using Reply = std::function<void(nlohmann::json)>;

    // Envelope bodies of one socket session; false with error (and no reply)
    // when the request is refused.
    bool Create(const std::string& sessionId, const nlohmann::json& body, const Reply& reply,
                SocketError& error);
    bool Join(const std::string& sessionId, const nlohmann::json& body, const Reply& reply,
              SocketError& error);
    bool Leave(const std::string& sessionId, const nlohmann::json& body, SocketError& error);
    // No reply on success; data to a match the session is not in is dropped,
    // as the game server drops it.
    bool SendData(const std::string& sessionId, const nlohmann::json& body, SocketError& error);
    bool MatchmakerAdd(const std::string& sessionId, const nlohmann::json& body, const Reply& reply,
                       SocketError& error);
    bool MatchmakerRemove(const std::string& sessionId, const nlohmann::json& body,
                          SocketError& error);
    // The session's socket closed: it leaves its matches and its tickets go.
    void SessionClosed(const std::string& sessionId);

    // For the Lua module (nk.match_create and the dispatcher). Runs the
    // module's match_init at once; the first tick follows one interval later.
    // The match counts as creator's (none when empty); when creator has as
    // many running matches as the server allows, nothing is created and
    // code is ResourceExhausted (otherwise it stays as it was).
    bool CreateAuthoritative(const std::string& module, const nlohmann::json& params,
                             const std::string& creator, std::string& matchId, std::string& error,
                             ErrorCode& code);
    // presences: null for every player of the match, else a list of presence
    // objects (their "session_id" counts). sender: null or a presence.
    bool Broadcast(const std::string& matchId, int64_t opCode, const std::string& data,
                   const nlohmann::json& presences, const nlohmann::json& sender,
                   std::string& error);
    // Kicked presences leave after the running handler call returns.
    bool Kick(const std::string& matchId, const nlohmann::json& presences, std::string& error);
    bool UpdateLabel(const std::string& matchId, const std::string& label, std::string& error);
    bool Signal(const std::string& matchId, const std::string& data, std::string& result,
                std::string& error);
    // {match_id, authoritative, label, size, tick_rate, handler_name}; false
    // when there is no such match.
    bool Describe(const std::string& matchId, nlohmann::json& out) const;

    // The tick loop, on the steady clock in milliseconds: RunDue runs every
    // tick that is due, NextDueMs tells when the next one is (-1 when no
    // match ticks).
    void RunDue(int64_t nowMs);
    int64_t NextDueMs() const;
    // Called whenever a new match starts ticking, so that the loop can wake
    // up for it sooner than it planned.
    void SetWake(std::function<void()> wake) { m_wake = std::move(wake); }
    static int64_t SteadyNowMs();

    size_t Count() const { return m_matches.size(); }

private:
    struct Match;
    struct Ticket {
        std::string ticket;
        std::string sessionId;
        nlohmann::json presence;
        std::string query;
        int minCount = 2;
        int maxCount = 2;
        nlohmann::json stringProperties;
        nlohmann::json numericProperties;
    };

    // Every public entry opens one; the outermost sweeps ended matches, so
    // that no match goes while a caller further up still uses it.
    struct Scope {
        explicit Scope(Matches& m) : matches(m) { ++matches.m_depth; }
        ~Scope() {
            if (--matches.m_depth == 0)
                matches.Sweep();
        }
        Matches& matches;
    };

    Match* Find(const std::string& matchId);
    // Whether userId may create one more match.
    bool BelowMatchCap(const std::string& userId) const;
    Match& Add(std::unique_ptr<Match> match);
    bool AddPresence(Match& m, const std::string& sessionId, nlohmann::json& presence);
    bool JoinAuthoritative(Match& m, const std::string& sessionId, const nlohmann::json& metadata,
                           const Reply& reply, SocketError& error);
    nlohmann::json MatchJson(const Match& m, const nlohmann::json& self) const;
    void SendToPresences(const Match& m, const std::string& text, const std::string& exceptSession);
    void PresenceEvent(const Match& m, const nlohmann::json& joins, const nlohmann::json& leaves,
                       const std::string& exceptSession);
    // Removes the session's presence and tells the others and the handler.
    void RemovePresence(Match& m, const std::string& sessionId);
    void RunKicks(Match& m);
    // Ends the match once no handler call of it is running.
    void End(Match& m, const std::string& why);
    void Sweep();
    void HandlerFailed(Match& m, const std::string& error);
    // One handler call of an authoritative match, with the match marked busy
    // while it runs; afterwards a failed call ends the match and a good one
    // lets the kicks it queued run. False when the call failed.
    bool CallHandler(Match& m, const std::function<bool(std::string& failure)>& call);
    void TryMatchmake();
    static bool QueryAccepts(const std::string& query, const Ticket& other);

    ServerCore& m_core;
    std::map<std::string, std::unique_ptr<Match>> m_matches;
    std::vector<Ticket> m_tickets;
    std::map<std::string, std::string> m_tokens;  // matchmaker token -> match id
    std::function<void()> m_wake;
    int m_depth = 0;
};

}  // namespace devserver
