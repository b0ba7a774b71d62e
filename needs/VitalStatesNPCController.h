// The needs of a city survivor: live from creation, each starting at a random
// value of its range, and the need that presses most.
#pragma once

#include "needs/VitalStatesController.h"

namespace game {

class VitalStatesNPCController : public VitalStatesController {
public:
    // The need with the lowest value (the first of equal values); None when
    // there are no needs.
    VitalStateTypes GetWorstVital() const;

protected:
    // The stat module, Initialize, then every need at a uniformly random
    // value within its range (platform::Random).
    void OnCreated() override;
};

}  // namespace game
