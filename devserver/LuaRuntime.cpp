/*
 * Runs the game's server module in one embedded Lua state and calls into it for procedures,
 * request hooks and match handlers. LoadModules comes first: it builds the state and requires the
 * module files, whose registrations land in registry tables that later calls search by lower-cased
 * id. A match keeps its handler table, dispatcher and current state as registry references in its
 * LuaMatch, filled by MatchInit, used by each handler call and dropped by MatchRelease. Calls into
 * the module go through lua_pcall, so a Lua error comes back as an error value or a log line. The
 * state has no lock here, so callers must not enter it from two threads at once.
 */
#include "devserver/LuaRuntime.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include <lua5.1/lua.hpp>
#include <nlohmann/json.hpp>

#include "devserver/LuaNkApi.h"
#include "devserver/LuaValues.h"
#include "devserver/Matches.h"
#include "devserver/ServerCore.h"

namespace devserver {

using namespace lua;

namespace {

// MatchInit refuses a module whose table lacks one of these functions, so a handler has to define
// them all, even those it leaves empty.
const char* const HANDLER_FUNCTIONS[] = {
    "match_init", "match_join_attempt", "match_join",   "match_leave",
    "match_loop", "match_terminate",    "match_signal",
};

// Leaves the context table on top of the stack. MatchInit calls this before it stores the tick
// rate and label, so match_init sees the values the LuaMatch came in with, and later calls see the
// ones match_init returned.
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

// Lua 5.1 wants its library openers called from Lua with the name as argument, as luaL_openlibs
// does, and not as plain C functions. The call is unprotected, so an error in an opener would
// reach Lua's panic handler.
void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// Lets through just the listed codes a module may raise. With error({"no", 5}) the code 5 is kept,
// while error({"no", 4}) comes out as Internal.
ErrorCode CodeFromNumber(int code) {
    switch (code) {
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 16:
            return static_cast<ErrorCode>(code);
        default:
            return ErrorCode::Internal;
    }
}

// The context table of a procedure call or a request hook, pushed.
void PushCallContext(lua_State* L, const char* mode, const Caller& caller) {
    // The 9 is a size hint for the hash part and no limit; Call adds query_params to the same
    // table afterwards.
    lua_createtable(L, 0, 9);
    SetString(L, "execution_mode", mode);
    lua_newtable(L);
    lua_setfield(L, -2, "env");
    // A call without a user gets none of these fields, so a module can tell it by context.user_id
    // being nil.
    if (!caller.userId.empty()) {
        SetString(L, "user_id", caller.userId);
        SetString(L, "username", caller.username);
        SetNumber(L, "user_session_exp", static_cast<double>(caller.expiresAt));
        if (!caller.sessionId.empty())
            SetString(L, "session_id", caller.sessionId);
        PushJson(L, caller.vars, 0);
        lua_setfield(L, -2, "vars");
    }
}

// The error value on top of the stack, as the module raised it: a plain
// message is Internal, error({message, code}) carries the module's code.
ApiError ErrorOfLua(lua_State* L) {
    // The error value stays on the stack; callers clear it by resetting the stack top.
    ApiError error;
    if (lua_type(L, -1) == LUA_TTABLE) {
        // The second read uses -2 because the first result now lies above the table. After both,
        // the message is at -2 and the code at -1.
        lua_rawgeti(L, -1, 1);
        lua_rawgeti(L, -2, 2);
        error.message = ToText(L, -2);
        error.code = lua_type(L, -1) == LUA_TNUMBER ? CodeFromNumber(ToInt(lua_tonumber(L, -1)))
                                                    : ErrorCode::Internal;
        lua_pop(L, 2);
    } else {
        error = {ErrorCode::Internal, ToText(L, -1)};
    }
    return error;
}

}  // namespace

LuaRuntime::LuaRuntime(ServerCore& core) : m_core(core) {}

// Closing the state also frees the registry, so references held by a LuaMatch that was not
// released mean nothing afterwards.
LuaRuntime::~LuaRuntime() {
    if (m_state)
        lua_close(m_state);
}

// Registration and lookup must agree on this form: "GetProfile" and "getprofile" both become
// "getprofile". The lambda takes unsigned char because std::tolower is undefined for negative
// values, which bytes above 127 can be as plain char.
std::string LuaRuntime::NormalizeId(const std::string& id) {
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Builds the state before module code runs: libraries, the nk table and the three registry tables.
// The steps run outside lua_pcall.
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
    // Both come with the base library, so they can be removed only after it has been opened.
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
    // In Lua 5.1 loaders 3 and 4 are the two that search for C libraries. require walks the list
    // from 1 to the first nil, so preload and the Lua file search remain.
    for (int i : {4, 3}) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 1);

