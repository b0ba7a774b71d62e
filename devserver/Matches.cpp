#include "devserver/Matches.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "devserver/JsonText.h"
#include "devserver/Realtime.h"
#include "devserver/ServerCore.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Crypto.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* NODE = "devserver";
// Messages a match keeps for its next tick; a flood beyond this is dropped
// rather than growing without bound.
constexpr size_t MAX_INBOX = 4096;
// Tickets one socket may have waiting at once, as the game server allows.
constexpr long MAX_TICKETS_PER_SESSION = 3;

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "<uuid>.<node>", the node empty for relayed matches.
bool ValidMatchId(const std::string& id) {
    if (id.size() < 37 || id.size() > 128 || id[36] != '.')
        return false;
    for (size_t i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !IsHex(id[i]))
            return false;
    }
    return true;
}

// A match named by the client always gets the same id for that name.
std::string NamedMatchId(const std::string& name) {
    const auto hash = platform::Crypto::Sha256(platform::Crypto::Bytes(name));
    const std::string hex = platform::Crypto::ToHex(std::span<const uint8_t>(hash.data(), 16));
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-5" + hex.substr(13, 3) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12) + ".";
}

// The parts of a presence that travel in envelopes.
json PublicPresence(const json& p) {
    return {{"user_id", StringOf(p, "user_id")},
            {"session_id", StringOf(p, "session_id")},
            {"username", StringOf(p, "username")}};
}

bool ReadOpCode(const json& body, int64_t& out) {
    auto it = body.find("op_code");
    if (it == body.end())
        return false;
    if (it->is_number_integer()) {
        out = it->get<int64_t>();
        return true;
    }
    if (!it->is_string())
        return false;
    const std::string& text = it->get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool Fail(SocketError& error, int code, std::string message) {
    error.code = code;
    error.message = std::move(message);
    return false;
}

}  // namespace

struct Matches::Match {
    std::string id;
    std::string creator;  // the user it counts for; empty for the matchmaker's and the server's
    bool authoritative = false;
    std::string module;
    LuaMatch lua;
    std::vector<json> presences;  // in join order
    std::vector<MatchMessage> inbox;
    std::vector<std::string> kicked;  // session ids
    int64_t tick = 0;
    int64_t startMs = 0;
    int64_t nextTickMs = 0;
    int busy = 0;  // handler calls of this match that are running
    bool ended = false;

    const json* PresenceOf(const std::string& sessionId) const {
        for (const json& p : presences) {
            if (StringOf(p, "session_id") == sessionId)
                return &p;
        }
        return nullptr;
    }
};

Matches::Matches(ServerCore& core) : m_core(core) {}

// The Lua state closes after this; references into it need no release.
Matches::~Matches() = default;

int64_t Matches::SteadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Matches::Match* Matches::Find(const std::string& matchId) {
    auto it = m_matches.find(matchId);
    return it == m_matches.end() || it->second->ended ? nullptr : it->second.get();
}

bool Matches::BelowMatchCap(const std::string& userId) const {
    size_t held = 0;
    for (const auto& [id, m] : m_matches) {
        if (!m->ended && m->creator == userId)
            ++held;
    }
    return held < m_core.Options().maxMatchesPerUser;
}

Matches::Match& Matches::Add(std::unique_ptr<Match> match) {
    Match& m = *match;
    m_matches[m.id] = std::move(match);
    return m;
}

json Matches::MatchJson(const Match& m, const json& self) const {
    json presences = json::array();
    for (const json& p : m.presences)
        presences.push_back(PublicPresence(p));
    json match = {{"match_id", m.id},
                  {"authoritative", m.authoritative},
                  {"size", static_cast<int>(m.presences.size())},
                  {"presences", presences},
                  {"self", PublicPresence(self)}};
    if (m.authoritative)
        match["label"] = m.lua.label;
    return match;
}

void Matches::SendToPresences(const Match& m, const std::string& text,
                              const std::string& exceptSession) {
    for (const json& p : m.presences) {
        const std::string session = StringOf(p, "session_id");
        if (session != exceptSession)
            m_core.Socket().SendTo(session, text);
    }
}

