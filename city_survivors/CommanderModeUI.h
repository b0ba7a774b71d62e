// The commander screen: the gameplay UI of the city's commander mode, held by
// the UI root.
#pragma once

#include "world_map/GameUIBase.h"

namespace game {

// TODO: the commander screens' panels and their survivors, with the
// commander mode of the city survivors (city_survivors/).
class CommanderModeUI : public GameUIBase {
public:
    CommanderModeUI() { SetType(GameUiType::CommanderMode); }
};

}  // namespace game