    // require("nakama") answers the nk table, as in the game server.
    lua_getfield(L, -1, "loaded");
    // An entry in package.loaded makes require return at once without searching. A nakama.lua in
    // the module folder would therefore not be run.
    lua_newtable(L);
    for (const NkFunction& f : NkFunctions()) {
        // The closures hold a bare pointer to the core, so the core must outlive the state.
        lua_pushlightuserdata(L, &m_core);
        lua_pushcclosure(L, f.function, 1);
        lua_setfield(L, -2, f.name);
    }
    lua_setfield(L, -2, "nakama");
    lua_pop(L, 2);

    // These must exist before the first lookup, which does a raw get on them without checking that
    // they are tables.
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, RPC_TABLE);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, BEFORE_TABLE);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, AFTER_TABLE);
}

// Stops at the first module that fails. Modules loaded before it stay loaded with their
// registrations, and a second call reuses the same state, where require does not run a loaded
// module again.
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
        // Turns a path into the name require expects: "match/lobby.lua" becomes "match.lobby".
        // generic_string gives forward slashes on Windows too, which the replacement relies on.
        std::string name = fs::relative(entry.path(), dir).replace_extension().generic_string();
        std::replace(name.begin(), name.end(), '/', '.');
        modules.push_back(name);
    }
    // Directory iteration has no defined order; sorting makes the load order repeatable. A module
    // that an earlier one required has already run when its own turn comes.
    std::sort(modules.begin(), modules.end());

    lua_getglobal(L, "package");
    // Replaces the default search path, so Lua files are looked for in this folder alone. require
    // puts the name in place of the question mark with dots as separators, so "match.lobby" finds
    // match/lobby.lua below it.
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

// Before any module is loaded the answer is false. The raw get bypasses metamethods, and both
// pushed values are popped again.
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

