#include "devserver/LuaRuntime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include <lua5.1/lua.hpp>
#include <nlohmann/json.hpp>

#include "devserver/Matches.h"
#include "devserver/ServerCore.h"
#include "platform/codec/Base64.h"

namespace devserver {

// Lua raises errors with longjmp, which skips C++ destructors. Every nk
// function therefore does its work in an Impl that reports failure through
// err, and only the thin wrapper, with no C++ object alive, raises.
namespace {

using Impl = int (*)(lua_State*, ServerCore&, std::string&);

const char* const RPC_TABLE = "devserver.rpcs";
constexpr int MAX_DEPTH = 64;

template <Impl F>
int Wrap(lua_State* L) {
    int results;
    {
        auto* core = static_cast<ServerCore*>(lua_touserdata(L, lua_upvalueindex(1)));
        std::string err;
        results = F(L, *core, err);
        if (results < 0)
            lua_pushlstring(L, err.data(), err.size());
    }
    if (results < 0)
        return lua_error(L);
    return results;
}

// Lua numbers are doubles; out-of-range ones clamp instead of overflowing.
int ToInt(double n) {
    if (!(n == n))
        return 0;
    return static_cast<int>(std::clamp(n, -2147483648.0, 2147483647.0));
}

std::string ToText(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

// The field of the table at index (absolute), pushed; raw, so metatables of
// module tables cannot run here.
void RawField(lua_State* L, int index, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, index);
}

bool StringField(lua_State* L, int index, const char* name, std::string& out, bool required,
                 std::string& err) {
    RawField(L, index, name);
    const int type = lua_type(L, -1);
    bool ok = true;
    if (type == LUA_TSTRING)
        out = ToText(L, -1);
    else if (type != LUA_TNIL || required) {
        err = std::string("expects a string field ") + name;
        ok = false;
    }
    lua_pop(L, 1);
    return ok;
}

bool IntField(lua_State* L, int index, const char* name, int& out, std::string& err) {
    RawField(L, index, name);
    bool ok = true;
    if (lua_type(L, -1) == LUA_TNUMBER)
        out = ToInt(lua_tonumber(L, -1));
    else if (!lua_isnil(L, -1)) {
        err = std::string("expects a number field ") + name;
        ok = false;
    }
    lua_pop(L, 1);
    return ok;
}

void SetString(lua_State* L, const char* name, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, name);
}

void SetNumber(lua_State* L, const char* name, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
}

void PushJson(lua_State* L, const nlohmann::json& value, int depth) {
    lua_checkstack(L, 4);
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            lua_createtable(L, 0, static_cast<int>(value.size()));
            if (depth < MAX_DEPTH) {
                for (auto it = value.begin(); it != value.end(); ++it) {
                    lua_pushlstring(L, it.key().data(), it.key().size());
                    PushJson(L, it.value(), depth + 1);
                    lua_rawset(L, -3);
                }
            }
            break;
        case nlohmann::json::value_t::array: {
            lua_createtable(L, static_cast<int>(value.size()), 0);
            int i = 1;
            if (depth < MAX_DEPTH) {
                for (const auto& item : value) {
                    PushJson(L, item, depth + 1);
                    lua_rawseti(L, -2, i++);
                }
            }
            break;
        }
        case nlohmann::json::value_t::string: {
            const auto& s = value.get_ref<const std::string&>();
            lua_pushlstring(L, s.data(), s.size());
            break;
        }
        case nlohmann::json::value_t::boolean:
            lua_pushboolean(L, value.get<bool>());
            break;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            lua_pushnumber(L, value.get<double>());
            break;
        default:
            lua_pushnil(L);
            break;
    }
}

