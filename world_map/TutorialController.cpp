/*
 * Runs the scripted tutorial of the first level and records its completion. StartInitRoutine walks
 * through m_steps in order and awaits RunStep for each, where the waiting kinds poll once a frame
 * until the player has done what is asked. After the last step the bridge unlock is added, the
 * game saved and the world map loaded. The city part ends through CompleteFtue, and the Skip
 * functions pass over a part after checking the active scene. Landmarks and the level's start time
 * are kept in the player preferences, so they outlast a restart.
 */
#include "world_map/TutorialController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "camera_hud/CameraManager.h"
#include "camera_hud/PlayerUI.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/Inventory.h"
#include "needs/RepairableKeyLock.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "services/performance/FPSDisplay.h"
#include "ui/GameUI.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"
#include "world_map/DialogSO.h"
#include "world_map/GeneralDialogManager.h"
#include "world_map/MissionConfig.h"
#include "world_map/QuestManager.h"
#include "world_map/StorySO.h"

namespace game {

REGISTER_COMPONENT(TutorialController);

namespace {

constexpr const char* FTUE_SCENE = "FTUE Level";
constexpr const char* CITY_SCENE = "City";

std::string ActiveSceneName() {
    return platform::SceneManager::GetActiveScene().name();
}

Survivor* MainSurvivor() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? player->GetSurvivor() : nullptr;
}

// Logs a missing object itself, so callers only have to handle the null.
platform::GameObject* FindTarget(const TutorialStep& step) {
    platform::GameObject* target = platform::GameObject::Find(step.m_target);
    if (target == nullptr)
        platform::Debug::LogError("[ERROR] The tutorial step's object '" + step.m_target +
                                  "' is not in the scene.");
    return target;
}

// Measures on the ground plane and ignores height, so a target above or below the survivor still
// counts. Offsets of 3 in x and 4 in z make 5, which a radius of 5 accepts because the border
// belongs to it. Without a survivor the answer is false, and a step waiting on it keeps waiting.
bool WithinRadius(const platform::GameObject& target, float radius) {
    const Survivor* survivor = MainSurvivor();
    if (survivor == nullptr)
        return false;
    const platform::Vector3 from = survivor->transform()->position();
    const platform::Vector3 to = target.transform()->position();
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    return std::sqrt(dx * dx + dz * dz) <= radius;
}

// A missing survivor or bag counts as 0 items, so a collect step goes on waiting instead of
// failing.
int BagCount(ItemIds item) {
    const Survivor* survivor = MainSurvivor();
    const Inventory* bag = survivor != nullptr ? survivor->GetBag() : nullptr;
    return bag != nullptr ? bag->GetItemCount(item) : 0;
}

// An empty list stands for all sections, not for none. Callers that build a list must not let it
// run empty unless they mean the whole HUD.
void ShowSections(const std::vector<PlayerUISectionType>& sections, bool show) {
    PlayerUI* hud = PlayerUI::Instance();
    if (hud == nullptr)
        return;
    if (sections.empty()) {
        hud->ToggleAllSections(show);
        return;
    }
    for (const PlayerUISectionType section : sections)
        hud->ToggleSelectedSections(section, show);
}

// The first quest is the first one of the first story. The emptiness tests come before each
// front(), which is undefined on an empty vector. The dialog is handed on as it is, and the Skip
// functions pass null.
void DiscoverFirstQuest(const DialogSO* dialog) {
    QuestManager* quests = QuestManager::Instance();
    if (quests == nullptr || quests->Stories().empty() || quests->Stories().front() == nullptr ||
        quests->Stories().front()->m_quests.empty()) {
        platform::Debug::LogError("[ERROR] The tutorial has no first quest to discover.");
        return;
    }
    quests->DiscoverQuest(quests->Stories().front()->m_quests.front(), dialog);
}

void ForcedSave() {
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(true, false, false, false);
}

}  // namespace

