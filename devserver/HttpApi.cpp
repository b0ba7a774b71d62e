#include "devserver/HttpApi.h"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/Groups.h"
#include "devserver/JsonText.h"
#include "devserver/Leaderboards.h"
#include "devserver/LuaRuntime.h"
#include "devserver/ServerCore.h"
#include "platform/codec/Base64.h"

namespace devserver {

namespace {

using nlohmann::json;

int StatusOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::Ok:
            return 200;
        case ErrorCode::InvalidArgument:
        case ErrorCode::FailedPrecondition:
            return 400;
        case ErrorCode::NotFound:
            return 404;
        case ErrorCode::AlreadyExists:
            return 409;
        case ErrorCode::PermissionDenied:
            return 403;
        case ErrorCode::ResourceExhausted:
            return 429;
        case ErrorCode::Unavailable:
            return 503;
        case ErrorCode::Unauthenticated:
            return 401;
        default:
            return 500;
    }
}

HttpResponse ErrorResponse(const ApiError& error) {
    return HttpApi::Error(error.code, error.message);
}

HttpResponse NotFound() {
    return HttpApi::Error(ErrorCode::NotFound, "Not found");
}

HttpResponse Ok(const json& body) {
    return {200, Dump(body)};
}

// A body that must be a JSON object; an empty body counts as {}. Anything
// else, one nested past MAX_JSON_DEPTH too, throws, which Handle answers as
// a bad request.
json ObjectBody(const std::string& body) {
    if (body.empty())
        return json::object();
    if (NestedTooDeeply(body))
        throw std::invalid_argument("body nested too deeply");
    json out = json::parse(body, nullptr, false);
    if (!out.is_object())
        throw std::invalid_argument("body");
    return out;
}

json VarsOf(const json& body) {
    auto it = body.find("vars");
    return it != body.end() && it->is_object() ? *it : json::object();
}

// An optional whole-number field; any other value throws and so becomes a
// bad-request reply.
int IntOf(const json& object, const char* key, int fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_number_integer() || *it < INT32_MIN || *it > INT32_MAX)
        throw std::invalid_argument(key);
    return it->get<int>();
}

bool FirstParam(const QueryParams& query, const char* name, std::string& out) {
    auto it = query.find(name);
    if (it == query.end() || it->second.empty())
        return false;
    out = it->second.front();
    return true;
}

