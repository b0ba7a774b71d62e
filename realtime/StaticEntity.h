// The networked entity of an object that only needs an identity in the match
// and the level state: its record carries nothing of its own.
#pragma once

#include "realtime/ServerEntity.h"

namespace game {

class StaticEntity : public ServerEntity {};

}  // namespace game
