// The embedded Lua 5.1 that runs the game's server module as the game
// server's Lua runtime would: the module's files are required at start-up and
// register their procedures through the `nk` API subset they use; match
// handlers of the module run authoritative matches.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct lua_State;

namespace devserver {

class ServerCore;
struct ApiError;
struct Caller;

// One match-state message as match_loop receives it.
struct MatchMessage {
    nlohmann::json sender;  // the presence object
    int64_t opCode = 0;
    std::string data;  // the raw bytes
    bool reliable = true;
    int64_t receiveTimeMs = 0;
};

// The Lua objects of one running match handler: registry references to the
// handler table, its state, its dispatcher and its context.
struct LuaMatch {
    int handler = -2;  // LUA_NOREF
    int state = -2;
    int dispatcher = -2;
    std::string matchId;
    std::string label;
    int tickRate = 0;
};

class LuaRuntime {
public:
    explicit LuaRuntime(ServerCore& core);
    ~LuaRuntime();
    LuaRuntime(const LuaRuntime&) = delete;
    LuaRuntime& operator=(const LuaRuntime&) = delete;

    // Requires every .lua file under dir (sorted, sub-folders as dotted module
    // names); false with the Lua error of the first file that fails.
    bool LoadModules(const std::string& dir, std::string& error);

    bool HasRpc(const std::string& id) const;
    // Runs a registered procedure. A Lua error becomes error: a plain message
    // is Internal, error({message, code}) carries the module's code.
    bool Call(const std::string& id, const Caller& caller, const std::string& payload,
              const std::map<std::string, std::vector<std::string>>& query, std::string& result,
              ApiError& error);
    // The user whose procedure call is running; empty outside a call and in
    // a server-to-server call. Matches the module creates count as theirs.
    const std::string& CallingUser() const { return m_callingUser; }

    // Runs the module's before hook of a client request, registered with
    // nk.register_req_before under the request's name ("WriteStorageObjects"
    // for a storage write). The hook gets the request body as a table and
    // answers the body to go on with. True, with request as the hook gave it
    // back, when no hook is registered or the hook lets the request through;
    // false with error when it refuses: a raised error as in Call, a nil
    // answer NotFound, as the game server answers a request a hook disabled.
    bool BeforeRequest(const std::string& name, const Caller& caller, nlohmann::json& request,
                       ApiError& error);
    // Runs the module's after hook of a client request that succeeded
    // (nk.register_req_after), with the reply and the request as tables. The
    // client's reply is already settled: a hook's error is only logged.
    void AfterRequest(const std::string& name, const Caller& caller, const nlohmann::json& reply,
                      const nlohmann::json& request);

    // Match handlers. Each call but MatchInit returns false when the match
    // is to end: the handler returned no state (error empty) or raised an
    // error (error holds it). Calls of one match must not nest.
    bool MatchInit(const std::string& module, const std::string& matchId,
                   const nlohmann::json& params, LuaMatch& match, std::string& error);
    bool MatchJoinAttempt(LuaMatch& match, int64_t tick, const nlohmann::json& presence,
                          const nlohmann::json& metadata, bool& accept, std::string& reason,
                          std::string& error);
    // function: "match_join" or "match_leave".
    bool MatchPresences(LuaMatch& match, const char* function, int64_t tick,
                        const std::vector<nlohmann::json>& presences, std::string& error);
    bool MatchLoop(LuaMatch& match, int64_t tick, const std::vector<MatchMessage>& messages,
                   std::string& error);
    bool MatchSignal(LuaMatch& match, int64_t tick, const std::string& data, std::string& result,
                     std::string& error);
    void MatchRelease(LuaMatch& match);

    // Lower-cased, as procedure ids are compared.
    static std::string NormalizeId(const std::string& id);

private:
    void CreateState();
    // Pushes the handler's function, context, dispatcher, tick and state;
    // false when the function is missing.
    bool PushHandlerCall(LuaMatch& match, const char* function, int64_t tick, std::string& error);
    // Runs the call PushHandlerCall prepared with extra arguments; stores the
    // first result as the new state.
    bool FinishHandlerCall(LuaMatch& match, const char* function, int extraArgs, int results,
                           int top, std::string& error);

    ServerCore& m_core;
    lua_State* m_state = nullptr;
    std::string m_callingUser;
};

}  // namespace devserver
