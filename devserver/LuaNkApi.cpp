/*
 * Gives the Lua modules their native functions, as two tables that pair a Lua name with a wrapped
 * C++ function. A call enters Wrap or WrapCoded, which takes the ServerCore from the closure's
 * first upvalue and runs the function behind it. That function checks the arguments on the Lua
 * stack, has the core or one of its services do the work, and pushes its results. It returns how
 * many it pushed, or -1 with the reason in err, which the wrapper raises as a Lua error. The match
 * dispatcher's functions also need the match id as a second upvalue.
 */
#include "devserver/LuaNkApi.h"

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Groups.h"
#include "devserver/JsonText.h"
#include "devserver/Leaderboards.h"
#include "devserver/LuaRuntime.h"
#include "devserver/LuaValues.h"
#include "devserver/Matches.h"
#include "devserver/ServerCore.h"
#include "platform/codec/Base64.h"

namespace devserver {

using namespace lua;

// Lua raises errors with longjmp, which skips C++ destructors. Every nk
// function therefore does its work in an Impl that reports failure through
// err, and only the thin wrapper, with no C++ object alive, raises.
namespace {

using Impl = int (*)(lua_State*, ServerCore&, std::string&);

// F is a template argument and not a parameter, so each instance is a plain lua_CFunction that can
// be registered as it stands. The inner block is what ends the life of err before lua_error jumps;
// moving the raise into it would skip the string's destructor.
template <Impl F>
int Wrap(lua_State* L) {
    // Declared outside the block because it is needed after it, and an int has no destructor that
    // the jump could skip.
    int results;
    {
        // Whoever makes the closure must set this upvalue to the ServerCore, since it is used here
        // without a check.
        auto* core = static_cast<ServerCore*>(lua_touserdata(L, lua_upvalueindex(1)));
        std::string err;
        results = F(L, *core, err);
        // Lua copies the text, so the message outlives err. The explicit length keeps zero bytes
        // in it.
        if (results < 0)
            lua_pushlstring(L, err.data(), err.size());
    }
    // lua_error raises the value on top of the stack, which is the message just pushed; whatever
    // the function left below it does not matter.
    if (results < 0)
        return lua_error(L);
    return results;
}

// A function whose failure may carry a status code for the client: with a
// code it raises error({message, code}), as the module's own errors do, so
// that a procedure that lets it pass answers with that code.
using CodedImpl = int (*)(lua_State*, ServerCore&, std::string&, ErrorCode&);

// Ok doubles as "no code given": a function that fails on its arguments fills err alone and raises
// a plain string, as Wrap does. One that sets a code raises the table.
template <CodedImpl F>
int WrapCoded(lua_State* L) {
    int results;
    {
        auto* core = static_cast<ServerCore*>(lua_touserdata(L, lua_upvalueindex(1)));
        std::string err;
        ErrorCode code = ErrorCode::Ok;
        results = F(L, *core, err, code);
        if (results < 0) {
            if (code == ErrorCode::Ok) {
                lua_pushlstring(L, err.data(), err.size());
            } else {
                // Index 1 holds the message and 2 the code. Each lua_rawseti pops its value and
                // leaves the table on top, where lua_error takes it from.
                lua_createtable(L, 2, 0);
                lua_pushlstring(L, err.data(), err.size());
                lua_rawseti(L, -2, 1);
                lua_pushnumber(L, static_cast<int>(code));
                lua_rawseti(L, -2, 2);
            }
        }
    }
    if (results < 0)
        return lua_error(L);
    return results;
}

// Starts ToJson at depth 0 on the first argument. A value it cannot convert ends the call with the
// reason ToJson left in err.
int NkJsonEncode(lua_State* L, ServerCore&, std::string& err) {
    nlohmann::json value;
    if (!ToJson(L, 1, 0, value, err))
        return -1;
    const std::string text = Dump(value);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int NkJsonDecode(lua_State* L, ServerCore&, std::string& err) {
    // lua_type is strict where lua_isstring would also accept a number, so json_decode(5) is
    // refused rather than read as the text "5". The other functions here check their strings the
    // same way.
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "expects a JSON string";
        return -1;
    }
    const std::string text = ToText(L, 1);
    // Refused rather than cut at the limit: the module would work on a
    // value that is not what was sent.
    if (NestedTooDeeply(text)) {
        err = "failed to decode JSON: nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
              " levels";
        return -1;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value. A C++ exception
    // must not travel through the Lua interpreter's C frames.
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        err = "failed to decode JSON";
        return -1;
    }
    PushJson(L, value, 0);
    return 1;
}

// Keeps the function in a table in the Lua registry, which also holds it against garbage
// collection. The key is the normalized id, so two spellings that normalize alike share one entry
// and the later registration replaces the earlier.
int NkRegisterRpc(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TFUNCTION || lua_type(L, 2) != LUA_TSTRING) {
        err = "register_rpc expects a function and an id";
        return -1;
    }
    const std::string id = LuaRuntime::NormalizeId(ToText(L, 2));
    // The table goes on the stack first, then the key, then a copy of the function. lua_rawset
    // finds the table at -3 and pops key and value, and the final pop removes the table, leaving
    // the stack as it was.
    lua_getfield(L, LUA_REGISTRYINDEX, RPC_TABLE);
    lua_pushlstring(L, id.data(), id.size());
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    core.LogInfo("Registered RPC function " + id);
    return 0;
}

// Works as NkRegisterRpc does but stores into BEFORE_TABLE. With a table of its own for each role,
// one request name can have a before hook and an after hook at once.
int NkRegisterReqBefore(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TFUNCTION || lua_type(L, 2) != LUA_TSTRING) {
        err = "register_req_before expects a function and a request name";
        return -1;
    }
    const std::string id = LuaRuntime::NormalizeId(ToText(L, 2));
    lua_getfield(L, LUA_REGISTRYINDEX, BEFORE_TABLE);
    lua_pushlstring(L, id.data(), id.size());
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    core.LogInfo("Registered before hook of " + id);
    return 0;
}

