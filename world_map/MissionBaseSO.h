// The base of the mission definition assets: what a level configuration
// names as the mission it belongs to.
#pragma once

#include "platform/assets/ScriptableObject.h"

namespace game {

class MissionBaseSO : public platform::ScriptableObject {
public:
    // Out of line, so that whoever looks for a mission definition links its
    // registration.
    ~MissionBaseSO() override;
};

}  // namespace game