bool ToJson(lua_State* L, int index, int depth, nlohmann::json& out, std::string& err) {
    if (depth > MAX_DEPTH) {
        err = "value nested too deeply";
        return false;
    }
    if (index < 0)
        index = lua_gettop(L) + index + 1;
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            out = nullptr;
            return true;
        case LUA_TBOOLEAN:
            out = lua_toboolean(L, index) != 0;
            return true;
        case LUA_TNUMBER: {
            const double n = lua_tonumber(L, index);
            if (!std::isfinite(n)) {
                err = "cannot encode a number that is not finite";
                return false;
            }
            if (n == std::floor(n) && std::fabs(n) < 9.0e15)
                out = static_cast<int64_t>(n);
            else
                out = n;
            return true;
        }
        case LUA_TSTRING:
            out = ToText(L, index);
            return true;
        case LUA_TTABLE: {
            lua_checkstack(L, 4);
            size_t count = 0;
            bool sequence = true;
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                ++count;
                if (lua_type(L, -2) != LUA_TNUMBER) {
                    sequence = false;
                } else {
                    const double k = lua_tonumber(L, -2);
                    if (k != std::floor(k) || k < 1)
                        sequence = false;
                }
                lua_pop(L, 1);
            }
            if (sequence && count > 0 && lua_objlen(L, index) != count)
                sequence = false;
            if (sequence && count > 0) {
                out = nlohmann::json::array();
                for (size_t i = 1; i <= count; ++i) {
                    lua_rawgeti(L, index, static_cast<int>(i));
                    nlohmann::json item;
                    const bool ok = ToJson(L, -1, depth + 1, item, err);
                    lua_pop(L, 1);
                    if (!ok)
                        return false;
                    out.push_back(std::move(item));
                }
                return true;
            }
            out = nlohmann::json::object();
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                const int keyType = lua_type(L, -2);
                if (keyType != LUA_TSTRING && keyType != LUA_TNUMBER) {
                    lua_pop(L, 2);
                    err = "cannot encode a table key that is not a string or number";
                    return false;
                }
                // lua_tolstring would turn a number key into a string in place
                // and break lua_next, so convert a copy.
                lua_pushvalue(L, -2);
                const std::string key = ToText(L, -1);
                lua_pop(L, 1);
                nlohmann::json item;
                if (!ToJson(L, -1, depth + 1, item, err)) {
                    lua_pop(L, 2);
                    return false;
                }
                out[key] = std::move(item);
                lua_pop(L, 1);
            }
            return true;
        }
        default:
            err =
                std::string("cannot encode a value of type ") + lua_typename(L, lua_type(L, index));
            return false;
    }
}

std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int NkJsonEncode(lua_State* L, ServerCore&, std::string& err) {
    nlohmann::json value;
    if (!ToJson(L, 1, 0, value, err))
        return -1;
    const std::string text = Dump(value);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int NkJsonDecode(lua_State* L, ServerCore&, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "expects a JSON string";
        return -1;
    }
    const nlohmann::json value = nlohmann::json::parse(ToText(L, 1), nullptr, false);
    if (value.is_discarded()) {
        err = "failed to decode JSON";
        return -1;
    }
    PushJson(L, value, 0);
    return 1;
}

int NkRegisterRpc(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TFUNCTION || lua_type(L, 2) != LUA_TSTRING) {
        err = "register_rpc expects a function and an id";
        return -1;
    }
    const std::string id = LuaRuntime::NormalizeId(ToText(L, 2));
    lua_getfield(L, LUA_REGISTRYINDEX, RPC_TABLE);
    lua_pushlstring(L, id.data(), id.size());
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    core.LogInfo("Registered RPC function " + id);
    return 0;
}

// Reads one storage entry of the list at index 1, the entry on top of the stack.
bool ReadStorageEntry(lua_State* L, bool withValue, StorageObject& o, std::string& err) {
    const int t = lua_gettop(L);
    if (lua_type(L, t) != LUA_TTABLE) {
        err = "expects a list of storage tables";
        return false;
    }
    if (!StringField(L, t, "collection", o.collection, true, err) ||
        !StringField(L, t, "key", o.key, true, err) ||
        !StringField(L, t, "user_id", o.userId, false, err) ||
        !StringField(L, t, "version", o.version, false, err) ||
        !IntField(L, t, "permission_read", o.permissionRead, err) ||
        !IntField(L, t, "permission_write", o.permissionWrite, err))
        return false;
    if (withValue) {
        RawField(L, t, "value");
        nlohmann::json value;
        const bool ok = lua_type(L, -1) == LUA_TTABLE && ToJson(L, -1, 0, value, err);
        lua_pop(L, 1);
        if (!ok || !value.is_object()) {
            if (err.empty())
                err = "expects value to be a table";
            return false;
        }
        o.value = Dump(value);
    }
    return true;
}

bool ReadStorageList(lua_State* L, bool withValue, std::vector<StorageObject>& list,
                     std::string& err) {
    if (lua_type(L, 1) != LUA_TTABLE) {
        err = "expects a list of storage tables";
        return false;
    }
    const size_t n = lua_objlen(L, 1);
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        StorageObject o;
        const bool ok = ReadStorageEntry(L, withValue, o, err);
        lua_pop(L, 1);
        if (!ok)
            return false;
        list.push_back(std::move(o));
    }
    return true;
}