// The after hooks' counterpart, stored in AFTER_TABLE. A request has one entry here, so
// registering a second function for the same name drops the first.
int NkRegisterReqAfter(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TFUNCTION || lua_type(L, 2) != LUA_TSTRING) {
        err = "register_req_after expects a function and a request name";
        return -1;
    }
    const std::string id = LuaRuntime::NormalizeId(ToText(L, 2));
    lua_getfield(L, LUA_REGISTRYINDEX, AFTER_TABLE);
    lua_pushlstring(L, id.data(), id.size());
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    core.LogInfo("Registered after hook of " + id);
    return 0;
}

// Reads one storage entry of the list at index 1, the entry on top of the stack.
bool ReadStorageEntry(lua_State* L, bool withValue, StorageObject& o, std::string& err) {
    // Kept as an absolute index, because reading fields pushes values and an index of -1 would
    // then mean something else.
    const int t = lua_gettop(L);
    if (lua_type(L, t) != LUA_TTABLE) {
        err = "expects a list of storage tables";
        return false;
    }
    // The chain stops at the first field that fails, so err speaks of that one and the fields
    // after it are not read.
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
        // The value is popped before the result is looked at, so the stack is level on both paths.
        // An empty table reads as an object and passes; a list such as {1, 2} becomes a JSON array
        // and is refused like a value of the wrong type.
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

// Reads the whole list before anything is done with it, so one bad entry fails the call before
// storage is touched. Entries read up to then stay in list, and the callers drop them. An empty
// table gives an empty list and succeeds.
bool ReadStorageList(lua_State* L, bool withValue, std::vector<StorageObject>& list,
                     std::string& err) {
    if (lua_type(L, 1) != LUA_TTABLE) {
        err = "expects a list of storage tables";
        return false;
    }
    // Lua lists count from 1, hence the loop from 1 to n inclusive. A hole inside that range is
    // read as nil and refused as not being a table.
    const size_t n = lua_objlen(L, 1);
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        StorageObject o;
        const bool ok = ReadStorageEntry(L, withValue, o, err);
        // Takes off the entry that lua_rawgeti pushed, whether it could be read or not. Without it
        // the stack would grow by one slot for each entry.
        lua_pop(L, 1);
        if (!ok)
            return false;
        list.push_back(std::move(o));
    }
    return true;
}

