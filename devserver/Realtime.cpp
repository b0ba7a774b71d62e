/*
 * Keeps one record per open socket in m_sessions and turns each incoming text into a JSON
 * envelope, an action and a reply. Receive parses the envelope and hands it to Dispatch, which
 * takes the first message name it knows and leaves the match and matchmaker names to
 * DispatchMatch. Replies carry the envelope's cid, while status events, chat messages and
 * notifications are sent by walking m_sessions for the sockets concerned. Code that runs a module
 * or calls send functions may find the session gone afterwards, so the record is looked up again
 * by id before such a reply.
 */
#include "devserver/Realtime.h"

#include <exception>
#include <string_view>

#include "devserver/JsonText.h"
#include "devserver/Matches.h"
#include "devserver/ServerCore.h"

namespace devserver {

namespace {
// A room's channel id is this prefix and the room's name.
constexpr const char* REALTIME_ROOM_PREFIX = "2...";
// The one room whose writers MayWriteRoom checks. Joining it is open to everyone.
constexpr const char* REALTIME_SYSTEM_ROOM = "system";
}  // namespace

// Only a reference is kept, so the core must outlive this object.
Realtime::Realtime(ServerCore& core) : m_core(core) {}

std::string Realtime::Open(const TokenClaims& user, Send send) {
    const std::string id = m_core.NewUuid();
    Session& s = m_sessions[id];
    s.userId = user.userId;
    s.username = user.username;
    s.claims = user;
    s.send = std::move(send);
    return id;
}

// An unknown id is ignored, so closing the same session twice does nothing the second time.
void Realtime::Close(const std::string& sessionId) {
    auto it = m_sessions.find(sessionId);
    if (it == m_sessions.end())
        return;
    // The record is moved out and erased first, so the leave event below is not sent to the
    // closing socket even if its user follows themselves. The moved copy still holds the status
    // that the event reports.
    Session closed = std::move(it->second);
    m_sessions.erase(it);
    if (closed.hasStatus)
        StatusEvent(closed.userId, nullptr, Presence(sessionId, closed));
    // Runs after the erase: anything sent to this id from here on finds no session and is dropped
    // by SendTo.
    m_core.AllMatches().SessionClosed(sessionId);
}

void Realtime::SendTo(const std::string& sessionId, const std::string& text) {
    if (auto it = m_sessions.find(sessionId); it != m_sessions.end())
        it->second.send(text);
}

bool Realtime::PresenceOf(const std::string& sessionId, nlohmann::json& presence) const {
    auto it = m_sessions.find(sessionId);
    if (it == m_sessions.end())
        return false;
    presence = Presence(sessionId, it->second);
    return true;
}

// A user may have several sockets open, and one is enough. A status is not needed to count as
// online here.
bool Realtime::IsOnline(const std::string& userId) const {
    for (const auto& [id, s] : m_sessions) {
        if (s.userId == userId)
            return true;
    }
    return false;
}

// A null cid is left out of the reply altogether. With cid "7" an empty body becomes {"cid":"7"}.
void Realtime::Reply(Session& s, const nlohmann::json& cid, nlohmann::json body) {
    if (!cid.is_null())
        body["cid"] = cid;
    s.send(Dump(body));
}

void Realtime::Error(Session& s, const nlohmann::json& cid, int code, const std::string& message) {
    Reply(s, cid, {{"error", {{"code", code}, {"message", message}}}});
}

nlohmann::json Realtime::Presence(const std::string& sessionId, const Session& s) const {
    nlohmann::json p = {{"user_id", s.userId},
                        {"session_id", sessionId},
                        {"username", s.username},
                        {"persistence", false}};
    // The key is present only while a status is set, so an empty status text still differs from
    // having none.
    if (s.hasStatus)
        p["status"] = s.status;
    return p;
}

void Realtime::StatusEvent(const std::string& userId, const nlohmann::json& join,
                           const nlohmann::json& leave) {
    // Both arrays are always in the event, even when one stays empty.
    nlohmann::json event = {{"joins", nlohmann::json::array()},
                            {"leaves", nlohmann::json::array()}};
    if (!join.is_null())
        event["joins"].push_back(join);
    if (!leave.is_null())
        event["leaves"].push_back(leave);
    const std::string text = Dump({{"status_presence_event", event}});
    // Follows are kept per socket and by user id, so two sockets of one follower are each checked,
    // and the text is built only once for all of them.
    for (auto& [id, other] : m_sessions) {
        if (other.follows.count(userId) != 0)
            other.send(text);
    }
}

void Realtime::Receive(const std::string& sessionId, std::string_view text) {
    auto it = m_sessions.find(sessionId);
    if (it == m_sessions.end())
        return;
    // With exceptions turned off, broken text parses to a discarded value, which is not an object
    // either. Broken JSON and valid JSON such as [1] therefore get the same error.
    const nlohmann::json envelope = nlohmann::json::parse(text, nullptr, false);
    if (!envelope.is_object()) {
        Error(it->second, nullptr, socket_error::UNRECOGNIZED_PAYLOAD,
              "Could not unmarshal message.");
        return;
    }
    // Stays null unless the client sent a string, and Reply then leaves it out.
    nlohmann::json cid;
    if (auto c = envelope.find("cid"); c != envelope.end() && c->is_string())
        cid = *c;
    // value() throws when a key exists with another type: {"rpc":{"id":5}} ends in the handler
    // below as BAD_INPUT. Whatever a branch changed before the throw stays changed.
    try {
        Dispatch(sessionId, envelope, cid);
    } catch (const std::exception&) {
        // A field of the wrong type somewhere in the envelope.
        if (auto again = m_sessions.find(sessionId); again != m_sessions.end())
            Error(again->second, cid, socket_error::BAD_INPUT, "Invalid message.");
    }
}

void Realtime::Dispatch(const std::string& sessionId, const nlohmann::json& envelope,
                        const nlohmann::json& cid) {
    // at() relies on Receive having just found the session. The reference survives other sessions
    // coming and going, but not the erasure of this one.
    Session& s = m_sessions.at(sessionId);
    // A name counts only when its value is an object, so {"ping":null} is unrecognized. With
    // several names in one envelope, the first in the chain below wins.
    const auto has = [&](const char* name) {
        auto m = envelope.find(name);
        return m != envelope.end() && m->is_object();
    };

    if (has("ping")) {
        Reply(s, cid, {{"pong", nlohmann::json::object()}});
    } else if (has("rpc")) {
        const nlohmann::json& rpc = envelope["rpc"];
        const std::string id = rpc.value("id", std::string());
        // A payload that is missing or not a string reaches the procedure as an empty text.
        std::string payload;
        if (auto p = rpc.find("payload"); p != rpc.end() && p->is_string())
            payload = p->get<std::string>();
        const Caller caller = CallerOf(s.claims, sessionId);
        std::string result;
        ApiError error;
        // Looked up again after the module ran: the reply must never reach a
        // session that is gone.
        const bool ok = m_core.CallRpc(id, caller, payload, {}, result, error);
        auto again = m_sessions.find(sessionId);
        if (again == m_sessions.end())
            return;
        if (ok) {
            Reply(again->second, cid, {{"rpc", ServerCore::RpcJson(id, result)}});
        } else {
            Error(again->second, cid,
                  error.code == ErrorCode::NotFound ? socket_error::RUNTIME_FUNCTION_NOT_FOUND
                                                    : socket_error::RUNTIME_FUNCTION_EXCEPTION,
                  error.message);
        }
    } else if (has("status_update")) {
        const nlohmann::json& update = envelope["status_update"];
        // A string, even an empty one, sets the status. Null, another type or a missing key takes
        // the user offline for followers.
        auto status = update.find("status");
        if (status != update.end() && status->is_string()) {
            // A change is the old status leaving and the new one joining, in
            // one event, so that followers tell it from coming online.
            const nlohmann::json before =
                s.hasStatus ? Presence(sessionId, s) : nlohmann::json(nullptr);
            // The old presence is already built at this point. Changing these fields any earlier
            // would put the new status into the leave.
            s.hasStatus = true;
            s.status = status->get<std::string>();
            StatusEvent(s.userId, Presence(sessionId, s), before);
        } else if (s.hasStatus) {
            // Sent before the flag is cleared, so that the leave still names the old status.
            StatusEvent(s.userId, nullptr, Presence(sessionId, s));
            s.hasStatus = false;
            s.status.clear();
        }
        Reply(s, cid, nlohmann::json::object());
    } else if (has("status_follow") || has("status_unfollow")) {
        // If both names are present, the envelope is treated as a follow.
        const bool follow = has("status_follow");
        const nlohmann::json& body = envelope[follow ? "status_follow" : "status_unfollow"];
        // The set drops duplicates, so a user named twice is listed once per socket in the reply.
        // Ids that are not strings are skipped.
        std::set<std::string> users;
        if (auto ids = body.find("user_ids"); ids != body.end() && ids->is_array()) {
            for (const auto& id : *ids) {
                if (id.is_string())
                    users.insert(id.get<std::string>());
            }
        }
        if (!follow) {
            for (const std::string& u : users)
                s.follows.erase(u);
            Reply(s, cid, nlohmann::json::object());
            return;
        }
        nlohmann::json presences = nlohmann::json::array();
        for (const std::string& u : users) {
            // Users are followed even while offline, so their next status reaches this socket. The
            // reply lists just the sockets that have a status now.
            s.follows.insert(u);
            for (const auto& [id, other] : m_sessions) {
                if (other.userId == u && other.hasStatus)
                    presences.push_back(Presence(id, other));
            }
        }
        Reply(s, cid, {{"status", {{"presences", presences}}}});
    } else if (has("channel_join")) {
        const nlohmann::json& join = envelope["channel_join"];
        const std::string target = join.value("target", std::string());
        // Type 1 is a room; direct and group channels are not served.
        const auto type = join.find("type");
        // The type must be the number 1; the text "1" is refused.
        if (target.empty() || type == join.end() || *type != 1) {
            Error(s, cid, socket_error::BAD_INPUT, "Only chat rooms with a name can be joined.");
            return;
        }
        // Joining again changes nothing in the set and gets the same kind of answer.
        s.rooms.insert(target);
        Reply(s, cid,
              {{"channel",
                {{"id", REALTIME_ROOM_PREFIX + target},
                 {"room_name", target},
                 {"presences", nlohmann::json::array()},
                 {"self", Presence(sessionId, s)}}}});
    } else if (has("channel_leave")) {
        const std::string channel = envelope["channel_leave"].value("channel_id", std::string());
        // rfind from position 0 tests for the prefix only at the start. What follows it is the
        // room name, as channel_join stored it. Other ids remove nothing but are still
        // acknowledged.
        if (channel.rfind(REALTIME_ROOM_PREFIX, 0) == 0)
            s.rooms.erase(channel.substr(std::string_view(REALTIME_ROOM_PREFIX).size()));
        Reply(s, cid, nlohmann::json::object());
    } else if (has("channel_message_send")) {
        SendChannelMessage(sessionId, envelope["channel_message_send"], cid);
    } else if (!DispatchMatch(sessionId, envelope, cid)) {
        Error(s, cid, socket_error::UNRECOGNIZED_PAYLOAD, "Unrecognized message.");
    }
}

void Realtime::SendChannelMessage(const std::string& sessionId, const nlohmann::json& message,
                                  const nlohmann::json& cid) {
    Session& s = m_sessions.at(sessionId);
    const std::string channel = message.value("channel_id", std::string());
    const std::string_view prefix = REALTIME_ROOM_PREFIX;
    const std::string room =
        channel.rfind(prefix, 0) == 0 ? channel.substr(prefix.size()) : std::string();
    // An id without the prefix leaves room empty and is refused here together with rooms this
    // socket has not joined.
    if (room.empty() || s.rooms.count(room) == 0) {
        Error(s, cid, socket_error::BAD_INPUT, "Not a member of this channel.");
        return;
    }
    const auto content = message.find("content");
    // Content is a string that itself holds a JSON object: "{\"text\":\"hi\"}" passes, "hi" and
    // "[1]" do not.
    if (content == message.end() || !content->is_string() ||
        !nlohmann::json::parse(content->get<std::string>(), nullptr, false).is_object()) {
        Error(s, cid, socket_error::BAD_INPUT, "Message content must be a JSON object.");
        return;
    }
    if (!MayWriteRoom(s.userId, room)) {
        Error(s, cid, socket_error::BAD_INPUT,
              "Only the server and administrators may write to this room.");
        return;
    }
    const std::string time = ServerCore::IsoTime(m_core.NowSeconds());
    nlohmann::json ack = {{"channel_id", channel},
                          {"message_id", m_core.NewUuid()},
                          {"code", 0},
                          {"username", s.username},
                          {"create_time", time},
                          {"update_time", time},
                          {"persistent", false},
                          {"room_name", room}};
    // Copied from the ack, so sender and receivers see the same message_id and times. The content
    // is relayed as the original string, not as parsed JSON.
    nlohmann::json relayed = ack;
    relayed["sender_id"] = s.userId;
    relayed["content"] = *content;
    const std::string text = Dump({{"channel_message", relayed}});
    // The sender has joined the room too, so its socket gets the relayed message first and the ack
    // after it.
    for (auto& [id, other] : m_sessions) {
        if (other.rooms.count(room) != 0)
            other.send(text);
    }
    if (auto again = m_sessions.find(sessionId); again != m_sessions.end())
        Reply(again->second, cid, {{"channel_message_ack", ack}});
}

bool Realtime::MayWriteRoom(const std::string& userId, const std::string& room) {
    if (room != REALTIME_SYSTEM_ROOM)
        return true;
    Account account;
    // An account that cannot be read, or whose metadata is not a JSON object, counts as no
    // administrator. It is read for each message, so a changed flag applies from the next one.
    if (!m_core.Data().GetAccount(userId, account))
        return false;
    const nlohmann::json metadata = nlohmann::json::parse(account.metadata, nullptr, false);
    if (!metadata.is_object())
        return false;
    const auto admin = metadata.find("is_admin");
    // Only a boolean true passes; 1 or "true" does not.
    return admin != metadata.end() && admin->is_boolean() && admin->get<bool>();
}

bool Realtime::DispatchMatch(const std::string& sessionId, const nlohmann::json& envelope,
                             const nlohmann::json& cid) {
    // The reply function below captures this call's arguments by reference, so it may be used only
    // until DispatchMatch returns.
    Matches& matches = m_core.AllMatches();
    // The session is looked up again at reply time, as after a procedure
    // call: a reply must never reach a record that is gone.
    const Matches::Reply reply = [&](nlohmann::json body) {
        if (auto it = m_sessions.find(sessionId); it != m_sessions.end())
            Reply(it->second, cid, std::move(body));
    };
    const auto has = [&](const char* name) {
        auto m = envelope.find(name);
        return m != envelope.end() && m->is_object();
    };
    SocketError error;
    bool ok = true;
    // Create, Join and MatchmakerAdd receive the reply function to answer through. Leave and
    // MatchmakerRemove do not, so their success is acknowledged here with an empty body.
    if (has("match_create")) {
        ok = matches.Create(sessionId, envelope["match_create"], reply, error);
    } else if (has("match_join")) {
        ok = matches.Join(sessionId, envelope["match_join"], reply, error);
    } else if (has("match_leave")) {
        ok = matches.Leave(sessionId, envelope["match_leave"], error);
        if (ok)
            reply(nlohmann::json::object());
    } else if (has("match_data_send")) {
        // No reply is sent here on success; a failure is still reported below.
        ok = matches.SendData(sessionId, envelope["match_data_send"], error);
    } else if (has("matchmaker_add")) {
        ok = matches.MatchmakerAdd(sessionId, envelope["matchmaker_add"], reply, error);
    } else if (has("matchmaker_remove")) {
        ok = matches.MatchmakerRemove(sessionId, envelope["matchmaker_remove"], error);
        if (ok)
            reply(nlohmann::json::object());
    } else {
        return false;
    }
    if (!ok) {
        if (auto it = m_sessions.find(sessionId); it != m_sessions.end())
            Error(it->second, cid, error.code, error.message);
    }
    // True even after a failure: the error has been answered, and false would make Dispatch add an
    // "Unrecognized message." to it.
    return true;
}

void Realtime::PushNotification(const std::string& userId, const nlohmann::json& notification) {
    const std::string text =
        Dump({{"notifications", {{"notifications", nlohmann::json::array({notification})}}}});
    // Goes to every open socket of the user. With none open, nothing is sent or kept here.
    for (auto& [id, s] : m_sessions) {
        if (s.userId == userId)
            s.send(text);
    }
}

}  // namespace devserver