int NkStorageRead(lua_State* L, ServerCore& core, std::string& err) {
    std::vector<StorageObject> ids;
    if (!ReadStorageList(L, false, ids, err))
        return -1;
    const auto objects = core.ReadObjects(ids, std::string(), false);
    lua_createtable(L, static_cast<int>(objects.size()), 0);
    int i = 1;
    for (const StorageObject& o : objects) {
        lua_createtable(L, 0, 9);
        SetString(L, "collection", o.collection);
        SetString(L, "key", o.key);
        SetString(L, "user_id", o.userId);
        SetString(L, "version", o.version);
        SetNumber(L, "permission_read", o.permissionRead);
        SetNumber(L, "permission_write", o.permissionWrite);
        SetNumber(L, "create_time", static_cast<double>(o.createTime));
        SetNumber(L, "update_time", static_cast<double>(o.updateTime));
        PushJson(L, nlohmann::json::parse(o.value, nullptr, false), 0);
        lua_setfield(L, -2, "value");
        lua_rawseti(L, -2, i++);
    }
    return 1;
}

int NkStorageWrite(lua_State* L, ServerCore& core, std::string& err) {
    std::vector<StorageObject> objects;
    if (!ReadStorageList(L, true, objects, err))
        return -1;
    ApiError error;
    if (!core.WriteObjects(objects, false, error)) {
        err = error.message;
        return -1;
    }
    lua_createtable(L, static_cast<int>(objects.size()), 0);
    int i = 1;
    for (const StorageObject& o : objects) {
        lua_createtable(L, 0, 4);
        SetString(L, "collection", o.collection);
        SetString(L, "key", o.key);
        SetString(L, "user_id", o.userId);
        SetString(L, "version", o.version);
        lua_rawseti(L, -2, i++);
    }
    return 1;
}

int NkStorageDelete(lua_State* L, ServerCore& core, std::string& err) {
    std::vector<StorageObject> ids;
    if (!ReadStorageList(L, false, ids, err))
        return -1;
    ApiError error;
    if (!core.DeleteObjects(ids, false, error)) {
        err = error.message;
        return -1;
    }
    return 0;
}

int NkNotificationSend(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING || lua_type(L, 2) != LUA_TSTRING ||
        lua_type(L, 3) != LUA_TTABLE || lua_type(L, 4) != LUA_TNUMBER) {
        err = "notification_send expects user_id, subject, content table and code";
        return -1;
    }
    nlohmann::json content;
    if (!ToJson(L, 3, 0, content, err))
        return -1;
    const std::string sender = lua_type(L, 5) == LUA_TSTRING ? ToText(L, 5) : std::string();
    const bool persistent = lua_toboolean(L, 6) != 0;
    if (!core.SendNotification(ToText(L, 1), ToText(L, 2),
                               Dump(content.is_object() ? content : nlohmann::json::object()),
                               ToInt(lua_tonumber(L, 4)), sender, persistent)) {
        err = "failed to send notification";
        return -1;
    }
    return 0;
}

int NkAccountGetId(lua_State* L, ServerCore& core, std::string& err) {
    Account a;
    if (lua_type(L, 1) != LUA_TSTRING || !core.Data().GetAccount(ToText(L, 1), a)) {
        err = "account not found";
        return -1;
    }
    lua_createtable(L, 0, 6);
    lua_createtable(L, 0, 12);
    SetString(L, "user_id", a.id);
    SetString(L, "username", a.username);
    SetString(L, "display_name", a.displayName);
    SetString(L, "avatar_url", a.avatarUrl);
    SetString(L, "lang_tag", a.langTag);
    SetString(L, "location", a.location);
    SetString(L, "timezone", a.timezone);
    SetNumber(L, "create_time", static_cast<double>(a.createTime));
    SetNumber(L, "update_time", static_cast<double>(a.updateTime));
    PushJson(L, nlohmann::json::parse(a.metadata, nullptr, false), 0);
    lua_setfield(L, -2, "metadata");
    lua_setfield(L, -2, "user");
    SetString(L, "custom_id", a.customId);
    lua_createtable(L, static_cast<int>(a.devices.size()), 0);
    int i = 1;
    for (const std::string& d : a.devices) {
        lua_createtable(L, 0, 1);
        SetString(L, "id", d);
        lua_rawseti(L, -2, i++);
    }
    lua_setfield(L, -2, "devices");
    lua_newtable(L);
    lua_setfield(L, -2, "wallet");
    return 1;
}

