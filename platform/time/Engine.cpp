#include "platform/time/Engine.h"

#include <algorithm>

#include "platform/core/RunState.h"
#include "platform/io/IoWorker.h"
#include "platform/object/Component.h"
#include "platform/object/Lifecycle.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/FramePacing.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
struct Hooks {
    Event<> input;
    Event<float> physics;
    Event<> async;
    Event<> afterLateUpdate;
    Event<> endOfFrame;
};
Hooks& H() {
    static Hooks h;
    return h;
}
// Fixed steps per frame are bounded, as the engine bounds the time a slow
// frame can ask of physics.
constexpr int kMaxFixedStepsPerFrame = 64;
}  // namespace

Event<>& Engine::inputPhase() {
    return H().input;
}
Event<float>& Engine::physicsStep() {
    return H().physics;
}
Event<>& Engine::asyncPhase() {
    return H().async;
}
Event<>& Engine::afterLateUpdate() {
    return H().afterLateUpdate;
}
Event<>& Engine::endOfFrame() {
    return H().endOfFrame;
}

void Engine::RunFrame(float deltaTime) {
    deltaTime = std::max(deltaTime, 0.0f);
    Time::s_frameCount++;
    Time::s_unscaledDeltaTime = deltaTime;
    Time::s_unscaledTime += deltaTime;
    Time::s_realtime += deltaTime;
    Time::s_deltaTime = std::min(deltaTime, Time::s_maximumDeltaTime) * Time::s_timeScale;
    Time::s_time += Time::s_deltaTime;

    H().input.Invoke();

    for (int i = 0; i < kMaxFixedStepsPerFrame; ++i) {
        const double next = Time::s_fixedTime + Time::s_fixedDeltaTime;
        if (Time::s_fixedDeltaTime <= 0.0f || next > Time::s_time + 1e-9)
            break;
        Time::s_fixedTime = next;
        Time::s_inFixedStep = true;
        Lifecycle::FlushStarts();
        Lifecycle::CallFixedUpdate();
        H().physics.Invoke(Time::s_fixedDeltaTime);
        Time::s_inFixedStep = false;
    }
    // Fixed time never runs ahead of game time, and never lags so far that a
    // long pause would be replayed in a burst.
    if (Time::s_time - Time::s_fixedTime >
        kMaxFixedStepsPerFrame * static_cast<double>(Time::s_fixedDeltaTime)) {
        Time::s_fixedTime = Time::s_time;
    }

    Lifecycle::FlushStarts();
    Lifecycle::CallUpdate();
    RoutineScheduler::StepAll();
    SceneManager::Update();
    H().async.Invoke();
    Lifecycle::CallLateUpdate();
    H().afterLateUpdate.Invoke();

    RoutineScheduler::StepEndOfFrame();
    H().endOfFrame.Invoke();
    FramePacing::EndFrame();
    Lifecycle::ProcessDestroys(Time::s_time);
    // The frame's preference changes go to the file writer in one write;
    // ended writes report to the game.
    IoWorker::EndOfFrame();
}

void Engine::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count; ++i)
        RunFrame(deltaTime);
}

void Engine::SetApplicationPaused(bool paused) {
    if (s_paused == paused)
        return;
    s_paused = paused;
    Lifecycle::ForEachBehaviour([paused](Component* c) { c->OnApplicationPause(paused); });
    // A paused app may be ended without another word: what it saved is on
    // disk before the pause returns.
    if (paused)
        IoWorker::Flush();
}

void Engine::SetApplicationFocus(bool focused) {
    Lifecycle::ForEachBehaviour([focused](Component* c) { c->OnApplicationFocus(focused); });
    if (!focused)
        IoWorker::Flush();
}

void Engine::Quit() {
    if (s_quitRequested)
        return;
    Lifecycle::ForEachBehaviour([](Component* c) { c->OnApplicationQuit(); });
    IoWorker::Flush();
    s_quitRequested = true;
}

void Engine::Reset() {
    // Pending writes end and report while their objects are still there;
    // what the objects save as they go is written before the state of the
    // run (the preferences in memory among it) is cleared.
    IoWorker::Flush();
    Lifecycle::DestroyAllObjects();
    RoutineScheduler::Clear();
    SceneManager::Reset();
    ObjectTemplate::ClearCache();
    Time::Reset();
    s_paused = false;
    s_quitRequested = false;
    IoWorker::Flush();
    RunState::ResetAll();
}

}  // namespace platform