bool ServerKeyValid(const std::string& authorization, const std::string& serverKey) {
    const std::string prefix = "Basic ";
    if (authorization.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string decoded;
    if (!platform::Base64::Decode(authorization.substr(prefix.size()), decoded))
        return false;
    return decoded.substr(0, decoded.find(':')) == serverKey;
}

bool KindOf(std::string_view name, AuthKind& kind) {
    static const std::pair<const char*, AuthKind> KINDS[] = {
        {"custom", AuthKind::Custom},
        {"device", AuthKind::Device},
        {"google", AuthKind::Google},
        {"gamecenter", AuthKind::GameCenter},
    };
    for (const auto& [text, k] : KINDS) {
        if (name == text) {
            kind = k;
            return true;
        }
    }
    return false;
}

bool BearerToken(const std::string& authorization, std::string& token) {
    const std::string prefix = "Bearer ";
    if (authorization.compare(0, prefix.size(), prefix) != 0)
        return false;
    token = authorization.substr(prefix.size());
    return !token.empty();
}

// One request as a route's handler sees it.
struct Call {
    const HttpRequest& request;
    const QueryParams& query;
    std::string parameter;  // what the route's trailing '*' matched
    Caller caller;          // empty for a server-to-server call and before sign-in
};

// Who may call a route, checked before its handler runs.
enum class Access {
    Anyone,
    ServerKey,         // the server key as basic auth: sign-in and refresh
    Session,           // a session token as bearer auth
    SessionOrHttpKey,  // a session, or the http key in the query for server-to-server calls
};

using Handler = HttpResponse (*)(ServerCore& core, const Call& call);

struct Route {
    std::string_view method;
    std::string_view path;  // a trailing '*' matches the rest of the path
    Access access;
    Handler handle;
};

bool PathMatches(std::string_view pattern, std::string_view path, std::string_view& parameter) {
    if (pattern.empty() || pattern.back() != '*') {
        parameter = {};
        return path == pattern;
    }
    pattern.remove_suffix(1);
    if (path.substr(0, pattern.size()) != pattern)
        return false;
    parameter = path.substr(pattern.size());
    return true;
}

HttpResponse Health(ServerCore&, const Call&) {
    return Ok(json::object());
}

HttpResponse SignIn(ServerCore& core, const Call& call) {
    const json body = ObjectBody(call.request.body);
    AuthKind kind;
    if (!KindOf(call.parameter, kind))
        return NotFound();
    std::string create = "true", username, id;
    FirstParam(call.query, "create", create);
    FirstParam(call.query, "username", username);
    json reply;
    ApiError error;
    if (!core.IdentityOf(kind, body, id, error) ||
        !core.Authenticate(kind, id, username, create != "false", VarsOf(body), reply, error))
        return ErrorResponse(error);
    return Ok(reply);
}

HttpResponse Refresh(ServerCore& core, const Call& call) {
    const json body = ObjectBody(call.request.body);
    json reply;
    ApiError error;
    if (!core.Refresh(StringOf(body, "token"), VarsOf(body), reply, error))
        return ErrorResponse(error);
    return Ok(reply);
}

HttpResponse CallProcedure(ServerCore& core, const Call& call) {
    const std::string& id = call.parameter;
    if (id.empty())
        return HttpApi::Error(ErrorCode::InvalidArgument, "RPC ID must be set");
    const bool unwrap = call.query.count("unwrap") != 0;
    std::string payload;
    if (call.request.method == "GET") {
        FirstParam(call.query, "payload", payload);
    } else if (unwrap) {
        payload = call.request.body;
    } else if (!call.request.body.empty()) {
        // The wrapped form carries the payload as one JSON string.
        const json body = json::parse(call.request.body, nullptr, false);
        if (!body.is_string())
            return HttpApi::Error(ErrorCode::InvalidArgument,
                                  "Unable to parse RPC payload, expected a JSON string.");
        payload = body.get<std::string>();
    }
    QueryParams params = call.query;
    params.erase("http_key");
    std::string result;
    ApiError error;
    if (!core.CallRpc(id, call.caller, payload, params, result, error))
        return ErrorResponse(error);
    if (unwrap)
        return {200, result};
    return Ok(ServerCore::RpcJson(id, result));
}

bool FindAccount(ServerCore& core, const Call& call, Account& account, HttpResponse& refusal) {
    if (core.Data().GetAccount(call.caller.userId, account))
        return true;
    refusal = HttpApi::Error(ErrorCode::NotFound, "Account not found.");
    return false;
}

HttpResponse GetAccount(ServerCore& core, const Call& call) {
    Account account;
    HttpResponse refusal;
    if (!FindAccount(core, call, account, refusal))
        return refusal;
    return Ok(core.AccountJson(account));
}

// The account as the update leaves it; false, with the refusal, when the
// update is malformed or its user name cannot be taken.
bool ApplyAccountUpdate(ServerCore& core, const json& body, Account& account,
                        HttpResponse& refusal) {
    const auto update = [&](const char* key, std::string& field) {
        if (auto it = body.find(key); it != body.end() && !it->is_null()) {
            if (!it->is_string()) {
                refusal = HttpApi::Error(ErrorCode::InvalidArgument, "Invalid request body.");
                return false;
            }
            field = it->get<std::string>();
        }
        return true;
    };
    const std::string oldName = account.username;
    if (!update("username", account.username) || !update("display_name", account.displayName) ||
        !update("avatar_url", account.avatarUrl) || !update("lang_tag", account.langTag) ||
        !update("location", account.location) || !update("timezone", account.timezone))
        return false;
    if (account.username.empty() || account.username.size() > 128) {
        refusal =
            HttpApi::Error(ErrorCode::InvalidArgument, "Username invalid, must be 1-128 bytes.");
        return false;
    }
    std::string other;
    if (account.username != oldName && core.Data().FindUserIdByUsername(account.username, other)) {
        refusal = HttpApi::Error(ErrorCode::AlreadyExists, "Username is already in use.");
        return false;
    }
    return true;
}

HttpResponse UpdateAccount(ServerCore& core, const Call& call) {
    Account account;
    HttpResponse refusal;
    if (!FindAccount(core, call, account, refusal))
        return refusal;
    json body = ObjectBody(call.request.body);
    // The route's own refusals come first: the module's hook may reserve
    // what the update takes (display names keep to the same reservation as
    // the name procedures), which a later refusal would leave held.
    if (Account checked = account; !ApplyAccountUpdate(core, body, checked, refusal))
        return refusal;
    ApiError error;
    if (!core.Lua().BeforeRequest("UpdateAccount", call.caller, body, error))
        return ErrorResponse(error);
    if (!ApplyAccountUpdate(core, body, account, refusal))
        return refusal;
    account.updateTime = core.NowSeconds();
    if (!core.Data().UpdateAccount(account))
        return HttpApi::Error(ErrorCode::Internal, "Error while trying to update account.");
    core.Lua().AfterRequest("UpdateAccount", call.caller, json::object(), body);
    return Ok(json::object());
}

HttpResponse ChangeLink(ServerCore& core, const Call& call, bool link) {
    AuthKind kind;
    if (!KindOf(call.parameter, kind))
        return NotFound();
    const json body = ObjectBody(call.request.body);
    std::string id;
    ApiError error;
    const std::string& user = call.caller.userId;
    if (!core.IdentityOf(kind, body, id, error) ||
        !(link ? core.Link(user, kind, id, error) : core.Unlink(user, kind, id, error)))
        return ErrorResponse(error);
    return Ok(json::object());
}

HttpResponse Link(ServerCore& core, const Call& call) {
    return ChangeLink(core, call, true);
}

HttpResponse Unlink(ServerCore& core, const Call& call) {
    return ChangeLink(core, call, false);
}

HttpResponse WriteStorage(ServerCore& core, const Call& call) {
    json body = ObjectBody(call.request.body);
    ApiError error;
    if (!core.Lua().BeforeRequest("WriteStorageObjects", call.caller, body, error))
        return ErrorResponse(error);
    std::vector<StorageObject> objects;
    for (const json& o : body.value("objects", json::array())) {
        StorageObject object;
        object.collection = o.value("collection", std::string());
        object.key = o.value("key", std::string());
        object.userId = call.caller.userId;
        object.value = o.value("value", std::string());
        object.version = o.value("version", std::string());
        object.permissionRead = IntOf(o, "permission_read", 1);
        object.permissionWrite = IntOf(o, "permission_write", 1);
        objects.push_back(std::move(object));
    }
    if (!core.WriteObjects(objects, true, error))
        return ErrorResponse(error);
    json acks = json::array();
    for (const StorageObject& o : objects)
        acks.push_back({{"collection", o.collection},
                        {"key", o.key},
                        {"user_id", o.userId},
                        {"version", o.version}});
    return Ok({{"acks", acks}});
}

// The "object_ids" of a read or delete body; an id without a user names the caller's object.
std::vector<StorageObject> ObjectIds(const Call& call) {
    const json body = ObjectBody(call.request.body);
    std::vector<StorageObject> ids;
    for (const json& o : body.value("object_ids", json::array())) {
        StorageObject id;
        id.collection = o.value("collection", std::string());
        id.key = o.value("key", std::string());
        id.userId = o.value("user_id", call.caller.userId);
        id.version = o.value("version", std::string());
        ids.push_back(std::move(id));
    }
    return ids;
}

HttpResponse ReadStorage(ServerCore& core, const Call& call) {
    json objects = json::array();
    for (const StorageObject& o : core.ReadObjects(ObjectIds(call), call.caller.userId, true))
        objects.push_back(core.ObjectJson(o));
    return Ok({{"objects", objects}});
}

HttpResponse DeleteStorage(ServerCore& core, const Call& call) {
    std::vector<StorageObject> ids = ObjectIds(call);
    // A client deletes only its own objects, whatever user the ids name.
    for (StorageObject& id : ids)
        id.userId = call.caller.userId;
    ApiError error;
    if (!core.DeleteObjects(ids, true, error))
        return ErrorResponse(error);
    return Ok(json::object());
}

HttpResponse ListNotifications(ServerCore& core, const Call& call) {
    std::string limitText = "100", cursor;
    FirstParam(call.query, "limit", limitText);
    FirstParam(call.query, "cacheable_cursor", cursor);
    int limit = 0;
    try {
        limit = std::stoi(limitText);
    } catch (const std::exception&) {
        limit = 0;
    }
    if (limit < 1 || limit > 100)
        return HttpApi::Error(ErrorCode::InvalidArgument,
                              "Invalid limit - limit must be between 1 and 100.");
    int64_t after = 0;
    if (!cursor.empty()) {
        std::string decoded;
        try {
            if (!Tokens::Base64UrlDecode(cursor, decoded))
                throw std::invalid_argument("cursor");
            after = std::stoll(decoded);
        } catch (const std::exception&) {
            return HttpApi::Error(ErrorCode::InvalidArgument, "Malformed cursor was used.");
        }
    }
    json list = json::array();
    int64_t last = after;
    for (const StoredNotification& n :
         core.Data().ListNotifications(call.caller.userId, after, limit)) {
        list.push_back(core.NotificationJson(n, true));
        last = n.sequence;
    }
    json reply = {{"notifications", list}};
    if (last > 0)
        reply["cacheable_cursor"] = Tokens::Base64UrlEncode(std::to_string(last));
    return Ok(reply);
}

HttpResponse DeleteNotifications(ServerCore& core, const Call& call) {
    auto it = call.query.find("ids");
    if (it != call.query.end() && !core.Data().DeleteNotifications(call.caller.userId, it->second))
        return HttpApi::Error(ErrorCode::Internal, "Could not delete notifications.");
    return Ok(json::object());
}

// A whole number of the query, fallback when absent; any other text throws
// and so becomes a bad-request reply.
int IntParam(const QueryParams& query, const char* name, int fallback) {
    std::string text;
    if (!FirstParam(query, name, text))
        return fallback;
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size())
        throw std::invalid_argument(name);
    return value;
}

