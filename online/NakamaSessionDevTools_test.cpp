// The developer tools of the session: what the log follower and the web
// console are given for each host type, the desktop gate, the restart of a
// survivor-devserver program with the sign-in after it, the remote
// configuration fetch through the http key, and the one-line test calls.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/PidFile.h"
#include "online/NakamaSessionManager.h"
#include "online/RemoteConfig.h"
#include "online/SessionTestSupport.h"
#include "platform/io/Application.h"
#include "platform/io/Process.h"
#include "platform/log/Debug.h"
#include "platform/services/SystemBrowser.h"

using namespace game;
using namespace game::session_test;
using platform::LogType;

namespace {

// A record of the shape remote_config_main answers, with defaults that show
// when a field was not read.
struct DevToolsTestConfig {
    int config_version = -1;
    int refresh_seconds = -1;
    std::string message = "unset";
};
// A key missing from the JSON keeps the default above instead of throwing, so a partial record
// shows as -1 or "unset".
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DevToolsTestConfig, config_version, refresh_seconds,
                                                message)

class NakamaSessionDevToolsTest : public NakamaSessionManagerTest {
protected:
    // Platform, data path and opened addresses are static and would outlive the test, so a test
    // that sets Android, for example, would change the ones after it.
    void TearDown() override {
        platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
        platform::Application::SetDataPath({});
        platform::SystemBrowser::Reset();
        NakamaSessionManagerTest::TearDown();
    }

    // A session that is not signed in, on the given host type.
    NakamaSessionManager* IdleSession(HostType hostType) {
        NakamaSessionManager* session = CreateSession(false);
        session->SetHostType(hostType);
        return session;
    }

    // The index of the first log entry holding the text after `from`; -1
    // for none.
    int LogIndex(const std::string& text, int from = -1) const {
        // The search begins one past `from`, so passing the index of a match finds the next one.
        // The default -1 begins at entry 0.
        const auto& entries = m_log.Entries();
        for (int i = from + 1; i < static_cast<int>(entries.size()); ++i) {
            if (entries[static_cast<size_t>(i)].message.find(text) != std::string::npos)
                return i;
        }
        return -1;
    }

    // What one fetch handed to its callback. `done` tells a failed answer from one that never
    // came.
    struct ConfigOutcome {
        bool done = false;
        bool success = false;
        std::optional<std::string> payload;
        DevToolsTestConfig record;
    };
    // Pumps until the callback has run, so the fields are filled on return and the tests can read
    // them in a straight line.
    ConfigOutcome FetchConfig(NakamaSessionManager* session) {
        ConfigOutcome out;
        session->GetRemoteConfig<DevToolsTestConfig>(
            [&out](bool success, const std::optional<std::string>& payload,
                   const DevToolsTestConfig& record) {
                out.done = true;
                out.success = success;
                out.payload = payload;
                out.record = record;
            });
        EXPECT_TRUE(Pump([&] { return out.done; }));
        return out;
    }
};

// Compares the command only; no shell or docker is started. The table has each host type, with
// None expected to behave like LocalHost.
TEST_F(NakamaSessionDevToolsTest, TheServerLogIsFollowedLocallyOrThroughTheSecureShell) {
    StartServer();
    // A data folder with a blank: the key file must stay one argument.
    platform::Application::SetDataPath("/opt/my game/assets");
    struct Case {
        HostType hostType;
        std::string program;
        std::vector<std::string> arguments;
    };
    const std::vector<std::string> logArguments = {"logs", "-f", "--tail", "100", "nakama"};
    // The two ".." parts stay as written, since ServerKeyFilePath joins the text without resolving
    // it.
    std::vector<std::string> remote = {"-i", "/opt/my game/assets/../../dev key.pem",
                                       "ops@dev.example", "/usr/bin/docker"};
    remote.insert(remote.end(), logArguments.begin(), logArguments.end());
    std::vector<std::string> live = remote;
    // Index 2 is the destination, after "-i" and the key file. It is the only argument that
    // differs between the two remote hosts.
    live[2] = "ops@live.example";
    const Case cases[] = {
        {HostType::LocalHost, "/usr/local/bin/docker", logArguments},
        {HostType::None, "/usr/local/bin/docker", logArguments},
        {HostType::Development, "/usr/bin/ssh", remote},
        {HostType::Live, "/usr/bin/ssh", live},
    };
    // One session serves all the cases, so the command must follow the host type at each call and
    // keep nothing from the call before.
    NakamaSessionManager* session = CreateSession(false);
    session->SetHosts("dev.example", "live.example");
    session->Settings().m_certificateName = "dev key";
    session->Settings().m_debugUser = "ops";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hostType));
        session->SetHostType(c.hostType);
        std::string program;
        std::vector<std::string> arguments;
        session->ServerLogCommand(program, arguments);
        EXPECT_EQ(program, c.program);
        EXPECT_EQ(arguments, c.arguments);
    }
}

