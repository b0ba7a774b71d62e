// One engine frame of many actors, each running a sequence whose step keeps
// an action playing: the per-frame cost of the actor framework (sequence and
// step updates, the action's own work) with and without the animators.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/BreakEquipableAction.h"
#include "actors/actions/PlaySimpleAnimationActionController.h"
#include "actors/sequences/Sequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "platform/animation/AnimatorController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"

namespace {

using namespace game;

constexpr float kFrame = 1.0f / 60.0f;

class BenchParam : public SequenceParam {
public:
    using SequenceParam::SequenceParam;
};

// Keeps one action of its actor playing: plays it when the step starts and
// again whenever it has ended.
template <class Action, class Record>
class KeepPlayingStep : public SequenceStep<BenchParam> {
public:
    explicit KeepPlayingStep(std::string actionTemplate) : m_template(std::move(actionTemplate)) {}

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override {
        SequenceStep::SetOwner(owner, sequence);
        m_player = owner->GetComponent<ActionControllerPlayer>();
        if (!m_action)
            m_action = m_player->CreateAction<Action>(*platform::ObjectTemplate::Load(m_template));
        m_record.Executer = owner;
    }
    void Start() override {
        SequenceStep::Start();
        m_player->PlayAction(m_action.Get(), m_record);
    }
    void Update() override {
        if (!m_action->IsRunning())
            m_player->PlayAction(m_action.Get(), m_record);
    }

    Record m_record;

private:
    std::string m_template;
    platform::Ref<ActionControllerPlayer> m_player;
    platform::Ref<Action> m_action;
};

template <class Step>
class KeepPlayingSequence : public Sequence<BenchParam> {
public:
    explicit KeepPlayingSequence(Step* step) : m_step(step) {}
    void RegisterSteps() override { RegisterStep(*m_step); }
    void Play(int sequencePlayId, std::shared_ptr<BenchParam> sequenceParam,
              SequencePlayer* sequencePlayer) override {
        Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
        StartStep(0, false, SequenceEndModes::Overriden);
    }

private:
    Step* m_step;
};

using WaveStep =
    KeepPlayingStep<PlaySimpleAnimationActionController, PlaySimpleAnimationActionParameters>;
class WaveSequence : public KeepPlayingSequence<WaveStep> {
public:
    WaveSequence() : KeepPlayingSequence(&m_wave) { m_wave.m_record.SetAnimatorState("Wave"); }

private:
    WaveStep m_wave{"WaveAction"};
};

using BreakStep = KeepPlayingStep<BreakEquipableAction, EquipableActionParameter>;
class BreakSequence : public KeepPlayingSequence<BreakStep> {
public:
    BreakSequence() : KeepPlayingSequence(&m_break) {
        m_break.m_record.AnimationStateName = "Idle";
    }

private:
    BreakStep m_break{"BreakAction"};
};

REGISTER_COMPONENT(WaveSequence);
REGISTER_COMPONENT(BreakSequence);

// Writes the content into a folder of its own and points the engine at it.
class BenchContent {
public:
    BenchContent() {
        m_root = std::filesystem::temp_directory_path() /
                 ("survivor_actors_bench_" + std::to_string(::getpid()));
        Write("controllers/Walker.json", R"({ "layers": [ { "name": "Base",
            "defaultState": "Idle", "states": [ { "name": "Idle", "length": 1, "loop": true },
            { "name": "Wave", "length": 0.8 } ] } ] })");
        Write("templates/WaveAction.json",
              R"({ "components": [ { "type": "PlaySimpleAnimationActionController" } ] })");
        Write("templates/BreakAction.json",
              R"({ "components": [ { "type": "BreakEquipableAction" } ] })");
        Write("templates/WaveSequence.json", R"({ "components": [ { "type": "WaveSequence",
            "sequenceType": "SimpleAnim" } ] })");
        Write("templates/BreakSequence.json", R"({ "components": [ { "type": "BreakSequence",
            "sequenceType": "SimpleAnim" } ] })");
        for (const char* kind : {"Wave", "Break"}) {
            Write(std::string("templates/") + kind + "Walker.json",
                  std::string(R"({ "name": "Walker", "components": [
                { "type": "SequencePlayer", "sequenceTemplates": [")") +
                      kind + R"(Sequence"] },
                { "type": "ActionControllerPlayer" }, { "type": "AnimatorHelper" } ],
              "children": [ { "name": "Model", "components": [
                { "type": "Animator", "controller": "Walker" },
                { "type": "AnimationNotifier" } ] } ] })");
        }
        platform::ObjectTemplate::SetTemplatesFolder(m_root / "templates");
        platform::AnimatorController::SetFolder(m_root / "controllers");
    }
    ~BenchContent() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

private:
    void Write(const std::string& relative, const std::string& text) {
        const auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::filesystem::path m_root;
};

// `count` actors of the kind, each with its sequence playing; their action players.
std::vector<platform::Ref<ActionControllerPlayer>> MakeActors(const char* kind, int count) {
    std::vector<platform::Ref<ActionControllerPlayer>> players;
    platform::GameObject::Create("ActionContainer")->AddComponent<ActionContainer>();
    for (int i = 0; i < count; ++i) {
        platform::GameObject* actor = platform::Instantiate(std::string(kind) + "Walker");
        auto* player = actor->GetComponent<SequencePlayer>();
        player->SetOwner(actor);
        BaseSequence* running = nullptr;
        player->PlaySequence(std::make_shared<BenchParam>(SequenceTypes::SimpleAnim), running);
        players.emplace_back(actor->GetComponent<ActionControllerPlayer>());
    }
    platform::Engine::RunFrame(kFrame);  // Start for everyone
    return players;
}

void RunFrames(benchmark::State& state, const char* kind) {
    platform::Debug::SetMuted(true);
    BenchContent content;
    platform::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    const auto players = MakeActors(kind, count);
    for (auto _ : state)
        platform::Engine::RunFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
    // How many actors have an action running at the end: all, when the
    // benchmark measures what it says.
    int running = 0;
    for (const auto& player : players)
        running += player && player->RunningActions() == 1 ? 1 : 0;
    state.counters["running_actions"] = running;
    platform::Engine::Reset();
    platform::Debug::SetMuted(false);
}

// Each actor's step keeps a simple animation playing on its animator.
void BM_ActorsFrameSimpleAnimation(benchmark::State& state) {
    RunFrames(state, "Wave");
}
BENCHMARK(BM_ActorsFrameSimpleAnimation)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with a timed action that drives no animation: the framework's own
// share, with the animators idling in their loop.
void BM_ActorsFrameTimedAction(benchmark::State& state) {
    RunFrames(state, "Break");
}
BENCHMARK(BM_ActorsFrameTimedAction)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
