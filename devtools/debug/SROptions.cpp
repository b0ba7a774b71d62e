/*
 * Carries out the debug console's buttons as static functions without state of their own, listed
 * in one constant table that feeds both the span of entries and the console. A press looks up the
 * live singletons, the main local player or the components it needs at that moment, so a press
 * works on whatever scene is loaded. Event and level entries first pass a tutorial guard. Jumps to
 * a named mission prepare a data container and hand it with the scene name to the game controller.
 * Refills of needs and toggles of conditions go through one shared helper each.
 */
#include "devtools/debug/SROptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/player/PlayerInvulnerabilitySwitch.h"
#include "camera_hud/CameraManager.h"
#include "camera_hud/PlayerUI.h"
#include "combat/BasicDamageTarget.h"
#include "core/data/GenericDataContainer.h"
#include "core/input/PlayerUISectionType.h"
#include "creatures/VisualController.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/crafting/CraftingController.h"
#include "needs/ConditionController.h"
#include "needs/NeedsTypes.h"
#include "needs/RepairableKeyLock.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/DebugConsole.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/world/DayNightEnum.h"
#include "presentation/world/DayNightManager.h"
#include "save/ProgressRecords.h"
#include "save/SaveGameManager.h"
#include "services/performance/FPSDisplay.h"
#include "ui/GameUI.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "world_map/EventMissionLauncher.h"
#include "world_map/MissionConfig.h"
#include "world_map/TutorialController.h"
#include "world_map/WorldMapController.h"

namespace game {
namespace {

// World-map nodes of the levels the entries open.
constexpr uint16_t START_NODE = 1;
constexpr uint16_t FOREST_2_NODE = 2;
constexpr uint16_t CABLE_CAR_NODE = 3;

// Passed when a toggle puts bleeding, crippling or poison on; fire has its own duration below.
constexpr float CONDITION_TOGGLE_DURATION = 2.0f;
constexpr float FIRE_DURATION = 4.0f;
constexpr int NO_DAMAGE_DOER = -1;

// Every entry's text goes through the localization and plays the error
// sound.
void ShowErrorToast(std::string_view text) {
    // Without a message manager the text is dropped, and the refused entry simply does nothing.
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
        toasts->ShowError(text, true, true);
}

// The skips give their failure text, or an empty one once they acted.
void ShowErrorToastUnlessEmpty(const std::string& text) {
    if (!text.empty())
        ShowErrorToast(text);
}

// A missing main local player counts as an unfinished tutorial, so guarded entries refuse with a
// toast before there is a player.
bool IsTutorialCompleted() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr && player->IsFtueCompleted();
}

// The guard of the "Events" and "Levels" entries.
bool TutorialCompletedOrToast(std::string_view toast) {
    // Callers must return on false. The toast has been requested by then, so they show nothing
    // more; the text is theirs to choose because event and level entries word the refusal
    // differently.
    if (IsTutorialCompleted())
        return true;
    ShowErrorToast(toast);
    return false;
}

// Null both without a main local player and when that player has no survivor, so callers test one
// pointer for either case.
Survivor* MainSurvivor() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? player->GetSurvivor() : nullptr;
}

VitalStatesController* MainVitals() {
    Survivor* survivor = MainSurvivor();
    return survivor != nullptr ? survivor->GetComponent<VitalStatesController>() : nullptr;
}

ConditionController* MainConditions() {
    Survivor* survivor = MainSurvivor();
    return survivor != nullptr ? survivor->GetComponent<ConditionController>() : nullptr;
}

// Entries pass 0.0 to bring a need on and 1.0 to reset it: PlayerHungry sends 0.0,
// ResetPlayerHungry 1.0. The value logged is read back from the controller after the refill, so it
// shows what was really stored.
void RefillVital(VitalStateTypes type, float progress) {
    VitalStatesController* vitals = MainVitals();
    if (vitals == nullptr)
        return;
    vitals->RefillValueToVitalState(type, progress);
    if (const VitalState* need = vitals->GetVitalState(type))
        platform::Debug::Log(platform::Format("{0}", need->ActualValue()));
}