TEST_F(NakamaSessionDevToolsTest, TheLogFollowerRunsUntilReplacedOrTheSessionGoes) {
    StartServer();
    NakamaSessionManager* session = IdleSession(HostType::LocalHost);
    // A sleep of 30 seconds takes the place of the log program: it needs no docker and is still
    // running when the checks look at it.
    session->DevTools().m_localLogProgram = "/bin/sleep";
    session->DevTools().m_logArguments = {"30"};
    session->OpenServerLog();
    ASSERT_TRUE(session->ServerLogRunning());
    // Opening again with a follower running replaces it; the session must still have a running one
    // afterwards.
    session->OpenServerLog();
    EXPECT_TRUE(session->ServerLogRunning());

    // The old follower is stopped before the start is tried. A program that does not exist
    // therefore leaves nothing running, and the reason is logged as an error.
    session->DevTools().m_localLogProgram = "/no/such/docker";
    session->OpenServerLog();
    EXPECT_FALSE(session->ServerLogRunning()) << "the previous follower was stopped";
    EXPECT_TRUE(m_log.Contains(LogType::Error, "[ERROR]: cannot run /no/such/docker"));
}

TEST_F(NakamaSessionDevToolsTest, TerminalToolsRefuseOffDesktopBuilds) {
    StartServer();
    NakamaSessionManager* session = IdleSession(HostType::LocalHost);
    // Programs that would work on this machine, so that a missing gate shows as a running follower
    // or a restart in the log, not as a failed start.
    session->DevTools().m_restartProgram = "/bin/true";
    session->DevTools().m_localLogProgram = "/bin/sleep";
    session->DevTools().m_logArguments = {"30"};
    platform::Application::SetPlatform(platform::RuntimePlatform::Android);
    session->OpenServerLog();
    session->RestartLocalHost();
    EXPECT_FALSE(session->ServerLogRunning());
    // The gate comes before any change of state, so a refused restart leaves the session as it
    // was.
    EXPECT_EQ(session->State(), SessionState::None);
    // One error from each of the two refused calls.
    EXPECT_EQ(m_log.Count(LogType::Error), 2u);
    EXPECT_TRUE(m_log.Contains(
        LogType::Error,
        "[ERROR]: Terminal commands can be run only from the editor or desktop builds"));
    EXPECT_FALSE(m_log.Contains("Restarting Local Host"));
}

TEST_F(NakamaSessionDevToolsTest, TheWebConsoleIsOnTheNextPortOfTheHostInEffect) {
    StartServer();
    NakamaSessionManager* session = CreateSession(false);
    session->SetHosts("dev.example", "live.example");
    // Set explicitly because the expected addresses depend on it: 7350 plus one is the 7351 in
    // each of them.
    session->SetPort(7350);
    struct Case {
        HostType hostType;
        const char* url;
    };
    for (const Case& c :
         {Case{HostType::LocalHost, "http://127.0.0.1:7351"},
          Case{HostType::Development, "http://dev.example:7351"},
          Case{HostType::Live, "http://live.example:7351"}, Case{HostType::None, ""}}) {
        SCOPED_TRACE(c.url);
        platform::SystemBrowser::Reset();
        session->SetHostType(c.hostType);
        session->OpenDashboard();
        // An empty expected address means that no page may be opened at all, so the list must be
        // empty rather than hold an empty string.
        const std::vector<std::string> expected =
            *c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{};
        EXPECT_EQ(platform::SystemBrowser::OpenedUrls(), expected);
    }

    // The documentation has no address derived from the host: while none is set the call warns and
    // opens nothing, and once set it is opened unchanged.
    platform::SystemBrowser::Reset();
    session->OpenDocumentation();
    EXPECT_TRUE(platform::SystemBrowser::OpenedUrls().empty());
    EXPECT_TRUE(m_log.Contains(LogType::Warning, "No documentation address is set"));
    session->DevTools().m_documentationUrl = "https://docs.example/server";
    session->OpenDocumentation();
    EXPECT_EQ(platform::SystemBrowser::OpenedUrls(),
              std::vector<std::string>{"https://docs.example/server"});
}

