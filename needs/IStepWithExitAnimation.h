// A contextual action step with an exit phase (looting, gathering): peers
// learn from the state stream whether it has started to leave, so their copy
// plays the same exit.
#pragma once

namespace game {

class IStepWithExitAnimation {
public:
    virtual ~IStepWithExitAnimation() = default;
    virtual bool HasStartedToExit() const = 0;
    virtual void StartExit(bool startToExit) = 0;
};

}  // namespace game