void Matches::PresenceEvent(const Match& m, const json& joins, const json& leaves,
                            const std::string& exceptSession) {
    json event = {{"match_id", m.id}};
    if (!joins.empty())
        event["joins"] = joins;
    if (!leaves.empty())
        event["leaves"] = leaves;
    SendToPresences(m, Dump({{"match_presence_event", event}}), exceptSession);
}

bool Matches::AddPresence(Match& m, const std::string& sessionId, json& presence) {
    json p;
    if (!m_core.Socket().PresenceOf(sessionId, p))
        return false;
    presence = {{"user_id", StringOf(p, "user_id")},
                {"session_id", sessionId},
                {"username", StringOf(p, "username")},
                {"node", NODE}};
    m.presences.push_back(presence);
    return true;
}

bool Matches::Create(const std::string& sessionId, const json& body, const Reply& reply,
                     SocketError& error) {
    Scope scope(*this);
    std::string name;
    if (auto it = body.find("name"); it != body.end() && !it->is_null()) {
        if (!it->is_string())
            return Fail(error, socket_error::BAD_INPUT, "Invalid match name.");
        name = it->get<std::string>();
    }
    if (!name.empty()) {
        // A named match that exists already is joined instead.
        const std::string id = NamedMatchId(name);
        if (Find(id) != nullptr)
            return Join(sessionId, {{"match_id", id}}, reply, error);
    }
    json creator;
    if (!m_core.Socket().PresenceOf(sessionId, creator))
        return Fail(error, socket_error::RUNTIME_EXCEPTION, "Session not found.");
    // Refused as the game server refuses a socket more matchmaker tickets
    // than it allows.
    if (!BelowMatchCap(StringOf(creator, "user_id")))
        return Fail(error, socket_error::BAD_INPUT, "Too many matches created by this user");
    auto match = std::make_unique<Match>();
    match->id = name.empty() ? m_core.NewUuid() + "." : NamedMatchId(name);
    match->creator = StringOf(creator, "user_id");
    Match& m = Add(std::move(match));
    json self;
    if (!AddPresence(m, sessionId, self)) {
        End(m, "creator gone");
        return Fail(error, socket_error::RUNTIME_EXCEPTION, "Session not found.");
    }
    reply({{"match", MatchJson(m, self)}});
    return true;
}

bool Matches::Join(const std::string& sessionId, const json& body, const Reply& reply,
                   SocketError& error) {
    Scope scope(*this);
    std::string id;
    auto token = body.find("token");
    auto matchId = body.find("match_id");
    if (token != body.end() && token->is_string() && !token->get<std::string>().empty()) {
        auto t = m_tokens.find(token->get<std::string>());
        if (t == m_tokens.end())
            return Fail(error, socket_error::MATCH_NOT_FOUND, "Match not found");
        id = t->second;
        if (Find(id) == nullptr && m_matches.count(id) == 0) {
            // The first player of a matchmaker result opens its match.
            auto match = std::make_unique<Match>();
            match->id = id;
            Add(std::move(match));
        }
    } else if (matchId != body.end() && matchId->is_string()) {
        id = matchId->get<std::string>();
        if (!ValidMatchId(id))
            return Fail(error, socket_error::BAD_INPUT, "Invalid match ID");
    } else {
        return Fail(error, socket_error::BAD_INPUT, "Invalid match ID or token");
    }
    json metadata = json::object();
    if (auto md = body.find("metadata"); md != body.end() && !md->is_null()) {
        if (!md->is_object())
            return Fail(error, socket_error::BAD_INPUT, "Invalid match join metadata");
        for (const auto& [key, value] : md->items()) {
            if (!value.is_string())
                return Fail(error, socket_error::BAD_INPUT, "Invalid match join metadata");
        }
        metadata = *md;
    }
    Match* m = Find(id);
    if (m == nullptr)
        return Fail(error, socket_error::MATCH_NOT_FOUND, "Match not found");
    if (const json* self = m->PresenceOf(sessionId)) {
        reply({{"match", MatchJson(*m, *self)}});
        return true;
    }
    if (m->authoritative)
        return JoinAuthoritative(*m, sessionId, metadata, reply, error);
    json self;
    if (!AddPresence(*m, sessionId, self)) {
        if (m->presences.empty())
            End(*m, "no player");
        return Fail(error, socket_error::RUNTIME_EXCEPTION, "Session not found.");
    }
    reply({{"match", MatchJson(*m, self)}});
    PresenceEvent(*m, json::array({PublicPresence(self)}), json::array(), sessionId);
    return true;
}