// The type is read first because it decides which other fields are looked at: an "m_radius" on a
// Dialog step is not read at all. Apart from a bad type, an error does not end the reading, so
// several mistakes in one step are reported together.
bool TutorialStep::Deserialize(platform::JsonReader& reader) {
    if (!reader.RequiredEnum("m_type", m_type, kTutorialStepTypesNames))
        return false;
    bool ok = true;
    // Reports a missing field and marks the step as failed, but lets the reading go on.
    const auto need = [&](bool present, const char* field) {
        if (!present) {
            reader.Error(field, "this kind of step needs it");
            ok = false;
        }
    };
    switch (m_type) {
        case TutorialStepTypes::HudSections: {
            std::vector<std::string> names;
            reader.Optional("m_sections", names);
            // Names are matched exactly against the table. An unknown one must fail the step and
            // not merely be dropped, since a list left empty by it would make ShowSections switch
            // the whole HUD.
            for (const std::string& name : names) {
                bool known = false;
                for (const auto& [sectionName, section] : kPlayerUISectionTypeNames) {
                    if (sectionName == name) {
                        m_sections.push_back(section);
                        known = true;
                    }
                }
                if (!known) {
                    reader.Error("m_sections", "'" + name + "' is no HUD section");
                    ok = false;
                }
            }
        }
            reader.Optional("m_show", m_show);
            break;
        case TutorialStepTypes::Dialog:
            need(ReadDefinitionField(reader, "m_dialog", m_dialog, true), "m_dialog");
            break;
        case TutorialStepTypes::Window:
            // The name None is refused too, because the step would have no window to open.
            need(reader.RequiredEnum("m_window", m_window, kWindowTypesNames) &&
                     m_window != WindowTypes::None,
                 "m_window");
            break;
        case TutorialStepTypes::ReachPoint:
        case TutorialStepTypes::RepairKeyLock:
        case TutorialStepTypes::Cinematic:
            need(reader.Required("m_target", m_target) && !m_target.empty(), "m_target");
            // Written as a negated comparison so that NaN is refused along with 0 and negative
            // values. The field is read for all three kinds, though RunStep uses it for ReachPoint
            // alone.
            if (reader.Optional("m_radius", m_radius) && !(m_radius > 0.0f)) {
                reader.Error("m_radius", "must be above 0");
                ok = false;
            }
            break;
        case TutorialStepTypes::CollectItem:
            need(ReadItemIdField(reader, "m_item", m_item, true) && m_item != ItemIds::None,
                 "m_item");
            // A quantity of 0 would be met by an empty bag, and the step would end without
            // waiting.
            if (reader.Optional("m_quantity", m_quantity) && m_quantity < 1) {
                reader.Error("m_quantity", "must be above 0");
                ok = false;
            }
            break;
        case TutorialStepTypes::None:
            reader.Error("m_type", "a step must do something");
            ok = false;
            break;
    }
    return ok;
}

// Ignores the clip and answers false every time; the order of the tutorial comes from m_steps.
bool TutorialController::JumpToMarker(const TimeMachineBehaviour& /*clip*/) {
    return false;
}

// The unlock is added only if it is missing, so calling this for a player who has it adds no
// second one. The save comes last in order to hold the unlock.
void TutorialController::CompleteFirstScene(SurvivorPlayer& player) {
    UserUnlockData& unlocks = player.UserUnlockData();
    if (!unlocks.PlayerHasUnlockInLevel(FTUE_BRIDGE_NODE, MissionUnlockTypes::BridgeKeyLock))
        unlocks.AddUnlockInLevel(FTUE_BRIDGE_NODE, MissionUnlockTypes::BridgeKeyLock);
    player.UpdateExtraData();
    if (GameUI* ui = GameUI::Instance())
        ui->ToggleInputExceptPauseButton(true);
    ForcedSave();
}

// The flag is tested and then set before anything else, so a second call neither discovers the
// quest again nor tracks the completion twice. The empty list passed to ShowSections brings back
// the whole HUD.
void TutorialController::CompleteFtue(SurvivorPlayer& player, const DialogSO* dialog) {
    if (player.IsFtueCompleted())
        return;
    player.SetFtueCompleted(true);
    DiscoverFirstQuest(dialog);
    ShowSections({}, true);
    // The city tutorial plays no video, so none can have been skipped.
    const GameController* controller = GameController::Instance();
    // The second value is 1 when the game controller reports the chest as used, and 0 when it was
    // not or there is no controller.
    FtueCompleted::Track(0, controller != nullptr && controller->FTUEChestInteracted() ? 1 : 0);
}

