// Starting a step's action on its actor's action controller, the same way
// for every step that plays one.
#pragma once

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/sequences/Sequence.h"
#include "core/errors/ErrorRegistry.h"
#include "platform/log/Debug.h"

namespace game {

// Plays `action` on `player` for `step`. A missing player, or an action the
// player refuses, is logged and ends the step with an error: false then.
template <class T>
bool PlayStepAction(SequenceStepBase& step, ActionControllerPlayer* player,
                    GenericActionController<T>* action, const T& parameter) {
    if (player == nullptr) {
        platform::Debug::LogError("[ERROR] " + step.Name() + " needs an ActionControllerPlayer");
        step.End(SequenceEndModes::Error);
        return false;
    }
    ErrorRegistry& errors = player->PlayAction(action, parameter);
    if (errors.HasErrors()) {
        platform::Debug::LogError(errors.ToString());
        step.End(SequenceEndModes::Error);
        return false;
    }
    return true;
}

}  // namespace game
