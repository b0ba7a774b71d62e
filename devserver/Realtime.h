// The realtime side of the development server: one record per open socket
// and the JSON envelopes the client sends over it (rpc, ping, status, chat
// rooms and their messages, matches and the matchmaker), with server pushes (notifications,
// status events, match data and presences). Transport-free: the socket layer
// hands in texts and gets texts to send.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/Tokens.h"

namespace devserver {

class ServerCore;

class Realtime {
public:
    using Send = std::function<void(std::string)>;

    explicit Realtime(ServerCore& core);

    // A new socket of the signed-in user; returns its session id. send must
    // stay callable until Close.
    std::string Open(const TokenClaims& user, Send send);
    void Close(const std::string& sessionId);
    // One text frame from the client; every reply goes through its send.
    void Receive(const std::string& sessionId, std::string_view text);

    void PushNotification(const std::string& userId, const nlohmann::json& notification);
    // One text to one socket; nothing when it is gone.
    void SendTo(const std::string& sessionId, const std::string& text);
    // {"user_id", "session_id", "username", ...} of an open socket.
    bool PresenceOf(const std::string& sessionId, nlohmann::json& presence) const;
    bool IsOnline(const std::string& userId) const;
    size_t SessionCount() const { return m_sessions.size(); }

private:
    struct Session {
        std::string userId;
        std::string username;
        TokenClaims claims;
        Send send;
        bool hasStatus = false;
        std::string status;
        std::set<std::string> follows;
        // Names of the chat rooms this socket joined.
        std::set<std::string> rooms;
    };

    void Dispatch(const std::string& sessionId, const nlohmann::json& envelope,
                  const nlohmann::json& cid);
    // The match and matchmaker messages; false, having done nothing, when
    // the envelope holds none of them.
    bool DispatchMatch(const std::string& sessionId, const nlohmann::json& envelope,
                       const nlohmann::json& cid);
    void Reply(Session& s, const nlohmann::json& cid, nlohmann::json body);
    void Error(Session& s, const nlohmann::json& cid, int code, const std::string& message);
    nlohmann::json Presence(const std::string& sessionId, const Session& s) const;
    // A chat message to a joined room: relayed to every socket in the room
    // and acknowledged to the sender.
    void SendChannelMessage(const std::string& sessionId, const nlohmann::json& message,
                            const nlohmann::json& cid);
    // Whether the user may write to the room: the "system" room, whose
    // messages clients take as the server's (maintenance countdowns), only
    // takes an administrator's.
    bool MayWriteRoom(const std::string& userId, const std::string& room);
    // One status presence event to the followers of userId; a null presence
    // is left out.
    void StatusEvent(const std::string& userId, const nlohmann::json& join,
                     const nlohmann::json& leave);

    ServerCore& m_core;
    std::map<std::string, Session> m_sessions;
};

}  // namespace devserver
