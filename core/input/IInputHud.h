// The gameplay HUD as the input controller sees it (camera_hud's PlayerUI
// implements it and tells where to find it): the fire, melee and ranged
// buttons are read only while it is active, and simple controls aim on their
// own only while its ranged button shows.
#pragma once

#include "core/util/LoadTimeHook.h"

namespace game {

class IInputHud {
public:
    // The scene's HUD; null when there is none.
    static inline LoadTimeHook<IInputHud*()> FindHook;
    static IInputHud* Instance() { return FindHook(); }

    virtual ~IInputHud() = default;
    // Active and enabled.
    virtual bool IsHudActive() const = 0;
    virtual bool IsRangedButtonActive() const = 0;
};

}  // namespace game
