#include "flow/ReturnFromBackgroundInitBootstrap.h"

#include "flow/GameInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/windows/WindowManager.h"

namespace game {

REGISTER_COMPONENT(ReturnFromBackgroundInitBootstrap);

namespace {

bool LoadingRunning() {
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    return loading != nullptr && loading->IsRunning();
}

bool LoadingWaitsForItsTarget() {
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    return loading != nullptr && loading->IsRunning() && loading->WaitingToContinuePartialLoading();
}

}  // namespace

void ReturnFromBackgroundInitBootstrap::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus && m_wasPaused)
        ReturnedFromBackground();
    else if (IsRunning())
        FinishInitBootstrap();
    m_wasPaused = pauseStatus;
}

void ReturnFromBackgroundInitBootstrap::ReturnedFromBackground() {
    if (IsRunning()) {
        // Cancelling it would count as a failed gate and tear the scene down
        // behind a partial loading, for a run that repeats the gate anyway.
        platform::Debug::Log("Return from background already running. It goes on");
        return;
    }
    StartInit(nullptr);
}

platform::Routine ReturnFromBackgroundInitBootstrap::StartInitRoutine() {
    platform::Debug::Log("START RETURN FROM BACKGROUND COROUTINE");
    WindowManager::CloseAllWindows();

    const auto gameInitState = BeginState("Game Init Running", WAIT_TIME_OUT);
    while (GameInitBootstrap::IsInitRunning())
        co_await platform::NextFrame{};
    gameInitState->Finish();

    if (LoadingRunning()) {
        const auto loadingState = BeginState("Loading Running", WAIT_TIME_OUT);
        while (LoadingRunning() && !LoadingWaitsForItsTarget())
            co_await platform::NextFrame{};
        loadingState->Finish();
    }

    const auto marginState = BeginState("Margin time");
    co_await m_waitSomeTime;
    marginState->Finish();

    co_await GameInitBootstrap::WaitToConnectToServerAndAuthenticatePlayer(*this);
    co_await GameInitBootstrap::GetGameConfigAndCheckGameVersion(*this);
    // The gate cancels this run with the update prompt; a routine that did
    // not suspend since goes on by itself, so it stops here.
    if (HasFinished())
        co_return;
    FinishInitBootstrap();
}

void ReturnFromBackgroundInitBootstrap::FinishInitBootstrap() {
    const bool firstFinish = !HasFinished();
    InitBootstrap::FinishInitBootstrap();
    if (!firstFinish || !m_initErrors.HasErrors() || LoadingRunning())
        return;
    if (LoadingInitBootstrap::Instance() == nullptr) {
        platform::Debug::LogWarning(
            "[WARNING] Return from background failed and there is no loading to park the game "
            "behind");
        return;
    }
    if (gameObject() != nullptr && gameObject()->activeInHierarchy())
        StartCoroutine(ParkBehindPartialLoading());
}

platform::Routine ReturnFromBackgroundInitBootstrap::ParkBehindPartialLoading() {
    LoadingInitBootstrap::Instance()->StartPartialLoading();
    while (LoadingRunning() && !LoadingWaitsForItsTarget())
        co_await platform::NextFrame{};
    // A loading that did not get that far parks nothing, and a return
    // meanwhile has started a run of its own that repeats the gate already.
    if (LoadingWaitsForItsTarget() && !IsRunning())
        StartInit(nullptr);
}

}  // namespace game