// A group request goes through the module's before hook, which may refuse
// it or change it, and, once it succeeded, its after hook; run does the
// work on the request as the before hook left it.
using GroupWork = bool (*)(ServerCore& core, const Call& call, const json& request, json& reply,
                           ApiError& error);

HttpResponse GroupRequest(ServerCore& core, const Call& call, const char* name, json request,
                          GroupWork run) {
    ApiError error;
    if (!core.Lua().BeforeRequest(name, call.caller, request, error))
        return ErrorResponse(error);
    json reply = json::object();
    if (!run(core, call, request, reply, error))
        return ErrorResponse(error);
    core.Lua().AfterRequest(name, call.caller, reply, request);
    return Ok(reply);
}

// "<id>/<action>" of a group or user route; the action is empty for "<id>".
void SplitGroupPath(const std::string& parameter, std::string& id, std::string& action) {
    const size_t slash = parameter.find('/');
    id = parameter.substr(0, slash);
    action = slash == std::string::npos ? std::string() : parameter.substr(slash + 1);
}

Groups::Page PageOf(const json& request) {
    Groups::Page page;
    page.limit = IntOf(request, "limit", Groups::MAX_LIST_LIMIT);
    page.state = IntOf(request, "state", -1);
    if (auto it = request.find("cursor"); it != request.end() && !it->is_null())
        page.cursor = it->get<std::string>();
    return page;
}

