#include "world_map/WorldMapInitBootstrap.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "ui/GameUI.h"
#include "world_map/GameUIBase.h"
#include "world_map/WorldMapController.h"

namespace game {

REGISTER_COMPONENT(WorldMapInitBootstrap);

bool WorldMapInitBootstrap::SetupContextFromLoadingData(const GenericDataContainer*) {
    return true;
}

platform::Routine WorldMapInitBootstrap::StartInitRoutine() {
    BeginState("Initialize World Map");
    if (GameUI* ui = GameUI::Instance())
        ui->InitializeUI(GameUiType::WorldMap);
    if (const WorldMapController* controller = WorldMapController::Instance()) {
        if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
            controller->AddStartConnections(player->UserMissionConnectionData());
        controller->RefreshMarkers();
    }
    // What changed in the level just left (kills, experience, loot) is only
    // marked changed there: the map's start is where it reaches the disk.
    if (SaveGameManager* save = SaveGameManager::Instance()) {
        save->SetSuppressAutoSave(false);
        save->AutoSave(false);
    }
    FinishInitBootstrap();
    co_return;
}

void WorldMapInitBootstrap::FinishInitBootstrap() {
    if (!InitErrors().HasErrors())
        s_active = this;
    SceneInitBootstrap::FinishInitBootstrap();
}

void WorldMapInitBootstrap::InitBootstrapRecycle(bool recycleAllCall) {
    if (s_active.Get() == this)
        s_active.Reset();
    SceneInitBootstrap::InitBootstrapRecycle(recycleAllCall);
}

void WorldMapInitBootstrap::OnDestroy() {
    if (s_active.Get() == this)
        s_active.Reset();
    SceneInitBootstrap::OnDestroy();
}

}  // namespace game
