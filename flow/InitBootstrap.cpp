#include "flow/InitBootstrap.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "core/util/TypeName.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace game {

namespace {

float SecondsBetween(const platform::DateTime& from, const platform::DateTime& to) {
    return static_cast<float>((to - from).TotalSeconds());
}

}  // namespace

InitBootstrap::StateEntry::StateEntry(std::string context, float timeOut,
                                      const platform::DateTime& timeStamp, float totalTime,
                                      float gameTimeInSeconds)
    : m_context(std::move(context)),
      m_timeStamp(timeStamp),
      m_totalTime(totalTime),
      m_gameTimeInSeconds(gameTimeInSeconds),
      m_timeOut(timeOut) {}

void InitBootstrap::StateEntry::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_stateTime = platform::Time::realtimeSinceStartup() - m_gameTimeInSeconds;
}

bool InitBootstrap::StateEntry::TimeOut() const {
    return platform::Time::unscaledTime() - m_gameTimeInSeconds > m_timeOut;
}

std::string InitBootstrap::StateEntry::GetTimeOutError() const {
    return "Timeout in Init Bootstrap. Context: " + m_context;
}

void InitBootstrap::StartInit(InitCallback callback) {
    if (m_isRunning) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Init Bootstrap {0}:{1} is already running. It can't start until it finishes.",
            BootstrapTypeName(), ObjectName()));
        return;
    }
    m_initErrors.Recycle(false);
    m_initErrors.SetObjectReference(this);
    m_callback = std::move(callback);
    m_hasFinished = false;
    m_isRunning = true;
    m_stateEntries.clear();
    BeginState("Start", DEFAULT_TIME_OUT);
    RunRoutine();
}

void InitBootstrap::RunRoutine() {
    if (!isActiveAndEnabled()) {
        CancelInitBootstrap(
            0, "Init bootstrap in: " + ObjectName() + " can't run because its object is inactive.");
        return;
    }
    m_routine = {};
    const platform::Coroutine started = StartCoroutine(StartInitRoutine());
    // The routine may have finished (or been cancelled) in its first stretch.
    if (m_isRunning)
        m_routine = started;
}

void InitBootstrap::StopRoutine() {
    if (m_routine) {
        StopCoroutine(m_routine);
        m_routine = {};
    }
}

std::shared_ptr<InitBootstrap::StateEntry> InitBootstrap::BeginState(std::string_view context,
                                                                     float timeOut) {
    const std::shared_ptr<StateEntry> first =
        m_stateEntries.empty() ? nullptr : m_stateEntries.front();
    const std::shared_ptr<StateEntry> previous =
        m_stateEntries.empty() ? nullptr : m_stateEntries.back();
    if (previous)
        previous->Finish();
    const platform::DateTime now = platform::Clock::UtcNow();
    const float totalTime = first ? SecondsBetween(first->TimeStamp(), now) : 0.0f;
    auto entry = std::make_shared<StateEntry>(std::string(context), timeOut, now, totalTime,
                                              platform::Time::realtimeSinceStartup());
    m_stateEntries.push_back(entry);
    if (m_showLogs) {
        if (previous) {
            platform::Debug::LogVerbose(platform::Format(
                "<b>[{0}] {1}</b> - Previous Step <b>{2}</b> Time: {3}s Total Time: {4}s ({5})",
                BootstrapTypeName(), entry->Context(), previous->Context(),
                SecondsBetween(previous->TimeStamp(), now), totalTime, ObjectName()));
        } else {
            platform::Debug::LogVerbose(platform::Format(
                "<b>[{0}] {1}</b> - ({2})", BootstrapTypeName(), entry->Context(), ObjectName()));
        }
    }
    return entry;
}

void InitBootstrap::CancelInitBootstrap(int errorCode, std::string_view error) {
    m_initErrors.AddError(errorCode, error);
    if (m_isRunning)
        FinishInitBootstrap();
}

void InitBootstrap::CancelInitBootstrap(std::string_view error) {
    CancelInitBootstrap(0, error);
}

void InitBootstrap::CancelInitBootstrap(const ErrorEntry& error) {
    CancelInitBootstrap(error.Code, error.Description);
}

void InitBootstrap::CancelInitBootstrap(const ErrorRegistry& errorRegistry) {
    m_initErrors.Merge(errorRegistry);
    if (m_isRunning)
        FinishInitBootstrap();
}

void InitBootstrap::FinishInitBootstrap() {
    if (m_hasFinished) {
        platform::Debug::LogError(platform::Format("Can't finish Init Bootstrap {0}:{1} twice",
                                                   BootstrapTypeName(), ObjectName()));
        return;
    }
    if (m_initErrors.HasErrors()) {
        m_initErrors.SetupContext(platform::Format("Init Bootstrap {0}:{1} finished with errors.",
                                                   BootstrapTypeName(), ObjectName()));
        platform::Debug::LogError(m_initErrors.ToString());
    }
    StopRoutine();
    m_hasFinished = true;
    m_isRunning = false;
    BeginState("Finish", DEFAULT_TIME_OUT);
    // Taken out first: the callback may start this bootstrap again.
    InitCallback callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback(!m_initErrors.HasErrors(), this);
}

void InitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    m_hasFinished = false;
    m_isRunning = false;
    m_stateEntries.clear();
    m_initErrors.Recycle(false);
    StopRoutine();
    m_callback = nullptr;
    if (recycleAllCall || gameObject() == nullptr)
        return;
    std::vector<platform::Component*> components;
    gameObject()->GetComponentsInChildren(components, false);
    // Bootstraps are reset in a second pass, and never through Recycle: a
    // bootstrap that is also recyclable would walk the hierarchy again.
    std::vector<InitBootstrap*> nested;
    for (platform::Component* component : components) {
        if (auto* bootstrap = dynamic_cast<InitBootstrap*>(component)) {
            if (bootstrap != this)
                nested.push_back(bootstrap);
            continue;
        }
        if (auto* recyclable = dynamic_cast<IRecyclable*>(component))
            recyclable->Recycle(true);
    }
    for (InitBootstrap* bootstrap : nested)
        bootstrap->InitBootstrapRecycle(true);
}

void InitBootstrap::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_showLogs", m_showLogs);
}

void InitBootstrap::OnEnable() {
    if (m_isRunning && !IsCoroutineRunning(m_routine))
        RunRoutine();
}

void InitBootstrap::OnDisable() {
    // The app's end disables every object; a run it interrupts is not a
    // failure to report.
    if (!m_isRunning || m_hasFinished || m_isSafeToDisable || platform::Engine::quitRequested())
        return;
    CancelInitBootstrap(
        0, "[ERROR] Init bootstrap in: " + ObjectName() + " was disabled while running.");
}

const std::string& InitBootstrap::ObjectName() const {
    return gameObject() != nullptr ? gameObject()->name() : name();
}

std::string InitBootstrap::BootstrapTypeName() const {
    return TypeNameOf(typeid(*this));
}

}  // namespace game