// Pushes a list of storage objects as the runtime answers them, values as tables.
void PushStorageObjects(lua_State* L, const std::vector<StorageObject>& objects) {
    lua_createtable(L, static_cast<int>(objects.size()), 0);
    int i = 1;
    for (const StorageObject& o : objects) {
        // The 9 is the number of fields set below. It is a size hint that spares the table from
        // growing, so a field added without raising it still works.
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
        // Pops the finished entry into the list, which is then on top again for the next round.
        lua_rawseti(L, -2, i++);
    }
}

// Takes the same list of tables as a write but without values. ReadObjects has no way to report an
// error, so a malformed argument is the one failure here.
int NkStorageRead(lua_State* L, ServerCore& core, std::string& err) {
    std::vector<StorageObject> ids;
    if (!ReadStorageList(L, false, ids, err))
        return -1;
    PushStorageObjects(L, core.ReadObjects(ids, std::string(), false));
    return 1;
}

// storage_list(user_id, collection, limit, cursor): one page of the user's
// objects in the collection, in key order (nil or "" for the user: every
// owner's), and the cursor of the next page, nil after the last one. The
// limit is 100 when nil.
int NkStorageList(lua_State* L, ServerCore& core, std::string& err) {
    // An argument left out has the type LUA_TNONE, which differs from nil, so both are tested.
    // Either of them and "" end as an empty userId, which is also what tells ListObjects to list
    // for all owners.
    const int userType = lua_type(L, 1);
    if ((userType != LUA_TNIL && userType != LUA_TNONE && userType != LUA_TSTRING) ||
        lua_type(L, 2) != LUA_TSTRING ||
        (!lua_isnoneornil(L, 3) && lua_type(L, 3) != LUA_TNUMBER) ||
        (!lua_isnoneornil(L, 4) && lua_type(L, 4) != LUA_TSTRING)) {
        err = "storage_list expects a user id or nil, a collection, a limit and a cursor or nil";
        return -1;
    }
    const std::string userId = userType == LUA_TSTRING ? ToText(L, 1) : std::string();
    const double limit = lua_isnoneornil(L, 3) ? 100.0 : lua_tonumber(L, 3);
    // Refuses fractions such as 10.5, and NaN as well, since NaN is not equal to itself.
    if (limit != std::floor(limit)) {
        err = "storage_list expects a whole limit";
        return -1;
    }
    std::vector<StorageObject> objects;
    std::string next;
    ApiError error;
    if (!core.ListObjects(ToText(L, 2), userId.empty(), userId, ToInt(limit),
                          lua_isnoneornil(L, 4) ? std::string() : ToText(L, 4), objects, next,
                          error)) {
        err = error.message;
        return -1;
    }
    PushStorageObjects(L, objects);
    // An empty cursor becomes nil, so a module can loop until the second result is nil; in Lua an
    // empty string counts as true and such a loop would not end.
    if (next.empty())
        lua_pushnil(L);
    else
        lua_pushlstring(L, next.data(), next.size());
    return 2;
}

// All objects go to the core in one call. The answer has one entry for each object, in the order
// given, with what names it and its version but not its value or permissions.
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
    // Built after WriteObjects has returned and from the same vector it was given, so the entries
    // must not be gathered before the call.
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

// Entries are read as for storage_read, so a version given with one goes along to DeleteObjects.
// Success returns nothing to Lua.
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
    // The first four arguments are required. The last two are not checked: a sender that is not a
    // string becomes empty, and a persistent flag left out counts as false.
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
    // The content has to be a JSON object, so a list is not sent as one: {1, 2} goes out as {}.
    if (!core.SendNotification(ToText(L, 1), ToText(L, 2),
                               Dump(content.is_object() ? content : nlohmann::json::object()),
                               ToInt(lua_tonumber(L, 4)), sender, persistent)) {
        err = "failed to send notification";
        return -1;
    }
    return 0;
}

