#include "platform/gameserver/GameServerJson.h"

#include <charconv>
#include <stdexcept>

#include "platform/codec/Base64.h"

namespace platform::gameserver_json {

namespace {

[[noreturn]] void Bad(const char* key) {
    throw std::runtime_error(std::string("unexpected value for ") + key);
}

const json* Find(const json& object, const char* key) {
    if (!object.is_object())
        throw std::runtime_error("expected an object");
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

const json& Null() {
    static const json null;
    return null;
}

// Text fields that some server versions send as a nested object instead of
// its JSON text (metadata, wallet) are kept as text.
std::string JsonText(const json& object, const char* key) {
    const json* v = Find(object, key);
    if (!v)
        return {};
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_object())
        return v->dump();
    Bad(key);
}

}  // namespace

std::string Str(const json& object, const char* key) {
    const json* v = Find(object, key);
    if (!v)
        return {};
    if (!v->is_string())
        Bad(key);
    return v->get<std::string>();
}

int64_t Int(const json& object, const char* key, int64_t fallback) {
    const json* v = Find(object, key);
    if (!v)
        return fallback;
    if (v->is_number_integer()) {
        if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            Bad(key);
        return v->get<int64_t>();
    }
    if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        int64_t out = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            Bad(key);
        return out;
    }
    Bad(key);
}

bool Bool(const json& object, const char* key) {
    const json* v = Find(object, key);
    if (!v)
        return false;
    if (!v->is_boolean())
        Bad(key);
    return v->get<bool>();
}

const json& Object(const json& object, const char* key) {
    const json* v = Find(object, key);
    if (!v)
        return Null();
    if (!v->is_object())
        Bad(key);
    return *v;
}

const json& Array(const json& object, const char* key) {
    const json* v = Find(object, key);
    if (!v)
        return Null();
    if (!v->is_array())
        Bad(key);
    return *v;
}

namespace {

int Int32(const json& object, const char* key, int fallback = 0) {
    const int64_t v = Int(object, key, fallback);
    if (v < INT32_MIN || v > INT32_MAX)
        Bad(key);
    return static_cast<int>(v);
}

// Each element of an optional array member, read by reader.
template <class T, class F>
std::vector<T> List(const json& object, const char* key, F reader) {
    std::vector<T> out;
    const json& items = Array(object, key);
    if (items.is_array()) {
        for (const json& item : items)
            out.push_back(reader(item));
    }
    return out;
}

}  // namespace

ApiUser ReadUser(const json& j) {
    ApiUser u;
    u.id = Str(j, "id");
    u.username = Str(j, "username");
    u.displayName = Str(j, "display_name");
    u.avatarUrl = Str(j, "avatar_url");
    u.langTag = Str(j, "lang_tag");
    u.location = Str(j, "location");
    u.timezone = Str(j, "timezone");
    u.metadata = JsonText(j, "metadata");
    u.googleId = Str(j, "google_id");
    u.gamecenterId = Str(j, "gamecenter_id");
    u.appleId = Str(j, "apple_id");
    u.facebookId = Str(j, "facebook_id");
    u.steamId = Str(j, "steam_id");
    u.online = Bool(j, "online");
    u.edgeCount = Int32(j, "edge_count");
    u.createTime = Str(j, "create_time");
    u.updateTime = Str(j, "update_time");
    return u;
}

ApiAccount ReadAccount(const json& j) {
    ApiAccount a;
    const json& user = Object(j, "user");
    if (user.is_null())
        throw std::runtime_error("account without user");
    a.user = ReadUser(user);
    a.wallet = JsonText(j, "wallet");
    a.email = Str(j, "email");
    a.customId = Str(j, "custom_id");
    a.deviceIds = List<std::string>(j, "devices", [](const json& d) { return Str(d, "id"); });
    a.verifyTime = Str(j, "verify_time");
    a.disableTime = Str(j, "disable_time");
    return a;
}

StorageObject ReadStorageObject(const json& j) {
    StorageObject o;
    o.collection = Str(j, "collection");
    o.key = Str(j, "key");
    o.userId = Str(j, "user_id");
    o.value = JsonText(j, "value");
    o.version = Str(j, "version");
    o.permissionRead = Int32(j, "permission_read");
    o.permissionWrite = Int32(j, "permission_write");
    o.createTime = Str(j, "create_time");
    o.updateTime = Str(j, "update_time");
    return o;
}

StorageObjectAck ReadStorageAck(const json& j) {
    return {Str(j, "collection"), Str(j, "key"), Str(j, "user_id"), Str(j, "version")};
}

ApiNotification ReadNotification(const json& j) {
    ApiNotification n;
    n.id = Str(j, "id");
    n.subject = Str(j, "subject");
    n.content = JsonText(j, "content");
    n.code = Int32(j, "code");
    n.senderId = Str(j, "sender_id");
    n.createTime = Str(j, "create_time");
    n.persistent = Bool(j, "persistent");
    return n;
}

ApiGroup ReadGroup(const json& j) {
    ApiGroup g;
    g.id = Str(j, "id");
    g.creatorId = Str(j, "creator_id");
    g.name = Str(j, "name");
    g.description = Str(j, "description");
    g.langTag = Str(j, "lang_tag");
    g.metadata = JsonText(j, "metadata");
    g.avatarUrl = Str(j, "avatar_url");
    g.open = Bool(j, "open");
    g.edgeCount = Int32(j, "edge_count");
    g.maxCount = Int32(j, "max_count");
    g.createTime = Str(j, "create_time");
    g.updateTime = Str(j, "update_time");
    return g;
}

