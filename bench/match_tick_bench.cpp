// One client tick of a realtime match: 1,000 entity changes queued with
// ModifyMatchEntity (10 changes each for 100 entities, by two sources), then
// the tick that merges them, writes the -5 message's JSON and sends it. The
// session is in a private match on survivor-devserver, started by this
// program on loopback; its match messages go to a sink instead of the
// socket, so the figure is the session's own work. Reports the time per tick
// and, after warm-up, the main thread's heap allocations per tick (counted
// by a replaced global operator new).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "bench/HeapAllocations.h"
#include "devserver/LoopbackServer.h"
#include "online/NakamaSessionManager.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "realtime/MatchEntityDelta.h"

namespace {

constexpr int ENTITIES = 100;
constexpr int CHANGES = 1000;

struct Setup {
    devserver::testkit::LoopbackServer server;
    std::filesystem::path data;
    game::NakamaSessionManager* session = nullptr;
    size_t sentBytes = 0;
    long long sends = 0;
};
Setup g_setup;

bool Pump(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        platform::Engine::RunFrame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool StartMatch(std::string& error) {
    g_setup.data =
        std::filesystem::temp_directory_path() / ("match_tick_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_setup.data);
    platform::Application::SetPersistentDataPath(g_setup.data);
    const devserver::DevServerOptions o =
        devserver::testkit::LoopbackServer::Options("bench-server-key", "bench-http-key");
    if (!g_setup.server.Start(o, error))
        return false;

    game::NakamaSessionManager::SetUniqueId("bench-device-0001");
    platform::GameObject* go = platform::GameObject::Create("Session");
    go->SetActive(false);
    auto* session = go->AddComponent<game::NakamaSessionManager>();
    session->SetHosts("127.0.0.1", "127.0.0.1");
    session->SetPort(g_setup.server.Port());
    session->Settings().m_serverKey = o.serverKey;
    session->Settings().m_httpKey = o.httpKey;
    session->Settings().m_joinSystemChat = false;
    go->SetActive(true);
    if (!Pump([session] {
            return game::NakamaSessionManager::IsReady() &&
                   session->GetRTState() == game::RTState::SocketConnected;
        })) {
        error = "the session did not sign in";
        return false;
    }
    int created = -1;
    session->CreatePrivateMatch("", "", nullptr, [&created](bool ok) { created = ok; });
    if (!Pump([&created] { return created >= 0; }) || created != 1) {
        error = "the private match was not joined";
        return false;
    }
    session->SetMatchSender([](int64_t, std::span<const uint8_t> payload) {
        g_setup.sentBytes += payload.size();
        ++g_setup.sends;
        return true;
    });
    g_setup.session = session;
    return true;
}

void StopMatch() {
    platform::Engine::Reset();
    g_setup.server.Stop();
    std::error_code ec;
    std::filesystem::remove_all(g_setup.data, ec);
}

// The 1,000 changes of one tick: position and heading every time, a health
// change now and then, an absolute health and a state once per entity.
void QueueChanges(game::NakamaSessionManager& session, int round) {
    game::MatchEntityDelta delta;
    for (int i = 0; i < CHANGES; ++i) {
        const int target = 1 + i % ENTITIES;
        const int step = i / ENTITIES;
        delta.Init(step % 2 == 0 ? -1 : 7, target);
        delta.SetTransform({0.5f * target + 0.01f * round, 0.0f, 2.0f * step, 90.0f});
        if (step % 3 == 0)
            delta.SetDeltaHealth(-1.5f);
        if (step == 5)
            delta.SetHealth(80.0f);
        if (step == 9)
            delta.SetState(2);
        session.ModifyMatchEntity(delta);
    }
}

void BM_ClientTickOf1000Changes(benchmark::State& state) {
    game::NakamaSessionManager& session = *g_setup.session;
    int round = 0;
    for (int i = 0; i < 50; ++i) {
        QueueChanges(session, round++);
        session.MultiplayerTick();
    }
    const long long allocationsBefore = bench::HeapAllocations();
    const long long sendsBefore = g_setup.sends;
    const size_t bytesBefore = g_setup.sentBytes;
    for (auto _ : state) {
        QueueChanges(session, round++);
        session.MultiplayerTick();
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["allocs_per_tick"] =
        static_cast<double>(bench::HeapAllocations() - allocationsBefore) / ticks;
    state.counters["sends_per_tick"] = static_cast<double>(g_setup.sends - sendsBefore) / ticks;
    state.counters["bytes_per_tick"] = static_cast<double>(g_setup.sentBytes - bytesBefore) / ticks;
}
BENCHMARK(BM_ClientTickOf1000Changes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::CountHeapAllocationsOnThisThread();
    platform::LogCapture quiet;
    std::string error;
    if (!StartMatch(error)) {
        std::fprintf(stderr, "match_tick_bench: %s\n", error.c_str());
        StopMatch();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopMatch();
    return 0;
}
