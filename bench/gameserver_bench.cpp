// Message rates of the game-server client against survivor-devserver on
// loopback, started by this program on a free port with an in-memory
// database and the game's server module: procedure calls over REST through
// platform::GameServerClient ("ping", one HTTP request and connection each),
// and realtime socket messages through platform::GameServerSocket (ping
// envelopes answered by the socket itself, and "ping" procedure calls that
// run the module). Every message is a full round trip through the client's
// network thread, the server and back to the main thread's dispatch. The
// argument is how many calls are in flight at once: 1 measures the round
// trip, more the throughput. Reports items/s, one item per answered call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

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

// Sends `inFlight` calls with `send`, then dispatches until every one of
// them was answered; stops the benchmark with the first failure.
template <class Send>
void RunBatches(benchmark::State& state, SignedInClient& client, Send&& send) {
    const int inFlight = static_cast<int>(state.range(0));
    auto tally = std::make_shared<Tally>();
    for (auto _ : state) {
        tally->outstanding = inFlight;
        for (int i = 0; i < inFlight; ++i)
            send(tally);
        if (!Drain(client.Client(), *tally)) {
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

void BM_RestRpcPing(benchmark::State& state) {
    SignedInClient client(UserFor(state, "rest"), false);
    if (!client.Error().empty()) {
        state.SkipWithError(client.Error().c_str());
        return;
    }
    RunBatches(state, client, [&client](const std::shared_ptr<Tally>& tally) {
        client.Client().Rpc(client.Session(), "ping", "",
                            [tally](const platform::GameServerError& error,
                                    const platform::RpcResult&) { tally->Answered(error); });
    });
}
// One connection per REST call: the counts stay well below the loopback's
// free ports.
BENCHMARK(BM_RestRpcPing)->Arg(1)->Arg(8)->Arg(32)->UseRealTime()->MinTime(1.0);

void BM_SocketPing(benchmark::State& state) {
    SignedInClient client(UserFor(state, "ping"), true);
    if (!client.Error().empty()) {
        state.SkipWithError(client.Error().c_str());
        return;
    }
    RunBatches(state, client, [&client](const std::shared_ptr<Tally>& tally) {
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
    RunBatches(state, client, [&client](const std::shared_ptr<Tally>& tally) {
        client.Socket().Rpc("ping", "",
                            [tally](const platform::GameServerError& error,
                                    const platform::RpcResult&) { tally->Answered(error); });
    });
}
BENCHMARK(BM_SocketRpcPing)->Arg(1)->Arg(8)->Arg(32)->Arg(128)->UseRealTime()->MinTime(1.0);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopServer();
    return 0;
}
