// The embedded Lua 5.1 that runs the game's server module as the game
// server's Lua runtime would: the module's files are required at start-up and
// register their procedures through the `nk` API subset they use.
#pragma once

#include <map>
#include <string>
#include <vector>

struct lua_State;

namespace devserver {

class ServerCore;
struct ApiError;
struct Caller;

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

    // Lower-cased, as procedure ids are compared.
    static std::string NormalizeId(const std::string& id);

private:
    void CreateState();

    ServerCore& m_core;
    lua_State* m_state = nullptr;
};

}  // namespace devserver