json ListRequest(const Call& call, const char* idKey, const std::string& id) {
    json request = {{idKey, id}, {"limit", IntParam(call.query, "limit", Groups::MAX_LIST_LIMIT)}};
    if (std::string state; FirstParam(call.query, "state", state))
        request["state"] = IntParam(call.query, "state", -1);
    if (std::string cursor; FirstParam(call.query, "cursor", cursor))
        request["cursor"] = cursor;
    return request;
}

bool CreateGroupWork(ServerCore& core, const Call& call, const json& request, json& reply,
                     ApiError& error) {
    GroupRecord group;
    group.name = StringOf(request, "name");
    group.description = StringOf(request, "description");
    group.langTag = request.value("lang_tag", std::string("en"));
    group.avatarUrl = StringOf(request, "avatar_url");
    group.open = request.value("open", false);
    group.maxCount = IntOf(request, "max_count", 100);
    if (!Groups(core).Create(call.caller.userId, group, error))
        return false;
    reply = Groups::GroupJson(group);
    return true;
}

HttpResponse CreateGroup(ServerCore& core, const Call& call) {
    return GroupRequest(core, call, "CreateGroup", ObjectBody(call.request.body), CreateGroupWork);
}

bool ListGroupsWork(ServerCore& core, const Call&, const json& request, json& reply,
                    ApiError& error) {
    json list;
    std::string next;
    if (!Groups(core).List(StringOf(request, "name"), PageOf(request), list, next, error))
        return false;
    reply = {{"groups", std::move(list)}};
    if (!next.empty())
        reply["cursor"] = next;
    return true;
}