// The description doubles as the preference key that marks a landmark as sent. Changing a
// description would therefore send that landmark once more for players who have already passed it.
void TutorialController::TrackLandmarkOnce(int step, const std::string& description) {
    if (platform::PlayerPrefs::GetInt(description, 0) != 0)
        return;
    FtueLandmark::Track(step, description);
    // Each landmark closes the frame-rate window opened at the one before.
    if (FPSDisplay* fps = FPSDisplay::Instance())
        fps->SendFPSInfo(std::to_string(step - 1) + "_" + std::to_string(step),
                         step == LAST_LANDMARK);
    // Saved at once, so that a landmark already sent is still marked after the game is closed.
    platform::PlayerPrefs::SetInt(description, 1);
    platform::PlayerPrefs::Save();
}

// The start time is stored as text for TrackLevelEnd to parse. One key serves all levels, so
// starting another level overwrites the time, and an end is measured from the latest start.
void TutorialController::TrackLevelStart(const std::string& levelName, const std::string& from) {
    LevelStart::Track(levelName, from, -1);
    platform::PlayerPrefs::SetString(MerkaAnalyticsUtils::LEVEL_START_TIME_KEY,
                                     platform::Clock::UtcNow().ToString());
    platform::PlayerPrefs::Save();
}

// A start time that is absent or cannot be parsed gives a length of 0 seconds, and the end is
// tracked all the same.
void TutorialController::TrackLevelEnd(const std::string& levelName) {
    platform::DateTime start;
    int seconds = 0;
    if (platform::DateTime::TryParse(
            platform::PlayerPrefs::GetString(MerkaAnalyticsUtils::LEVEL_START_TIME_KEY, ""),
            start)) {
        const double elapsed = (platform::Clock::UtcNow() - start).TotalSeconds();
        // A clock set back since the start gives a negative span, which becomes 0. The upper limit
        // is the largest 32-bit int; casting a larger double would be undefined.
        seconds = elapsed > 0.0 ? static_cast<int>(std::min(elapsed, 2147483647.0)) : 0;
    }
    LevelEnd::Track(levelName, seconds);
}

// Returns an empty string on success and otherwise the reason for refusing. The scene is checked
// before anything is touched, so a refusal changes nothing.
std::string TutorialController::SkipWholeFtue() {
    if (ActiveSceneName() != FTUE_SCENE)
        return "NOT IN FTUE LEVEL";
    WindowManager::CloseAllWindows();
    if (GameUI* ui = GameUI::Instance())
        ui->ToggleGamePlayUI(true, 0.0f);
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->ShowMenuDropdown();
    ShowSections({PlayerUISectionType::MultiPlayer, PlayerUISectionType::Quests,
                  PlayerUISectionType::Crafting, PlayerUISectionType::Construction,
                  PlayerUISectionType::Survivors, PlayerUISectionType::Inventory},
                 true);
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player != nullptr)
        player->UpdateExtraData();
    if (player != nullptr && !player->UserUnlockData().PlayerHasUnlockInLevel(
                                 FTUE_BRIDGE_NODE, MissionUnlockTypes::BridgeKeyLock))
        player->UserUnlockData().AddUnlockInLevel(FTUE_BRIDGE_NODE,
                                                  MissionUnlockTypes::BridgeKeyLock);
    if (GameUI* ui = GameUI::Instance())
        ui->ToggleInputExceptPauseButton(true);
    DiscoverFirstQuest(nullptr);
    ForcedSave();
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->ForceResetAndSave(true);
    return {};
}

// Skips the bridge level alone: it adds the bridge unlock and goes on to the world map, without
// discovering the first quest as SkipWholeFtue does. The result is again empty on success.
std::string TutorialController::SkipFirstSceneFtue() {
    if (ActiveSceneName() != FTUE_SCENE)
        return "NOT IN FTUE LEVEL";
    WindowManager::CloseAllWindows();
    if (GameUI* ui = GameUI::Instance())
        ui->ToggleGamePlayUI(true, 0.0f);
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        player != nullptr && !player->UserUnlockData().PlayerHasUnlockInLevel(
                                 FTUE_BRIDGE_NODE, MissionUnlockTypes::BridgeKeyLock))
        player->UserUnlockData().AddUnlockInLevel(FTUE_BRIDGE_NODE,
                                                  MissionUnlockTypes::BridgeKeyLock);
    if (GameUI* ui = GameUI::Instance())
        ui->ToggleInputExceptPauseButton(true);
    // Saved before the world map is loaded, so the unlock is on record before the scene changes.
    ForcedSave();
    if (GameController* controller = GameController::Instance())
        controller->LoadWorldMap(nullptr);
    return {};
}

