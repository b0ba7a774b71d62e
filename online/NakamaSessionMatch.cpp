// The match side of the session: private match creation, joining and
// leaving over the realtime socket, invitations, the match's player list and
// host as the server reports them, and the session-managed match messages.
#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/log/Debug.h"
#include "platform/time/Time.h"
#include "realtime/MatchEntityDataJson.h"

namespace game {

// The session's class-wide state for a new run; the server time offset goes
// with the session object itself.
REGISTER_RUN_STATE_RESET([] {
    // This holds a reading of unscaledTime, which belongs to the run that took it.
    NakamaSessionManager::LastPlayerJoined = 0.0f;
    NakamaSessionManager::SetForceDownload(false);
});

using platform::Debug;
using platform::Format;
using platform::GameServerError;

namespace {

constexpr const char* PRIVATE_MATCH_RPC = "private_match";
constexpr const char* INVITE_TO_MATCH_RPC = "invite_to_match";
constexpr const char* REVOKE_INVITES_RPC = "revoke_invites";
constexpr const char* PLAYER_BACKGROUND_RPC = "player_background";
constexpr const char* DEFAULT_MATCH_TYPE = "default";
constexpr const char* UNDER_MAINTENANCE = "[ERROR] Under maintenance";
// The matchmaker pairs players whose elo is at most this far apart.
constexpr int MATCHMAKING_ELO_RANGE = 5;
// The matchmaker makes two-player matches only.
constexpr int MATCHMAKING_PLAYERS = 2;
// JoinMatch and RejoinMatch compare this with the whole error message, so it must match the
// server's text letter for letter. With any difference the error takes the general path, and
// RejoinMatch would keep the id of a match that is gone.
constexpr const char* MATCH_NOT_FOUND = "Match not found";
constexpr const char* SOCKET_NOT_CONNECTED = "[ERROR] Socket not connected!";
constexpr const char* ALREADY_IN_MATCH =
    "[ERROR] You are already in a match. Use LeaveMatch first!";
// The server sends this word in place of a user id when the match has no host. It is stored as an
// empty m_hostUserId.
constexpr const char* NO_HOST = "None";

// Callbacks are optional throughout, and callers pass nullptr when the outcome does not matter.
// Going through here keeps the null check in one place.
void Report(const NakamaSessionManager::DoneCallback& callback, bool success) {
    if (callback)
        callback(success);
}

// This is a view and not a copy, so the string must outlive every use of the span.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Called before each join, creation or search, so that match messages and presence events have a
// handler from the first one on. A processor that is already set is kept, which makes repeated
// calls harmless.
void NakamaSessionManager::UseMatchProcessors() {
    if (!m_matchStateProcessor)
        m_matchStateProcessor = [this](const platform::MatchData& d) { ProcessMatchState(d); };
    if (!m_matchPresenceProcessor)
        m_matchPresenceProcessor = [this](const platform::MatchPresenceEvent& p) {
            ProcessMatchPresence(p);
        };
}

// Every successful join ends here. m_match and m_rtState are set together because the checks for
// being in a match look at both. m_lastMatchId is a separate copy, since RejoinMatch needs the id
// after m_match has been emptied.
void NakamaSessionManager::SetJoinedMatch(const platform::Match& match) {
    m_match = match;
    m_rtState = RTState::InMatch;
    m_lastMatchId = match.matchId;
    Debug::Log(Format("<color=green>Joined Match: {0}</color>", match.matchId));
}

// The three Refused methods share one contract. True means that the error is logged and the
// callback has already been told false, so the caller must return at once and not report again.
// False means that nothing has happened and the callback is still owed its answer.
bool NakamaSessionManager::RefusedInMaintenance(const DoneCallback& callback) const {
    if (m_state != SessionState::Maintenance)
        return false;
    Debug::LogError(UNDER_MAINTENANCE);
    Report(callback, false);
    return true;
}

bool NakamaSessionManager::RefusedWithoutSocket(const DoneCallback& callback) const {
    if (m_socket && m_socket->IsConnected())
        return false;
    Debug::LogError(SOCKET_NOT_CONNECTED);
    Report(callback, false);
    return true;
}

bool NakamaSessionManager::RefusedInMatch(const DoneCallback& callback) const {
    // The match alone does not prove that the player is in it: LeaveMatch without a connected
    // socket sets the state to None but leaves m_match filled. Both have to agree.
    if (!m_match || m_rtState != RTState::InMatch)
        return false;
    Debug::LogError(ALREADY_IN_MATCH);
    Report(callback, false);
    return true;
}

// Runs next once, whatever happens: at once when there is no ticket or socket, otherwise when the
// server has answered the removal. A failed removal is only logged, because FindMatch and
// LeaveMatch hang the rest of their work on next and would otherwise stop halfway without
// reporting.
void NakamaSessionManager::StopMatchmaking(std::function<void()> next) {
    if (!m_ticket || !m_socket) {
        m_ticket.reset();
        next();
        return;
    }
    // The ticket is copied out and the member emptied before the request goes out, so a second
    // call made before the reply does not ask for the same removal again.
    const std::string ticket = *m_ticket;
    m_ticket.reset();
    m_socket->RemoveMatchmaker(ticket, [next = std::move(next)](const GameServerError& error) {
        if (error.Ok())
            Debug::Log("<color=green>Stopped Matchmaking</color>");
        else
            Debug::Log(Format("[FAILED]: {0}", error.message));
        next();
    });
}

// Players who left or were kicked stay in m_players with m_isConnected false, so the size of the
// list is not the number of active players.
int NakamaSessionManager::ActivePlayerCount() const {
    return static_cast<int>(std::count_if(m_players.begin(), m_players.end(),
                                          [](const RTPlayerData& p) { return p.m_isConnected; }));
}

// The pointer leads into m_players and holds only until that list next changes. A server message
// with a player list rebuilds it, so look the player up again after raising an event. Null means
// that the user is not listed, which includes players still waiting for their data.
const RTPlayerData* NakamaSessionManager::GetMatchPlayer(const std::string& userId) const {
    for (const RTPlayerData& player : m_players) {
        if (player.m_userId == userId)
            return &player;
    }
    return nullptr;
}

// Works in two steps: the server creates the match by RPC and replies with its id, then the socket
// joins that id. m_match is set only by the second step, and whichever step ends the work reports
// to the callback. The entities are written into the payload before this returns, so the caller's
// vector is not needed afterwards.
void NakamaSessionManager::CreatePrivateMatch(const std::string& playerConfigBase64,
                                              const std::string& missionConfigBase64,
                                              const std::vector<MatchEntityData>* existingEntities,
                                              DoneCallback callback) {
    ResetMultiplayerTicks();
    if (RefusedWithoutSocket(callback) || RefusedInMatch(callback))
        return;
    UseMatchProcessors();
    // Set before the request, so the state shows the creation while it runs. Each failure branch
    // that still has a session puts it back to SocketConnected.
    m_rtState = RTState::CreatingPrivateMatch;
    m_invitedPlayers.clear();

    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["name"] = m_account.m_displayName;
    payload["playerConfig64"] = playerConfigBase64;
    payload["missionConfig64"] = missionConfigBase64;
    payload["tick_rate"] = m_settings.m_serverTickRate;
    // The server takes the entities as one JSON text, not a nested array.
    if (existingEntities != nullptr && !existingEntities->empty())
        payload["entities"] = MatchEntitiesToJson(*existingEntities).dump();

    // The session object can be destroyed before the reply arrives. The replies therefore go
    // through this reference and ask for the object again each time, and a null answer still
    // reports false to the caller.
    platform::Ref<NakamaSessionManager> self = this;
    RPC(PRIVATE_MATCH_RPC, payload.dump(), false,
        [self, callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            NakamaSessionManager* me = self.Get();
            if (me == nullptr) {
                Report(callback, false);
                return;
            }
            auto id = reply.find("id");
            // The order of the tests matters: the iterator is compared with the end before it is
            // read, and the type is checked before the string is taken. The socket is tested too,
            // since it can have gone while the RPC was under way.
            if (!success || id == reply.end() || !id->is_string() ||
                id->get<std::string>().empty() || !me->m_socket) {
                me->m_rtState = RTState::SocketConnected;
                Report(callback, false);
                return;
            }
            me->m_matchMissionConfig64.clear();
            // The player list of a match before must not stand for this one's.
            me->m_players.clear();
            me->m_playersPendingOfData.clear();
            const std::string matchId = id->get<std::string>();
            Debug::Log(Format("<color=green>Match Created: {0}</color>", matchId));
            me->m_socket->JoinMatch(
                matchId, {},
                [self, callback](const GameServerError& error, const platform::Match& match) {
                    NakamaSessionManager* me = self.Get();
                    if (me == nullptr) {
                        Report(callback, false);
                        return;
                    }
                    // A reply without an error but with an empty match id counts as a failure as
                    // well. Only a real error has a message to log.
                    if (!error.Ok() || match.matchId.empty()) {
                        if (!error.Ok())
                            Debug::LogError(
                                Format("[ERROR]: Can't join to match: {0}", error.message));
                        me->m_rtState = RTState::SocketConnected;
                        me->m_players.clear();
                        Report(callback, false);
                        return;
                    }
                    me->SetJoinedMatch(match);
                    Report(callback, true);
                });
        });
}

// There are three cases. The match the player is already in is refused, a different current match
// is left first and joined after that, and with no current match the join starts at once. Example:
// in match A, JoinMatch("A") reports false, while JoinMatch("B") leaves A and then joins B.
void NakamaSessionManager::JoinMatch(const std::string& matchId, DoneCallback callback) {
    ResetMultiplayerTicks();
    if (matchId.empty()) {
        Report(callback, false);
        return;
    }
    if (RefusedWithoutSocket(callback))
        return;
    const bool inMatch = m_match && m_rtState == RTState::InMatch;
    if (inMatch && m_match->matchId == matchId) {
        Debug::LogError(ALREADY_IN_MATCH);
        Report(callback, false);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    // The join is held in a lambda because it may have to wait for LeaveMatch. It keeps its own
    // copy of the id, and it checks the session and the socket again, as either can be gone by the
    // time it runs.
    auto join = [self, matchId, callback = std::move(callback)]() {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr || !me->m_socket) {
            Report(callback, false);
            return;
        }
        me->UseMatchProcessors();
        me->m_matchMissionConfig64.clear();
        // The join waits for this match's list to name the player: the list
        // of a match before must not answer for it.
        me->m_players.clear();
        me->m_playersPendingOfData.clear();
        // The lists are emptied before this request and not in its reply. Clearing them in the
        // reply would throw away a player list that arrived ahead of it.
        me->m_socket->JoinMatch(
            matchId, {},
            [self, matchId, callback](const GameServerError& error, const platform::Match& match) {
                NakamaSessionManager* me = self.Get();
                if (me == nullptr) {
                    Report(callback, false);
                    return;
                }
                if (!error.Ok()) {
                    if (error.message == MATCH_NOT_FOUND)
                        Debug::LogError("[ERROR]: Match not found");
                    else
                        Debug::LogError(Format("[ERROR]: Can't join to match: {0}", error.message));
                    // A join that failed uses up its invitation, so it is taken off the list. The
                    // callback is null here because the failure is reported on the next line.
                    me->RejectMatchInvite(matchId, nullptr);
                    Report(callback, false);
                    return;
                }
                if (match.matchId.empty()) {
                    me->m_rtState = RTState::SocketConnected;
                    me->m_players.clear();
                    Report(callback, false);
                    return;
                }
                me->SetJoinedMatch(match);
                // The match may have been joined without an invitation, so finding none is normal.
                auto invite = std::find_if(
                    me->m_matchInvites.begin(), me->m_matchInvites.end(),
                    [&matchId](const MatchInvite& i) { return i.m_matchId == matchId; });
                if (invite != me->m_matchInvites.end())
                    me->m_matchInvites.erase(invite);
                Report(callback, true);
            });
    };
    if (inMatch) {
        Debug::LogWarning(
            "[WARNING] You are currently in a match, but it is different. You will leave the "
            "current match.");
        // The flag is ignored because LeaveMatch reports true on all its paths, even when the
        // server refused the leave.
        LeaveMatch([join = std::move(join)](bool) { join(); });
        return;
    }
    join();
}

void NakamaSessionManager::FindMatch(DoneCallback callback) {
    FindMatch(0, std::string(), std::string(), nullptr, std::move(callback));
}

// Searches for an opponent of similar elo. Everything the server needs is prepared first, then an
// older ticket is withdrawn, and only after that is the new one requested. The callback tells
// whether a ticket was obtained, not whether an opponent was found: that comes later through
// OnReceivedMatchmakerMatched.
void NakamaSessionManager::FindMatch(int elo, const std::string& playerConfig64,
                                     const std::string& missionConfigBase64,
                                     const std::vector<MatchEntityData>* existingEntities,
                                     DoneCallback callback) {
    ResetMultiplayerTicks();
    if (RefusedInMaintenance(callback))
        return;
    m_invitedPlayers.clear();
    // A negative elo counts as 0, which keeps the range below from starting under zero.
    elo = std::max(elo, 0);
    // The flag is both a property of this player and a condition of the query, so quarantined
    // players are paired only with each other, and the same holds for the rest. The two uses must
    // keep the same spelling.
    const std::string quarantine = m_account.m_quarantine ? "True" : "False";
    std::map<std::string, std::string> text{
        {"t", DEFAULT_MATCH_TYPE},
        {"q", quarantine},
        {"name", m_account.m_displayName},
        {"playerConfig64", playerConfig64},
        {"missionConfig64", missionConfigBase64},
    };
    if (existingEntities != nullptr && !existingEntities->empty())
        text["entities"] = MatchEntitiesToJson(*existingEntities).dump();
    // The query compares elo as a number, so it has to be sent among the numeric properties and
    // not with the texts.
    const std::map<std::string, double> numbers{
        {"elo", static_cast<double>(elo)},
        {"tick_rate", static_cast<double>(m_settings.m_serverTickRate)},
    };
    // An elo of 12 searches from 7 to 17, and an elo of 3 from 0 to 8, since the lower end stops
    // at zero.
    const int lowest = elo >= MATCHMAKING_ELO_RANGE ? elo - MATCHMAKING_ELO_RANGE : 0;
    // The plus sign makes a term required. Without it a term would only raise the score of a
    // result, and players outside the range could be paired.
    const std::string query =
        Format("+properties.t:{0} +properties.q:{1} +properties.elo:>={2} +properties.elo:<={3}",
               DEFAULT_MATCH_TYPE, quarantine, lowest, elo + MATCHMAKING_ELO_RANGE);
    if (RefusedWithoutSocket(callback) || RefusedInMatch(callback))
        return;
    UseMatchProcessors();
    platform::Ref<NakamaSessionManager> self = this;
    // m_ticket has room for one ticket, so the old one is withdrawn before a new one is added. The
    // query and properties are captured by value because this may run after FindMatch has
    // returned.
    StopMatchmaking([self, query, text, numbers, callback = std::move(callback)]() {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr || !me->m_socket) {
            Report(callback, false);
            return;
        }
        if (me->m_settings.m_verboseLogging)
            Debug::Log(Format("Matchmaking Query: {0}\nMin. Players: {1}, Max. Players: {2}", query,
                              MATCHMAKING_PLAYERS, MATCHMAKING_PLAYERS));
        me->m_rtState = RTState::Matchmaking;
        me->m_socket->AddMatchmaker(query, MATCHMAKING_PLAYERS, MATCHMAKING_PLAYERS, text, numbers,
                                    [self, callback](const GameServerError& error,
                                                     const platform::MatchmakerTicket& ticket) {
                                        NakamaSessionManager* me = self.Get();
                                        if (me == nullptr) {
                                            Report(callback, false);
                                            return;
                                        }
                                        if (!error.Ok()) {
                                            // The state is put back only if it is still
                                            // Matchmaking. A leave or join begun before this reply
                                            // has set a state of its own, which must stand.
                                            if (me->m_rtState == RTState::Matchmaking)
                                                me->m_rtState = RTState::SocketConnected;
                                            me->ProcessStandardErrors(error, "FindMatch");
                                            Report(callback, false);
                                            return;
                                        }
                                        if (!ticket.ticket.empty()) {
                                            me->m_ticket = ticket.ticket;
                                            Debug::Log("<color=green>Started Matchmaking</color>");
                                        }
                                        Report(callback, !ticket.ticket.empty());
                                    });
    });
}

// Takes the player from a found opponent into the match, using the same handlers and empty lists
// as a direct join. There is no callback: FindMatch reported when the ticket was made, so the
// outcome shows only in m_rtState, m_match and the log.
void NakamaSessionManager::OnReceivedMatchmakerMatched(const platform::MatchmakerMatched& matched) {
    if (m_state == SessionState::Maintenance) {
        Debug::LogError("[ERROR] You cannot join a match while under maintenance");
        m_rtState = RTState::SocketConnected;
        return;
    }
    const std::string& userId = m_session.UserId();
    const auto listed = std::count_if(
        matched.users.begin(), matched.users.end(),
        [&userId](const platform::MatchmakerUser& u) { return u.presence.userId == userId; });
    // The player's own entry counts as one. A second entry means that the same account was paired
    // with itself, for example from two devices, and the match is not joined.
    if (listed >= 2) {
        Debug::LogError(Format("[ERROR] User Id {0} is already present in this match!", userId));
        m_rtState = RTState::SocketConnected;
        return;
    }
    if (!m_socket)
        return;
    UseMatchProcessors();
    m_matchMissionConfig64.clear();
    m_players.clear();
    m_playersPendingOfData.clear();
    m_rtState = RTState::JoiningMatch;
    platform::Ref<NakamaSessionManager> self = this;
    auto joined = [self](const GameServerError& error, const platform::Match& match) {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr)
            return;
        // The ticket has done its work once a match was found, whether or not the join succeeds.
        // Leaving it set would make the next StopMatchmaking ask the server to remove it.
        me->m_ticket.reset();
        if (!error.Ok()) {
            me->m_rtState = RTState::SocketConnected;
            me->ProcessStandardErrors(error, "OnReceivedMatchmakerMatched");
            return;
        }
        if (match.matchId.empty()) {
            me->m_rtState = RTState::SocketConnected;
            return;
        }
        me->SetJoinedMatch(match);
    };
    // The result carries either a token or a match id, and the token is used when there is one.
    if (!matched.token.empty())
        m_socket->JoinMatchByToken(matched.token, std::move(joined));
    else
        m_socket->JoinMatch(matched.matchId, {}, std::move(joined));
}

