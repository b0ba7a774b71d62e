#include "world_map/MissionBaseSO.h"

namespace game {

REGISTER_ASSET(MissionBaseSO);

MissionBaseSO::~MissionBaseSO() = default;

}  // namespace game
