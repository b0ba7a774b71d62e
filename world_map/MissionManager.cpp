#include "world_map/MissionManager.h"

#include <algorithm>

#include "flow/GameConfig.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "player/SurvivorPlayer.h"

namespace game {

int MissionManager::RemoveTravelPoints(std::string_view missionId, int points, bool hasVehicle) {
    const GameConfig* config = GameConfig::Instance();
    if (config == nullptr || !config->UseTravelPoints() || points < 0)
        return 0;
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr || player->UserMissions().LastPlayedMissionId() == missionId)
        return 0;
    Inventory* global = nullptr;
    if (!player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Global, global) ||
        global == nullptr)
        return 0;
    const ItemIds item = hasVehicle ? ItemIds::TravelPointVehicle : ItemIds::TravelPoint;
    const int taken = std::min(points, global->GetItemCount(item));
    if (taken > 0)
        global->SubtractItems(item, taken);
    return taken;
}

}  // namespace game