// Goes back to the last match joined, using the id that SetJoinedMatch kept. Being in a match
// already counts as success here, unlike in JoinMatch. The id is empty before the first join,
// after the server ended the match and after a rejoin found it gone, and then false is reported
// without asking the server.
void NakamaSessionManager::RejoinMatch(DoneCallback callback) {
    ResetMultiplayerTicks();
    if (RefusedInMaintenance(callback))
        return;
    if (m_lastMatchId.empty()) {
        Report(callback, false);
        return;
    }
    if (RefusedWithoutSocket(callback))
        return;
    if (m_match && m_rtState == RTState::InMatch) {
        Report(callback, true);
        return;
    }
    UseMatchProcessors();
    m_rtState = RTState::JoiningMatch;
    // The mission config is dropped, but m_players is not emptied before the request as it is for
    // a new match: the id is that of the match last joined.
    m_matchMissionConfig64.clear();
    platform::Ref<NakamaSessionManager> self = this;
    m_socket->JoinMatch(m_lastMatchId, {},
                        [self, callback = std::move(callback)](const GameServerError& error,
                                                               const platform::Match& match) {
                            NakamaSessionManager* me = self.Get();
                            if (me == nullptr) {
                                Report(callback, false);
                                return;
                            }
                            if (!error.Ok()) {
                                me->m_rtState = RTState::SocketConnected;
                                // Once the server no longer knows the match, its id is forgotten,
                                // so the next call fails at once. After any other error the id is
                                // kept and a later call can try again.
                                if (error.message == MATCH_NOT_FOUND) {
                                    Debug::Log(Format("[FAILED]: {0}", error.message));
                                    me->m_lastMatchId.clear();
                                } else {
                                    me->ProcessStandardErrors(error, "RejoinMatch");
                                }
                                Report(callback, false);
                                return;
                            }
                            if (match.matchId.empty()) {
                                me->m_rtState = RTState::SocketConnected;
                                me->m_players.clear();
                                Report(callback, false);
                                return;
                            }
                            me->SetJoinedMatch(match);
                            Report(callback, true);
                        });
}