bool Matches::JoinAuthoritative(Match& m, const std::string& sessionId, const json& metadata,
                                const Reply& reply, SocketError& error) {
    if (m.busy > 0)
        return Fail(error, socket_error::MATCH_JOIN_REJECTED, "Match join rejected");
    json candidate;
    if (!m_core.Socket().PresenceOf(sessionId, candidate))
        return Fail(error, socket_error::RUNTIME_EXCEPTION, "Session not found.");
    const json presence = {{"user_id", StringOf(candidate, "user_id")},
                           {"session_id", sessionId},
                           {"username", StringOf(candidate, "username")},
                           {"node", NODE}};
    bool accept = false;
    std::string reason, failure;
    ++m.busy;
    const bool alive =
        m_core.Lua().MatchJoinAttempt(m.lua, m.tick, presence, metadata, accept, reason, failure);
    --m.busy;
    if (!alive) {
        HandlerFailed(m, failure);
        return Fail(error, socket_error::MATCH_NOT_FOUND, "Match not found");
    }
    if (!accept) {
        RunKicks(m);
        return Fail(error, socket_error::MATCH_JOIN_REJECTED,
                    reason.empty() ? "Match join rejected" : reason);
    }
    m.presences.push_back(presence);
    reply({{"match", MatchJson(m, presence)}});
    PresenceEvent(m, json::array({PublicPresence(presence)}), json::array(), sessionId);
    CallHandler(m, [&](std::string& failure) {
        return m_core.Lua().MatchPresences(m.lua, "match_join", m.tick, {presence}, failure);
    });
    return true;
}

bool Matches::Leave(const std::string& sessionId, const json& body, SocketError& error) {
    Scope scope(*this);
    auto matchId = body.find("match_id");
    if (matchId == body.end() || !matchId->is_string() ||
        !ValidMatchId(matchId->get<std::string>()))
        return Fail(error, socket_error::BAD_INPUT, "Invalid match ID");
    // Leaving a match that is gone, or that the session is not in, succeeds.
    if (Match* m = Find(matchId->get<std::string>()))
        RemovePresence(*m, sessionId);
    return true;
}

void Matches::RemovePresence(Match& m, const std::string& sessionId) {
    if (m.authoritative && m.busy > 0) {
        // The handler hears of the leave once its running call returned.
        m.kicked.push_back(sessionId);
        return;
    }
    auto it = std::find_if(m.presences.begin(), m.presences.end(),
                           [&](const json& p) { return StringOf(p, "session_id") == sessionId; });
    if (it == m.presences.end())
        return;
    const json gone = *it;
    m.presences.erase(it);
    PresenceEvent(m, json::array(), json::array({PublicPresence(gone)}), std::string());
    if (!m.authoritative) {
        if (m.presences.empty())
            End(m, "last player left");
        return;
    }
    if (m.ended)
        return;
    CallHandler(m, [&](std::string& failure) {
        return m_core.Lua().MatchPresences(m.lua, "match_leave", m.tick, {gone}, failure);
    });
}

void Matches::RunKicks(Match& m) {
    while (!m.kicked.empty() && !m.ended && m.busy == 0) {
        const std::string session = m.kicked.front();
        m.kicked.erase(m.kicked.begin());
        RemovePresence(m, session);
    }
}

