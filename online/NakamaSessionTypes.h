// The value types of the game's server session (online/NakamaSessionManager.h):
// its states, the reply dictionary of its procedures, its deployment settings
// and switches, and the developer tools' commands and addresses.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Values are stored and compared as integers.
enum class SessionState : int {
    None = 0,
    ServerRestarting = 1,
    Disconnected = 2,
    Waiting = 3,
    Authenticating = 4,
    Connected = 5,
    Maintenance = 6,
    Ready = 7,
};

// A member's state in a squad group as the server sends it; None stands for
// a player who is not a member.
enum class GroupUserStates : int {
    None = -1,
    SuperAdmin = 0,
    Admin = 1,
    Member = 2,
    JoinRequest = 3,
};

// A member state's name, as logs and the developer panels show it.
constexpr const char* GroupUserStateName(GroupUserStates state) {
    switch (state) {
        case GroupUserStates::None:
            return "None";
        case GroupUserStates::SuperAdmin:
            return "SuperAdmin";
        case GroupUserStates::Admin:
            return "Admin";
        case GroupUserStates::Member:
            return "Member";
        case GroupUserStates::JoinRequest:
            return "JoinRequest";
    }
    return "None";
}

// How the current session was obtained.
enum class SessionType : int { None = 0, Token = 1, UniqueId = 2, Social = 3 };

enum class HostType : int { None = -1, LocalHost = 0, Development = 1, Live = 2 };

// The name a host type goes by in the developer panels.
constexpr const char* HostTypeName(HostType host) {
    switch (host) {
        case HostType::LocalHost:
            return "LocalHost";
        case HostType::Development:
            return "Development";
        case HostType::Live:
            return "Live";
        case HostType::None:
            break;
    }
    return "None";
}

// A procedure's reply: always a JSON object (nested objects, arrays, text,
// booleans, numbers). Callers test a value's kind before reading it.
using ServerDictionary = nlohmann::json;

// Deployment settings and switches of the session.
struct NakamaSessionAdvancedSettings {
    std::string m_defaultNamePrefix = "Player";
    bool m_openSocket = true;
    bool m_joinSystemChat = true;
    bool m_getServerTime = true;
    bool m_getNotifications = true;
    bool m_getRewards = true;
    int m_serverTickRate = 10;
    int m_clientTickRate = 30;
    std::string m_scheme = "http";
    // Secrets: never logged.
    std::string m_serverKey = "defaultkey";
    std::string m_httpKey = "defaulthttpkey";
    // The fixed text around the unique id in the login id; secrets. The
    // defaults are the build's (SURVIVOR_LOGIN_ID_PREFIX and
    // SURVIVOR_LOGIN_ID_SUFFIX, online/CMakeLists.txt): 17 characters
    // before, 14 after.
    static const std::string& BuildLoginIdPrefix();
    static const std::string& BuildLoginIdSuffix();
    std::string m_loginIdPrefix = BuildLoginIdPrefix();
    std::string m_loginIdSuffix = BuildLoginIdSuffix();
    std::string m_certificateName;
    std::string m_debugUser;
    bool m_verboseLogging = false;
    bool m_autoPing = false;
    bool m_forceOffline = false;
};

// The commands and addresses of the developer tools. Each command is a
// program and its argument vector, run without a shell.
struct NakamaDevToolSettings {
    // Restarts the local server; it is run with "exit" on its input and
    // waited for.
    std::string m_restartProgram = "/usr/local/bin/docker";
    std::vector<std::string> m_restartArguments = {"restart", "nakama"};
    // Follows the server log: the local program with the log arguments,
    // or the secure shell to a remote host running the remote program
    // with them.
    std::string m_localLogProgram = "/usr/local/bin/docker";
    std::string m_secureShellProgram = "/usr/bin/ssh";
    std::string m_remoteLogProgram = "/usr/bin/docker";
    std::vector<std::string> m_logArguments = {"logs", "-f", "--tail", "100", "nakama"};
    // The web console; empty uses "http://<host>:<port + 1>" of the host
    // type in effect.
    std::string m_dashboardUrl;
    // The game server's online documentation; nothing opens while empty.
    std::string m_documentationUrl;
};

}  // namespace game