LeaderboardRecord ReadLeaderboardRecord(const json& j) {
    LeaderboardRecord r;
    r.leaderboardId = Str(j, "leaderboard_id");
    r.ownerId = Str(j, "owner_id");
    r.username = Str(j, "username");
    r.score = Int(j, "score");
    r.subscore = Int(j, "subscore");
    r.numScore = Int32(j, "num_score");
    r.metadata = JsonText(j, "metadata");
    r.rank = Int(j, "rank");
    r.createTime = Str(j, "create_time");
    r.updateTime = Str(j, "update_time");
    r.expiryTime = Str(j, "expiry_time");
    return r;
}

LeaderboardRecordList ReadLeaderboardRecordList(const json& j) {
    LeaderboardRecordList l;
    l.records = List<LeaderboardRecord>(j, "records", ReadLeaderboardRecord);
    l.ownerRecords = List<LeaderboardRecord>(j, "owner_records", ReadLeaderboardRecord);
    l.nextCursor = Str(j, "next_cursor");
    l.prevCursor = Str(j, "prev_cursor");
    return l;
}

UserPresence ReadPresence(const json& j) {
    UserPresence p;
    p.userId = Str(j, "user_id");
    p.sessionId = Str(j, "session_id");
    p.username = Str(j, "username");
    p.persistence = Bool(j, "persistence");
    p.status = Str(j, "status");
    return p;
}

std::vector<UserPresence> ReadPresences(const json& object, const char* key) {
    return List<UserPresence>(object, key, ReadPresence);
}

Match ReadMatch(const json& j) {
    Match m;
    m.matchId = Str(j, "match_id");
    m.authoritative = Bool(j, "authoritative");
    m.label = Str(j, "label");
    m.size = Int32(j, "size");
    m.presences = ReadPresences(j, "presences");
    if (const json& self = Object(j, "self"); !self.is_null())
        m.self = ReadPresence(self);
    return m;
}

MatchData ReadMatchData(const json& j) {
    MatchData d;
    d.matchId = Str(j, "match_id");
    if (const json& presence = Object(j, "presence"); !presence.is_null())
        d.presence = ReadPresence(presence);
    d.opCode = Int(j, "op_code");
    if (!Base64::Decode(Str(j, "data"), d.data))
        Bad("data");
    d.reliable = Find(j, "reliable") ? Bool(j, "reliable") : true;
    return d;
}

MatchPresenceEvent ReadMatchPresenceEvent(const json& j) {
    return {Str(j, "match_id"), ReadPresences(j, "joins"), ReadPresences(j, "leaves")};
}

namespace {

MatchmakerUser ReadMatchmakerUser(const json& j) {
    MatchmakerUser u;
    if (const json& presence = Object(j, "presence"); !presence.is_null())
        u.presence = ReadPresence(presence);
    if (const json& s = Object(j, "string_properties"); !s.is_null()) {
        for (const auto& [key, value] : s.items()) {
            if (!value.is_string())
                Bad("string_properties");
            u.stringProperties[key] = value.get<std::string>();
        }
    }
    if (const json& n = Object(j, "numeric_properties"); !n.is_null()) {
        for (const auto& [key, value] : n.items()) {
            if (!value.is_number())
                Bad("numeric_properties");
            u.numericProperties[key] = value.get<double>();
        }
    }
    return u;
}

}  // namespace

MatchmakerMatched ReadMatchmakerMatched(const json& j) {
    MatchmakerMatched m;
    m.ticket = Str(j, "ticket");
    m.matchId = Str(j, "match_id");
    m.token = Str(j, "token");
    m.users = List<MatchmakerUser>(j, "users", ReadMatchmakerUser);
    if (const json& self = Object(j, "self"); !self.is_null())
        m.self = ReadMatchmakerUser(self);
    return m;
}

Channel ReadChannel(const json& j) {
    Channel c;
    c.id = Str(j, "id");
    c.presences = ReadPresences(j, "presences");
    if (const json& self = Object(j, "self"); !self.is_null())
        c.self = ReadPresence(self);
    c.roomName = Str(j, "room_name");
    c.groupId = Str(j, "group_id");
    c.userIdOne = Str(j, "user_id_one");
    c.userIdTwo = Str(j, "user_id_two");
    return c;
}

ChannelMessage ReadChannelMessage(const json& j) {
    ChannelMessage m;
    m.channelId = Str(j, "channel_id");
    m.messageId = Str(j, "message_id");
    m.code = Int32(j, "code");
    m.senderId = Str(j, "sender_id");
    m.username = Str(j, "username");
    m.content = JsonText(j, "content");
    m.createTime = Str(j, "create_time");
    m.updateTime = Str(j, "update_time");
    m.persistent = Bool(j, "persistent");
    m.roomName = Str(j, "room_name");
    m.groupId = Str(j, "group_id");
    m.userIdOne = Str(j, "user_id_one");
    m.userIdTwo = Str(j, "user_id_two");
    return m;
}

ChannelMessageAck ReadChannelMessageAck(const json& j) {
    ChannelMessageAck a;
    a.channelId = Str(j, "channel_id");
    a.messageId = Str(j, "message_id");
    a.code = Int32(j, "code");
    a.username = Str(j, "username");
    a.createTime = Str(j, "create_time");
    a.updateTime = Str(j, "update_time");
    a.persistent = Bool(j, "persistent");
    a.roomName = Str(j, "room_name");
    return a;
}

GameServerError MakeError(GameServerErrorKind kind, std::string message, int status, int code) {
    GameServerError e;
    e.kind = kind;
    e.httpStatus = status;
    e.code = code;
    e.message = std::move(message);
    return e;
}

}  // namespace platform::gameserver_json
