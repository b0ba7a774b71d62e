// A wall or fence door of the city in the scene. A fence door's swinging
// door takes its placed record, and a destroyed record shows a destroyed
// door until the wall is repaired.
#pragma once

#include "city/CityItem.h"

namespace game {

class BasicDoorController;

class Wall : public CityItem {
public:
    // Initialises the door (when the wall has one) with the record and its
    // destroyed flag.
    void InitializeDoor();
    // Whole again: the record no longer destroyed, full health, the door
    // intact.
    void Repair();

    BasicDoorController* Door() const;
};

}  // namespace game
