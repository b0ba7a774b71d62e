// Received match packets: one decoded by its asset and handed to a
// subscribed listener, for a binary kind (a shot) and a JSON kind (a health
// override, which its asset applies to the entity's damage target).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTClock.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "realtime/ShotPacketParameter.h"

namespace {

using game::RTOpCodes;

class CountingListener : public game::IRTPacketListener {
public:
    void PacketReceivedFromServer(const game::RTPacketParameter& parameter) override {
        benchmark::DoNotOptimize(&parameter);
        ++count;
    }
    bool IsListening() const override { return true; }
    int64_t count = 0;
};

struct Match {
    Match() {
        platform::Engine::Reset();
        platform::GameObject::Create("Clock")->AddComponent<game::RTClock>();
        manager = platform::GameObject::Create("Packets")->AddComponent<game::RTPacketManager>();
        // The entity the health overrides are for.
        platform::GameObject* zombie = platform::GameObject::Create("Zombie");
        auto* entity = zombie->AddComponent<game::ServerEntity>();
        entity->SetLocalId("zombie");
        entity->RegisterInClient("");
        entity->SetServerId(5);
        zombie->AddComponent<game::BasicDamageTarget>()->Initialize(100.0f);
        manager->SubscribeListenerOnce(RTOpCodes::Shot, &listener);
        manager->SubscribeListenerOnce(RTOpCodes::OverrideHealth, &listener);
    }
    ~Match() {
        platform::Engine::Reset();
        game::ServerEntities::ResetAll();
    }

    game::RTPacketManager* manager = nullptr;
    CountingListener listener;
};

void Report(benchmark::State& state, const Match& match) {
    if (match.listener.count != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a packet did not reach the listener");
}

// A single shot at a target: the 47-byte layout.
void BM_ReceiveShotPacket(benchmark::State& state) {
    Match match;
    game::ShotPacketParameter shot;
    shot.ShooterId = 3;
    shot.WeaponId = static_cast<game::ItemIds>(300);
    shot.ShotOrigin = {1.0f, 1.5f, -2.0f};
    shot.ShotDirection = {0.0f, 0.0f, 1.0f};
    shot.HasTarget = true;
    shot.TargetId = 5;
    shot.TargetOffset = {0.0f, 1.2f, 0.1f};
    const std::vector<uint8_t> bytes = shot.ToBytes();
    const std::string sender = "2f1c7a4e-8d3b-4c59-9e61-0b7d5a3c8f12";  // a user id
    for (auto _ : state)
        match.manager->ReceivePacket(bytes, static_cast<int64_t>(RTOpCodes::Shot), sender, true);
    Report(state, match);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveShotPacket);

// The server's copy of a health override, with the health it settled on.
void BM_ReceiveOverrideHealthPacket(benchmark::State& state) {
    Match match;
    const std::string text = R"({"id":5,"hq":80.5,"h":80.5,"rv":0})";
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const std::string sender = "2f1c7a4e-8d3b-4c59-9e61-0b7d5a3c8f12";  // a user id
    for (auto _ : state)
        match.manager->ReceivePacket(bytes, static_cast<int64_t>(RTOpCodes::OverrideHealth), sender,
                                     true);
    Report(state, match);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveOverrideHealthPacket);

}  // namespace

BENCHMARK_MAIN();