// The direction comes from the controller's present state, not from a remembered flag, so a
// condition that the game itself added or ended in the meantime is still toggled the right way.
void ToggleCondition(ConditionTypes type) {
    ConditionController* conditions = MainConditions();
    if (conditions == nullptr)
        return;
    if (conditions->HasCondition(type))
        conditions->RemoveCondition(type, true, false);
    else
        conditions->AddCondition(type, CONDITION_TOGGLE_DURATION, NO_DAMAGE_DOER, true);
}

// Passes no earlier mission data, unlike ReloadLevel. The container is a local handed over by
// address, so it exists just until this function returns.
void LoadMissionScene(std::string_view scene, std::string_view missionId) {
    const GenericDataContainer data =
        LevelInitBootstrap::PrepareDataForLoading(missionId, false, nullptr);
    if (GameController* controller = GameController::Instance())
        controller->LoadScene(scene, &data);
}

// Writes the link into the main local player's own connection data, so it needs no world map
// controller. Both unlock entries link from START_NODE, for example 1 to 3 for the cable car.
void AddConnection(uint16_t from, uint16_t to) {
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->UserMissionConnectionData().AddConnection(ConnectionData(from, to), true);
}

// Acts on the live world map controller and is skipped without one; the unlock entries therefore
// also record the link through AddConnection.
void UnlockPathToMission(uint16_t node) {
    if (WorldMapController* map = WorldMapController::Instance())
        map->UnlockPathToMission(node);
}

void SetLevel(int level) {
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->SetLevelTool(level);
}

void UnlockAllRecipes() {
    if (CraftingController* crafting = CraftingController::Instance())
        crafting->UnlockAllRecipesDev();
}

// The row order is the console's order, and the tests compare it index by index. The size is
// written out: a row too many does not compile, while a row too few leaves a last entry with empty
// names and a null action, so change the number together with the rows.
constexpr std::array<SROptions::Entry, 31> kEntries = {{
    {"ToggleFPSDisplay", SROptions::CATEGORY_GAME, &SROptions::ToggleFPSDisplay},
    {"ResetGameAndProgress", SROptions::CATEGORY_GAME, &SROptions::ResetGameAndProgress},
    {"SkipWholeFTUE", SROptions::CATEGORY_FTUE, &SROptions::SkipWholeFTUE},
    {"SkipFirstSceneFTUE", SROptions::CATEGORY_FTUE, &SROptions::SkipFirstSceneFTUE},
    {"SkipFTUECityScene", SROptions::CATEGORY_FTUE, &SROptions::SkipFTUECityScene},
    {"ForceActiveEvent", SROptions::CATEGORY_EVENTS, &SROptions::ForceActiveEvent},
    {"ForceActiveEventNoWaitingTime", SROptions::CATEGORY_EVENTS,
     &SROptions::ForceActiveEventNoWaitingTime},
    {"RemoveActiveEvent", SROptions::CATEGORY_EVENTS, &SROptions::RemoveActiveEvent},
    {"UnlockCableCarLevel", SROptions::CATEGORY_LEVELS, &SROptions::UnlockCableCarLevel},
    {"GoToCableCarLevel", SROptions::CATEGORY_LEVELS, &SROptions::GoToCableCarLevel},
    {"GoToLevelForest", SROptions::CATEGORY_LEVELS, &SROptions::GoToLevelForest},
    {"UnlockForestLevel2", SROptions::CATEGORY_LEVELS, &SROptions::UnlockForestLevel2},
    {"GoToForestLevel2", SROptions::CATEGORY_LEVELS, &SROptions::GoToForestLevel2},
    {"ReloadLevel", SROptions::CATEGORY_LEVELS, &SROptions::ReloadLevel},
    {"GoToMap", SROptions::CATEGORY_LEVELS, &SROptions::GoToMap},
    {"GoToCity", SROptions::CATEGORY_LEVELS, &SROptions::GoToCity},
    {"Day", SROptions::CATEGORY_DAY_NIGHT, &SROptions::Day},
    {"Night", SROptions::CATEGORY_DAY_NIGHT, &SROptions::Night},
    {"LevelUpPlayer", SROptions::CATEGORY_PLAYER, &SROptions::LevelUpPlayer},
    {"ToggleInvulnerablePlayer", SROptions::CATEGORY_PLAYER, &SROptions::ToggleInvulnerablePlayer},
    {"LearnAllRecipes", SROptions::CATEGORY_PLAYER, &SROptions::LearnAllRecipes},
    {"LearnAllRecipesAndLevel100Player", SROptions::CATEGORY_PLAYER,
     &SROptions::LearnAllRecipesAndLevel100Player},
    {"PlayerHungry", SROptions::CATEGORY_VITALS, &SROptions::PlayerHungry},
    {"ResetPlayerHungry", SROptions::CATEGORY_VITALS, &SROptions::ResetPlayerHungry},
    {"PlayerThirsty", SROptions::CATEGORY_VITALS, &SROptions::PlayerThirsty},
    {"ResetPlayerThirsty", SROptions::CATEGORY_VITALS, &SROptions::ResetPlayerThirsty},
    {"ToggleBleeding", SROptions::CATEGORY_VITALS, &SROptions::ToggleBleeding},
    {"ToggleCrippled", SROptions::CATEGORY_VITALS, &SROptions::ToggleCrippled},
    {"AddFire", SROptions::CATEGORY_VITALS, &SROptions::AddFire},
    {"TogglePoison", SROptions::CATEGORY_VITALS, &SROptions::TogglePoison},
    {"PlayerVomit", SROptions::CATEGORY_VITALS, &SROptions::PlayerVomit},
}};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const SROptions::Entry> SROptions::Entries() {
    return kEntries;
}