// Covers a command that succeeds, one that runs and fails, and one that cannot start. All three
// must end the restarting state.
TEST_F(NakamaSessionDevToolsTest, RestartCommandsThatFailAreReportedAndGiveTheStateBack) {
    StartServer();
    NakamaSessionManager* session = IdleSession(HostType::LocalHost);
    session->Settings().m_verboseLogging = true;
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        const char* error;   // empty: none
        const char* output;  // the [OUTPUT] line
    };
    // In the first case the shell reads the "exit" line from its standard input and prints "got
    // exit". In the last nothing ran, so the output line is logged with no text after its label.
    const Case cases[] = {
        {"/bin/sh", {"-c", "read line; echo \"got $line\""}, "", "[OUTPUT]: got exit"},
        {"/bin/sh",
         {"-c", "echo no such container; exit 1"},
         "[ERROR]: The restart command failed with exit code 1",
         "[OUTPUT]: no such container"},
        {"/no/such/docker",
         {"restart", "nakama"},
         "[ERROR]: The restart command did not run: cannot run /no/such/docker",
         "[OUTPUT]: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Emptied for each case, so the error count of zero and the searches see this command's
        // entries alone.
        m_log.Clear();
        session->DevTools().m_restartProgram = c.program;
        session->DevTools().m_restartArguments = c.arguments;
        // Set by hand, because the command is run here without RestartRoutine, which sets it
        // otherwise.
        session->SetState(SessionState::ServerRestarting);
        session->ExecuteRestartCommand();
        EXPECT_EQ(session->State(), SessionState::None);
        EXPECT_TRUE(
            m_log.Contains("[COMMAND]: " + platform::Process::CommandLine(c.program, c.arguments)));
        EXPECT_GE(LogIndex(c.output), 0);
        if (*c.error)
            EXPECT_TRUE(m_log.Contains(LogType::Error, c.error));
        else
            EXPECT_EQ(m_log.Count(LogType::Error), 0u);
    }
}

// The session is on the development host, so restarting the local server must not sign it out,
// even though its state reads ServerRestarting meanwhile.
TEST_F(NakamaSessionDevToolsTest, ARestartOnAnotherHostKeepsTheSessionSignedIn) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    ASSERT_EQ(session->GetHostType(), HostType::Development);
    const std::string token = session->CurrentSession()->AuthToken();
    session->DevTools().m_restartProgram = "/bin/true";
    session->DevTools().m_restartArguments = {};
    session->RestartLocalHost();
    // Holds right after the call, with no pumping: the coroutine runs up to its first wait at
    // once. The second call below depends on this to be refused.
    EXPECT_EQ(session->State(), SessionState::ServerRestarting);
    session->RestartLocalHost();
    EXPECT_TRUE(m_log.Contains(LogType::Error, "[ERROR]: The local host is already restarting"));
    ASSERT_TRUE(Pump([&] { return m_log.Contains("Restart Complete"); }));
    EXPECT_FALSE(m_log.Contains("Waiting to Reconnect"));
    // The inner call finds the first restart line and the outer one searches after it; -1 means
    // that there was only one.
    EXPECT_EQ(LogIndex("Restarting Local Host", LogIndex("Restarting Local Host")), -1)
        << "the second restart ran";
    // ExecuteRestartCommand leaves None, and the routine then puts back the state it saved. The
    // unchanged token below shows that no new sign-in took place.
    EXPECT_EQ(session->State(), SessionState::Ready);
    ASSERT_NE(session->CurrentSession(), nullptr);
    EXPECT_EQ(session->CurrentSession()->AuthToken(), token);
}

