// Received match packets: one decoded by its asset and handed to a
// subscribed listener, for a binary kind (a shot) and a JSON kind (a health
// override, which its asset applies to the entity's damage target). And the
// busiest packet both ways: a full survivor movement encoded by its asset and
// handed to the send path, and decoded into the asset's inbox for a
// listener, with the heap allocations per packet after warm-up (counted by a
// replaced global operator new).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bench/HeapAllocations.h"
#include "combat/BasicDamageTarget.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "realtime/MovementPacketParameter.h"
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
        manager->SubscribeListenerOnce(RTOpCodes::PlayerMovement, &listener);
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

// Every group present and all three angles: the 67-byte layout.
game::PlayerMovementParameter FullMovement() {
    game::PlayerMovementParameter movement;
    movement.Index = 1200;
    movement.EntityId = 5;
    movement.SecondsSincePreviousSent = 0.033f;
    movement.TimeStamp = 1798675200000;
    movement.HasPositionChanged = movement.HasRotationChanged = movement.HasVelocityChanged = true;
    movement.HasMovementAxisChanged = movement.HasAimingAxisChanged = true;
    movement.IsMovementDirectionOverriden = movement.IsAiming = movement.IsCrouching = true;
    movement.Position = {12.5f, 0.25f, -40.0f};
    movement.Rotation = {10.0f, 200.0f, 350.0f};
    movement.Velocity = {3.0f, 0.0f, -4.5f};
    movement.MovementAxis = {0.7f, -0.7f};
    movement.AimingAxis = {-0.2f, 1.0f};
    movement.AimingDirection = {0.6f, 0.0f, -0.8f};
    movement.OverrideMovementDirection = {0.0f, 0.0f, 1.0f};
    return movement;
}

// Runs `packet` a while first, so that kept buffers (the write buffer, the
// sent-packet ring, the inbox's sender id) have grown, then counts.
template <class F>
void RunCountingAllocations(benchmark::State& state, F&& packet) {
    for (int i = 0; i < 200; ++i)
        packet();
    bench::CountHeapAllocationsOnThisThread();
    const long long before = bench::HeapAllocations();
    for (auto _ : state)
        packet();
    state.counters["allocs_per_packet"] = static_cast<double>(bench::HeapAllocations() - before) /
                                          static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

// The asset writes the packet into its buffer and hands it to the send path,
// here a sink in place of the session.
void BM_SendFullPlayerMovementPacket(benchmark::State& state) {
    Match match;
    size_t sentBytes = 0;
    match.manager->SetSender([&sentBytes](RTOpCodes, std::span<const uint8_t> bytes) {
        sentBytes = bytes.size();
        return true;
    });
    auto* packet = game::RTPacketManager::GetRTPacketOf<game::PlayerMovementPacketSO>(
        RTOpCodes::PlayerMovement);
    const game::PlayerMovementParameter movement = FullMovement();
    RunCountingAllocations(state, [&] { benchmark::DoNotOptimize(packet->Send(movement)); });
    if (sentBytes != game::PlayerMovementParameter::FULL_SIZE)
        state.SkipWithError("the movement packet did not go out in full");
}
BENCHMARK(BM_SendFullPlayerMovementPacket);

// A received full movement decoded into the asset's inbox and handed to a
// listener.
void BM_ReceiveFullPlayerMovementPacket(benchmark::State& state) {
    Match match;
    platform::BinaryWriter writer;
    FullMovement().Serialize(writer);
    const std::vector<uint8_t> bytes = writer.TakeData();
    const std::string sender = "2f1c7a4e-8d3b-4c59-9e61-0b7d5a3c8f12";  // a user id
    const int64_t warmUp = 200;
    RunCountingAllocations(state, [&] {
        match.manager->ReceivePacket(bytes, static_cast<int64_t>(RTOpCodes::PlayerMovement), sender,
                                     true);
    });
    if (match.listener.count != static_cast<int64_t>(state.iterations()) + warmUp)
        state.SkipWithError("a packet did not reach the listener");
}
BENCHMARK(BM_ReceiveFullPlayerMovementPacket);

}  // namespace

BENCHMARK_MAIN();
