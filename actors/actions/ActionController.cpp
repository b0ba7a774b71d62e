/*
 * Carries an action through its states. BeginPlay marks it running and enables it; Stop takes it
 * out of that state once, tells the handlers, then the player, and leaves it disabled for the next
 * play. Destruction takes the same way out.
 */
#include "actors/actions/ActionController.h"

#include "actors/actions/ActionControllerPlayer.h"

namespace game {

ActionController::ActionController() = default;
ActionController::~ActionController() = default;

void ActionController::SetupPlayer(ActionControllerPlayer* player, int instanceIndex) {
    m_player = player;
    m_playerInstanceIndex = instanceIndex;
}

bool ActionController::HasPlayerSetup() const {
    return static_cast<bool>(m_player);
}

ActionControllerPlayer* ActionController::Player() const {
    return m_player.Get();
}

void ActionController::Awake() {
    SetEnabled(false);
}

void ActionController::BeginPlay(ActionControllerPlayer* player) {
    m_currentState = ActionStates::Running;
    m_player = player;
    SetEnabled(true);
}

void ActionController::Stop(bool cancelled) {
    if (m_currentState != ActionStates::Running)
        return;
    // The state changes before the handlers run, so a handler calling Stop again returns at the
    // check above; the player's count is still up then.
    m_currentState = cancelled ? ActionStates::Cancelled : ActionStates::Completed;
    ActionEnded.Invoke(this);
    if (ActionControllerPlayer* player = m_player.Get())
        player->_ActionWantsToStop(this, cancelled);
    Recycle(false);
    SetEnabled(false);
}

void ActionController::Recycle(bool /*recycleAll*/) {
    m_canBePlayedErrorRegistry.Recycle(false);
    ActionEnded.Clear();
}

void ActionController::OnDestroy() {
    Stop(true);
}

}  // namespace game
