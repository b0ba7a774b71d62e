// The `nk` functions the game's server module calls, as C functions for the
// embedded Lua: procedure and hook registration, json, storage,
// notifications, accounts, groups, time, uuid, logger, base64, matches,
// leaderboards and read-only SQL queries, and the dispatcher of a
// match handler. Each closure takes the ServerCore as its first upvalue; the dispatcher's take the
// match id as their second.
#pragma once

#include <span>

#include <lua5.1/lua.hpp>

namespace devserver {

struct NkFunction {
    const char* name;
    lua_CFunction function;
};

// The registry table that maps lower-cased procedure ids to their functions.
inline constexpr const char* RPC_TABLE = "devserver.rpcs";
// The registry table that maps lower-cased request names to the module's
// before hooks (nk.register_req_before).
inline constexpr const char* BEFORE_TABLE = "devserver.before";
// The same for the after hooks (nk.register_req_after).
inline constexpr const char* AFTER_TABLE = "devserver.after";

std::span<const NkFunction> NkFunctions();
std::span<const NkFunction> DispatcherFunctions();

}  // namespace devserver