int NkTime(lua_State* L, ServerCore& core, std::string&) {
    lua_pushnumber(L, static_cast<double>(core.NowMs()));
    return 1;
}

int NkUuidV4(lua_State* L, ServerCore& core, std::string&) {
    const std::string id = core.NewUuid();
    lua_pushlstring(L, id.data(), id.size());
    return 1;
}

int NkLoggerInfo(lua_State* L, ServerCore& core, std::string&) {
    core.LogInfo(ToText(L, 1));
    return 0;
}

int NkLoggerError(lua_State* L, ServerCore& core, std::string&) {
    core.LogError(ToText(L, 1));
    return 0;
}

int NkBase64Encode(lua_State* L, ServerCore&, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "base64_encode expects a string";
        return -1;
    }
    std::string text = platform::Base64::Encode(ToText(L, 1));
    if (lua_gettop(L) >= 2 && !lua_toboolean(L, 2)) {
        while (!text.empty() && text.back() == '=')
            text.pop_back();
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int NkBase64Decode(lua_State* L, ServerCore&, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "base64_decode expects a string";
        return -1;
    }
    std::string text = ToText(L, 1);
    if (lua_gettop(L) >= 2 && !lua_toboolean(L, 2)) {
        while (text.size() % 4 != 0)
            text.push_back('=');
    }
    std::string out;
    if (!platform::Base64::Decode(text, out)) {
        err = "failed to decode base64";
        return -1;
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int NkAccountUpdateId(lua_State* L, ServerCore& core, std::string& err) {
    Account a;
    if (lua_type(L, 1) != LUA_TSTRING || !core.Data().GetAccount(ToText(L, 1), a)) {
        err = "account not found";
        return -1;
    }
    if (!lua_isnoneornil(L, 2)) {
        nlohmann::json metadata;
        if (lua_type(L, 2) != LUA_TTABLE || !ToJson(L, 2, 0, metadata, err))
            return -1;
        a.metadata = Dump(metadata.is_object() ? metadata : nlohmann::json::object());
    }
    // Positional, as the runtime takes them; nil leaves a field as it is.
    std::string* const fields[] = {&a.username, &a.displayName, &a.timezone,
                                   &a.location, &a.langTag,     &a.avatarUrl};
    const std::string oldName = a.username;
    for (int i = 0; i < 6; ++i) {
        const int index = 3 + i;
        if (lua_isnoneornil(L, index))
            continue;
        if (lua_type(L, index) != LUA_TSTRING) {
            err = "account_update_id expects strings or nil";
            return -1;
        }
        *fields[i] = ToText(L, index);
    }
    std::string other;
    if (a.username.empty() || a.username.size() > 128 ||
        (a.username != oldName && core.Data().FindUserIdByUsername(a.username, other))) {
        err = "username invalid or already in use";
        return -1;
    }
    a.updateTime = core.NowSeconds();
    if (!core.Data().UpdateAccount(a)) {
        err = "failed to update account";
        return -1;
    }
    return 0;
}

int NkMatchCreate(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "match_create expects a module name";
        return -1;
    }
    nlohmann::json params = nlohmann::json::object();
    if (!lua_isnoneornil(L, 2) && !ToJson(L, 2, 0, params, err))
        return -1;
    std::string id;
    if (!core.AllMatches().CreateAuthoritative(ToText(L, 1), params, id, err))
        return -1;
    lua_pushlstring(L, id.data(), id.size());
    return 1;
}

int NkMatchGet(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "match_get expects a match id";
        return -1;
    }
    nlohmann::json match;
    if (!core.AllMatches().Describe(ToText(L, 1), match))
        lua_pushnil(L);
    else
        PushJson(L, match, 0);
    return 1;
}

int NkMatchSignal(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING || lua_type(L, 2) != LUA_TSTRING) {
        err = "match_signal expects a match id and a string";
        return -1;
    }
    std::string result;
    if (!core.AllMatches().Signal(ToText(L, 1), ToText(L, 2), result, err))
        return -1;
    lua_pushlstring(L, result.data(), result.size());
    return 1;
}

