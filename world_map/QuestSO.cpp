#include "world_map/QuestSO.h"

namespace game {

REGISTER_ASSET(QuestSO);

QuestSO::~QuestSO() = default;

}  // namespace game
