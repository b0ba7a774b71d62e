// The door of a city building: a swinging door whose life is the building
// record's door life (0 when broken).
#pragma once

#include "needs/BasicDoorController.h"

namespace game {

class BuildingDoor : public BasicDoorController {
public:
    // Whole again: the way through works as before it broke.
    void Repair() { SetDoorDestroyed(false); }
};

}  // namespace game