// A presence list argument: nil and an empty table both mean "everyone".
bool PresenceArgument(lua_State* L, int index, nlohmann::json& out, std::string& err) {
    out = nullptr;
    if (lua_isnoneornil(L, index))
        return true;
    if (lua_type(L, index) != LUA_TTABLE || !ToJson(L, index, 0, out, err)) {
        if (err.empty())
            err = "expects a list of presences";
        return false;
    }
    if (out.empty())
        out = nullptr;
    else if (!out.is_array()) {
        err = "expects a list of presences";
        return false;
    }
    return true;
}

// Dispatcher functions carry the match id as their second upvalue.
std::string DispatcherMatch(lua_State* L) {
    return ToText(L, lua_upvalueindex(2));
}

int DispatcherBroadcast(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TNUMBER) {
        err = "broadcast_message expects an op code";
        return -1;
    }
    const double op = lua_tonumber(L, 1);
    std::string data;
    if (lua_type(L, 2) == LUA_TSTRING) {
        data = ToText(L, 2);
    } else if (!lua_isnoneornil(L, 2)) {
        err = "broadcast_message expects data as a string";
        return -1;
    }
    nlohmann::json presences, sender;
    if (!PresenceArgument(L, 3, presences, err))
        return -1;
    if (!lua_isnoneornil(L, 4) && (lua_type(L, 4) != LUA_TTABLE || !ToJson(L, 4, 0, sender, err))) {
        if (err.empty())
            err = "broadcast_message expects the sender as a presence";
        return -1;
    }
    if (!(op == std::floor(op)) || std::fabs(op) > 9.0e15) {
        err = "broadcast_message expects a whole op code";
        return -1;
    }
    if (!core.AllMatches().Broadcast(DispatcherMatch(L), static_cast<int64_t>(op), data, presences,
                                     sender, err))
        return -1;
    return 0;
}

int DispatcherKick(lua_State* L, ServerCore& core, std::string& err) {
    nlohmann::json presences;
    if (!PresenceArgument(L, 1, presences, err))
        return -1;
    if (presences.is_null())
        return 0;
    if (!core.AllMatches().Kick(DispatcherMatch(L), presences, err))
        return -1;
    return 0;
}

int DispatcherLabel(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "match_label_update expects a string";
        return -1;
    }
    if (!core.AllMatches().UpdateLabel(DispatcherMatch(L), ToText(L, 1), err))
        return -1;
    return 0;
}

struct NkFunction {
    const char* name;
    lua_CFunction function;
};

const NkFunction NK_FUNCTIONS[] = {
    {"register_rpc", Wrap<NkRegisterRpc>},
    {"json_encode", Wrap<NkJsonEncode>},
    {"json_decode", Wrap<NkJsonDecode>},
    {"storage_read", Wrap<NkStorageRead>},
    {"storage_write", Wrap<NkStorageWrite>},
    {"storage_delete", Wrap<NkStorageDelete>},
    {"notification_send", Wrap<NkNotificationSend>},
    {"account_get_id", Wrap<NkAccountGetId>},
    {"account_update_id", Wrap<NkAccountUpdateId>},
    {"match_create", Wrap<NkMatchCreate>},
    {"match_get", Wrap<NkMatchGet>},
    {"match_signal", Wrap<NkMatchSignal>},
    {"time", Wrap<NkTime>},
    {"uuid_v4", Wrap<NkUuidV4>},
    {"logger_info", Wrap<NkLoggerInfo>},
    {"logger_warn", Wrap<NkLoggerInfo>},
    {"logger_error", Wrap<NkLoggerError>},
    {"base64_encode", Wrap<NkBase64Encode>},
    {"base64_decode", Wrap<NkBase64Decode>},
};

const NkFunction DISPATCHER_FUNCTIONS[] = {
    {"broadcast_message", Wrap<DispatcherBroadcast>},
    {"match_kick", Wrap<DispatcherKick>},
    {"match_label_update", Wrap<DispatcherLabel>},
};

const char* const HANDLER_FUNCTIONS[] = {
    "match_init", "match_join_attempt", "match_join",   "match_leave",
    "match_loop", "match_terminate",    "match_signal",
};

void PushMatchContext(lua_State* L, const LuaMatch& match) {
    lua_createtable(L, 0, 6);
    lua_newtable(L);
    lua_setfield(L, -2, "env");
    SetString(L, "execution_mode", "match");
    SetString(L, "match_id", match.matchId);
    SetString(L, "match_node", "devserver");
    SetString(L, "match_label", match.label);
    SetNumber(L, "match_tick_rate", match.tickRate);
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

ErrorCode CodeFromNumber(int code) {
    switch (code) {
        case 3:
        case 5:
        case 6:
        case 7:
        case 9:
        case 16:
            return static_cast<ErrorCode>(code);
        default:
            return ErrorCode::Internal;
    }
}

}  // namespace