// An argument of the wrong type and an unknown id give the same error, so a module handles one
// failure. The || also keeps ToText away from an argument that is not a string.
int NkAccountGetId(lua_State* L, ServerCore& core, std::string& err) {
    Account a;
    if (lua_type(L, 1) != LUA_TSTRING || !core.Data().GetAccount(ToText(L, 1), a)) {
        err = "account not found";
        return -1;
    }
    lua_createtable(L, 0, 6);
    // The second table lies on top of the answer, so the SetString calls below fill the user. Once
    // that is attached as "user", the answer is on top again and takes custom_id, devices and
    // wallet.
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
    // Accounts here carry no wallet data, but an empty table lets a module index the wallet and
    // get nil where a missing one would raise an error.
    lua_newtable(L);
    lua_setfield(L, -2, "wallet");
    return 1;
}

// A Lua number is a double, which holds whole numbers exactly up to 2^53, about 9.0e15, so a count
// of milliseconds below that arrives unrounded.
int NkTime(lua_State* L, ServerCore& core, std::string&) {
    lua_pushnumber(L, static_cast<double>(core.NowMs()));
    return 1;
}

int NkUuidV4(lua_State* L, ServerCore& core, std::string&) {
    const std::string id = core.NewUuid();
    lua_pushlstring(L, id.data(), id.size());
    return 1;
}

// Also serves logger_warn in the table below, so warnings are logged as information.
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
    // The argument count is tested because lua_toboolean reads a missing argument as false, which
    // would strip the padding by default. An explicit nil does count as false. With false, "a"
    // gives "YQ" in place of "YQ==".
    if (lua_gettop(L) >= 2 && !lua_toboolean(L, 2)) {
        while (!text.empty() && text.back() == '=')
            text.pop_back();
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// The counterpart of NkBase64Encode, with the same optional second argument: false says that the
// text comes without padding.
int NkBase64Decode(lua_State* L, ServerCore&, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "base64_decode expects a string";
        return -1;
    }
    std::string text = ToText(L, 1);
    if (lua_gettop(L) >= 2 && !lua_toboolean(L, 2)) {
        // Fills up to a multiple of four, so "YQ" becomes "YQ==". Text that is already a multiple
        // of four gets nothing added.
        while (text.size() % 4 != 0)
            text.push_back('=');
    }
    std::string out;
    if (!platform::Base64::Decode(text, out)) {
        err = "failed to decode base64";
        return -1;
    }
    // The decoded bytes may hold zeros, so the length is passed rather than left to a terminator.
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// Changes a copy of the account and writes it back once at the end. A bad argument or a taken name
// therefore leaves the stored account as it was, even when earlier arguments were fine.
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
    // Saved before the loop, which may overwrite the username; the check after it has to know
    // whether the name changed.
    const std::string oldName = a.username;
    // Argument 3 is the username, 4 the display name and so on to 8, the avatar URL. The order of
    // the fields array is thus part of the Lua interface.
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
    // The length is counted in bytes, 1 to 128. The lookup runs just for a changed name, since an
    // account that keeps its name would otherwise find itself and be refused.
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

// An optional text argument: nil leaves fallback.
bool OptionalText(lua_State* L, int index, std::string& out, std::string& err) {
    if (lua_isnoneornil(L, index))
        return true;
    if (lua_type(L, index) != LUA_TSTRING) {
        err = "expects a string or nil at argument " + std::to_string(index);
        return false;
    }
    out = ToText(L, index);
    return true;
}

bool OptionalWhole(lua_State* L, int index, int& out, std::string& err) {
    if (lua_isnoneornil(L, index))
        return true;
    // A value of the wrong type is replaced by 0.5, which fails the whole number test below, so
    // both mistakes end in one error.
    const double n = lua_type(L, index) == LUA_TNUMBER ? lua_tonumber(L, index) : 0.5;
    if (n != std::floor(n)) {
        err = "expects a whole number or nil at argument " + std::to_string(index);
        return false;
    }
    out = ToInt(n);
    return true;
}

// Moves an ApiError into the two outputs WrapCoded reads and returns the -1 that marks failure, so
// a caller can return the call itself. The leaderboard functions use it too.
int GroupFailure(const ApiError& error, std::string& err, ErrorCode& code) {
    err = error.message;
    code = error.code;
    return -1;
}

// group_create(user_id, name, creator_id, lang_tag, description, avatar_url,
// open, metadata, max_count): user_id becomes the superadmin; the new group.
int NkGroupCreate(lua_State* L, ServerCore& core, std::string& err, ErrorCode& code) {
    // Mistakes in the arguments leave code at Ok and so raise a plain string. Failures reported by
    // Groups go through GroupFailure and carry their code to the client.
    if (lua_type(L, 1) != LUA_TSTRING || lua_type(L, 2) != LUA_TSTRING) {
        err = "group_create expects a user id and a name";
        return -1;
    }
    GroupRecord group;
    group.name = ToText(L, 2);
    // Fields whose argument is nil keep the value a new GroupRecord starts with.
    if (!OptionalText(L, 3, group.creatorId, err) || !OptionalText(L, 4, group.langTag, err) ||
        !OptionalText(L, 5, group.description, err) || !OptionalText(L, 6, group.avatarUrl, err) ||
        !OptionalWhole(L, 9, group.maxCount, err))
        return -1;
    group.open = lua_toboolean(L, 7) != 0;
    // Metadata may be left out, but anything given must be a table. A list is stored as an empty
    // object, because metadata is kept as a JSON object.
    if (!lua_isnoneornil(L, 8)) {
        nlohmann::json metadata;
        if (lua_type(L, 8) != LUA_TTABLE || !ToJson(L, 8, 0, metadata, err)) {
            if (err.empty())
                err = "group_create expects metadata as a table";
            return -1;
        }
        group.metadata = Dump(metadata.is_object() ? metadata : nlohmann::json::object());
    }
    ApiError error;
    if (!Groups(core).Create(ToText(L, 1), group, error))
        return GroupFailure(error, err, code);
    // Pushes the record that was handed to Create, after it succeeded, so it must not be converted
    // before the call.
    PushJson(L, Groups::GroupLuaJson(group), 0);
    return 1;
}

int NkGroupDelete(lua_State* L, ServerCore& core, std::string& err, ErrorCode& code) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "group_delete expects a group id";
        return -1;
    }
    ApiError error;
    if (!Groups(core).Delete(ToText(L, 1), std::string(), error))
        return GroupFailure(error, err, code);
    return 0;
}

