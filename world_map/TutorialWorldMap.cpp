#include "world_map/TutorialWorldMap.h"

#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "services/ads/AdsManager.h"
#include "world_map/TutorialController.h"
#include "world_map/WorldMapInitBootstrap.h"

namespace game {

REGISTER_COMPONENT(TutorialWorldMap);

void TutorialWorldMap::Awake() {
    CustomSceneBehaviourInitBootstrap::Awake();
    GameInitBootstrap::AddCustomSceneBehaviour(this);
}

void TutorialWorldMap::Deserialize(platform::JsonReader& reader) {
    CustomSceneBehaviourInitBootstrap::Deserialize(reader);
    if (reader.Optional("m_showMapSeconds", m_showMapSeconds) && !(m_showMapSeconds >= 0.0f)) {
        reader.Error("m_showMapSeconds", "must be at least 0");
        m_showMapSeconds = 0.0f;
    }
}

platform::Routine TutorialWorldMap::StartInitRoutine() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr || player->IsFtueCompleted() || !player->IsFirstFtueSceneCompleted()) {
        FinishInitBootstrap();
        co_return;
    }
    AdsManager::LogInterstitialReady();
    const auto waitMap = BeginState("Wait for the world map");
    while (WorldMapInitBootstrap::Active() == nullptr ||
           (LoadingInitBootstrap::Instance() != nullptr &&
            LoadingInitBootstrap::Instance()->IsRunning())) {
        if (waitMap->TimeOut()) {
            CancelInitBootstrap(waitMap->GetTimeOutError());
            co_return;
        }
        co_await platform::NextFrame{};
    }
    BeginState("Show the world map");
    TutorialController::TrackLandmarkOnce(10, "WorldMap");
    co_await platform::WaitForSeconds{m_showMapSeconds};
    // The tutorial picks the base for the player and travels there.
    TutorialController::TrackLandmarkOnce(11, "SelectBase");
    FinishInitBootstrap();
    TutorialController::TrackLandmarkOnce(12, "TravelBase");
    if (GameController* controller = GameController::Instance())
        controller->LoadCity();
}

}  // namespace game