LuaRuntime::LuaRuntime(ServerCore& core) : m_core(core) {}

LuaRuntime::~LuaRuntime() {
    if (m_state)
        lua_close(m_state);
}

std::string LuaRuntime::NormalizeId(const std::string& id) {
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

void LuaRuntime::CreateState() {
    m_state = luaL_newstate();
    lua_State* L = m_state;
    // The runtime's sandbox: no io, os or debug, no loading of files or C
    // libraries except through require of the module's own files.
    OpenLibrary(L, luaopen_base, "");
    OpenLibrary(L, luaopen_package, LUA_LOADLIBNAME);
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    for (const char* name : {"dofile", "loadfile"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, "package");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    lua_getfield(L, -1, "loaders");
    for (int i : {4, 3}) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 1);

    // require("nakama") answers the nk table, as in the game server.
    lua_getfield(L, -1, "loaded");
    lua_newtable(L);
    for (const NkFunction& f : NK_FUNCTIONS) {
        lua_pushlightuserdata(L, &m_core);
        lua_pushcclosure(L, f.function, 1);
        lua_setfield(L, -2, f.name);
    }
    lua_setfield(L, -2, "nakama");
    lua_pop(L, 2);

    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, RPC_TABLE);
}

bool LuaRuntime::LoadModules(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "module folder not found: " + dir;
        return false;
    }
    if (!m_state)
        CreateState();
    lua_State* L = m_state;
    std::vector<std::string> modules;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lua")
            continue;
        std::string name = fs::relative(entry.path(), dir).replace_extension().generic_string();
        std::replace(name.begin(), name.end(), '/', '.');
        modules.push_back(name);
    }
    std::sort(modules.begin(), modules.end());

    lua_getglobal(L, "package");
    const std::string path = (fs::path(dir) / "?.lua").string();
    lua_pushlstring(L, path.data(), path.size());
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);

    for (const std::string& name : modules) {
        lua_getglobal(L, "require");
        lua_pushlstring(L, name.data(), name.size());
        if (lua_pcall(L, 1, 0, 0) != 0) {
            error = "module " + name + ": " + ToText(L, -1);
            lua_pop(L, 1);
            return false;
        }
        m_core.LogInfo("Loaded Lua module " + name);
    }
    return true;
}

bool LuaRuntime::HasRpc(const std::string& id) const {
    if (!m_state)
        return false;
    lua_State* L = m_state;
    lua_getfield(L, LUA_REGISTRYINDEX, RPC_TABLE);
    const std::string key = NormalizeId(id);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    const bool found = lua_isfunction(L, -1);
    lua_pop(L, 2);
    return found;
}

bool LuaRuntime::Call(const std::string& id, const Caller& caller, const std::string& payload,
                      const std::map<std::string, std::vector<std::string>>& query,
                      std::string& result, ApiError& error) {
    if (!HasRpc(id)) {
        error = {ErrorCode::NotFound, "RPC function not found"};
        return false;
    }
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, RPC_TABLE);
    const std::string key = NormalizeId(id);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);

    lua_createtable(L, 0, 9);
    SetString(L, "execution_mode", "rpc");
    lua_newtable(L);
    lua_setfield(L, -2, "env");
    if (!caller.userId.empty()) {
        SetString(L, "user_id", caller.userId);
        SetString(L, "username", caller.username);
        SetNumber(L, "user_session_exp", static_cast<double>(caller.expiresAt));
        if (!caller.sessionId.empty())
            SetString(L, "session_id", caller.sessionId);
        PushJson(L, caller.vars, 0);
        lua_setfield(L, -2, "vars");
    }
    lua_newtable(L);
    for (const auto& [name, values] : query) {
        lua_createtable(L, static_cast<int>(values.size()), 0);
        int i = 1;
        for (const std::string& v : values) {
            lua_pushlstring(L, v.data(), v.size());
            lua_rawseti(L, -2, i++);
        }
        lua_setfield(L, -2, name.c_str());
    }
    lua_setfield(L, -2, "query_params");
    lua_pushlstring(L, payload.data(), payload.size());

    bool ok = true;
    if (lua_pcall(L, 2, 1, 0) != 0) {
        ok = false;
        if (lua_type(L, -1) == LUA_TTABLE) {
            lua_rawgeti(L, -1, 1);
            lua_rawgeti(L, -2, 2);
            error.message = ToText(L, -2);
            error.code = lua_type(L, -1) == LUA_TNUMBER ? CodeFromNumber(ToInt(lua_tonumber(L, -1)))
                                                        : ErrorCode::Internal;
            lua_pop(L, 2);
        } else {
            error = {ErrorCode::Internal, ToText(L, -1)};
        }
        m_core.LogError("RPC " + key + " failed: " + error.message);
    } else if (lua_isnil(L, -1)) {
        result.clear();
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        result = ToText(L, -1);
    } else {
        ok = false;
        error = {ErrorCode::Internal,
                 "Runtime function returned invalid data - only allowed "
                 "one return value of type string."};
    }
    lua_settop(L, top);
    return ok;
}

