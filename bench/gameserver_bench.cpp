// Message rates of the game-server client against survivor-devserver on
// loopback, started by this program on a free port with an in-memory
// database and the game's server module: procedure calls over REST through
// platform::GameServerClient ("ping", one HTTP request each on the client's
// kept-alive connections), and realtime socket messages through
// platform::GameServerSocket (ping envelopes answered by the socket itself,
// and "ping" procedure calls that run the module). Every message is a full
// round trip through the client's network thread, the server and back to
// the main thread's dispatch. The argument is how many calls are in flight
// at once: 1 measures the round trip, more the throughput. Reports items/s,
// one item per answered call.
//
// When nginx is installed (/usr/sbin/nginx), the same REST call also goes,
// from the same client, to an nginx this program starts on a free loopback
// port that answers every request with a fixed procedure reply: the cost of
// the client and of HTTP itself, against which the development server's
// ping is compared at the end (the devserver's time over nginx's).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"

namespace {

constexpr const char* SERVER_KEY = "bench-server-key";
constexpr const char* HTTP_KEY = "bench-http-key";
// A call that takes longer than this fails the benchmark.
constexpr auto ANSWER_LIMIT = std::chrono::seconds(10);

// The server for the whole program, on a thread of its own as the program
// survivor-devserver would be.
struct Server {
    std::unique_ptr<devserver::DevServer> server;
    std::thread thread;
    uint16_t port = 0;
};
Server g_server;

bool StartServer(std::string& error) {
    devserver::DevServerOptions o;
    o.port = 0;
    o.serverKey = SERVER_KEY;
    o.httpKey = HTTP_KEY;
    o.sessionKey = "bench-session-key";
    o.refreshKey = "bench-refresh-key";
    o.database = ":memory:";
    o.moduleDir = SURVIVOR_SERVER_DIR;
    o.quiet = true;
    g_server.server = std::make_unique<devserver::DevServer>(o);
    if (!g_server.server->Start(error))
        return false;
    g_server.port = g_server.server->Port();
    g_server.thread = std::thread([] { g_server.server->Run(); });
    return true;
}

void StopServer() {
    if (g_server.server)
        g_server.server->Stop();
    if (g_server.thread.joinable())
        g_server.thread.join();
    g_server.server.reset();
}

// Calls sent and not answered yet, and the first failure. Shared with the
// callbacks, which may outlive a benchmark that gave up on them.
struct Tally {
    int outstanding = 0;
    std::string failure;

    void Answered(const platform::GameServerError& error) {
        if (!error.Ok() && failure.empty())
            failure = error.message.empty() ? "a call failed" : error.message;
        --outstanding;
    }
};

// Dispatches the client's answers until every call of the tally was
// answered; false when the limit passed first. Spins without sleeping: a
// sleep would be measured instead of the message path.
bool Drain(platform::GameServerClient& client, const Tally& tally) {
    const auto end = std::chrono::steady_clock::now() + ANSWER_LIMIT;
    while (tally.outstanding > 0) {
        client.DispatchCallbacks();
        if (tally.outstanding > 0 && std::chrono::steady_clock::now() >= end)
            return false;
    }
    return true;
}

// A client of the server signed in as a user of its own, and its socket
// when asked for.
class SignedInClient {
public:
    SignedInClient(const std::string& customId, bool withSocket) {
        platform::GameServerConfig config;
        config.port = g_server.port;
        config.serverKey = SERVER_KEY;
        config.httpKey = HTTP_KEY;
        m_client = std::make_unique<platform::GameServerClient>(config);
        auto session = std::make_shared<platform::GameSession>();
        auto tally = std::make_shared<Tally>();
        tally->outstanding = 1;
        m_client->AuthenticateCustom(customId, customId, true,
                                     [session, tally](const platform::GameServerError& error,
                                                      const platform::GameSession& signedIn) {
                                         *session = signedIn;
                                         tally->Answered(error);
                                     });
        if (!Drain(*m_client, *tally) || !tally->failure.empty()) {
            m_error = "sign-in failed: " + tally->failure;
            return;
        }
        m_session = *session;
        if (!withSocket)
            return;
        m_socket = m_client->CreateSocket();
        tally->outstanding = 1;
        m_socket->Connect(m_session, false, 10.0, [tally](const platform::GameServerError& error) {
            tally->Answered(error);
        });
        if (!Drain(*m_client, *tally) || !tally->failure.empty())
            m_error = "socket connection failed: " + tally->failure;
    }
    ~SignedInClient() {
        if (m_socket && m_socket->IsConnected()) {
            auto tally = std::make_shared<Tally>();
            tally->outstanding = 1;
            m_socket->Close(
                [tally](const platform::GameServerError& error) { tally->Answered(error); });
            Drain(*m_client, *tally);
        }
        m_socket.reset();
    }

