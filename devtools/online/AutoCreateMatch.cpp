/*
 * Starts one match per component without a button press. Start looks up the start-up object and,
 * if a session manager exists, launches a coroutine that checks once per frame until the shared
 * readiness test passes, then makes the request and ends. The private variant also waits for
 * loading to stop and gives way to a join or creation already under way.
 */
#include "devtools/online/AutoCreateMatch.h"

#include "flow/CreateMatchInitBootstrap.h"
#include "flow/GameInitBootstrap.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/RTState.h"

namespace game {

REGISTER_COMPONENT(AutoCreateMatchmakingMatch);
REGISTER_COMPONENT(AutoCreatePrivateMatch);

namespace {

// The socket is connected, the session ready and the start-up finished.
bool SessionReadyForAutoMatch(const GameInitBootstrap* gameInit) {
    // The session is looked up anew at each check, so one that disappears during the wait reads as
    // not ready. A missing start-up object does too, and the wait then goes on.
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    return session != nullptr && session->GetRTState() == RTState::SocketConnected &&
           NakamaSessionManager::IsReady() && gameInit != nullptr && gameInit->HasFinished();
}

}  // namespace

void AutoCreateMatchmakingMatch::Start() {
    m_gameInitBootstrap = GameInitBootstrap::Instance();
    // Checked once: a session manager that appears after Start does not set off the match.
    if (NakamaSessionManager::Instance() != nullptr)
        StartCoroutine(StartLocalMatch());
}

platform::Routine AutoCreateMatchmakingMatch::StartLocalMatch() {
    while (true) {
        // Waiting comes before the test, so that continue cannot spin within a single frame.
        co_await platform::WaitForEndOfFrame{};
        if (!SessionReadyForAutoMatch(m_gameInitBootstrap.Get()))
            continue;
        platform::Debug::Log("[AutoCreateMatchmakingMatch] Start Match");
        if (MultiplayerGameController* controller = MultiplayerGameController::Instance())
            controller->StartMatchmaking(SurvivorPlayer::MainLocalPlayer());
        co_return;
    }
}

void AutoCreatePrivateMatch::Start() {
    m_gameInitBootstrap = GameInitBootstrap::Instance();
    if (NakamaSessionManager::Instance() != nullptr)
        StartCoroutine(StartLocalMatch());
}

platform::Routine AutoCreatePrivateMatch::StartLocalMatch() {
    // Tested once before the wait begins; a join that starts later is not noticed here.
    if (JoinMatchInitBootstrap::JoiningMatch())
        co_return;
    while (true) {
        co_await platform::WaitForEndOfFrame{};
        const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
        if (!SessionReadyForAutoMatch(m_gameInitBootstrap.Get()) ||
            (loading != nullptr && loading->IsRunning()))
            continue;
        platform::Debug::Log("[AutoCreatePrivateMatch] Start Private Match");
        co_await platform::NextFrame{};
        // Asked after the extra frame, so a creation begun during that frame is seen and not
        // doubled.
        if (!CreateMatchInitBootstrap::IsCreatingMatch())
            CreateMatchInitBootstrap::CreatePrivateMatch();
        co_return;
    }
}

}  // namespace game