bool LuaRuntime::MatchInit(const std::string& module, const std::string& matchId,
                           const nlohmann::json& params, LuaMatch& match, std::string& error) {
    if (!m_state) {
        error = "no server module is loaded";
        return false;
    }
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    lua_getglobal(L, "require");
    lua_pushlstring(L, module.data(), module.size());
    if (lua_pcall(L, 1, 1, 0) != 0) {
        error = "match handler " + module + ": " + ToText(L, -1);
        lua_settop(L, top);
        return false;
    }
    if (lua_type(L, -1) != LUA_TTABLE) {
        error = "module " + module + " is not a match handler";
        lua_settop(L, top);
        return false;
    }
    for (const char* name : HANDLER_FUNCTIONS) {
        RawField(L, top + 1, name);
        const bool ok = lua_isfunction(L, -1);
        lua_pop(L, 1);
        if (!ok) {
            error = "match handler " + module + " lacks " + name;
            lua_settop(L, top);
            return false;
        }
    }
    match.matchId = matchId;
    match.handler = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_createtable(L, 0, 3);
    for (const NkFunction& f : DISPATCHER_FUNCTIONS) {
        lua_pushlightuserdata(L, &m_core);
        lua_pushlstring(L, matchId.data(), matchId.size());
        lua_pushcclosure(L, f.function, 2);
        lua_setfield(L, -2, f.name);
    }
    match.dispatcher = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_rawgeti(L, LUA_REGISTRYINDEX, match.handler);
    RawField(L, lua_gettop(L), "match_init");
    lua_remove(L, -2);
    PushMatchContext(L, match);
    PushJson(L, params.is_null() ? nlohmann::json::object() : params, 0);
    if (lua_pcall(L, 2, 3, 0) != 0) {
        error = "match_init: " + ToText(L, -1);
        lua_settop(L, top);
        MatchRelease(match);
        return false;
    }
    const int rate = lua_type(L, -2) == LUA_TNUMBER ? ToInt(lua_tonumber(L, -2)) : 0;
    if (lua_isnil(L, -3)) {
        error = "match_init returned no state";
    } else if (lua_type(L, -2) != LUA_TNUMBER || lua_tonumber(L, -2) != rate || rate < 1 ||
               rate > Matches::MAX_TICK_RATE) {
        error = "match_init returned a tick rate outside 1 to " +
                std::to_string(Matches::MAX_TICK_RATE);
    } else if (!lua_isnil(L, -1) && lua_type(L, -1) != LUA_TSTRING) {
        error = "match_init returned a label that is not a string";
    }
    if (!error.empty()) {
        lua_settop(L, top);
        MatchRelease(match);
        return false;
    }
    match.tickRate = rate;
    match.label = lua_isnil(L, -1) ? std::string() : ToText(L, -1);
    lua_pushvalue(L, -3);
    match.state = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_settop(L, top);
    return true;
}

bool LuaRuntime::PushHandlerCall(LuaMatch& match, const char* function, int64_t tick,
                                 std::string& error) {
    lua_State* L = m_state;
    lua_checkstack(L, 8);
    lua_rawgeti(L, LUA_REGISTRYINDEX, match.handler);
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        error = "match handler is gone";
        return false;
    }
    RawField(L, lua_gettop(L), function);
    lua_remove(L, -2);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        error = std::string("match handler lacks ") + function;
        return false;
    }
    PushMatchContext(L, match);
    lua_rawgeti(L, LUA_REGISTRYINDEX, match.dispatcher);
    lua_pushnumber(L, static_cast<double>(tick));
    lua_rawgeti(L, LUA_REGISTRYINDEX, match.state);
    return true;
}