void NakamaSessionManager::PlayerGoesToBackground(bool paused) {
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["paused"] = paused;
    RPC(PLAYER_BACKGROUND_RPC, payload.dump(), true, nullptr);
}

// The instance check keeps a second session object from reporting the same pause.
void NakamaSessionManager::OnApplicationPause(bool paused) {
    // Coming back is reported to the match by its heartbeat component.
    if (paused && s_instance.Get() == this)
        PlayerGoesToBackground(true);
}

// Leaving runs as a chain: leave the match on the server, withdraw the matchmaking ticket, revoke
// open invitations, then report. Steps with nothing to do are passed over, and a failed request is
// logged without breaking the chain. The callback gets true on every path, so it means that
// leaving has ended, not that the server agreed.
void NakamaSessionManager::LeaveMatch(DoneCallback callback) {
    ResetMultiplayerTicks();
    // Without a connected socket nothing can be sent, so only the local ticket and state are
    // reset.
    if (!m_socket || !m_socket->IsConnected()) {
        m_ticket.reset();
        m_rtState = RTState::None;
        Report(callback, true);
        return;
    }
    m_rtState = RTState::LeavingMatch;
    platform::Ref<NakamaSessionManager> self = this;
    // The steps are built in reverse order, since each one has to hold the one that follows it:
    // finish holds revoke, and the reply to the leave request holds finish.
    auto revoke = [self, callback = std::move(callback)]() {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr) {
            Report(callback, true);
            return;
        }
        if (!me->m_invitedPlayers.empty()) {
            // RevokeMatchInvites writes its request and takes its own copy of the ids before it
            // returns, so emptying the list on the next line does not change what is revoked.
            me->RevokeMatchInvites(me->m_invitedPlayers, nullptr);
            me->m_invitedPlayers.clear();
        }
        // A join or creation started meanwhile owns the state now.
        if (me->m_rtState == RTState::LeavingMatch)
            me->m_rtState = RTState::SocketConnected;
        Report(callback, true);
        // The callback can run any code, including code that destroys the session, so the object
        // is looked up again before it is touched.
        if ((me = self.Get()) == nullptr)
            return;
        // What the old match still had buffered must not reach the next one.
        me->m_rtBuffer.Clear();
        me->m_rtPlayerBuffer.Clear();
        // The host belonged to the match just left. If the id stayed, the next match's first
        // player list would be marked against it.
        me->m_hostUserId.clear();
        me->m_isHost = false;
    };
    auto finish = [self, revoke = std::move(revoke)]() {
        if (NakamaSessionManager* me = self.Get())
            me->StopMatchmaking(revoke);
        else
            revoke();
    };
    if (!m_match) {
        finish();
        return;
    }
    // The id is copied because the reset destroys it. m_match is emptied before the server
    // answers, so a second LeaveMatch in the meantime goes straight to finish and sends no second
    // leave request.
    const std::string matchId = m_match->matchId;
    m_match.reset();
    m_matchMissionConfig64.clear();
    m_socket->LeaveMatch(matchId, [finish](const GameServerError& error) {
        if (error.Ok())
            Debug::Log("<color=green>Left Match</color>");
        else
            Debug::Log(Format("[FAILED]: {0}", error.message));
        finish();
    });
}