HttpResponse ListGroups(ServerCore& core, const Call& call) {
    json request = ListRequest(call, "name", std::string());
    if (std::string name; FirstParam(call.query, "name", name))
        request["name"] = name;
    request.erase("state");
    return GroupRequest(core, call, "ListGroups", std::move(request), ListGroupsWork);
}

bool ListUserGroupsWork(ServerCore& core, const Call&, const json& request, json& reply,
                        ApiError& error) {
    json list;
    std::string next;
    if (!Groups(core).ListUserGroups(StringOf(request, "user_id"), PageOf(request), false, list,
                                     next, error))
        return false;
    reply = {{"user_groups", std::move(list)}};
    if (!next.empty())
        reply["cursor"] = next;
    return true;
}

HttpResponse UserRoute(ServerCore& core, const Call& call) {
    std::string id, action;
    SplitGroupPath(call.parameter, id, action);
    if (action != "group")
        return NotFound();
    return GroupRequest(core, call, "ListUserGroups", ListRequest(call, "user_id", id),
                        ListUserGroupsWork);
}

bool ListGroupUsersWork(ServerCore& core, const Call&, const json& request, json& reply,
                        ApiError& error) {
    json list;
    std::string next;
    if (!Groups(core).ListUsers(StringOf(request, "group_id"), PageOf(request), false, list, next,
                                error))
        return false;
    reply = {{"group_users", std::move(list)}};
    if (!next.empty())
        reply["cursor"] = next;
    return true;
}

HttpResponse GroupGet(ServerCore& core, const Call& call) {
    std::string id, action;
    SplitGroupPath(call.parameter, id, action);
    if (action != "user")
        return NotFound();
    return GroupRequest(core, call, "ListGroupUsers", ListRequest(call, "group_id", id),
                        ListGroupUsersWork);
}

bool JoinGroupWork(ServerCore& core, const Call& call, const json& request, json&,
                   ApiError& error) {
    return Groups(core).Join(StringOf(request, "group_id"), call.caller.userId, error);
}

bool LeaveGroupWork(ServerCore& core, const Call& call, const json& request, json&,
                    ApiError& error) {
    return Groups(core).Leave(StringOf(request, "group_id"), call.caller.userId, error);
}

bool KickGroupUsersWork(ServerCore& core, const Call& call, const json& request, json&,
                        ApiError& error) {
    std::vector<std::string> ids;
    for (const json& id : request.value("user_ids", json::array()))
        ids.push_back(id.get<std::string>());
    return Groups(core).Kick(StringOf(request, "group_id"), call.caller.userId, ids, error);
}

HttpResponse GroupPost(ServerCore& core, const Call& call) {
    std::string id, action;
    SplitGroupPath(call.parameter, id, action);
    json request = {{"group_id", id}};
    if (action == "join")
        return GroupRequest(core, call, "JoinGroup", std::move(request), JoinGroupWork);
    if (action == "leave")
        return GroupRequest(core, call, "LeaveGroup", std::move(request), LeaveGroupWork);
    if (action == "kick") {
        json ids = json::array();
        if (auto it = call.query.find("user_ids"); it != call.query.end())
            for (const std::string& userId : it->second)
                ids.push_back(userId);
        request["user_ids"] = std::move(ids);
        return GroupRequest(core, call, "KickGroupUsers", std::move(request), KickGroupUsersWork);
    }
    return NotFound();
}

bool DeleteGroupWork(ServerCore& core, const Call& call, const json& request, json&,
                     ApiError& error) {
    return Groups(core).Delete(StringOf(request, "group_id"), call.caller.userId, error);
}

HttpResponse GroupDelete(ServerCore& core, const Call& call) {
    std::string id, action;
    SplitGroupPath(call.parameter, id, action);
    if (!action.empty())
        return NotFound();
    return GroupRequest(core, call, "DeleteGroup", {{"group_id", id}}, DeleteGroupWork);
}

// Leaderboard records. A player writes only its own record: the owner is
// always the caller, whatever the body says.