bool Matches::SendData(const std::string& sessionId, const json& body, SocketError& error) {
    Scope scope(*this);
    auto matchId = body.find("match_id");
    if (matchId == body.end() || !matchId->is_string() ||
        !ValidMatchId(matchId->get<std::string>()))
        return Fail(error, socket_error::BAD_INPUT, "Invalid match ID");
    int64_t opCode = 0;
    if (!ReadOpCode(body, opCode))
        return Fail(error, socket_error::BAD_INPUT, "Invalid op code");
    std::string data;
    if (auto d = body.find("data"); d != body.end() && !d->is_null()) {
        if (!d->is_string() || !platform::Base64::Decode(d->get<std::string>(), data))
            return Fail(error, socket_error::BAD_INPUT, "Invalid match data");
    }
    bool reliable = true;
    if (auto r = body.find("reliable"); r != body.end() && !r->is_null()) {
        if (!r->is_boolean())
            return Fail(error, socket_error::BAD_INPUT, "Invalid reliable flag");
        reliable = r->get<bool>();
    }
    std::vector<std::string> targets;
    bool filtered = false;
    if (auto ps = body.find("presences"); ps != body.end() && !ps->is_null()) {
        if (!ps->is_array())
            return Fail(error, socket_error::BAD_INPUT, "Invalid presences");
        for (const json& p : *ps) {
            if (!p.is_object())
                return Fail(error, socket_error::BAD_INPUT, "Invalid presences");
            targets.push_back(StringOf(p, "session_id"));
        }
        filtered = !targets.empty();
    }
    Match* m = Find(matchId->get<std::string>());
    const json* sender = m ? m->PresenceOf(sessionId) : nullptr;
    if (sender == nullptr)
        return true;
    if (m->authoritative) {
        if (m->inbox.size() < MAX_INBOX)
            m->inbox.push_back({*sender, opCode, std::move(data), reliable, m_core.NowMs()});
        return true;
    }
    const std::string text = Dump({{"match_data",
                                    {{"match_id", m->id},
                                     {"presence", PublicPresence(*sender)},
                                     {"op_code", std::to_string(opCode)},
                                     {"data", platform::Base64::Encode(data)},
                                     {"reliable", reliable}}}});
    for (const json& p : m->presences) {
        const std::string session = StringOf(p, "session_id");
        if (session == sessionId)
            continue;
        if (filtered && std::find(targets.begin(), targets.end(), session) == targets.end())
            continue;
        m_core.Socket().SendTo(session, text);
    }
    return true;
}

void Matches::SessionClosed(const std::string& sessionId) {
    Scope scope(*this);
    m_tickets.erase(std::remove_if(m_tickets.begin(), m_tickets.end(),
                                   [&](const Ticket& t) { return t.sessionId == sessionId; }),
                    m_tickets.end());
    std::vector<std::string> ids;
    for (const auto& [id, m] : m_matches) {
        if (!m->ended && m->PresenceOf(sessionId) != nullptr)
            ids.push_back(id);
    }
    for (const std::string& id : ids) {
        if (Match* m = Find(id))
            RemovePresence(*m, sessionId);
    }
}

bool Matches::CreateAuthoritative(const std::string& module, const json& params,
                                  const std::string& creator, std::string& matchId,
                                  std::string& error, ErrorCode& code) {
    Scope scope(*this);
    if (module.empty() || module.size() > 128) {
        error = "match_create expects a module name";
        return false;
    }
    if (!creator.empty() && !BelowMatchCap(creator)) {
        error = "Too many matches created by this user";
        code = ErrorCode::ResourceExhausted;
        return false;
    }
    auto match = std::make_unique<Match>();
    match->id = m_core.NewUuid() + "." + NODE;
    match->creator = creator;
    match->authoritative = true;
    match->module = module;
    if (!m_core.Lua().MatchInit(module, match->id, params, match->lua, error))
        return false;
    match->startMs = SteadyNowMs();
    match->nextTickMs = match->startMs + 1000 / match->lua.tickRate;
    Match& m = Add(std::move(match));
    matchId = m.id;
    m_core.LogInfo("Created match " + m.id + " of handler " + module);
    if (m_wake)
        m_wake();
    return true;
}