    const std::string& Error() const { return m_error; }
    platform::GameServerClient& Client() { return *m_client; }
    platform::GameServerSocket& Socket() { return *m_socket; }
    const platform::GameSession& Session() const { return m_session; }

private:
    std::unique_ptr<platform::GameServerClient> m_client;
    std::unique_ptr<platform::GameServerSocket> m_socket;
    platform::GameSession m_session;
    std::string m_error;
};

std::string UserFor(const benchmark::State& state, const char* kind) {
    static std::atomic<int> next{0};
    return std::string("bench-") + kind + "-" + std::to_string(state.range(0)) + "-" +
           std::to_string(next++);
}

// One run of a REST ping: its iterations and the time per call.
struct RestRun {
    int64_t iterations = 0;
    double nsPerCall = 0;
};

// Every run of each REST ping, by server and calls in flight, for the
// comparison at the end.
std::map<std::pair<std::string, int64_t>, std::vector<RestRun>> g_restRuns;

// The median time per call of the runs the library reports: those with the
// most iterations (the shorter ones only found the iteration count), one per
// --benchmark_repetitions. count is how many there were.
double ReportedMedianNs(const std::vector<RestRun>& runs, size_t& count) {
    int64_t most = 0;
    for (const RestRun& run : runs)
        most = std::max(most, run.iterations);
    std::vector<double> times;
    for (const RestRun& run : runs) {
        if (run.iterations == most)
            times.push_back(run.nsPerCall);
    }
    count = times.size();
    std::sort(times.begin(), times.end());
    const size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2.0;
}

// Sends `inFlight` calls with `send`, then dispatches until every one of
// them was answered; stops the benchmark with the first failure.
template <class Send>
void RunBatches(benchmark::State& state, platform::GameServerClient& client, Send&& send) {
    const int inFlight = static_cast<int>(state.range(0));
    auto tally = std::make_shared<Tally>();
    for (auto _ : state) {
        tally->outstanding = inFlight;
        for (int i = 0; i < inFlight; ++i)
            send(tally);
        if (!Drain(client, *tally)) {
            state.SkipWithError("a call was not answered in time");
            break;
        }
        if (!tally->failure.empty()) {
            state.SkipWithError(tally->failure.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * inFlight);
}

// REST "ping" calls of the session through the client; the time per call is
// kept under the server's name.
void RunRestPings(benchmark::State& state, platform::GameServerClient& client,
                  const platform::GameSession& session, const std::string& server) {
    const auto start = std::chrono::steady_clock::now();
    RunBatches(state, client, [&client, &session](const std::shared_ptr<Tally>& tally) {
        client.Rpc(session, "ping", "",
                   [tally](const platform::GameServerError& error, const platform::RpcResult&) {
                       tally->Answered(error);
                   });
    });
    if (state.iterations() > 0 && !state.error_occurred()) {
        const std::chrono::duration<double, std::nano> elapsed =
            std::chrono::steady_clock::now() - start;
        g_restRuns[{server, state.range(0)}].push_back(
            {static_cast<int64_t>(state.iterations()),
             elapsed.count() / static_cast<double>(state.iterations() * state.range(0))});
    }
}

void BM_RestRpcPing(benchmark::State& state) {
    SignedInClient client(UserFor(state, "rest"), false);
    if (!client.Error().empty()) {
        state.SkipWithError(client.Error().c_str());
        return;
    }
    RunRestPings(state, client.Client(), client.Session(), "devserver");
}
// At most the calls in flight have a connection each at once.
BENCHMARK(BM_RestRpcPing)->Arg(1)->Arg(8)->Arg(32)->UseRealTime()->MinTime(1.0);

void BM_SocketPing(benchmark::State& state) {
    SignedInClient client(UserFor(state, "ping"), true);
    if (!client.Error().empty()) {
        state.SkipWithError(client.Error().c_str());
        return;
    }
    RunBatches(state, client.Client(), [&client](const std::shared_ptr<Tally>& tally) {
        client.Socket().Ping(
            [tally](const platform::GameServerError& error) { tally->Answered(error); });
    });
}
BENCHMARK(BM_SocketPing)->Arg(1)->Arg(8)->Arg(32)->Arg(128)->UseRealTime()->MinTime(1.0);

void BM_SocketRpcPing(benchmark::State& state) {
    SignedInClient client(UserFor(state, "rpc"), true);
    if (!client.Error().empty()) {
        state.SkipWithError(client.Error().c_str());
        return;
    }
    RunBatches(state, client.Client(), [&client](const std::shared_ptr<Tally>& tally) {
        client.Socket().Rpc("ping", "",
                            [tally](const platform::GameServerError& error,
                                    const platform::RpcResult&) { tally->Answered(error); });
    });
}
BENCHMARK(BM_SocketRpcPing)->Arg(1)->Arg(8)->Arg(32)->Arg(128)->UseRealTime()->MinTime(1.0);

// An nginx of this program's own on a free loopback port, answering every
// request with a fixed procedure reply, in a temporary folder that holds its
// configuration, logs and temporary files.
class FixedReplyServer {
public:
    static constexpr const char* PROGRAM = "/usr/sbin/nginx";

    ~FixedReplyServer() { Stop(); }

    bool Start(std::string& error) {
        namespace fs = std::filesystem;
        m_dir =
            fs::temp_directory_path() / ("gameserver_bench_nginx_" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        if (!fs::create_directories(m_dir, ec)) {
            error = "cannot make " + m_dir.string() + ": " + ec.message();
            return false;
        }
        port = FreePort();
        if (port == 0) {
            error = "no free loopback port";
            return false;
        }
        const std::string dir = m_dir.string();
        std::ofstream(m_dir / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            << "pid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log warn;\n"
            << "events { worker_connections 1024; }\n"
            << "http {\n  access_log off;\n  keepalive_requests 100000000;\n"
            << "  client_body_temp_path " << dir << "/body;\n  proxy_temp_path " << dir
            << "/proxy;\n  fastcgi_temp_path " << dir << "/fastcgi;\n  uwsgi_temp_path " << dir
            << "/uwsgi;\n  scgi_temp_path " << dir << "/scgi;\n"
            << "  server {\n    listen 127.0.0.1:" << port << ";\n"
            << "    location / { default_type application/json; "
            << "return 200 '{\"id\":\"ping\",\"payload\":\"\"}'; }\n  }\n}\n";
        const std::string conf = (m_dir / "nginx.conf").string();
        const std::string errorLog = (m_dir / "error.log").string();
        std::vector<std::string> args = {PROGRAM, "-q", "-p", dir, "-e", errorLog, "-c", conf};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
            error = "nginx did not start";
            return false;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Accepts(port)) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                error = "nginx stopped at once; see " + errorLog;
                return false;
            }
            if (std::chrono::steady_clock::now() >= end) {
                error = "nginx did not listen on port " + std::to_string(port);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        if (!m_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
            m_dir.clear();
        }
    }

    uint16_t port = 0;

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static uint16_t FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof(address);
        uint16_t port = 0;
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0)
            close(fd);
        return port;
    }
    static bool Accepts(uint16_t port) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(port);
        const bool ok =
            fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        if (fd >= 0)
            close(fd);
        return ok;
    }

    std::filesystem::path m_dir;
    pid_t m_pid = -1;
};
FixedReplyServer g_fixed;

// The same client and call as BM_RestRpcPing against nginx's fixed reply;
// the session comes from the development server and nginx ignores it.
void BM_RestRpcPingFixedReply(benchmark::State& state) {
    SignedInClient signedIn(UserFor(state, "fixed"), false);
    if (!signedIn.Error().empty()) {
        state.SkipWithError(signedIn.Error().c_str());
        return;
    }
    platform::GameServerConfig config;
    config.port = g_fixed.port;
    platform::GameServerClient client(config);
    RunRestPings(state, client, signedIn.Session(), "nginx");
}

// The devserver's REST ping over nginx's, for each count of calls in flight
// both ran with: the medians of their runs.
void ReportRestRatios() {
    for (const auto& [key, nginxRuns] : g_restRuns) {
        if (key.first != "nginx")
            continue;
        const auto dev = g_restRuns.find({"devserver", key.second});
        if (dev == g_restRuns.end())
            continue;
        size_t devCount = 0;
        size_t nginxCount = 0;
        const double devNs = ReportedMedianNs(dev->second, devCount);
        const double nginxNs = ReportedMedianNs(nginxRuns, nginxCount);
        std::printf(
            "REST ping, %lld in flight: devserver %.1f us, nginx fixed reply %.1f us, "
            "ratio %.2f (medians of %zu and %zu runs)\n",
            static_cast<long long>(key.second), devNs / 1000.0, nginxNs / 1000.0, devNs / nginxNs,
            devCount, nginxCount);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::string error;
    if (!StartServer(error)) {
        std::fprintf(stderr, "gameserver_bench: survivor-devserver did not start: %s\n",
                     error.c_str());
        return 1;
    }
    if (access(FixedReplyServer::PROGRAM, X_OK) != 0) {
        std::fprintf(stderr,
                     "gameserver_bench: %s is not installed: the comparison with nginx's fixed "
                     "reply is skipped\n",
                     FixedReplyServer::PROGRAM);
    } else if (!g_fixed.Start(error)) {
        std::fprintf(stderr,
                     "gameserver_bench: nginx did not start (%s): the comparison with its "
                     "fixed reply is skipped\n",
                     error.c_str());
        g_fixed.Stop();
    } else {
        benchmark::RegisterBenchmark("BM_RestRpcPingFixedReply", BM_RestRpcPingFixedReply)
            ->Arg(1)
            ->Arg(8)
            ->Arg(32)
            ->UseRealTime()
            ->MinTime(1.0);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixed.Stop();
    StopServer();
    ReportRestRatios();
    return 0;
}