// Registration follows the table's order; the name given here is also what the console's Press
// takes to find an entry.
void SROptions::AddToConsole() {
    for (const Entry& entry : kEntries)
        platform::DebugConsole::AddOption(entry.category, entry.name, entry.action);
}

void SROptions::ToggleFPSDisplay() {
    if (FPSDisplay* fps = FPSDisplay::Instance())
        fps->SetShowFPS(!fps->ShowFPS());
}

// The player is checked before anything is touched, so a refusal changes nothing. After that come
// the scene's targets, camera and HUD, then the player's data, and the save last, so that what
// gets written is the state after the reset.
void SROptions::ResetGameAndProgress() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr) {
        ShowErrorToast(PLAYER_NOT_DETECTED);
        return;
    }
    if (VisualController* vision = VisualController::Instance())
        vision->ClearAllTargets();
    // Availability is asked first because the instance is used here without a null test of its
    // own.
    if (CameraManager::IsAvailable())
        CameraManager::Instance()->ResetToCombatNear();
    if (GameUI* ui = GameUI::Instance())
        ui->ToggleInputExceptPauseButton(true);
    if (PlayerUI* hud = PlayerUI::Instance()) {
        hud->ShowMenuDropdown();
        for (const PlayerUISectionType section :
             {PlayerUISectionType::Weapons, PlayerUISectionType::Shop,
              PlayerUISectionType::Options})
            hud->ToggleSelectedSections(section, true);
    }
    // Unlocks are cleared by a call of their own beside Reset. Both must come before SaveGame, or
    // the save would still hold the old progress.
    player->UserUnlockData().Clear();
    player->Reset();
    if (SaveGameManager* save = SaveGameManager::Instance()) {
        save->SaveGame(true, false, false, false);
        save->ForceResetAndSave(false);
    }
}

// No tutorial guard here or in the next two skips: TutorialController makes the checks and returns
// the refusal as text, such as the one for not being in the tutorial level.
void SROptions::SkipWholeFTUE() {
    ShowErrorToastUnlessEmpty(TutorialController::SkipWholeFtue());
}

void SROptions::SkipFirstSceneFTUE() {
    ShowErrorToastUnlessEmpty(TutorialController::SkipFirstSceneFtue());
}

void SROptions::SkipFTUECityScene() {
    ShowErrorToastUnlessEmpty(TutorialController::SkipFtueCityScene());
}