bool Matches::Broadcast(const std::string& matchId, int64_t opCode, const std::string& data,
                        const json& presences, const json& sender, std::string& error) {
    Match* m = Find(matchId);
    if (m == nullptr) {
        error = "match not found";
        return false;
    }
    json message = {{"match_id", m->id},
                    {"op_code", std::to_string(opCode)},
                    {"data", platform::Base64::Encode(data)},
                    {"reliable", true}};
    if (sender.is_object())
        message["presence"] = PublicPresence(sender);
    const std::string text = Dump({{"match_data", message}});
    if (presences.is_null()) {
        SendToPresences(*m, text, std::string());
        return true;
    }
    for (const json& p : presences) {
        if (!p.is_object())
            continue;
        const std::string session = StringOf(p, "session_id");
        if (m->PresenceOf(session) != nullptr)
            m_core.Socket().SendTo(session, text);
    }
    return true;
}

bool Matches::Kick(const std::string& matchId, const json& presences, std::string& error) {
    Match* m = Find(matchId);
    if (m == nullptr) {
        error = "match not found";
        return false;
    }
    for (const json& p : presences) {
        if (p.is_object())
            m->kicked.push_back(StringOf(p, "session_id"));
    }
    RunKicks(*m);
    return true;
}

bool Matches::UpdateLabel(const std::string& matchId, const std::string& label,
                          std::string& error) {
    Match* m = Find(matchId);
    if (m == nullptr || !m->authoritative) {
        error = "match not found";
        return false;
    }
    if (label.size() > 2048) {
        error = "match label too long, must be 0-2048 bytes";
        return false;
    }
    m->lua.label = label;
    return true;
}

bool Matches::Signal(const std::string& matchId, const std::string& data, std::string& result,
                     std::string& error) {
    Scope scope(*this);
    Match* m = Find(matchId);
    if (m == nullptr || !m->authoritative) {
        error = "match not found";
        return false;
    }
    if (m->busy > 0) {
        error = "match is busy";
        return false;
    }
    if (!CallHandler(*m, [&](std::string& failure) {
            return m_core.Lua().MatchSignal(m->lua, m->tick, data, result, failure);
        })) {
        error = "match ended";
        return false;
    }
    return true;
}

bool Matches::Describe(const std::string& matchId, json& out) const {
    auto it = m_matches.find(matchId);
    if (it == m_matches.end() || it->second->ended)
        return false;
    const Match& m = *it->second;
    out = {{"match_id", m.id},
           {"authoritative", m.authoritative},
           {"label", m.lua.label},
           {"size", static_cast<int>(m.presences.size())},
           {"tick_rate", m.lua.tickRate},
           {"handler_name", m.module}};
    return true;
}

bool Matches::CallHandler(Match& m, const std::function<bool(std::string& failure)>& call) {
    std::string failure;
    ++m.busy;
    const bool alive = call(failure);
    --m.busy;
    if (!alive)
        HandlerFailed(m, failure);
    else
        RunKicks(m);
    return alive;
}

void Matches::HandlerFailed(Match& m, const std::string& error) {
    if (!error.empty())
        m_core.LogError("Match " + m.id + " handler failed: " + error);
    End(m, error.empty() ? "handler returned no state" : "handler failed");
}

void Matches::End(Match& m, const std::string& why) {
    if (m.ended)
        return;
    m.ended = true;
    if (m.authoritative)
        m_core.LogInfo("Match " + m.id + " ended: " + why);
}

void Matches::Sweep() {
    for (auto it = m_matches.begin(); it != m_matches.end();) {
        if (it->second->ended && it->second->busy == 0) {
            m_core.Lua().MatchRelease(it->second->lua);
            for (auto t = m_tokens.begin(); t != m_tokens.end();)
                t = t->second == it->first ? m_tokens.erase(t) : std::next(t);
            it = m_matches.erase(it);
        } else {
            ++it;
        }
    }
}