// groups_get_id(group_ids): the groups found, in the order asked.
int NkGroupsGetId(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TTABLE) {
        err = "groups_get_id expects a list of group ids";
        return -1;
    }
    // Ids that are malformed or unknown are left out without a gap: asked for a, b and c with b
    // missing, the answer is a at 1 and c at 2. Callers must match by id and not by position. An
    // entry that is not a string fails the whole call.
    nlohmann::json groups = nlohmann::json::array();
    const size_t n = lua_objlen(L, 1);
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        const bool text = lua_type(L, -1) == LUA_TSTRING;
        const std::string id = text ? ToText(L, -1) : std::string();
        // The text is copied out first, so the entry can be popped in one place ahead of the
        // returns.
        lua_pop(L, 1);
        if (!text) {
            err = "groups_get_id expects a list of group ids";
            return -1;
        }
        GroupRecord group;
        // The form of the id is checked first, so text that cannot be a group id costs no database
        // lookup.
        if (Groups::IsId(id) && core.Data().GetGroup(id, group))
            groups.push_back(Groups::GroupLuaJson(group));
    }
    PushJson(L, groups, 0);
    return 1;
}

// The (id, limit, state, cursor) arguments of the two listings.
bool ListArguments(lua_State* L, const char* function, std::string& id, Groups::Page& page,
                   std::string& err) {
    // The function name is passed in for this message, as two Lua functions share the check. The
    // other arguments are optional, and those left nil keep the defaults that Groups::Page starts
    // with.
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = std::string(function) + " expects an id";
        return false;
    }
    id = ToText(L, 1);
    return OptionalWhole(L, 2, page.limit, err) && OptionalWhole(L, 3, page.state, err) &&
           OptionalText(L, 4, page.cursor, err);
}