bool LuaRuntime::FinishHandlerCall(LuaMatch& match, const char* function, int extraArgs,
                                   int results, int top, std::string& error) {
    lua_State* L = m_state;
    if (lua_pcall(L, 4 + extraArgs, results, 0) != 0) {
        error = std::string(function) + ": " + ToText(L, -1);
        lua_settop(L, top);
        return false;
    }
    if (lua_isnil(L, -results)) {
        error.clear();
        lua_settop(L, top);
        return false;
    }
    luaL_unref(L, LUA_REGISTRYINDEX, match.state);
    lua_pushvalue(L, -results);
    match.state = luaL_ref(L, LUA_REGISTRYINDEX);
    return true;
}

bool LuaRuntime::MatchJoinAttempt(LuaMatch& match, int64_t tick, const nlohmann::json& presence,
                                  const nlohmann::json& metadata, bool& accept, std::string& reason,
                                  std::string& error) {
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    if (!PushHandlerCall(match, "match_join_attempt", tick, error))
        return false;
    PushJson(L, presence, 0);
    PushJson(L, metadata.is_object() ? metadata : nlohmann::json::object(), 0);
    if (!FinishHandlerCall(match, "match_join_attempt", 2, 3, top, error))
        return false;
    accept = lua_toboolean(L, -2) != 0;
    reason = lua_type(L, -1) == LUA_TSTRING ? ToText(L, -1) : std::string();
    lua_settop(L, top);
    return true;
}

bool LuaRuntime::MatchPresences(LuaMatch& match, const char* function, int64_t tick,
                                const std::vector<nlohmann::json>& presences, std::string& error) {
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    if (!PushHandlerCall(match, function, tick, error))
        return false;
    lua_createtable(L, static_cast<int>(presences.size()), 0);
    int i = 1;
    for (const nlohmann::json& p : presences) {
        PushJson(L, p, 0);
        lua_rawseti(L, -2, i++);
    }
    if (!FinishHandlerCall(match, function, 1, 1, top, error))
        return false;
    lua_settop(L, top);
    return true;
}

bool LuaRuntime::MatchLoop(LuaMatch& match, int64_t tick, const std::vector<MatchMessage>& messages,
                           std::string& error) {
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    if (!PushHandlerCall(match, "match_loop", tick, error))
        return false;
    lua_createtable(L, static_cast<int>(messages.size()), 0);
    int i = 1;
    for (const MatchMessage& m : messages) {
        lua_createtable(L, 0, 5);
        PushJson(L, m.sender, 0);
        lua_setfield(L, -2, "sender");
        SetNumber(L, "op_code", static_cast<double>(m.opCode));
        SetString(L, "data", m.data);
        lua_pushboolean(L, m.reliable);
        lua_setfield(L, -2, "reliable");
        SetNumber(L, "receive_time_ms", static_cast<double>(m.receiveTimeMs));
        lua_rawseti(L, -2, i++);
    }
    if (!FinishHandlerCall(match, "match_loop", 1, 1, top, error))
        return false;
    lua_settop(L, top);
    return true;
}

bool LuaRuntime::MatchTerminate(LuaMatch& match, int64_t tick, int graceSeconds,
                                std::string& error) {
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    if (!PushHandlerCall(match, "match_terminate", tick, error))
        return false;
    lua_pushnumber(L, graceSeconds);
    if (!FinishHandlerCall(match, "match_terminate", 1, 1, top, error))
        return false;
    lua_settop(L, top);
    return true;
}

bool LuaRuntime::MatchSignal(LuaMatch& match, int64_t tick, const std::string& data,
                             std::string& result, std::string& error) {
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    if (!PushHandlerCall(match, "match_signal", tick, error))
        return false;
    lua_pushlstring(L, data.data(), data.size());
    if (!FinishHandlerCall(match, "match_signal", 1, 2, top, error))
        return false;
    result = lua_type(L, -1) == LUA_TSTRING ? ToText(L, -1) : std::string();
    lua_settop(L, top);
    return true;
}

void LuaRuntime::MatchRelease(LuaMatch& match) {
    if (!m_state)
        return;
    for (int* ref : {&match.handler, &match.state, &match.dispatcher}) {
        luaL_unref(m_state, LUA_REGISTRYINDEX, *ref);
        *ref = LUA_NOREF;
    }
}

}  // namespace devserver
