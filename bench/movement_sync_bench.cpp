// One physics step of 100 creature copies on a device that does not manage
// them: every copy interpolates between the samples it keeps, and 20 of them
// get a new sample this step (each copy one every fifth step, as a host
// sending at 10 a second reaches a 50-step device). Twice: the samples handed
// to their own copy (the movement sync alone), and decoded by the packet
// manager and routed by entity id to the copy's listener among the 100 of
// the creatures' op code (the whole receiving path). With the heap allocations per step after
// warm-up (counted by a replaced global operator new).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/actions/BaseMovementController.h"
#include "bench/HeapAllocations.h"
#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/HitFeedbackController.h"
#include "creatures/NPCBrain.h"
#include "creatures/NPCMovementController.h"
#include "creatures/RichAIMovementHelper.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Engine.h"
#include "realtime/MovementPacketParameter.h"
#include "realtime/RTClock.h"
#include "realtime/RTPacketManager.h"
#include "realtime/RtNpcMovement.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace {

using game::RTOpCodes;

constexpr float kStep = 0.02f;
constexpr int kStepsPerSample = 5;

// A copy whose session stands in a match.
class BenchNpcMovement : public game::RtNpcMovement {
protected:
    bool MatchRunning() const override { return true; }
};

struct Copies {
    Copies(int count, bool throughPacketManager) : throughManager(throughPacketManager) {
        platform::Debug::SetMuted(true);
        platform::Engine::Reset();
        platform::GameObject::Create("Clock")->AddComponent<game::RTClock>();
        manager = platform::GameObject::Create("Packets")->AddComponent<game::RTPacketManager>();
        for (int i = 0; i < count; ++i) {
            platform::GameObject* zombie =
                platform::GameObject::Create("Zombie " + std::to_string(i));
            zombie->AddComponent<platform::Rigidbody>();
            zombie->AddComponent<game::ServerEntity>()->SetServerId(100 + i);
            zombie->AddComponent<game::HealthComponent>();
            zombie->AddComponent<game::BasicDamageTarget>()->Initialize(100.0f);
            zombie->AddComponent<game::NPCMovementController>();
            zombie->AddComponent<game::RichAIMovementHelper>();
            zombie->AddComponent<game::HitFeedbackController>();
            auto* movement = zombie->AddComponent<BenchNpcMovement>();
            zombie->AddComponent<game::NPCBrain>();
            movement->SetAsSender(false, false);
            movements.push_back(movement);
        }
        samples.resize(static_cast<size_t>(count));
        payloads.resize(static_cast<size_t>(count));
    }
    ~Copies() {
        platform::Engine::Reset();
        game::ServerEntities::ResetAll();
        platform::Debug::SetMuted(false);
    }

    // The host's next sample of copy i: walking along x at 2 m/s.
    void EncodeNext(int i) {
        game::NPCMovementParameter& sample = samples[static_cast<size_t>(i)];
        sample.EntityId = 100 + i;
        sample.Index += 1;
        sample.SecondsSincePreviousSent = kStep * kStepsPerSample;
        sample.TimeStamp = 1'700'000'000'000 + sample.Index * 100;
        sample.Position =
            platform::Vector3(0.2f * static_cast<float>(sample.Index), 0.0f, static_cast<float>(i));
        sample.Rotation = platform::Vector3(0.0f, 90.0f, 0.0f);
        sample.HasRotationChanged = true;
        sample.IsMoving = true;
        sample.Velocity = platform::Vector3(2.0f, 0.0f, 0.0f);
        std::vector<uint8_t>& bytes = payloads[static_cast<size_t>(i)];
        bytes.clear();
        platform::BinaryWriter writer(bytes);
        sample.Serialize(writer);
    }
    void Step() {
        const int count = static_cast<int>(movements.size());
        for (int i = step % kStepsPerSample; i < count; i += kStepsPerSample) {
            EncodeNext(i);
            if (throughManager)
                manager->ReceivePacket(payloads[static_cast<size_t>(i)],
                                       static_cast<int64_t>(RTOpCodes::NPCMovement), "host", true);
            else
                movements[static_cast<size_t>(i)]->ReceiveMovement(samples[static_cast<size_t>(i)]);
        }
        for (BenchNpcMovement* movement : movements)
            movement->FixedUpdate();
        ++step;
    }

    game::RTPacketManager* manager = nullptr;
    std::vector<BenchNpcMovement*> movements;
    std::vector<game::NPCMovementParameter> samples;
    std::vector<std::vector<uint8_t>> payloads;
    int step = 0;
    bool throughManager = true;
};

void RunCopies(benchmark::State& state, bool throughPacketManager) {
    Copies copies(static_cast<int>(state.range(0)), throughPacketManager);
    // Warm-up: every ring filled and wrapped, every payload buffer grown.
    for (int i = 0; i < 20 * kStepsPerSample; ++i)
        copies.Step();
    bench::CountHeapAllocationsOnThisThread();
    const long long before = bench::HeapAllocations();
    for (auto _ : state)
        copies.Step();
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(bench::HeapAllocations() - before) /
                           static_cast<double>(state.iterations()));
    // The copies have to be following the host, or the figure measures nothing.
    const game::RtNpcMovement* first = copies.movements.front();
    if (first->BufferIndex() < 2 || first->CurrentTargetIndex() < 1)
        state.SkipWithError("the copies did not follow their samples");
}
void BM_RemoteCreaturesMovedFromSamples(benchmark::State& state) {
    RunCopies(state, false);
}
void BM_RemoteCreaturesMovedFromReceivedPackets(benchmark::State& state) {
    RunCopies(state, true);
}
BENCHMARK(BM_RemoteCreaturesMovedFromSamples)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteCreaturesMovedFromReceivedPackets)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