void NakamaSessionManager::InviteToMatch(const std::string& userId, DoneCallback callback) {
    if (userId.empty()) {
        Report(callback, false);
        return;
    }
    InviteToMatch(std::vector<std::string>{userId}, std::move(callback));
}

// The invited players are remembered only after the server accepted the request, so a failed call
// leaves nothing to revoke. They leave the list again when they appear in the match, when their
// invitations are revoked, or when the match is left.
void NakamaSessionManager::InviteToMatch(const std::vector<std::string>& userIds,
                                         DoneCallback callback) {
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["name"] = m_account.m_displayName;
    payload["ids"] = userIds;
    // Outside a match the id is sent as an empty string; the call is not refused here.
    payload["match_id"] = m_match ? m_match->matchId : std::string();
    platform::Ref<NakamaSessionManager> self = this;
    RPC(INVITE_TO_MATCH_RPC, payload.dump(), false,
        [self, userIds, callback = std::move(callback)](bool success, const ServerDictionary&) {
            NakamaSessionManager* me = self.Get();
            if (me != nullptr && success) {
                for (const std::string& id : userIds) {
                    // Inviting a player again must not list them twice. With A already invited,
                    // inviting A and B adds only B.
                    if (std::find(me->m_invitedPlayers.begin(), me->m_invitedPlayers.end(), id) ==
                        me->m_invitedPlayers.end())
                        me->m_invitedPlayers.push_back(id);
                }
            }
            Report(callback, success);
        });
}