// Pushes the two results in the order Lua receives them, the list first, and returns their count
// for the caller to pass on.
int PushListing(lua_State* L, const nlohmann::json& list, const std::string& next) {
    PushJson(L, list, 0);
    if (next.empty())
        lua_pushnil(L);
    else
        lua_pushlstring(L, next.data(), next.size());
    return 2;
}

// group_users_list(group_id, limit, state, cursor): the members as
// {user, state} tables, and the next page's cursor or nil.
int NkGroupUsersList(lua_State* L, ServerCore& core, std::string& err, ErrorCode& code) {
    std::string id;
    Groups::Page page;
    if (!ListArguments(L, "group_users_list", id, page, err))
        return -1;
    nlohmann::json list;
    std::string next;
    ApiError error;
    if (!Groups(core).ListUsers(id, page, true, list, next, error))
        return GroupFailure(error, err, code);
    return PushListing(L, list, next);
}

// user_groups_list(user_id, limit, state, cursor): the user's groups as
// {group, state} tables, and the next page's cursor or nil.
int NkUserGroupsList(lua_State* L, ServerCore& core, std::string& err, ErrorCode& code) {
    std::string id;
    Groups::Page page;
    if (!ListArguments(L, "user_groups_list", id, page, err))
        return -1;
    nlohmann::json list;
    std::string next;
    ApiError error;
    if (!Groups(core).ListUserGroups(id, page, true, list, next, error))
        return GroupFailure(error, err, code);
    return PushListing(L, list, next);
}

// The match counts as the calling user's; one past their cap is refused
// with ResourceExhausted.
int NkMatchCreate(lua_State* L, ServerCore& core, std::string& err, ErrorCode& code) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "match_create expects a module name";
        return -1;
    }
    // Starts as an empty object, so a match created without parameters gets {} rather than null.
    nlohmann::json params = nlohmann::json::object();
    if (!lua_isnoneornil(L, 2) && !ToJson(L, 2, 0, params, err))
        return -1;
    std::string id;
    // CreateAuthoritative fills err and code itself, so there is no ApiError to translate and the
    // function can return -1 directly.
    if (!core.AllMatches().CreateAuthoritative(ToText(L, 1), params, core.Lua().CallingUser(), id,
                                               err, code))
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
    // A match that is not found is answered with nil and not an error, so a module can ask whether
    // a match is still there without pcall.
    if (!core.AllMatches().Describe(ToText(L, 1), match))
        lua_pushnil(L);
    else
        PushJson(L, match, 0);
    return 1;
}

// The signal's answer comes back as a string with its length, so a module may put any bytes in it.
// When Signal fails, its own reason is raised.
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
    // JSON null is the mark for "everyone". It is set first, so the early return for nil already
    // leaves the right value.
    out = nullptr;
    if (lua_isnoneornil(L, index))
        return true;
    if (lua_type(L, index) != LUA_TTABLE || !ToJson(L, index, 0, out, err)) {
        if (err.empty())
            err = "expects a list of presences";
        return false;
    }
    // Tested before is_array, because an empty Lua table arrives as an empty object and would be
    // refused there. A single presence such as {user_id = "u1"} is an object with content and is
    // refused: it has to be wrapped in a list.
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
    // Works because Wrap reaches the dispatcher functions by a plain C++ call, so the running Lua
    // function, whose upvalues these are, is still the closure.
    return ToText(L, lua_upvalueindex(2));
}

// Data may be left out and is then sent as empty text, while a number or table is refused. The
// sender is optional as well and stays null when not given.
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
    // Written with == inside a negation so that NaN, which equals nothing, is refused. The bound
    // lies just under 2^53, where whole doubles are still exact, and it keeps infinity and values
    // too large for int64_t away from the cast.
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
    // Here null means nobody, unlike in a broadcast: kicking with nil or an empty list does
    // nothing, so a module whose list turns out empty does not clear the match.
    if (presences.is_null())
        return 0;
    if (!core.AllMatches().Kick(DispatcherMatch(L), presences, err))
        return -1;
    return 0;
}

