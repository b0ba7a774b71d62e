/*
 * Adds matchmaking to the shared match panel. Joining first asks the session to rejoin the last
 * match and searches for a new one when that is switched off, impossible or fails. The buttons
 * look the session up on each press and do nothing without one. CheckState runs the shared part
 * first, then opens the cancel button only during matchmaking.
 */
#include "devtools/online/MultiplayerTest.h"

#include "devtools/DeveloperButton.h"
#include "flow/GameController.h"
#include "online/NakamaSessionManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/RTState.h"

namespace game {

REGISTER_COMPONENT(MultiplayerTest);

void MultiplayerTest::Deserialize(platform::JsonReader& reader) {
    MatchPanelTest::Deserialize(reader);
    m_cancelButton.Read(reader, "m_cancelButton");
}

void MultiplayerTest::Awake() {
    MatchPanelTest::Awake();
    m_cancelButton.Resolve(*this, "m_cancelButton");
}

void MultiplayerTest::Start() {
    HideMessages();
    Setup();
}

void MultiplayerTest::CheckState() {
    MatchPanelTest::CheckState();
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session != nullptr)
        DeveloperButton::Set(m_cancelButton.Get(), session->GetRTState() == RTState::Matchmaking);
}

void MultiplayerTest::OnJoinMatchButton() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    if (!m_tryRejoinMatch || !session->CanRejoinMatch()) {
        StartMatchmaking();
        return;
    }
    // If the panel is gone by the time the rejoin answers, the Ref tests false and no search
    // starts from a destroyed object.
    platform::Ref<MultiplayerTest> self = this;
    session->RejoinMatch([self](bool success) {
        if (!success && self)
            self->StartMatchmaking();
    });
}

void MultiplayerTest::StartMatchmaking() {
    // With a controller present the search starts from the main local player; m_elo and
    // m_configBase64 count only in the direct FindMatch call.
    if (MultiplayerGameController* controller = MultiplayerGameController::Instance()) {
        const GameController* game = GameController::Instance();
        controller->StartMatchmaking(game != nullptr ? game->GetMainLocalPlayer() : nullptr);
        return;
    }
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->FindMatch(m_elo, m_configBase64, "", nullptr, nullptr);
}

void MultiplayerTest::OnCancelButton() {
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->LeaveMatch(nullptr);
}

void MultiplayerTest::OnLeaveMatchButton() {
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->LeaveMatch(nullptr);
}

}  // namespace game