// A loopback port that was free a moment ago.
uint16_t DevToolsFreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* a = reinterpret_cast<sockaddr*>(&address);
    // The address was bound with port 0, which has the system choose a free port; getsockname then
    // reads back which one it chose.
    const bool ok = bind(fd, a, length) == 0 && getsockname(fd, a, &length) == 0;
    // Released before returning, since the server program has to bind the same port itself.
    close(fd);
    // 0 reports a failure, which the caller must check, as it is no port to connect to.
    return ok ? ntohs(address.sin_port) : 0;
}

TEST_F(NakamaSessionDevToolsTest, RestartingTheLocalServerSignsInAgainOnTheRestartedServer) {
    // The local server is a survivor-devserver program of its own, with its
    // own port, database file and pid file.
    m_port = DevToolsFreePort();
    ASSERT_NE(m_port, 0);
    const std::string pidFile = (Root() / "server.pid").string();
    std::string error;
    platform::Process server = platform::Process::Start(
        SURVIVOR_DEVSERVER_PROGRAM,
        {"--port", std::to_string(m_port), "--db", m_database, "--pid-file", pidFile, "--modules",
         ModuleDir(false), "--server-key", SERVER_KEY, "--http-key", HTTP_KEY, "--quiet"},
        error);
    ASSERT_TRUE(server.Running()) << error;
    devserver::PidFileRecord before;
    // A running process may not have written its pid file yet, so the file is polled. The record
    // read here is compared with the one after the restart.
    ASSERT_TRUE(Pump([&] { return devserver::ReadPidFile(pidFile, before, error); }));

    NakamaSessionManager* session = IdleSession(HostType::LocalHost);
    session->Settings().m_verboseLogging = true;
    // The same program doubles as the restart command: given "restart" and the pid file, it finds
    // the running server and has it start anew.
    session->DevTools().m_restartProgram = SURVIVOR_DEVSERVER_PROGRAM;
    session->DevTools().m_restartArguments = {"restart", "--pid-file", pidFile};
    session->Authenticate(true);
    // Both are needed: the sign-in and the socket are separate steps, and Ready alone does not
    // mean that the socket is open.
    const auto online = [session] {
        return session->State() == SessionState::Ready &&
               session->GetRTState() == RTState::SocketConnected;
    };
    ASSERT_TRUE(Pump(online));
    const std::string userId = NakamaSessionManager::UserId();
    const std::string token = session->CurrentSession()->AuthToken();
    m_tokens.push_back(token);

    session->RestartLocalHost();
    EXPECT_EQ(session->State(), SessionState::ServerRestarting);
    // A longer limit than the default, since the routine alone waits 1, 0.25 and 3 seconds, and
    // the command adds its own time.
    ASSERT_TRUE(Pump([&] { return m_log.Contains("Restart Complete"); }, 30.0));
    // The socket opens again on the session's own schedule, in unscaled time.
    ASSERT_TRUE(Pump([&] {
        // Moves the test's own clock on at each check, or the schedule for the next socket would
        // never come due. Twenty checks add 1.0.
        m_unscaled += 0.05;
        return online();
    }));

    // The same program, database and account, started anew.
    devserver::PidFileRecord after;
    ASSERT_TRUE(devserver::ReadPidFile(pidFile, after, error)) << error;
    // The process id stays while the start stamp changes: the server started over within the same
    // process, so `server` can still stop it at the end.
    EXPECT_EQ(after.pid, server.Pid());
    EXPECT_NE(after.startStamp, before.startStamp);
    // Signed in again, on the same account.
    EXPECT_EQ(NakamaSessionManager::UserId(), userId);
    // The same user with a different token proves a real second sign-in rather than a session that
    // merely kept its old token.
    EXPECT_NE(session->CurrentSession()->AuthToken(), token);
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    // The last matched position. Each step is searched after it, so the loop checks the order of
    // the lines as well as their presence.
    int at = -1;
    for (const std::string& step :
         {std::string("Restarting Local Host"), std::string("Executing Docker Restart Command"),
          std::string("[COMMAND]: "),
          "[OUTPUT]: survivor-devserver restarted: process " + std::to_string(server.Pid()),
          std::string("Waiting to Reconnect"), std::string("Restart Complete")}) {
        const int next = LogIndex(step, at);
        EXPECT_GT(next, at) << step;
        // A step that is not found gives -1; keeping the larger value lets the later steps still
        // be searched from the last good match.
        at = std::max(at, next);
    }
    // A socket the session opens while the server is going down can be
    // closed under it: the session opens another one on its schedule (seen
    // about once in 24 runs under load). No other error may show.
    for (const auto& entry : m_log.Entries()) {
        if (entry.message.find("Socket closed Context: OpenSocket") == std::string::npos) {
            EXPECT_NE(entry.type, LogType::Error) << entry.message;
        }
    }
    server.Stop();
}

