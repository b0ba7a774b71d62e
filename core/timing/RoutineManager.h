// Hosts frame-stepped routines for code that has no component of its own
// (the localization text fixer, SmartRoutine's work): one per app, made on
// first use.
#pragma once

#include "platform/object/Component.h"

namespace game {

class RoutineManager : public platform::Component {
public:
    // The registered instance; otherwise the first active one in the loaded
    // scenes, or else one on a new scene object, which is registered.
    static RoutineManager* Instance();

    // Clears the registration when this is the registered instance.
    void OnDestroy() override;
};

}  // namespace game