void NakamaSessionManager::RevokeMatchInvites(const std::vector<std::string>& userIds,
                                              DoneCallback callback) {
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["ids"] = userIds;
    platform::Ref<NakamaSessionManager> self = this;
    // The ids are captured by value: the caller's vector may be m_invitedPlayers itself, which
    // LeaveMatch and ProcessMatchState empty right after this call. The reply then removes exactly
    // the ids that were sent.
    RPC(REVOKE_INVITES_RPC, payload.dump(), true,
        [self, userIds, callback = std::move(callback)](bool success, const ServerDictionary&) {
            NakamaSessionManager* me = self.Get();
            if (me != nullptr && success) {
                for (const std::string& id : userIds)
                    std::erase(me->m_invitedPlayers, id);
            }
            Report(callback, success);
        });
}

// Rejecting is purely local: no message goes to the server. It reports true even when no
// invitation has this match id, so JoinMatch can call it after a failed join without checking
// first.
void NakamaSessionManager::RejectMatchInvite(const std::string& matchId, DoneCallback callback) {
    auto invite = std::find_if(m_matchInvites.begin(), m_matchInvites.end(),
                               [&matchId](const MatchInvite& i) { return i.m_matchId == matchId; });
    if (invite != m_matchInvites.end())
        m_matchInvites.erase(invite);
    Report(callback, true);
}