// A 64-bit score of a record write: decimal text, as the client sends
// 64-bit numbers, or a JSON number; absent is 0, anything else throws and
// so becomes a bad-request reply.
int64_t LeaderboardScoreOf(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return 0;
    if (it->is_number_integer() && !(it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX))
        return it->get<int64_t>();
    if (!it->is_string())
        throw std::invalid_argument(key);
    const std::string& text = it->get_ref<const std::string&>();
    size_t used = 0;
    const int64_t value = std::stoll(text, &used);
    if (used != text.size())
        throw std::invalid_argument(key);
    return value;
}

HttpResponse WriteLeaderboardRecord(ServerCore& core, const Call& call) {
    if (call.parameter.find('/') != std::string::npos)
        return NotFound();
    const json body = ObjectBody(call.request.body);
    std::string metadata;
    if (auto it = body.find("metadata"); it != body.end() && !it->is_null()) {
        if (!it->is_string())
            return HttpApi::Error(ErrorCode::InvalidArgument,
                                  "Metadata value must be JSON, if provided.");
        metadata = it->get<std::string>();
    }
    json record;
    ApiError error;
    if (!Leaderboards(core).Submit(
            call.parameter, call.caller.userId, LeaderboardScoreOf(body, "score"),
            LeaderboardScoreOf(body, "subscore"), metadata, true, record, error))
        return ErrorResponse(error);
    return Ok(record);
}

// "<id>" lists from the top (or the cursor), "<id>/owner/<owner id>" around
// an owner.
HttpResponse ListLeaderboardRecords(ServerCore& core, const Call& call) {
    const std::string& path = call.parameter;
    const size_t slash = path.find('/');
    const std::string id = path.substr(0, slash);
    const int limit = IntParam(call.query, "limit", 10);
    json reply;
    ApiError error;
    if (slash != std::string::npos) {
        const std::string rest = path.substr(slash + 1);
        const std::string prefix = "owner/";
        if (rest.compare(0, prefix.size(), prefix) != 0 || rest.size() == prefix.size() ||
            rest.find('/', prefix.size()) != std::string::npos)
            return NotFound();
        if (!Leaderboards(core).ListAroundOwner(id, rest.substr(prefix.size()), limit, reply,
                                                error))
            return ErrorResponse(error);
        return Ok(reply);
    }
    std::vector<std::string> owners;
    if (auto it = call.query.find("owner_ids"); it != call.query.end())
        owners = it->second;
    std::string cursor;
    FirstParam(call.query, "cursor", cursor);
    if (!Leaderboards(core).List(id, owners, limit, cursor, reply, error))
        return ErrorResponse(error);
    return Ok(reply);
}

// The game server's public routes that the client uses. The first route
// whose method and path match takes the request.
constexpr Route ROUTES[] = {
    {"GET", "/healthcheck", Access::Anyone, Health},
    {"POST", "/v2/account/authenticate/*", Access::ServerKey, SignIn},
    {"POST", "/v2/account/session/refresh", Access::ServerKey, Refresh},
    {"GET", "/v2/rpc/*", Access::SessionOrHttpKey, CallProcedure},
    {"POST", "/v2/rpc/*", Access::SessionOrHttpKey, CallProcedure},
    {"GET", "/v2/account", Access::Session, GetAccount},
    {"PUT", "/v2/account", Access::Session, UpdateAccount},
    {"POST", "/v2/account/link/*", Access::Session, Link},
    {"POST", "/v2/account/unlink/*", Access::Session, Unlink},
    {"PUT", "/v2/storage", Access::Session, WriteStorage},
    {"POST", "/v2/storage", Access::Session, ReadStorage},
    {"PUT", "/v2/storage/delete", Access::Session, DeleteStorage},
    {"GET", "/v2/notification", Access::Session, ListNotifications},
    {"DELETE", "/v2/notification", Access::Session, DeleteNotifications},
    {"GET", "/v2/group", Access::Session, ListGroups},
    {"POST", "/v2/group", Access::Session, CreateGroup},
    {"GET", "/v2/user/*", Access::Session, UserRoute},
    {"GET", "/v2/group/*", Access::Session, GroupGet},
    {"POST", "/v2/group/*", Access::Session, GroupPost},
    {"DELETE", "/v2/group/*", Access::Session, GroupDelete},
    {"POST", "/v2/leaderboard/*", Access::Session, WriteLeaderboardRecord},
    {"GET", "/v2/leaderboard/*", Access::Session, ListLeaderboardRecords},
};

}  // namespace