void Matches::RunDue(int64_t nowMs) {
    Scope scope(*this);
    std::vector<std::string> due;
    for (const auto& [id, m] : m_matches) {
        if (m->authoritative && !m->ended && m->nextTickMs <= nowMs)
            due.push_back(id);
    }
    for (const std::string& id : due) {
        Match* m = Find(id);
        if (m == nullptr || m->busy > 0)
            continue;
        ++m->tick;
        std::vector<MatchMessage> messages = std::move(m->inbox);
        m->inbox.clear();
        if (!CallHandler(*m, [&](std::string& failure) {
                return m_core.Lua().MatchLoop(m->lua, m->tick, messages, failure);
            }))
            continue;
        const int rate = m->lua.tickRate;
        int64_t next = m->startMs + (m->tick + 1) * 1000 / rate;
        if (next <= nowMs - 1000) {
            // Far behind (the process was stopped): start counting anew
            // instead of running a burst of ticks.
            m->startMs = nowMs - m->tick * 1000 / rate;
            next = nowMs + 1000 / rate;
        }
        m->nextTickMs = next;
    }
}

int64_t Matches::NextDueMs() const {
    int64_t next = -1;
    for (const auto& [id, m] : m_matches) {
        if (m->authoritative && !m->ended && (next < 0 || m->nextTickMs < next))
            next = m->nextTickMs;
    }
    return next;
}

bool Matches::MatchmakerAdd(const std::string& sessionId, const json& body, const Reply& reply,
                            SocketError& error) {
    Scope scope(*this);
    Ticket t;
    t.sessionId = sessionId;
    t.query = body.contains("query") ? StringOf(body, "query") : std::string("*");
    const auto count = [&](const char* key, int& out) {
        auto it = body.find(key);
        if (it == body.end() || !it->is_number_integer())
            return false;
        const int64_t v = it->get<int64_t>();
        if (v < 2 || v > 100)
            return false;
        out = static_cast<int>(v);
        return true;
    };
    if (!count("min_count", t.minCount) || !count("max_count", t.maxCount) ||
        t.maxCount < t.minCount)
        return Fail(error, socket_error::BAD_INPUT,
                    "Invalid minimum or maximum count, must be 2-100 and minimum <= maximum");
    t.stringProperties = body.value("string_properties", json::object());
    t.numericProperties = body.value("numeric_properties", json::object());
    if (!t.stringProperties.is_object() || !t.numericProperties.is_object())
        return Fail(error, socket_error::BAD_INPUT, "Invalid matchmaker properties");
    for (const auto& [key, value] : t.stringProperties.items()) {
        if (!value.is_string())
            return Fail(error, socket_error::BAD_INPUT, "Invalid matchmaker properties");
    }
    for (const auto& [key, value] : t.numericProperties.items()) {
        if (!value.is_number())
            return Fail(error, socket_error::BAD_INPUT, "Invalid matchmaker properties");
    }
    const auto held = std::count_if(m_tickets.begin(), m_tickets.end(), [&](const Ticket& other) {
        return other.sessionId == sessionId;
    });
    if (held >= MAX_TICKETS_PER_SESSION)
        return Fail(error, socket_error::BAD_INPUT, "Too many matchmaker tickets");
    json p;
    if (!m_core.Socket().PresenceOf(sessionId, p))
        return Fail(error, socket_error::RUNTIME_EXCEPTION, "Session not found.");
    t.presence = {{"user_id", StringOf(p, "user_id")},
                  {"session_id", sessionId},
                  {"username", StringOf(p, "username")}};
    t.ticket = m_core.NewUuid();
    m_tickets.push_back(t);
    reply({{"matchmaker_ticket", {{"ticket", t.ticket}}}});
    TryMatchmake();
    return true;
}

bool Matches::MatchmakerRemove(const std::string& sessionId, const json& body, SocketError& error) {
    const std::string ticket = StringOf(body, "ticket");
    auto it = std::find_if(m_tickets.begin(), m_tickets.end(), [&](const Ticket& t) {
        return t.ticket == ticket && t.sessionId == sessionId;
    });
    if (ticket.empty() || it == m_tickets.end())
        return Fail(error, socket_error::BAD_INPUT, "Matchmaker ticket not found");
    m_tickets.erase(it);
    return true;
}