void NakamaSessionManager::SendRTPlayerData(const RTPlayerData& rtPlayerData) {
    // Outside a match the data is dropped without a log entry.
    if (m_rtState != RTState::InMatch)
        return;
    // A name or blob that is not valid UTF-8 is sent with replacement
    // characters; the strict writer would throw.
    const std::string text =
        rtPlayerData.ToDict().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Bytes gives a view into text, which lives until the end of this method.
    SendToMatch(static_cast<int64_t>(RTOpCodes::PlayerConfig), Bytes(text));
    m_matchStats.MessageOut(static_cast<int64_t>(RTOpCodes::PlayerConfig),
                            static_cast<int>(text.size()));
}

bool NakamaSessionManager::SendMatchData(int64_t opCode, std::span<const uint8_t> data) {
    return SendToMatch(opCode, data);
}

void NakamaSessionManager::ProcessMatchState(const platform::MatchData& matchState) {
    const std::string& sender = matchState.presence.userId;
    // Counted before the message is handled, so messages with an unknown code and malformed ones
    // are in the statistics too.
    m_matchStats.MessageIn(matchState.opCode, static_cast<int>(matchState.data.size()));
    switch (static_cast<RTOpCodes>(matchState.opCode)) {
        case RTOpCodes::TerminateMatch:
            Debug::Log("<color=green>Match Terminated</color>");
            // A match ended by the server cannot be rejoined, so RejoinMatch must not find its id.
            m_lastMatchId.clear();
            if (m_rtState == RTState::InMatch)
                LeaveMatch(nullptr);
            // LeaveMatch revokes invitations only at the end of its chain, which may wait for
            // replies, and it does not run at all outside a match. Doing it here covers both
            // cases. The emptied list keeps the chain from revoking the same ids a second time.
            if (!m_invitedPlayers.empty()) {
                RevokeMatchInvites(m_invitedPlayers, nullptr);
                m_invitedPlayers.clear();
            }
            return;
        case RTOpCodes::StringMessage:
            OnRTMessage.Invoke(Text(matchState.data), matchState.opCode, sender);
            return;
        case RTOpCodes::SystemMessage: {
            const std::string text = Text(matchState.data);
            if (m_settings.m_verboseLogging)
                Debug::Log(Format("[SYSTEM]: {0}", text));
            // With exceptions turned off, malformed text gives a discarded value, which is not an
            // object either. Bad JSON and valid JSON of another type therefore both reach the
            // error below, and nothing is thrown into the socket's callback.
            const ServerDictionary payload = ServerDictionary::parse(text, nullptr, false);
            if (payload.is_object())
                ProcessRealtimeMatchMessageJson(payload);
            else
                Debug::LogError(
                    Format("[ERROR] The system message is not a JSON object: {0}", text));
            return;
        }
        // Codes without a case of their own pass through as raw bytes, with the code and the
        // sender, for the subscribers to interpret.
        default:
            OnRTBytes.Invoke(matchState.data, matchState.opCode, sender);
            return;
    }
}