TEST_F(NakamaSessionDevToolsTest, TheRemoteConfigurationIsFetchedThroughTheHttpKey) {
    StartServer();
    NakamaSessionManager* session = IdleSession(HostType::LocalHost);
    session->Settings().m_verboseLogging = true;
    // Fetched with the session never signed in, so only the http key can have let the call
    // through.
    const ConfigOutcome fetched = FetchConfig(session);
    ASSERT_TRUE(fetched.success);
    ASSERT_TRUE(fetched.payload.has_value());
    // Checks the raw text as well as the record, since the callback hands over both.
    EXPECT_EQ(nlohmann::json::parse(*fetched.payload)["config_version"], 1);
    EXPECT_EQ(fetched.record.config_version, 1);
    EXPECT_EQ(fetched.record.refresh_seconds, 3600);
    EXPECT_EQ(fetched.record.message, "");
    // Built with the redacted key, as the address must appear in the log; the real one may not
    // appear there.
    const std::string url =
        "http://127.0.0.1:" + std::to_string(m_port) + "/v2/rpc/remote_config_main?http_key=***";
    EXPECT_TRUE(m_log.Contains("[URL]: " + url));
    EXPECT_TRUE(m_log.Contains("[CONFIG]: " + *fetched.payload));
    EXPECT_EQ(session->State(), SessionState::None) << "the fetch never changes the session";

    // A body without "payload" (the key is refused) and a scheme the server
    // does not speak both fail without a record; neither key is logged.
    struct Case {
        const char* httpKey;
        const char* scheme;
        std::string error;
    };
    // The first case gets a reply whose body has no payload, so the log holds the server's text, a
    // line break and the redacted address. The second fails before any reply, through the branch
    // for connection errors.
    for (const Case& c : {Case{"a-wrong-key-5150", "http", "HTTP key invalid\n" + url},
                          Case{HTTP_KEY, "https", "[ERROR]: Secure connection failed"}}) {
        SCOPED_TRACE(c.scheme);
        // Emptied so that the error must come from this fetch, and the search for the key covers
        // exactly its entries.
        m_log.Clear();
        session->Settings().m_httpKey = c.httpKey;
        session->Settings().m_scheme = c.scheme;
        const ConfigOutcome failed = FetchConfig(session);
        EXPECT_FALSE(failed.success);
        EXPECT_FALSE(failed.payload.has_value());
        // The defaults come through untouched, which shows that a failed fetch fills no record.
        EXPECT_EQ(failed.record.config_version, -1);
        EXPECT_EQ(failed.record.message, "unset");
        EXPECT_TRUE(m_log.Contains(LogType::Error, c.error));
        for (const auto& entry : m_log.Entries())
            EXPECT_EQ(entry.message.find(c.httpKey), std::string::npos) << entry.message;
    }
}

TEST_F(NakamaSessionDevToolsTest, TheTestCallsReachTheServer) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    // Example's procedure answers the unique id the device signed in with.
    const RpcOutcome id = CallAndWait(session, "my_unique_id", "");
    ASSERT_TRUE(id.success);
    EXPECT_EQ(id.reply["unique_id"], NakamaSessionManager::GetUniqueId());
    // Its result cannot be seen from outside; the check for zero errors at the end covers it.
    session->Example();

    session->Test2();
    // The name arrives with the server's answer, so the local account is polled until it changes.
    ASSERT_TRUE(Pump([&] {
        return session->Account().m_displayName == NakamaSessionManager::TEST_UNIQUE_NAME;
    }));
    // A default name is made only for an account without one.
    session->Test();
    // The condition is never true, so this pumps for the full 0.3 and gives an unwanted rename
    // time to arrive. The result is false by design and is not checked.
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(session->Account().m_displayName, NakamaSessionManager::TEST_UNIQUE_NAME);
    EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

}  // namespace