// The query terms the matchmaker honours: "+properties.<key>:<value>" that
// must hold, "-properties.<key>:<value>" that must not, with the value a
// text, a number or a bound ">=n", "<=n", ">n", "<n". Other terms (and
// optional ones without a sign) do not restrict the match; "*" takes anyone.
bool Matches::QueryAccepts(const std::string& query, const Ticket& other) {
    size_t pos = 0;
    while (pos < query.size()) {
        while (pos < query.size() && query[pos] == ' ')
            ++pos;
        const size_t end = std::min(query.find(' ', pos), query.size());
        std::string term = query.substr(pos, end - pos);
        pos = end;
        if (term.empty() || (term[0] != '+' && term[0] != '-'))
            continue;
        const bool must = term[0] == '+';
        term.erase(0, 1);
        const std::string prefix = "properties.";
        const size_t colon = term.find(':');
        if (term.compare(0, prefix.size(), prefix) != 0 || colon == std::string::npos)
            continue;
        const std::string key = term.substr(prefix.size(), colon - prefix.size());
        std::string value = term.substr(colon + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        bool holds = false;
        std::string op;
        for (const char* o : {">=", "<=", ">", "<"}) {
            if (value.compare(0, std::char_traits<char>::length(o), o) == 0) {
                op = o;
                break;
            }
        }
        if (auto s = other.stringProperties.find(key);
            op.empty() && s != other.stringProperties.end()) {
            holds = s->get<std::string>() == value;
        } else if (auto n = other.numericProperties.find(key); n != other.numericProperties.end()) {
            const double have = n->get<double>();
            double want = 0;
            const std::string number = value.substr(op.size());
            const auto [ptr, ec] =
                std::from_chars(number.data(), number.data() + number.size(), want);
            if (ec == std::errc() && ptr == number.data() + number.size()) {
                holds = op == ">="   ? have >= want
                        : op == "<=" ? have <= want
                        : op == ">"  ? have > want
                        : op == "<"  ? have < want
                                     : have == want;
            }
        }
        if (holds != must)
            return false;
    }
    return true;
}

void Matches::TryMatchmake() {
    if (m_tickets.empty())
        return;
    const Ticket& newest = m_tickets.back();
    std::vector<size_t> group = {m_tickets.size() - 1};
    int maxCount = newest.maxCount;
    int minCount = newest.minCount;
    for (size_t i = 0; i + 1 < m_tickets.size() && static_cast<int>(group.size()) < maxCount; ++i) {
        const Ticket& candidate = m_tickets[i];
        bool fits = candidate.minCount <= maxCount && candidate.maxCount >= minCount &&
                    static_cast<int>(group.size()) < candidate.maxCount;
        for (size_t g : group) {
            const Ticket& member = m_tickets[g];
            fits = fits && member.sessionId != candidate.sessionId &&
                   QueryAccepts(member.query, candidate) && QueryAccepts(candidate.query, member);
        }
        if (!fits)
            continue;
        group.push_back(i);
        maxCount = std::min(maxCount, candidate.maxCount);
        minCount = std::max(minCount, candidate.minCount);
    }
    if (static_cast<int>(group.size()) < minCount)
        return;
    const std::string token = m_core.NewUuid();
    m_tokens[token] = m_core.NewUuid() + ".";
    json users = json::array();
    for (size_t g : group) {
        const Ticket& t = m_tickets[g];
        users.push_back({{"presence", t.presence},
                         {"string_properties", t.stringProperties},
                         {"numeric_properties", t.numericProperties}});
    }
    std::vector<Ticket> matched;
    for (size_t g : group)
        matched.push_back(m_tickets[g]);
    std::sort(group.begin(), group.end());
    for (auto it = group.rbegin(); it != group.rend(); ++it)
        m_tickets.erase(m_tickets.begin() + static_cast<std::ptrdiff_t>(*it));
    for (size_t i = 0; i < matched.size(); ++i) {
        const Ticket& t = matched[i];
        m_core.Socket().SendTo(t.sessionId, Dump({{"matchmaker_matched",
                                                   {{"ticket", t.ticket},
                                                    {"token", token},
                                                    {"users", users},
                                                    {"self", users[i]}}}}));
    }
}

}  // namespace devserver
