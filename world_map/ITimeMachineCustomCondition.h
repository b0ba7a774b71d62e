// The loop condition a cinematic's time-machine clips ask: whether to jump
// back to the clip's marker.
#pragma once

#include <string>

namespace game {

// A time-machine clip of a cinematic: the marker it jumps back to.
struct TimeMachineBehaviour {
    std::string markerToJumpTo;
};

class ITimeMachineCustomCondition {
public:
    virtual ~ITimeMachineCustomCondition() = default;
    // True when the cinematic jumps back to the clip's marker.
    virtual bool JumpToMarker(const TimeMachineBehaviour& clip) = 0;
};

}  // namespace game