// Each key is optional, and a missing one leaves its part of the state as it was. The order
// matters: the player list comes before the host, so that the host flag lands on the new entries,
// and the kicked player comes after both, so that the mark is not overwritten by the list of the
// same message.
void NakamaSessionManager::ProcessRealtimeMatchMessageJson(const ServerDictionary& payload) {
    if (!payload.is_object())
        return;
    auto players = payload.find("players");
    if (players != payload.end() && players->is_array()) {
        // The server's list may tell a leave before its presence event does;
        // either way the leave is reported once.
        std::vector<std::string> wereConnected;
        // The ids are noted before the list is replaced, because afterwards nothing tells who was
        // connected. Joins and leaves are both worked out by comparing against them.
        for (const RTPlayerData& player : m_players)
            if (player.m_isConnected)
                wereConnected.push_back(player.m_userId);
        m_players.clear();
        for (const ServerDictionary& element : *players) {
            if (!element.is_object())
                continue;
            RTPlayerData player(element);
            // A message can bring players without naming the host, so the flag is worked out again
            // from the host id stored earlier. The empty id is excluded, or a player without an id
            // would match it.
            player.m_isHost = !m_hostUserId.empty() && player.m_userId == m_hostUserId;
            // A listed player no longer has an open invitation, so leaving the match later must
            // not revoke one.
            std::erase(m_invitedPlayers, player.m_userId);
            m_players.push_back(std::move(player));
        }
        // Another player the list names connected for the first time joined
        // as far as this device can tell: after this device's own join the
        // list is the only word of those who were there before it.
        std::vector<std::string> newlyListed;
        // Players awaiting data are left out because the next loop reports them, and counting them
        // here would announce them twice. Example: A was connected, C is pending, and the list
        // names A, B and C. Only B is noted here, C is reported by the pending loop, and A not at
        // all.
        for (const RTPlayerData& player : m_players) {
            const bool pending =
                std::any_of(m_playersPendingOfData.begin(), m_playersPendingOfData.end(),
                            [&](const RTPlayerData& p) { return p.m_userId == player.m_userId; });
            if (player.m_isConnected && !pending && player.m_userId != UserId() &&
                std::find(wereConnected.begin(), wereConnected.end(), player.m_userId) ==
                    wereConnected.end())
                newlyListed.push_back(player.m_userId);
        }
        // Going backwards keeps the lower indexes valid when an entry is erased. The condition
        // tests before it decrements, so the unsigned index ends at 0 without wrapping around. The
        // bound is checked again inside because a handler of OnPlayerJoined may have shortened the
        // list.
        for (size_t i = m_playersPendingOfData.size(); i-- > 0;) {
            if (i >= m_playersPendingOfData.size())
                continue;
            // Copied, since the entry is erased before the id is used in the event.
            const std::string userId = m_playersPendingOfData[i].m_userId;
            // A player the list does not name yet stays pending for a later message.
            if (GetMatchPlayer(userId) == nullptr)
                continue;
            // The entry goes before the event is raised, so a handler that leads back here does
            // not find it and report the player again.
            m_playersPendingOfData.erase(m_playersPendingOfData.begin() +
                                         static_cast<std::ptrdiff_t>(i));
            Debug::Log(Format("<color=green>Pending Player Data Received: {0}</color>", userId));
            LastPlayerJoined = platform::Time::unscaledTime();
            OnPlayerJoined.Invoke(userId, true);
        }
        // These are copies of the ids, so handlers may change m_players during the loop. The flag
        // true tells them that the player's data is already in the list.
        for (const std::string& userId : newlyListed)
            OnPlayerJoined.Invoke(userId, true);
        for (const std::string& userId : wereConnected) {
            // Looked up afresh for each id, as the handler called for the one before may have
            // changed the list. A player marked as gone by a presence event was not noted as
            // connected above and is not reported twice. A player missing from the new list raises
            // no event here.
            const RTPlayerData* now = GetMatchPlayer(userId);
            if (now != nullptr && !now->m_isConnected) {
                Debug::Log(Format("<color=green>Player Left: {0}</color>", userId));
                OnPlayerLeft.Invoke(userId);
            }
        }
    }
    auto host = payload.find("host");
    if (host != payload.end() && host->is_string()) {
        const std::string hostId = host->get<std::string>();
        Debug::Log(Format("<color=green>Host Id: {0}</color>", hostId));
        m_isHost = hostId == UserId();
        // The server's word for no host becomes an empty id, so later lists mark nobody as host.
        m_hostUserId = hostId == NO_HOST ? std::string() : hostId;
        for (RTPlayerData& player : m_players)
            player.m_isHost = player.m_userId == hostId;
        if (m_isHost)
            Debug::Log("<color=cyan>You are now the host</color>");
    }
    // Both keys carry records of the same shape and raise the same event, the full set before the
    // changes. A record that cannot be read is logged and skipped by itself, and the rest of the
    // list still goes out.
    for (const char* key : {"entities", "modified"}) {
        auto list = payload.find(key);
        if (list == payload.end() || !list->is_array())
            continue;
        for (const ServerDictionary& element : *list) {
            MatchEntityData entity;
            if (MatchEntityDataFromJson(element, entity))
                OnEntityData.Invoke(entity);
            else
                Debug::LogError(Format("[ERROR] Skipped an entity record of the wrong shape: {0}",
                                       element.dump()));
        }
    }
    auto removed = payload.find("removed");
    if (removed != payload.end() && removed->is_array()) {
        for (const ServerDictionary& element : *removed) {
            // The ids are read as 64 bits wide and checked before they are narrowed to int. An id
            // of 2147483648, one past INT32_MAX, is skipped where the cast would have turned it
            // into another entity's number.
            if (element.is_number_integer() && element.get<int64_t>() >= INT32_MIN &&
                element.get<int64_t>() <= INT32_MAX)
                OnEntityRemoved.Invoke(static_cast<int>(element.get<int64_t>()));
        }
    }
    auto tickRate = payload.find("tick_rate");
    // A negative, oversized or non-integer rate is ignored and the earlier one stays in force;
    // zero is accepted.
    if (tickRate != payload.end() && tickRate->is_number_integer() &&
        tickRate->get<int64_t>() >= 0 && tickRate->get<int64_t>() <= INT32_MAX)
        m_matchTickRate = static_cast<int>(tickRate->get<int64_t>());
    auto mission = payload.find("missionConfig64");
    if (mission != payload.end() && mission->is_string()) {
        m_matchMissionConfig64 = mission->get<std::string>();
        Debug::Log("<color=green>Received Mission Config " + m_matchMissionConfig64 + "</color>");
    }
    auto kicked = payload.find("kickedPlayer");
    if (kicked != payload.end() && kicked->is_string()) {
        const std::string userId = kicked->get<std::string>();
        for (RTPlayerData& player : m_players) {
            if (player.m_userId == userId && player.m_isConnected) {
                // Marking the player as disconnected before the event means that the presence
                // leave or list that follows does not also report them as having left.
                player.m_isConnected = false;
                break;
            }
        }
        Debug::Log(Format("<color=red>Player Kicked: {0}</color>", userId));
        // Raised even when the player is not in the list, so subscribers must not expect to find
        // them there.
        OnPlayerKicked.Invoke(userId);
    }
}