// The three refusals come before the first change, so a returned message means that the camera,
// the HUD and the save were left alone.
std::string TutorialController::SkipFtueCityScene() {
    if (ActiveSceneName() != CITY_SCENE)
        return "NOT IN MAIN BASE DURING FTUE";
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return "PLAYER NOT DETECTED";
    if (player->IsFtueCompleted())
        return "FTUE ALREADY COMPLETED";
    if (CameraManager::IsAvailable())
        CameraManager::Instance()->ResetToCombatNear();
    if (GameUI* ui = GameUI::Instance()) {
        ui->ToggleGamePlayUI(true, 0.0f);
        ui->ToggleInputExceptPauseButton(true);
    }
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->ShowMenuDropdown();
    ShowSections({}, true);
    player->UpdateExtraData();
    DiscoverFirstQuest(nullptr);
    ForcedSave();
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->ForceResetAndSave(true);
    return {};
}

void TutorialController::Awake() {
    CustomSceneBehaviourInitBootstrap::Awake();
    // The latest controller to wake becomes the instance, replacing an earlier one.
    s_instance = this;
    GameInitBootstrap::AddCustomSceneBehaviour(this);
}

void TutorialController::OnDestroy() {
    // Clears the instance only if it is still this controller. Otherwise an old one destroyed
    // after its successor woke would take the successor's place away.
    if (s_instance.Get() == this)
        s_instance.Reset();
    CustomSceneBehaviourInitBootstrap::OnDestroy();
}

void TutorialController::Deserialize(platform::JsonReader& reader) {
    CustomSceneBehaviourInitBootstrap::Deserialize(reader);
    // Emptied first, so reading again replaces the script instead of adding to it.
    m_steps.clear();
    reader.Records("m_steps", m_steps, true);
}

// m_currentStep tells how far the script is: -1 before the first step, the step's index while it
// runs, and the number of steps once done. With 5 steps it goes from -1 through 0 to 4 and ends at
// 5. A missing player cancels the bootstrap before any step runs.
platform::Routine TutorialController::StartInitRoutine() {
    m_currentStep = -1;
    const platform::Ref<SurvivorPlayer> player = SurvivorPlayer::MainLocalPlayer();
    if (!player) {
        CancelInitBootstrap("[ERROR] The tutorial has no main local player.");
        co_return;
    }
    // A player who already opened the bridge has nothing left to learn here.
    if (player->IsFirstFtueSceneCompleted()) {
        // Set to the same value as after a full run, so that a skipped tutorial also reads as
        // finished.
        m_currentStep = static_cast<int>(m_steps.size());
        FinishInitBootstrap();
        co_return;
    }
    // The script waits on the player, who may leave the level before its
    // end (a death takes the survivor to the city): its scene going away
    // ends it, and that is no failure.
    m_isSafeToDisable = true;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        m_currentStep = static_cast<int>(i);
        BeginState(std::string("Tutorial step ") + std::to_string(i) + " " +
                       std::string(EnumNameIn<TutorialStepTypes>(kTutorialStepTypesNames,
                                                                 m_steps[i].m_type)),
                   0.0f);
        // Many frames may pass in this wait, so the player reference is tested again before the
        // next step or CompleteFirstScene uses it.
        co_await RunStep(m_steps[i]);
        if (!player) {
            CancelInitBootstrap("[ERROR] The main local player went away during the tutorial.");
            co_return;
        }
    }
    m_currentStep = static_cast<int>(m_steps.size());
    // The order matters: the unlock is saved and the level's length tracked while the level is
    // still there, then the bootstrap is finished, and only then is the world map loaded in its
    // place.
    CompleteFirstScene(*player);
    TrackLevelEnd(FTUE_LEVEL_CODE);
    FinishInitBootstrap();
    if (GameController* controller = GameController::Instance())
        controller->LoadWorldMap(nullptr);
}

