/*
 * Drives the game's scene changes by passing each request on to the mission manager, the loading
 * bootstrap or the game controller, and does nothing when the one it needs is absent. A partial
 * reload takes two calls: the first records the scene and its mission data and starts the loading,
 * the second hands both over once the loading waits for them. The record stays in the tester
 * between the calls, so the tester has to survive the scene change.
 */
#include "devtools/debug/LoadingTester.h"

#include "core/data/GenericDataContainer.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionManager.h"

namespace game {

REGISTER_COMPONENT(LoadingTester);

// Defined here because the header only declares the data container, and the owning pointer needs
// the full type to delete it.
LoadingTester::LoadingTester() = default;
LoadingTester::~LoadingTester() = default;

void LoadingTester::Awake() {
    if (m_tester && m_tester.Get() != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    m_tester = this;
    platform::GameObject::DontDestroyOnLoad(gameObject());
}

void LoadingTester::OnDestroy() {
    // A duplicate destroyed by Awake comes through here too; the check keeps it from clearing the
    // reference to the tester that stays.
    if (m_tester.Get() == this)
        m_tester.Reset();
}

void LoadingTester::LoadMission(const MissionConfig* mission) {
    MissionManager* manager = MissionManager::Instance();
    if (mission == nullptr || manager == nullptr)
        return;
    std::string errorKey;
    manager->TravelToMission(*mission, false, errorKey, true);
}

void LoadingTester::ReloadScene(bool isPartial) {
    m_previousSceneName = platform::SceneManager::GetActiveScene().name();
    // Drops the data of an earlier reload first, so a scene outside a mission is loaded with null
    // and not with an old mission's record.
    m_previousDataContainer.reset();
    if (const LevelInitBootstrap* level = LevelInitBootstrap::Active()) {
        if (const std::shared_ptr<MissionData>& mission = level->MissionData()) {
            m_previousDataContainer = std::make_unique<GenericDataContainer>(
                LevelInitBootstrap::PrepareDataForLoading(mission->MissionId(), false, mission));
        }
    }
    if (isPartial) {
        if (LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance())
            loading->StartPartialLoading();
        return;
    }
    if (GameController* controller = GameController::Instance())
        controller->LoadScene(m_previousSceneName, m_previousDataContainer.get());
}

void LoadingTester::ContinuePartialLoading() {
    LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    // Continues only a loading that is both running and waiting, so a call made too early or twice
    // has no effect.
    if (loading == nullptr || !loading->IsRunning() || !loading->WaitingToContinuePartialLoading())
        return;
    loading->ContinuePartialLoading(m_previousSceneName, m_previousDataContainer.get());
}

void LoadingTester::LoadWorldMap() {
    if (GameController* controller = GameController::Instance())
        controller->LoadWorldMap(nullptr);
}

void LoadingTester::LoadCity() {
    if (GameController* controller = GameController::Instance())
        controller->LoadCity();
}

void LoadingTester::ResetGame() {
    if (GameController* controller = GameController::Instance())
        controller->OnUserChanged();
}

}  // namespace game
