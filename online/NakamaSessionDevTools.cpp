// The developer tools of the session: the server log, the restart of the
// local server with the sign-in after it, the web console and documentation,
// one-line test calls and the remote configuration fetch.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/ServerExt.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/services/SystemBrowser.h"

namespace game {

namespace {

using platform::Debug;
using platform::Format;

// Logged in place of the http key, and in place of a whole text when the session that would redact
// it is gone.
constexpr const char* DEV_TOOLS_REDACTED_KEY = "***";

}  // namespace

// Logs the refusal itself, so OpenServerLog and RestartLocalHost simply return on false.
// LinuxPlayer is the one platform that passes.
bool NakamaSessionManager::TerminalCommandsAllowed() const {
    if (platform::Application::platform() == platform::RuntimePlatform::LinuxPlayer)
        return true;
    Debug::LogError("[ERROR]: Terminal commands can be run only from the editor or desktop builds");
    return false;
}

// The key file lies two folders above the data path, and the ".." parts are left unresolved. With
// the data path "/opt/my game/assets" and the certificate "dev key" the result is "/opt/my
// game/assets/../../dev key.pem".
std::string NakamaSessionManager::ServerKeyFilePath() const {
    return Format("{0}/../../{1}.pem", platform::Application::dataPath().string(),
                  m_settings.m_certificateName);
}

// Only fills the program and its arguments and starts nothing, which lets the command be checked
// without a process. Whatever the caller had in either output is replaced.
void NakamaSessionManager::ServerLogCommand(std::string& program,
                                            std::vector<std::string>& arguments) const {
    std::string host;
    switch (GetHostType()) {
        case HostType::Live:
            host = m_liveHost;
            break;
        case HostType::Development:
            host = m_devHost;
            break;
        default:
            break;
    }
    arguments.clear();
    // LocalHost and None set no host above, so an empty host selects the log program of this
    // machine.
    if (host.empty()) {
        program = m_devTools.m_localLogProgram;
        arguments = m_devTools.m_logArguments;
        return;
    }
    // The key file and the destination stay single arguments; the remote
    // command is the remote program with the log arguments.
    program = m_devTools.m_secureShellProgram;
    arguments = {"-i", ServerKeyFilePath(), m_settings.m_debugUser + "@" + host,
                 m_devTools.m_remoteLogProgram};
    arguments.insert(arguments.end(), m_devTools.m_logArguments.begin(),
                     m_devTools.m_logArguments.end());
}

void NakamaSessionManager::OpenServerLog() {
    if (!TerminalCommandsAllowed())
        return;
    std::string program;
    std::vector<std::string> arguments;
    ServerLogCommand(program, arguments);
    // Stopped before the new one starts, so one session never has two followers. If the start then
    // fails, no follower is left running.
    m_serverLog.Stop();
    std::string error;
    m_serverLog = platform::Process::Start(program, arguments, error);
    if (!m_serverLog.Running() && !error.empty())
        Debug::LogError(Format("[ERROR]: {0}", error));
}

// Leads to ExecuteRestartCommand either through the coroutine or directly. The direct way serves
// an inactive object: it has no waits, no disconnect and no sign-in afterwards.
void NakamaSessionManager::RestartLocalHost() {
    if (!TerminalCommandsAllowed())
        return;
    // RestartRoutine sets this state before its first wait, so a second call made during the waits
    // ends here instead of running the command twice.
    if (m_state == SessionState::ServerRestarting) {
        Debug::LogError("[ERROR]: The local host is already restarting");
        return;
    }
    if (isActiveAndEnabled())
        StartCoroutine(RestartRoutine());
    else
        ExecuteRestartCommand();
}

platform::Routine NakamaSessionManager::RestartRoutine() {
    Debug::Log("<color=green>Restarting Local Host</color>");
    // Read before Disconnect and the assignment below overwrite it; the end of the routine needs
    // the old value to give the state back.
    const SessionState before = m_state;
    // Only a session signed in on the local host loses its server in the restart. One on another
    // host keeps its connection and is not signed in again.
    const bool reconnect =
        m_state >= SessionState::Connected && GetHostType() == HostType::LocalHost;
    if (reconnect)
        Disconnect();
    // Set after Disconnect, so this state holds through the waits whatever Disconnect leaves
    // behind. ExecuteRestartCommand looks for exactly this value when it resets the state.
    m_state = SessionState::ServerRestarting;
    co_await platform::WaitForSeconds(1.0f);
    Debug::Log("<color=green>Executing Docker Restart Command</color>");
    co_await platform::WaitForSeconds(0.25f);
    ExecuteRestartCommand();
    if (reconnect) {
        Debug::Log("<color=green>Waiting to Reconnect</color>");
        // Time for the server to come up again. With the two waits above, the sign-in begins at
        // least 4.25 seconds after the request, plus the time the command takes.
        co_await platform::WaitForSeconds(3.0f);
        // Marked before Authenticate, so the sign-in does not build on the token from before the
        // restart.
        m_tokenIsInvalid = true;
        Authenticate(false);
    } else if (before >= SessionState::Connected && m_state == SessionState::None) {
        // A session on another host was never disconnected: it keeps its
        // state rather than read as signed out with nothing to sign it in.
        m_state = before;
    }
    Debug::Log("<color=green>Restart Complete</color>");
    co_await platform::NextFrame();
}

// Runs the command to its end and reports how it went. It can be called without RestartRoutine, as
// RestartLocalHost does for an inactive object.
void NakamaSessionManager::ExecuteRestartCommand() {
    const std::string& program = m_devTools.m_restartProgram;
    const std::vector<std::string>& arguments = m_devTools.m_restartArguments;
    if (m_settings.m_verboseLogging)
        Debug::Log("[COMMAND]: " + platform::Process::CommandLine(program, arguments));
    // The last argument is fed to the command's standard input: a shell that reads a line gets
    // "exit".
    const platform::ProcessResult result = platform::Process::Run(program, arguments, "exit\n");
    // Done before the result is examined, so a failed command ends the restarting state too. Any
    // other state is left alone, because then no restart was under way.
    if (m_state == SessionState::ServerRestarting)
        m_state = SessionState::None;
    if (m_settings.m_verboseLogging)
        Debug::Log(Format("[OUTPUT]: {0}", result.firstLine));
    // The restart that did not happen says so, even without verbose logging.
    if (!result.started)
        Debug::LogError(Format("[ERROR]: The restart command did not run: {0}", result.error));
    else if (result.exitCode != 0)
        Debug::LogError(
            Format("[ERROR]: The restart command failed with exit code {0}", result.exitCode));
}

// A configured address wins for every host type. Otherwise the address is built from the host in
// effect, and None gives an empty string, which OpenDashboard takes as nothing to open.
std::string NakamaSessionManager::DashboardUrl() const {
    if (!m_devTools.m_dashboardUrl.empty())
        return m_devTools.m_dashboardUrl;
    // The console is expected one port above the server: 7350 gives 7351.
    const int port = m_port + 1;
    switch (GetHostType()) {
        case HostType::LocalHost:
            return Format("http://127.0.0.1:{0}", port);
        case HostType::Development:
            return Format("http://{0}:{1}", m_devHost, port);
        case HostType::Live:
            return Format("http://{0}:{1}", m_liveHost, port);
        case HostType::None:
            break;
    }
    return {};
}

void NakamaSessionManager::OpenDashboard() {
    const std::string url = DashboardUrl();
    if (!url.empty())
        platform::SystemBrowser::OpenURL(url);
}

void NakamaSessionManager::OpenDocumentation() {
    if (m_devTools.m_documentationUrl.empty()) {
        Debug::LogWarning("[WARNING]: No documentation address is set");
        return;
    }
    platform::SystemBrowser::OpenURL(m_devTools.m_documentationUrl);
}

// Without a callback the reply is dropped; the call only shows that the procedure can be reached.
void NakamaSessionManager::Example() {
    RPC("my_unique_id", "", nullptr);
}

void NakamaSessionManager::Test() {
    SetDefaultDisplayName(nullptr);
}

void NakamaSessionManager::Test2() {
    SetUniqueDisplayName(TEST_UNIQUE_NAME, nullptr);
}

// Both forms come from one format, so the logged address matches the requested one except for the
// key. The real key is percent-encoded, since a character such as "&" would otherwise end the
// parameter early.
std::string NakamaSessionManager::RemoteConfigUrl(bool forLog) const {
    const std::string key = forLog ? std::string(DEV_TOOLS_REDACTED_KEY)
                                   : platform::PercentEncode(m_settings.m_httpKey);
    return Format("{0}://{1}:{2}/v2/rpc/{3}?http_key={4}", m_settings.m_scheme, HostUrl(), m_port,
                  REMOTE_CONFIG_RPC, key);
}

// Needs no sign-in, because the key in the address authorizes the call. Each path answers the
// callback once: true with the payload text, or false with no payload.
void NakamaSessionManager::FetchRemoteConfig(RemoteConfigReply callback) {
    auto answer = [](const RemoteConfigReply& reply, bool success,
                     const std::optional<std::string>& payload) {
        if (reply)
            reply(success, payload);
    };
    const std::string shown = RemoteConfigUrl(true);
    if (m_settings.m_verboseLogging)
        Debug::Log(Format("[URL]: {0}", shown));
    if (!m_client) {
        Debug::LogError(
            "[ERROR]: The session has no client to fetch the remote configuration with");
        answer(callback, false, std::nullopt);
        return;
    }
    // The reply can come after the session is gone; Get then gives null, and the lambda still
    // answers the callback.
    platform::Ref<NakamaSessionManager> self = this;
    m_client->WebGet(
        RemoteConfigUrl(false),
        {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
        [self, shown, answer, callback = std::move(callback)](
            const platform::GameServerError& error, const platform::WebReply& reply) {
            NakamaSessionManager* me = self.Get();
            // Without the session there is no Redact to call, so the whole text is replaced rather
            // than logged as it came.
            auto redact = [me](std::string text) {
                return me != nullptr ? me->Redact(std::move(text))
                                     : std::string(DEV_TOOLS_REDACTED_KEY);
            };
            if (!error.Ok()) {
                Debug::LogError(Format("[ERROR]: {0}", redact(error.message)));
                answer(callback, false, std::nullopt);
                return;
            }
            if (reply.body.empty()) {
                answer(callback, false, std::nullopt);
                return;
            }
            // The last argument turns exceptions off: malformed text gives a discarded value,
            // which is not an object and so fails in the check below.
            const ServerDictionary body = ServerDictionary::parse(reply.body, nullptr, false);
            if (!body.is_object()) {
                Debug::LogError(
                    Format("[ERROR]: {0}\n{1}", "The reply is not a JSON object", shown));
                answer(callback, false, std::nullopt);
                return;
            }
            // A refused key also ends here: the server answers an object that holds its error and
            // no "payload".
            const auto payload = body.find("payload");
            if (payload == body.end()) {
                Debug::LogError(
                    Format("[ERROR]: {0}\n{1}", redact(ServerExt::ToStringKeyValue(body)), shown));
                answer(callback, false, std::nullopt);
                return;
            }
            // The payload is the procedure's reply as text; another kind of
            // value is taken as the JSON it is.
            const std::string text =
                payload->is_string() ? payload->get<std::string>() : payload->dump();
            if (me != nullptr && me->m_settings.m_verboseLogging)
                Debug::Log(Format("[CONFIG]: {0}", redact(text)));
            answer(callback, true, text);
        });
}

}  // namespace game