// Calls the procedure with the context and the payload string. True means result is set; false
// means error is set and result is left as it was.
bool LuaRuntime::Call(const std::string& id, const Caller& caller, const std::string& payload,
                      const std::map<std::string, std::vector<std::string>>& query,
                      std::string& result, ApiError& error) {
    if (!m_state) {
        error = {ErrorCode::NotFound, "RPC function not found"};
        return false;
    }
    lua_State* L = m_state;
    // Each exit goes back to this height, which also drops the registry table still lying under
    // the function.
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, RPC_TABLE);
    const std::string key = NormalizeId(id);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, top);
        error = {ErrorCode::NotFound, "RPC function not found"};
        return false;
    }

    PushCallContext(L, "rpc", caller);
    // Always set, even when empty, so a module can index it without a nil check. A query a=1&a=2
    // arrives as query_params.a = {"1", "2"}.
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
    // Calls can nest when module code leads back into the runtime. The previous user is kept and
    // put back, so after an inner call for B the outer one for A goes on as A. lua_pcall returns
    // on Lua errors too, so the restore is reached then as well.
    const std::string outerUser = std::exchange(m_callingUser, caller.userId);
    const int status = lua_pcall(L, 2, 1, 0);
    m_callingUser = outerUser;
    if (status != 0) {
        ok = false;
        error = ErrorOfLua(L);
        m_core.LogError("RPC " + key + " failed: " + error.message);
    } else if (lua_isnil(L, -1)) {
        // A procedure that returns nothing also lands here, since lua_pcall fills the missing
        // result with nil. That counts as success with an empty reply.
        result.clear();
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        // lua_type is stricter than lua_isstring, which also accepts numbers: returning "42"
        // passes, returning 42 ends in the error below.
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

// True means the request goes on, either unchanged because no hook is registered or replaced by
// the table the hook returned. On false the request keeps its old content and error says why.
bool LuaRuntime::BeforeRequest(const std::string& name, const Caller& caller,
                               nlohmann::json& request, ApiError& error) {
    if (!m_state)
        return true;
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, BEFORE_TABLE);
    const std::string key = NormalizeId(name);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, top);
        return true;
    }
    PushCallContext(L, "before", caller);
    PushJson(L, request, 0);
    bool ok = true;
    std::string err;
    if (lua_pcall(L, 2, 1, 0) != 0) {
        ok = false;
        error = ErrorOfLua(L);
    } else if (lua_isnil(L, -1)) {
        // A hook refuses by returning nil, and one that forgets its return statement refuses as
        // well, so even a hook that changes nothing must return the request.
        ok = false;
        error = {ErrorCode::NotFound, "Requested resource was not found."};
    } else if (nlohmann::json changed; lua_type(L, -1) != LUA_TTABLE ||
                                       !ToJson(L, -1, 0, changed, err) || !changed.is_object()) {
        ok = false;
        error = {ErrorCode::Internal, "Before hook of " + name + " returned no request table."};
    } else {
        // The returned table replaces the request as a whole and is not merged, so fields the hook
        // left out are gone.
        request = std::move(changed);
    }
    if (!ok)
        m_core.LogInfo("Before hook of " + name + " refused the request: " + error.message);
    lua_settop(L, top);
    return ok;
}

// The hook gets the context, the reply and the request, in that order. Both are copies as Lua
// values and no result is taken, so the hook cannot change the reply; its failure is just logged.
void LuaRuntime::AfterRequest(const std::string& name, const Caller& caller,
                              const nlohmann::json& reply, const nlohmann::json& request) {
    if (!m_state)
        return;
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, AFTER_TABLE);
    const std::string key = NormalizeId(name);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, top);
        return;
    }
    PushCallContext(L, "after", caller);
    PushJson(L, reply, 0);
    PushJson(L, request, 0);
    const std::string outerUser = std::exchange(m_callingUser, caller.userId);
    if (lua_pcall(L, 3, 0, 0) != 0)
        m_core.LogError("After hook of " + name + " failed: " + ErrorOfLua(L).message);
    m_callingUser = outerUser;
    lua_settop(L, top);
}

// Sets up a match and runs match_init. The error string must be empty on entry, because the checks
// after the call treat any text in it as a failure. match.state must come in as a negative
// reference such as LUA_NOREF, since a failure here releases it before it was set.
bool LuaRuntime::MatchInit(const std::string& module, const std::string& matchId,
                           const nlohmann::json& params, LuaMatch& match, std::string& error) {
    if (!m_state) {
        error = "no server module is loaded";
        return false;
    }
    lua_State* L = m_state;
    const int top = lua_gettop(L);
    // require returns the cached table when the module is already loaded. Matches with the same
    // handler therefore share its module-level variables, and only their state value is separate.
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
        // The handler table is the first value pushed since top, hence top + 1.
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
    // luaL_ref pops the table and keeps it alive in the registry.
    match.handler = luaL_ref(L, LUA_REGISTRYINDEX);

    // Made once per match, with the match id bound into each closure, so handler code calls the
    // dispatcher without naming its match.
    lua_createtable(L, 0, 3);
    for (const NkFunction& f : DispatcherFunctions()) {
        lua_pushlightuserdata(L, &m_core);
        lua_pushlstring(L, matchId.data(), matchId.size());
        lua_pushcclosure(L, f.function, 2);
        lua_setfield(L, -2, f.name);
    }
    match.dispatcher = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_rawgeti(L, LUA_REGISTRYINDEX, match.handler);
    RawField(L, lua_gettop(L), "match_init");
    // Takes the handler table out from under the function, so that function and arguments lie
    // together as lua_pcall needs them.
    lua_remove(L, -2);
    PushMatchContext(L, match);
    PushJson(L, params.is_null() ? nlohmann::json::object() : params, 0);
    // Three results are always present, padded with nil: state at -3, tick rate at -2, label at
    // -1.
    if (lua_pcall(L, 2, 3, 0) != 0) {
        error = "match_init: " + ToText(L, -1);
        lua_settop(L, top);
        MatchRelease(match);
        return false;
    }
    // Comparing the rate with the original number below rejects fractions: 2.5 cannot equal any
    // int, while 10 stays 10 and goes on to the range check.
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
    // Copies the state to the top because luaL_ref takes the top value.
    lua_pushvalue(L, -3);
    match.state = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_settop(L, top);
    return true;
}

