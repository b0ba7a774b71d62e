// What the conditions controller asks of the actor's condition sequence: the
// sequence that plays the active override condition's animation and
// behaviour implements it, and the controller finds it among the actor's
// sequences of type Condition.
#pragma once

#include "needs/NeedsTypes.h"

namespace game {

class ActorStateSwitcher;

class IConditionSequence {
public:
    virtual ~IConditionSequence() = default;

    // The condition of the running step; None when no condition step runs.
    virtual ConditionTypes CurrentConditionType() const = 0;
    // Ends the running condition step with Cancel; nothing when none runs.
    virtual void CancelCurrentStep() = 0;
    // The running step's timer starts again at `timeLeft` seconds (an entry of
    // its type was extended).
    virtual void RestartStepTimer(float timeLeft) = 0;
    // Fills the sequence's one reused parameter record (type, active time,
    // indefinite) and asks the switcher for it as a foreground request
    // (TryToChangeState, with the switcher's own priority rule). True when
    // the condition plays.
    virtual bool RequestCondition(ActorStateSwitcher& switcher, ConditionTypes type,
                                  float activeTime, bool isIndefinite) = 0;
};

}  // namespace game