void SROptions::ForceActiveEvent() {
    if (!TutorialCompletedOrToast(FTUE_NOT_FINISHED))
        return;
    if (EventMissionLauncher* launcher = EventMissionLauncher::Instance()) {
        launcher->AddEventToday();
        // Lifts the deactivation that RemoveActiveEvent sets, so an event can be forced again
        // after one was removed.
        launcher->SetDebugDeactivateEvent(false);
    }
}

void SROptions::ForceActiveEventNoWaitingTime() {
    if (!TutorialCompletedOrToast(FTUE_NOT_FINISHED))
        return;
    if (EventMissionLauncher* launcher = EventMissionLauncher::Instance()) {
        // The one difference from ForceActiveEvent is this call; the guard and the cleared
        // deactivation are the same.
        launcher->DebugAddEventTodayNoWaiting();
        launcher->SetDebugDeactivateEvent(false);
    }
}

void SROptions::RemoveActiveEvent() {
    if (!TutorialCompletedOrToast(FTUE_NOT_FINISHED))
        return;
    if (EventMissionLauncher* launcher = EventMissionLauncher::Instance()) {
        launcher->DebugEndCurrentEvent();
        // Ending the current event is followed by the deactivation flag, which either of the two
        // force entries clears again.
        launcher->SetDebugDeactivateEvent(true);
    }
}

void SROptions::UnlockCableCarLevel() {
    if (!TutorialCompletedOrToast(NOT_ALLOWED_WHILE_IN_FTUE))
        return;
    UnlockPathToMission(CABLE_CAR_NODE);
    AddConnection(START_NODE, CABLE_CAR_NODE);
}

// The guard is repeated although UnlockCableCarLevel has one, because that function returns
// nothing: without the check here, a refused unlock would still be followed by the load. Returning
// early also keeps it to one toast.
void SROptions::GoToCableCarLevel() {
    if (!TutorialCompletedOrToast(NOT_ALLOWED_WHILE_IN_FTUE))
        return;
    UnlockCableCarLevel();
    LoadMissionScene(CABLE_CAR_SCENE, CABLE_CAR_MISSION);
}

// Opens the level without unlocking anything: neither the map path nor the player's connections
// are touched.
void SROptions::GoToLevelForest() {
    if (!TutorialCompletedOrToast(NOT_ALLOWED_WHILE_IN_FTUE))
        return;
    LoadMissionScene(FOREST_SCENE, FOREST_MISSION);
}

// Works in two ways. Inside the first forest scene it repairs the key lock standing there; from
// any other scene it records the unlock in the player's data and on the map.
void SROptions::UnlockForestLevel2() {
    if (!TutorialCompletedOrToast(NOT_ALLOWED_WHILE_IN_FTUE))
        return;
    if (platform::SceneManager::GetActiveScene().name() == FOREST_SCENE) {
        platform::GameObject* lock = platform::GameObject::FindWithTag(KEYLOCK_TAG);
        // A missing tagged object and an object without the lock component both end up as null,
        // and the repair is skipped.
        if (RepairableKeyLock* keyLock =
                lock != nullptr ? lock->GetComponent<RepairableKeyLock>() : nullptr)
            keyLock->Repair();
        // Leaves even if no lock was found, so the map steps below run just outside the forest
        // scene.
        return;
    }
    // Node 2 needs this extra unlock record besides the path and the link; the cable car entry
    // adds none.
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->UserUnlockData().AddUnlockInLevel(FOREST_2_NODE, MissionUnlockTypes::MilitaryBlock);
    UnlockPathToMission(FOREST_2_NODE);
    AddConnection(START_NODE, FOREST_2_NODE);
}

// The guard is repeated for the same reason as in GoToCableCarLevel. Pressed inside the first
// forest scene, the unlock step repairs the lock there before the second level is loaded.
void SROptions::GoToForestLevel2() {
    if (!TutorialCompletedOrToast(NOT_ALLOWED_WHILE_IN_FTUE))
        return;
    UnlockForestLevel2();
    LoadMissionScene(FOREST_2_SCENE, FOREST_2_MISSION);
}