// Pushes the function and its four fixed arguments: context, dispatcher, tick, state. The caller
// adds its own and then calls FinishHandlerCall, whose argument count relies on these four. On
// false nothing is left on the stack. The match must come from a successful MatchInit.
bool LuaRuntime::PushHandlerCall(LuaMatch& match, const char* function, int64_t tick,
                                 std::string& error) {
    lua_State* L = m_state;
    lua_checkstack(L, 8);
    lua_rawgeti(L, LUA_REGISTRYINDEX, match.handler);
    // After MatchRelease the reference is LUA_NOREF, which reads as nil, so a late call ends here.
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
    // Lua 5.1 numbers are doubles, so ticks are exact up to 2^53.
    lua_pushnumber(L, static_cast<double>(tick));
    lua_rawgeti(L, LUA_REGISTRYINDEX, match.state);
    return true;
}

// False with an empty error means the handler ended the match by returning a nil state; false with
// text means it failed. Either way the stack is back at top and the references remain for
// MatchRelease. On true the results stay on the stack for the caller to read and clear.
bool LuaRuntime::FinishHandlerCall(LuaMatch& match, const char* function, int extraArgs,
                                   int results, int top, std::string& error) {
    lua_State* L = m_state;
    if (lua_pcall(L, 4 + extraArgs, results, 0) != 0) {
        error = std::string(function) + ": " + ToText(L, -1);
        lua_settop(L, top);
        return false;
    }
    // The state is the first result, so it lies at -results: -3 for a join attempt, -1 for the
    // loop.
    if (lua_isnil(L, -results)) {
        error.clear();
        lua_settop(L, top);
        return false;
    }
    // Handlers often return the same table they were given. It is still on the stack here, so it
    // cannot be collected between dropping the old reference and taking the new one.
    luaL_unref(L, LUA_REGISTRYINDEX, match.state);
    lua_pushvalue(L, -results);
    match.state = luaL_ref(L, LUA_REGISTRYINDEX);
    return true;
}

// accept and reason are set only when this returns true. A refused join is still a true return,
// and the new state is kept.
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
    // Lua truth applies: nil and false refuse, anything else accepts, even 0.
    accept = lua_toboolean(L, -2) != 0;
    reason = lua_type(L, -1) == LUA_TSTRING ? ToText(L, -1) : std::string();
    lua_settop(L, top);
    return true;
}

// Serves handler functions whose one extra argument is a list of presences and whose one result is
// the state; the caller names the function.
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
    // Without messages the handler still gets an empty table, so it can loop over it unchecked.
    // Messages keep their order, from index 1.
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

// Takes a second result besides the state as the answer to the signal. Anything but a string, a
// number included, becomes an empty answer.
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

// May be called twice or on a match that was only half set up, as luaL_unref ignores negative
// references. Without the reset to LUA_NOREF, a second call could free a registry slot that
// another match has since been given.
void LuaRuntime::MatchRelease(LuaMatch& match) {
    if (!m_state)
        return;
    for (int* ref : {&match.handler, &match.state, &match.dispatcher}) {
        luaL_unref(m_state, LUA_REGISTRYINDEX, *ref);
        *ref = LUA_NOREF;
    }
}

}  // namespace devserver