HttpResponse HttpApi::Error(ErrorCode code, const std::string& message) {
    return {StatusOf(code),
            Dump({{"error", message}, {"code", static_cast<int>(code)}, {"message", message}})};
}

bool HttpApi::PercentDecode(std::string_view text, std::string& out, bool plusIsSpace) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size())
                return false;
            const auto hex = [](char h) -> int {
                if (h >= '0' && h <= '9')
                    return h - '0';
                if (h >= 'a' && h <= 'f')
                    return h - 'a' + 10;
                if (h >= 'A' && h <= 'F')
                    return h - 'A' + 10;
                return -1;
            };
            const int hi = hex(text[i + 1]);
            const int lo = hex(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            result.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            result.push_back(' ');
        } else {
            result.push_back(c);
        }
    }
    out = std::move(result);
    return true;
}

bool HttpApi::SplitTarget(const std::string& target, std::string& path, QueryParams& query) {
    const size_t q = target.find('?');
    if (!PercentDecode(std::string_view(target).substr(0, q), path, false))
        return false;
    if (q == std::string::npos)
        return true;
    std::string_view rest = std::string_view(target).substr(q + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty())
            continue;
        const size_t eq = pair.find('=');
        std::string name, value;
        if (!PercentDecode(pair.substr(0, eq), name, true) ||
            (eq != std::string_view::npos && !PercentDecode(pair.substr(eq + 1), value, true)))
            return false;
        query[name].push_back(value);
    }
    return true;
}

namespace {

// Fills the call's caller; false, with the reply, when the request may not
// make the call.
bool Authorize(ServerCore& core, Access access, Call& call, HttpResponse& refusal) {
    const std::string& authorization = call.request.authorization;
    const DevServerOptions& options = core.Options();
    switch (access) {
        case Access::Anyone:
            return true;
        case Access::ServerKey:
            if (authorization.empty())
                refusal = HttpApi::Error(ErrorCode::Unauthenticated, "Server key required");
            else if (!ServerKeyValid(authorization, options.serverKey))
                refusal = HttpApi::Error(ErrorCode::Unauthenticated, "Server key invalid");
            else
                return true;
            return false;
        case Access::SessionOrHttpKey:
            if (std::string key; FirstParam(call.query, "http_key", key)) {
                if (key == options.httpKey)
                    return true;
                refusal = HttpApi::Error(ErrorCode::Unauthenticated, "HTTP key invalid");
                return false;
            }
            [[fallthrough]];
        case Access::Session:
            break;
    }
    std::string token;
    TokenClaims claims;
    if (!BearerToken(authorization, token))
        refusal = HttpApi::Error(ErrorCode::Unauthenticated, "Auth token required");
    else if (!core.VerifySession(token, claims))
        refusal = HttpApi::Error(ErrorCode::Unauthenticated, "Auth token invalid");
    else {
        call.caller = CallerOf(claims);
        return true;
    }
    return false;
}

}  // namespace

HttpResponse HttpApi::Handle(const HttpRequest& request) {
    try {
        return Dispatch(request);
    } catch (const std::exception&) {
        // A body of the right shape but with a field of the wrong type.
        return Error(ErrorCode::InvalidArgument, "Invalid request body.");
    }
}

HttpResponse HttpApi::Dispatch(const HttpRequest& request) {
    std::string path;
    QueryParams query;
    if (!SplitTarget(request.target, path, query))
        return Error(ErrorCode::InvalidArgument, "Invalid request target.");
    Call call{request, query, {}, {}};
    const Route* route = nullptr;
    bool procedurePath = false;
    for (const Route& r : ROUTES) {
        std::string_view parameter;
        if (!PathMatches(r.path, path, parameter))
            continue;
        procedurePath = procedurePath || r.access == Access::SessionOrHttpKey;
        if (r.method == request.method) {
            route = &r;
            call.parameter = std::string(parameter);
            break;
        }
    }
    // A request that no route takes is authenticated all the same, as the
    // game server does: without a session it is refused, with one it is not
    // found.
    const Access access = route           ? route->access
                          : procedurePath ? Access::SessionOrHttpKey
                                          : Access::Session;
    HttpResponse refusal;
    if (!Authorize(m_core, access, call, refusal))
        return refusal;
    if (route == nullptr)
        return NotFound();
    return route->handle(m_core, call);
}

}  // namespace devserver