// Leaves are handled before joins. A user who appears in both, as after a quick reconnect, is
// first marked as gone and then as back, and ends connected with one event for each. In the other
// order the user would end as disconnected.
void NakamaSessionManager::ProcessMatchPresence(const platform::MatchPresenceEvent& presence) {
    for (const platform::UserPresence& left : presence.leaves) {
        for (RTPlayerData& player : m_players) {
            // The connected flag makes the report happen once: if a server list or a kick already
            // marked the player, this event finds nothing to do.
            if (player.m_userId == left.userId && player.m_isConnected) {
                player.m_isConnected = false;
                Debug::Log(Format("<color=green>Player Left: {0}</color>", left.userId));
                OnPlayerLeft.Invoke(left.userId);
                // Leaving the loop right after the event also matters because a handler may have
                // changed m_players, which would make going on with this iteration invalid.
                break;
            }
        }
    }
    for (const platform::UserPresence& joined : presence.joins) {
        // The time is taken for every join in the event, including one for a player who is already
        // connected and for whom no event follows.
        LastPlayerJoined = platform::Time::unscaledTime();
        auto found = std::find_if(m_players.begin(), m_players.end(), [&](const RTPlayerData& p) {
            return p.m_userId == joined.userId;
        });
        if (found == m_players.end()) {
            Debug::Log(
                Format("<color=green>Player Joined: {0} [Missing: configBase64, displayName and "
                       "elo]</color>",
                       joined.userId));
            // The presence gives only the user id. The player is kept apart from m_players until
            // the server's list brings the rest, so ActivePlayerCount and GetMatchPlayer do not
            // see them yet.
            RTPlayerData pending;
            pending.m_userId = joined.userId;
            pending.m_isConnected = true;
            pending.m_waitingForPlayerData = true;
            m_playersPendingOfData.push_back(std::move(pending));
            // False tells subscribers that the data is still missing. A second event with true
            // follows when a list names the player.
            OnPlayerJoined.Invoke(joined.userId, false);
        } else if (!found->m_isConnected) {
            found->m_isConnected = true;
            Debug::Log(Format("<color=green>Player Joined: {0}</color>", joined.userId));
            OnPlayerJoined.Invoke(joined.userId, true);
        }
    }
}

}  // namespace game