// Goes through the loading bootstrap instead of the game controller, and does nothing without one.
void SROptions::ReloadLevel() {
    if (!TutorialCompletedOrToast(NOT_ALLOWED_WHILE_IN_FTUE))
        return;
    LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    if (loading == nullptr)
        return;
    const std::string scene = platform::SceneManager::GetActiveScene().name();
    const LevelInitBootstrap* level = LevelInitBootstrap::Active();
    // A running mission is reloaded with a container rebuilt from its own id and its current
    // mission data, so the level starts again as the same mission.
    if (level != nullptr && level->MissionConfig() != nullptr) {
        const GenericDataContainer data = LevelInitBootstrap::PrepareDataForLoading(
            level->MissionConfig()->m_missionId, false, level->MissionData());
        loading->LoadScene(scene, &data);
        return;
    }
    // A scene without a mission configuration has no id to prepare data from, so it is loaded by
    // name alone.
    loading->LoadScene(scene, nullptr);
}

void SROptions::GoToMap() {
    if (!TutorialCompletedOrToast(NOT_ALLOWED_WHILE_IN_FTUE))
        return;
    if (GameController* controller = GameController::Instance())
        controller->LoadWorldMap(nullptr);
}

void SROptions::GoToCity() {
    if (!TutorialCompletedOrToast(NOT_ALLOWED_WHILE_IN_FTUE))
        return;
    if (GameController* controller = GameController::Instance())
        controller->LoadCity();
}

void SROptions::Day() {
    DayNightManager::SetTimeOfDay(DayNightEnum::Day);
}

// Without a day night manager in the scene, the call logs an error and the time stays as it is.
void SROptions::Night() {
    DayNightManager::SetTimeOfDay(DayNightEnum::Night);
}

void SROptions::LevelUpPlayer() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return;
    player->SetLevelTool(player->Level() + 1);
    // The level is read again after the change, so the log gives the level really reached: a
    // player at 7 asks for 8.
    platform::Debug::Log("Player level up to " + std::to_string(player->Level()));
}

void SROptions::ToggleInvulnerablePlayer() {
    Survivor* survivor = MainSurvivor();
    auto* target = survivor != nullptr ? survivor->GetComponent<BasicDamageTarget>() : nullptr;
    if (target == nullptr)
        return;
    target->SetAsInvulnerable(!target->IsInvulnerable(), true, false);
    // Stores the state read back from the target, not the one asked for, as 1 or 0. The explicit
    // Save writes the preference out at once.
    platform::PlayerPrefs::SetInt(PLAYER_INVULNERABLE_KEY, target->IsInvulnerable() ? 1 : 0);
    platform::PlayerPrefs::Save();
}

void SROptions::LearnAllRecipes() {
    UnlockAllRecipes();
    platform::Debug::Log("All recipes learned.");
}

// Sets the level to 100 outright, whatever it was before. The two halves are independent: a
// missing crafting controller does not stop the level change, nor a missing player the recipes.
void SROptions::LearnAllRecipesAndLevel100Player() {
    UnlockAllRecipes();
    SetLevel(100);
}

void SROptions::PlayerHungry() {
    RefillVital(VitalStateTypes::Hungry, 0.0f);
}

void SROptions::ResetPlayerHungry() {
    RefillVital(VitalStateTypes::Hungry, 1.0f);
}

void SROptions::PlayerThirsty() {
    RefillVital(VitalStateTypes::Thirst, 0.0f);
}

void SROptions::ResetPlayerThirsty() {
    RefillVital(VitalStateTypes::Thirst, 1.0f);
}

void SROptions::ToggleBleeding() {
    ToggleCondition(ConditionTypes::Bleeding);
}

void SROptions::ToggleCrippled() {
    ToggleCondition(ConditionTypes::Cripple);
}

// Adds without looking for an existing fire, so a second press adds it again instead of removing
// it as the toggles do.
void SROptions::AddFire() {
    if (ConditionController* conditions = MainConditions())
        conditions->AddCondition(ConditionTypes::Fire, FIRE_DURATION, NO_DAMAGE_DOER, true);
}

void SROptions::TogglePoison() {
    ToggleCondition(ConditionTypes::Poison);
}

void SROptions::PlayerVomit() {
    RefillVital(VitalStateTypes::Vomit, 0.0f);
}

}  // namespace game
