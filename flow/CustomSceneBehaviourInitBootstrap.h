// The base of the scene objects that need a start-up of their own once the
// scene and the player are ready (a tutorial's cinematic controller, the
// world map's tutorial): each registers itself with the game start-up, which
// starts every registered one at the end of the next scene-and-player
// initialisation.
#pragma once

#include "flow/InitBootstrap.h"

namespace game {

class CustomSceneBehaviourInitBootstrap : public InitBootstrap {};

}  // namespace game