// The one argument is the new label, which must be a string; nil is refused and does not clear it.
// The match concerned comes from the closure, so a module cannot name another.
int DispatcherLabel(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "match_label_update expects a string";
        return -1;
    }
    if (!core.AllMatches().UpdateLabel(DispatcherMatch(L), ToText(L, 1), err))
        return -1;
    return 0;
}

// Leaderboards and the module's read queries.

// leaderboard_create(id, authoritative, sort_order, operator, reset_schedule,
// metadata): sort_order "desc" (the default) or "asc", operator "best" (the
// default), "set", "incr" or "decr". A board that exists stays as it is.
int NkLeaderboardCreate(lua_State* L, ServerCore& core, std::string& err, ErrorCode& code) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "leaderboard_create expects an id";
        return -1;
    }
    LeaderboardInfo board;
    board.id = ToText(L, 1);
    board.authoritative = lua_toboolean(L, 2) != 0;
    // Holds the default in case the argument is nil. The operator's default comes from
    // LeaderboardInfo instead, and its value is left for Create to judge, while the sort order is
    // checked here because it is reduced to a flag.
    std::string sort = "desc";
    if (!OptionalText(L, 3, sort, err) || !OptionalText(L, 4, board.op, err) ||
        !OptionalText(L, 5, board.resetSchedule, err))
        return -1;
    if (sort != "desc" && sort != "asc") {
        err = "leaderboard_create expects the sort order desc or asc";
        return -1;
    }
    board.descending = sort == "desc";
    if (!lua_isnoneornil(L, 6)) {
        nlohmann::json metadata;
        if (lua_type(L, 6) != LUA_TTABLE || !ToJson(L, 6, 0, metadata, err)) {
            if (err.empty())
                err = "leaderboard_create expects metadata as a table";
            return -1;
        }
        board.metadata = Dump(metadata.is_object() ? metadata : nlohmann::json::object());
    }
    ApiError error;
    // Creating and deleting a board report through GroupFailure, so a refusal reaches the client
    // with its code, while the argument errors above are plain strings.
    if (!Leaderboards(core).Create(board, error))
        return GroupFailure(error, err, code);
    return 0;
}

int NkLeaderboardDelete(lua_State* L, ServerCore& core, std::string& err, ErrorCode& code) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "leaderboard_delete expects an id";
        return -1;
    }
    ApiError error;
    if (!Leaderboards(core).Delete(ToText(L, 1), error))
        return GroupFailure(error, err, code);
    return 0;
}

// sql_query(query, params): one read-only statement, its values bound from
// params ("$1", "$2", ... in the text), never spliced into it; the rows as
// tables by column name (a NULL column is absent).
int NkSqlQuery(lua_State* L, ServerCore& core, std::string& err) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        err = "sql_query expects a query text";
        return -1;
    }
    // Starts as an empty list, so a query without parameters binds nothing and needs no second
    // argument.
    nlohmann::json params = nlohmann::json::array();
    if (!lua_isnoneornil(L, 2)) {
        if (lua_type(L, 2) != LUA_TTABLE || !ToJson(L, 2, 0, params, err)) {
            if (err.empty())
                err = "sql_query expects the parameters as a list";
            return -1;
        }
        // An empty table reads as an object.
        if (params.is_object() && params.empty())
            params = nlohmann::json::array();
    }
    nlohmann::json rows;
    // Kept apart from err so that the text from the database can be prefixed with the function's
    // name.
    std::string reason;
    if (!core.Data().QueryRows(ToText(L, 1), params, rows, reason)) {
        err = "sql_query: " + reason;
        return -1;
    }
    // The list is built here and each row is pushed from depth 0, so the list itself takes up no
    // level of nesting. A query that finds nothing gives an empty table, not nil.
    lua_createtable(L, static_cast<int>(rows.size()), 0);
    int i = 1;
    for (const nlohmann::json& row : rows) {
        PushJson(L, row, 0);
        lua_rawseti(L, -2, i++);
    }
    return 1;
}

// The support tools' functions.

