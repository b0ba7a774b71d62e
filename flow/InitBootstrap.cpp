#include "flow/InitBootstrap.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace game {

void InitBootstrap::StartInit(InitCallback callback) {
    if (m_isRunning) {
        platform::Debug::LogError("[ERROR] Init bootstrap in: " + ObjectName() +
                                  " is already running. It can't be started again.");
        return;
    }
    m_initErrors.Recycle(false);
    m_initErrors.SetObjectReference(this);
    m_callback = std::move(callback);
    m_isRunning = true;
    m_hasFinished = false;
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
    // The routine may have finished (or been cancelled) in its first segment.
    if (m_isRunning)
        m_routine = started;
}

void InitBootstrap::CancelInitBootstrap(const ErrorEntry& error) {
    m_initErrors.AddError(error, false);
    FinishInitBootstrap();
}

void InitBootstrap::CancelInitBootstrap(int code, std::string_view description) {
    CancelInitBootstrap(ErrorEntry(code, std::string(description)));
}

void InitBootstrap::FinishInitBootstrap() {
    if (!m_isRunning)
        return;
    if (m_initErrors.HasErrors())
        platform::Debug::LogError(m_initErrors.ToString());
    if (m_routine) {
        StopCoroutine(m_routine);
        m_routine = {};
    }
    m_hasFinished = true;
    m_isRunning = false;
    // Taken out first: the callback may start this bootstrap again.
    InitCallback callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback(!m_initErrors.HasErrors(), this);
}

void InitBootstrap::OnEnable() {
    if (m_isRunning && !IsCoroutineRunning(m_routine))
        RunRoutine();
}

void InitBootstrap::OnDisable() {
    if (!m_isRunning || m_isSafeToDisable)
        return;
    const std::string description =
        "Init bootstrap in: " + ObjectName() + " was disabled while running.";
    platform::Debug::LogError("[ERROR] " + description);
    CancelInitBootstrap(0, description);
}

const std::string& InitBootstrap::ObjectName() const {
    return gameObject() != nullptr ? gameObject()->name() : name();
}

void InitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    m_isRunning = false;
    m_hasFinished = false;
    m_callback = nullptr;
    m_initErrors.Recycle(false);
    if (m_routine) {
        StopCoroutine(m_routine);
        m_routine = {};
    }
    if (recycleAllCall || gameObject() == nullptr)
        return;
    std::vector<platform::Component*> components;
    gameObject()->GetComponentsInChildren(components, true);
    for (platform::Component* component : components) {
        if (component == this)
            continue;
        if (auto* recyclable = dynamic_cast<IRecyclable*>(component))
            recyclable->Recycle(true);
        else if (auto* nested = dynamic_cast<InitBootstrap*>(component))
            nested->InitBootstrapRecycle(true);
    }
}

}  // namespace game