// The step is held by reference across frames, so m_steps must not be changed while the routine
// runs. A step whose object, window or manager cannot be found logs an error and ends, which lets
// the script go on to the next one instead of blocking the player.
platform::Routine TutorialController::RunStep(const TutorialStep& step) {
    switch (step.m_type) {
        case TutorialStepTypes::HudSections:
            ShowSections(step.m_sections, step.m_show);
            co_return;
        case TutorialStepTypes::Dialog: {
            GeneralDialogManager* dialogs = GeneralDialogManager::Instance();
            if (dialogs == nullptr) {
                platform::Debug::LogError("[ERROR] The tutorial's dialog has no dialog manager.");
                co_return;
            }
            // Held as a reference that is tested again after every frame, since the manager may be
            // destroyed while the routine is suspended. In that case both loops stop and the step
            // ends.
            const platform::Ref<GeneralDialogManager> manager = dialogs;
            // Another dialog on screen goes first.
            while (manager && !manager->ActiveDialog(step.m_dialog, {}))
                co_await platform::NextFrame{};
            // Ends as soon as the manager shows another dialog or none, so a dialog that follows
            // this one does not hold up the step.
            while (manager && manager->ActiveDialogDefinition() == step.m_dialog)
                co_await platform::NextFrame{};
            co_return;
        }
        case TutorialStepTypes::Window: {
            Window* found = WindowDirectory::GetWindowByEnum(step.m_window);
            WindowManager* manager = WindowManager::Instance();
            // The null tests must stay in front of the call, which dereferences both pointers.
            if (found == nullptr || manager == nullptr ||
                !manager->OpenWindow(*found, WindowOpenModes::Single,
                                     std::make_shared<WindowParameters>(), false, true)) {
                platform::Debug::LogError("[ERROR] The tutorial could not open the window " +
                                          std::string(ToString(step.m_window)) + ".");
                co_return;
            }
            const platform::Ref<Window> window = found;
            // Waits until the window is closed or destroyed, whichever comes first.
            while (window && window->IsOpened())
                co_await platform::NextFrame{};
            co_return;
        }
        case TutorialStepTypes::ReachPoint: {
            // A missing target leaves the reference empty and the step ends at once. The same
            // happens if the target is destroyed during the wait.
            const platform::Ref<platform::GameObject> target = FindTarget(step);
            while (target && !WithinRadius(*target, step.m_radius))
                co_await platform::NextFrame{};
            co_return;
        }
        case TutorialStepTypes::CollectItem:
            // The bag is counted anew each frame, so items held before the step began count as
            // well. With a quantity of 3, a bag of 2 waits and a third item ends the step.
            while (BagCount(step.m_item) < step.m_quantity)
                co_await platform::NextFrame{};
            co_return;
        case TutorialStepTypes::RepairKeyLock: {
            platform::GameObject* object = FindTarget(step);
            RepairableKeyLock* found =
                object != nullptr ? object->GetComponentInChildren<RepairableKeyLock>() : nullptr;
            if (object != nullptr && found == nullptr)
                platform::Debug::LogError("[ERROR] The tutorial's object '" + step.m_target +
                                          "' has no key lock.");
            const platform::Ref<RepairableKeyLock> keyLock = found;
            // A lock that was repaired earlier passes without waiting a frame.
            while (keyLock && !keyLock->IsRepaired())
                co_await platform::NextFrame{};
            // A lock that vanished during the wait was not seen repaired, so its landmark is not
            // sent. For a repaired one the step number 9 labels the frame-rate span "8_9".
            if (keyLock)
                TrackLandmarkOnce(9, "RepairBridge");
            co_return;
        }
        case TutorialStepTypes::Cinematic: {
            platform::GameObject* object = FindTarget(step);
            platform::PlayableDirector* director =
                object != nullptr ? object->GetComponentInChildren<platform::PlayableDirector>()
                                  : nullptr;
            if (director == nullptr) {
                // FindTarget has already logged a missing object, so this message is kept for an
                // object that exists but has no director on it or below it.
                if (object != nullptr)
                    platform::Debug::LogError("[ERROR] The tutorial's object '" + step.m_target +
                                              "' has no cinematic.");
                co_return;
            }
            // Cinematics are instant here: the play head jumps to the end, which
            // announces every marker on the way.
            director->SetTime(director->duration());
            director->Evaluate();
            co_return;
        }
        case TutorialStepTypes::None:
            co_return;
    }
}

}  // namespace game