// users_get_random(count): up to count accounts drawn at random, each as
// {user_id, username, display_name}; count is 1 to 100.
int NkUsersGetRandom(lua_State* L, ServerCore& core, std::string& err) {
    // Anything but a number becomes 0 and fails the range check with the same message. NaN passes
    // both range comparisons and is stopped by the last test, so the cast below gets a whole
    // number from 1 to 100.
    const double count = lua_type(L, 1) == LUA_TNUMBER ? lua_tonumber(L, 1) : 0.0;
    if (count < 1 || count > 100 || count != std::floor(count)) {
        err = "users_get_random expects a count of 1 to 100";
        return -1;
    }
    const std::vector<std::string> ids = core.Data().RandomUserIds(static_cast<int>(count));
    lua_createtable(L, static_cast<int>(ids.size()), 0);
    int i = 1;
    for (const std::string& id : ids) {
        Account a;
        // An account that cannot be read is skipped without advancing i, so the answer has no hole
        // and may be shorter than count.
        if (!core.Data().GetAccount(id, a))
            continue;
        lua_createtable(L, 0, 3);
        SetString(L, "user_id", a.id);
        SetString(L, "username", a.username);
        SetString(L, "display_name", a.displayName);
        lua_rawseti(L, -2, i++);
    }
    return 1;
}

// End of the support tools' functions.

const NkFunction NK_FUNCTIONS[] = {
    {"register_rpc", Wrap<NkRegisterRpc>},
    {"register_req_before", Wrap<NkRegisterReqBefore>},
    {"register_req_after", Wrap<NkRegisterReqAfter>},
    {"json_encode", Wrap<NkJsonEncode>},
    {"json_decode", Wrap<NkJsonDecode>},
    {"storage_read", Wrap<NkStorageRead>},
    {"storage_list", Wrap<NkStorageList>},
    {"storage_write", Wrap<NkStorageWrite>},
    {"storage_delete", Wrap<NkStorageDelete>},
    {"notification_send", Wrap<NkNotificationSend>},
    {"account_get_id", Wrap<NkAccountGetId>},
    {"account_update_id", Wrap<NkAccountUpdateId>},
    {"group_create", WrapCoded<NkGroupCreate>},
    {"group_delete", WrapCoded<NkGroupDelete>},
    {"groups_get_id", Wrap<NkGroupsGetId>},
    {"group_users_list", WrapCoded<NkGroupUsersList>},
    {"user_groups_list", WrapCoded<NkUserGroupsList>},
    {"match_create", WrapCoded<NkMatchCreate>},
    {"match_get", Wrap<NkMatchGet>},
    {"match_signal", Wrap<NkMatchSignal>},
    {"time", Wrap<NkTime>},
    {"uuid_v4", Wrap<NkUuidV4>},
    {"logger_info", Wrap<NkLoggerInfo>},
    {"logger_warn", Wrap<NkLoggerInfo>},
    {"logger_error", Wrap<NkLoggerError>},
    {"base64_encode", Wrap<NkBase64Encode>},
    {"base64_decode", Wrap<NkBase64Decode>},
    {"leaderboard_create", WrapCoded<NkLeaderboardCreate>},
    {"leaderboard_delete", WrapCoded<NkLeaderboardDelete>},
    {"sql_query", Wrap<NkSqlQuery>},
    {"users_get_random", Wrap<NkUsersGetRandom>},
};

// Kept apart from the general functions because these need a match: a closure made from one must
// carry the core as its first upvalue and the match id as its second.
const NkFunction DISPATCHER_FUNCTIONS[] = {
    {"broadcast_message", Wrap<DispatcherBroadcast>},
    {"match_kick", Wrap<DispatcherKick>},
    {"match_label_update", Wrap<DispatcherLabel>},
};

}  // namespace

// The span points into a constant array that lives as long as the program, so the caller may keep
// it. A function added to the array is offered to the modules without a change here.
std::span<const NkFunction> NkFunctions() {
    return NK_FUNCTIONS;
}

// To be registered with both upvalues set, unlike the functions of NkFunctions, which read just
// the first.
std::span<const NkFunction> DispatcherFunctions() {
    return DISPATCHER_FUNCTIONS;
}

}  // namespace devserver
