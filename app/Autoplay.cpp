/*
 * Plays the running game by itself and keeps score of what happens. The constructor subscribes to
 * toasts and scene loads, and Follow attaches to the player, its AI, its bag and the save manager
 * as they come and go; their callbacks fill the summary and stamp the time of the last progress.
 * AfterFrame is the heartbeat: it ends a held tap, then offers the frame in turn to the watchdog,
 * open windows, the dying overlay and the traps, and steps the campaign only if none of these
 * claims it. All of them share the Watch object, and LogSummary reports its totals with what the
 * save holds.
 */
#include "app/Autoplay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "app/AutoplayWatch.h"
#include "app/PlayView.h"
#include "app/SaveShow.h"
#include "combat/DamageTarget.h"
#include "combat/DeathWindow.h"
#include "combat/DyingPopup.h"
#include "combat/HealthComponent.h"
#include "combat/NPCDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryFeedback.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/core/Format.h"
#include "platform/input/TouchControls.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "player/AutoplayAI.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "screens/InventoryLootWindow.h"
#include "ui/GameUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/FtueWindows.h"
#include "world_map/MissionConfig.h"
#include "world_map/TutorialController.h"

namespace survivor {

using namespace platform;
using game::AutoplayAI;
using game::play::FindBelow;

namespace {

// A window's button is tapped once it has been on screen this long, as a
// player reads it first; the death window is read a little longer.
constexpr float WINDOW_READ_SECONDS = 0.5f;
constexpr float DEATH_READ_SECONDS = 2.0f;
// A window nobody expected is closed after this long.
constexpr float STRAY_WINDOW_SECONDS = 2.0f;
// Game time without anything happening before the driver says so and tries
// something else.
constexpr double NO_PROGRESS_SECONDS = 60.0;
constexpr double PROGRESS_LINE_SECONDS = 60.0;

// Counts units, not slots: stacks of 5 and 3 give 8. A null bag counts as 0, and null or empty
// slots are skipped.
int BagQuantity(const game::Inventory* bag) {
    int total = 0;
    if (bag == nullptr)
        return 0;
    for (const auto& slot : bag->GetSlots())
        if (slot != nullptr && !slot->IsEmpty())
            total += slot->Quantity();
    return total;
}

// Falls back to "an item" for a null slot or one without an item, so the log callbacks can pass on
// whatever slot the event gave them.
std::string ItemName(const game::InventorySlot* slot) {
    const game::InventoryItemSO* item = slot != nullptr ? slot->InventoryItem() : nullptr;
    return item != nullptr ? std::string(game::ItemIdsName(item->Id())) : std::string("an item");
}

// What the contextual action the survivor starts on arrival does.
std::string_view ActionVerb(game::ContextualActionTypes type) {
    switch (type) {
        case game::ContextualActionTypes::Loot:
            return "loots";
        case game::ContextualActionTypes::Pickup:
            return "picks up";
        case game::ContextualActionTypes::Gather:
            return "gathers";
        default:
            return "uses";
    }
}

// On screen and not locked, as far as a player can tell.
bool Tappable(const game::VantorButton* button) {
    // A button can be active and still fail here, because its canvas groups may have faded it to
    // zero or switched interaction off.
    return button != nullptr && button->gameObject()->activeInHierarchy() &&
           CanvasGroup::GroupAlpha(button->gameObject()) > 0.0f &&
           CanvasGroup::GroupsAllowInteraction(button->gameObject());
}

// The windows a player may find open, in the order they are answered.
constexpr game::WindowTypes kAnswered[] = {
    game::WindowTypes::DeathWindow,         game::WindowTypes::FtueSelectControls,
    game::WindowTypes::FtueDisplayControls, game::WindowTypes::FtueFinalWindow,
    game::WindowTypes::TwoInventories,      game::WindowTypes::DualOption,
};

// A window open on screen that the campaign did not open itself: the
// answered kinds first, then the one the window manager shows on top.
game::Window* OpenWindowToAnswer(game::WindowTypes expected) {
    // The expected type is passed over in both steps. With TwoInventories expected, an open loot
    // window gives null and is left to the campaign, while a DualOption prompt is still returned
    // and answered.
    for (const game::WindowTypes type : kAnswered)
        if (type != expected)
            if (game::Window* window = game::play::OpenWindow(type))
                return window;
    const game::WindowTypes top = game::WindowDirectory::GetWindowTypeOpen();
    if (top == game::WindowTypes::None || top == expected)
        return nullptr;
    return game::play::OpenWindow(top);
}

// Zero takes the plural form, as in "0 kills".
const char* Plural(int n, const char* one, const char* many) {
    return n == 1 ? one : many;
}

}  // namespace

// --- Following the game ---------------------------------------------------------

void AutoplayDriver::Watch::Follow() {
    // Polled each frame, because these objects can be replaced while the driver lives on. Each is
    // compared with the one last seen, and its callbacks are connected only when it has changed,
    // so they are attached once per change and not once per frame.
    game::SurvivorPlayer* current = game::SurvivorPlayer::MainLocalPlayer();
    if (current != player.Get()) {
        player = current;
        experience = {};
        if (current != nullptr)
            experience =
                current->ExperienceGained.Connect([this](float amount, std::string_view context) {
                    summary.experienceGained += amount;
                    MarkProgress();
                    // A kill is told from other experience only by this context string. It also
                    // stops the fight clock: -1 means no fight is being timed, and the next Fight
                    // state starts it anew.
                    if (context == game::NPCDamageTarget::KILLED_ENEMY) {
                        ++summary.kills;
                        fightSince = -1.0f;
                        Debug::Log(Format("Autoplay: kills an enemy (+{0:F0} XP)", amount));
                    } else {
                        Debug::Log(Format("Autoplay: gains {0:F0} XP ({1})", amount, context));
                    }
                });
    }
    game::Survivor* survivor = current != nullptr ? current->GetSurvivor() : nullptr;
    AutoplayAI* ai = survivor != nullptr ? survivor->GetComponent<AutoplayAI>() : nullptr;
    if (ai != autoplay.Get()) {
        autoplay = ai;
        state = {};
        heal = {};
        if (ai != nullptr) {
            state = ai->StateChanged.Connect(
                [this](AutoplayAI::State s) { OnState(static_cast<int>(s)); });
            heal = ai->HealUsed.Connect([this](game::ItemIds item) {
                MarkProgress();
                Debug::Log(Format("Autoplay: heals with {0}", game::ItemIdsName(item)));
            });
        }
    }
    game::SurvivorInventoryUser* user = survivor != nullptr ? survivor->UserInventory() : nullptr;
    game::Inventory* currentBag = user != nullptr ? user->Bag() : nullptr;
    if (currentBag != bag) {
        bag = currentBag;
        // The baseline is what the bag holds when first seen, so items the survivor already
        // carries are not counted as gained.
        bagQuantity = BagQuantity(currentBag);
        bagChanged = {};
        if (currentBag != nullptr)
            bagChanged = currentBag->InventoryChanged.Connect(
                [this, watched = currentBag](game::InventoryChangedReasons reason,
                                             game::InventorySlot* slot) {
                    // The gain is the growth of the whole bag, not the slot's own quantity: an
                    // ItemAdded event that takes the bag from 8 to 11 units counts 3. Other
                    // changes count nothing but still move the baseline below; otherwise items
                    // used up would hide later gains.
                    const int quantity = BagQuantity(watched);
                    if (reason == game::InventoryChangedReasons::ItemAdded &&
                        quantity > bagQuantity) {
                        summary.itemsGained += quantity - bagQuantity;
                        MarkProgress();
                        Debug::Log(Format("Autoplay: gets {0} x{1}", ItemName(slot),
                                          quantity - bagQuantity));
                    }
                    bagQuantity = quantity;
                });
    }
    game::SaveGameManager* manager = game::SaveGameManager::Instance();
    if (manager != saveManager.Get()) {
        saveManager = manager;
        saved = {};
        if (manager != nullptr)
            saved = manager->GameSaved().Connect([this](bool stored) {
                if (stored)
                    ++summary.saves;
            });
    }
    // The tutorial's script moving on is progress too.
    const game::TutorialController* tutorial = game::TutorialController::Instance();
    // The value -2 stands for no tutorial controller, so the controller's appearing or going away
    // counts as a change too.
    const int step = tutorial != nullptr ? tutorial->CurrentStepIndex() : -2;
    if (step != tutorialStep) {
        tutorialStep = step;
        MarkProgress();
    }
}

void AutoplayDriver::Watch::OnState(int raw) {
    const auto s = static_cast<AutoplayAI::State>(raw);
    const AutoplayAI* ai = autoplay.Get();
    if (ai == nullptr)
        return;
    // Any state other than Fight ends the running fight and stamps the time, which the Fight case
    // reads to tell a resumed fight from a new one.
    if (fighting && s != AutoplayAI::State::Fight) {
        fighting = false;
        fightEndedAt = Time::time();
    }
    switch (s) {
        case AutoplayAI::State::Move: {
            const auto& node = ai->CurrentNode();
            if (!node)
                return;
            const bool exit = node->m_type == game::AutoplayNodeType::Exit;
            // Set before the early return below, so the flag is right even when the same place is
            // walked to again.
            aiStoppedAtExit = exit;
            // Back on its way after a fight: said once per place.
            if (node->m_id == loggedNode)
                return;
            // Walking again to the place last logged ends above this line, without a log line or
            // progress, so an AI that keeps setting out for one spot cannot hold off the watchdog.
            // Loading a scene clears the remembered place.
            loggedNode = node->m_id;
            // Heading for an exit is no progress by itself; the time keeps running until something
            // else happens.
            if (!exit)
                MarkProgress();
            const Transform* to = node->m_transform.Get();
            const Vector3 at = to != nullptr ? to->position() : Vector3();
            Debug::Log(Format("Autoplay: walks to {0} at ({1:F1}, {2:F1}), {3:F1} m",
                              exit ? std::string("a level exit") : node->m_typeStr, at.x, at.z,
                              node->m_heuristic));
            return;
        }
        case AutoplayAI::State::Gather: {
            MarkProgress();
            aiStoppedAtExit = false;
            const game::Survivor* survivor = ai->GetComponent<game::Survivor>();
            const auto* user = survivor != nullptr
                                   ? survivor->GetComponent<game::ContextualActionUser>()
                                   : nullptr;
            const game::ContextualActionSource* source =
                user != nullptr ? user->ActiveContextualActionSource() : nullptr;
            // Counts loot actions as they start, whatever they yield; pickups and gathering are
            // left out. The units received are counted by the bag's callback.
            if (source != nullptr && source->Type() == game::ContextualActionTypes::Loot)
                ++summary.loots;
            Debug::Log(Format("Autoplay: {0} {1}",
                              source != nullptr ? ActionVerb(source->Type()) : "uses",
                              source != nullptr ? source->gameObject()->name() : "it"));
            return;
        }
        case AutoplayAI::State::Fight: {
            MarkProgress();
            aiStoppedAtExit = false;
            // A fight taken up again after a blow is the same fight; it is
            // no progress by itself (a kill is).
            const bool again = Time::time() - fightEndedAt < 3.0f;
            fighting = true;
            // The clock starts only if none is running, so a fight broken off and resumed keeps
            // its first start time. For the log, a fight that ended at 100 s and resumes at 102 s
            // is the same one, while a resumption at 104 s logs a new line.
            if (fightSince < 0.0f)
                fightSince = Time::time();
            if (!again)
                Debug::Log("Autoplay: fights");
            return;
        }
        case AutoplayAI::State::Reload:
            Debug::Log("Autoplay: reloads");
            return;
        case AutoplayAI::State::Leave:
            aiWantsToLeave = true;
            aiStoppedAtExit = false;
            // Leaving again after a stuck step is the same way out.
            if (leavingSince < 0.0f) {
                // Keeps the time of the first attempt, so repeated Leave states neither restart
                // the clock nor repeat the log line.
                leavingSince = Time::time();
                Debug::Log("Autoplay: leaves for a level exit");
            }
            return;
        case AutoplayAI::State::None: {
            const auto* health = ai->GetComponent<game::HealthComponent>();
            // Only a life that ended in the level is a death; the way out
            // through an exit stops the play too.
            const bool dead = health != nullptr && health->IsDead() && game::play::Health() &&
                              game::play::Health()->IsDead();
            Debug::Log(dead ? "Autoplay: dies" : "Autoplay: stops");
            return;
        }
        default:
            return;
    }
}

// Uses game time, the same clock the watchdog reads. The two must stay on one clock, or their
// difference would mean nothing.
void AutoplayDriver::Watch::MarkProgress() {
    lastProgress = Time::time();
}

void AutoplayDriver::Watch::LogProgressLine() {
    const game::SurvivorPlayer* current = player.Get();
    Debug::Log(Format(
        "Autoplay: progress: in '{0}', {1} {2}, {3:F0} XP, level {4}, {5} items gained, {6} "
        "{7} played",
        SceneManager::GetActiveScene().name(), summary.kills,
        Plural(summary.kills, "kill", "kills"), current != nullptr ? current->Experience() : 0.0f,
        current != nullptr ? current->Level() : 0, summary.itemsGained, summary.missionsPlayed,
        Plural(summary.missionsPlayed, "mission", "missions")));
}

// Sixty seconds of game time with nothing gained, no step of the tutorial
// and no new place walked to: the driver says what it waits on, gives up the
// thing it was after and plays the scene afresh.
void AutoplayDriver::Watch::Watchdog() {
    // While the campaign flags a wait on its own task, progress is stamped every frame, so the
    // timeout counts only from the moment that flag is dropped.
    if (waitingOnOwnTask)
        MarkProgress();
    if (Time::time() - lastProgress < NO_PROGRESS_SECONDS)
        return;
    ++summary.warnings;
    Debug::LogWarning(Format(
        "[WARNING] Autoplay: nothing happened for {0:F0} s of game time in '{1}' while waiting on "
        "{2}; trying something else",
        NO_PROGRESS_SECONDS, scene, waitingOn.empty() ? std::string("nothing") : waitingOn));
    // Has to come before the campaign is replaced, while target still names what the old one was
    // after.
    if (!target.empty())
        GiveUp(target, "no progress");
    if (AutoplayRuns())
        TapAutoButton("to try something else");
    // In a level the survivor's own play had its chance: out by hand, past
    // whatever keeps it busy.
    if (MissionLevelLive()) {
        leaveByHand = true;
        ignoreEnemies = true;
    }
    LiftStick();
    // The old campaign is dropped wherever it stood and cannot tidy up after itself, so its flags
    // are reset here. With nothing expected any more, a window it had opened is answered like any
    // other from now on.
    expecting = game::WindowTypes::None;
    waitingOnOwnTask = false;
    campaign = Campaign();
    // Gives the new attempt a full 60 seconds; without this the watchdog would fire again on the
    // next frame.
    MarkProgress();
}

// --- Windows ----------------------------------------------------------------------

// The windows that stand between the survivor and the game, answered as a
// player answers them: the tutorial's control choice (the simple scheme),
// its explanation and closing windows, a loot window (everything taken), the
// death window (back to the city), a prompt (cancelled), and any other
// window the campaign did not open itself (closed).
bool AutoplayDriver::Watch::AnswerWindow() {
    // Returns false only when there is no window to answer. While one is open the result is true
    // even if nothing is tapped, which keeps the campaign from acting behind it.
    game::Window* open = OpenWindowToAnswer(expecting);
    if (open != shownWindow.Get()) {
        shownWindow = open;
        // Unscaled time lets the reading delay pass even when the game's own clock is slowed or
        // stopped.
        windowShownAt = Time::unscaledTime();
        tookAll = false;
        if (open != nullptr && open->WindowType() == game::WindowTypes::DeathWindow) {
            // Deaths are counted in this branch because it runs once when the window appears,
            // whereas the code below runs on every frame it stays open.
            ++summary.deaths;
            diedInVisit = true;
            if (!currentMission.empty())
                ++deathsIn[currentMission];
            MarkProgress();
        }
    }
    if (open == nullptr)
        return false;
    LiftStick();
    const float shown = Time::unscaledTime() - windowShownAt;
    game::VantorButton* button = nullptr;
    GameObject* closer = nullptr;
    std::string what;
    // Each cast relies on the window's type value matching its class, so a new case must pair the
    // two correctly.
    switch (open->WindowType()) {
        case game::WindowTypes::FtueSelectControls:
            button = static_cast<game::FtueSelectControlsWindow*>(open)->SimpleButton();
            what = "the simple controls";
            break;
        case game::WindowTypes::FtueDisplayControls:
            button = static_cast<game::FtueDisplayControlsWindow*>(open)->CloseButton();
            what = "the close button of the controls window";
            break;
        case game::WindowTypes::FtueFinalWindow:
            button = static_cast<game::FtueFinalWindow*>(open)->CloseButton();
            what = "the continue button of the tutorial's last window";
            break;
        case game::WindowTypes::TwoInventories: {
            auto* loot = static_cast<game::InventoryLootWindow*>(open);
            // Two visits empty and close a loot window: opened at 0 s, it gets "take all" at about
            // 0.5 s and the close button at about 1 s. If "take all" cannot be tapped, the first
            // visit goes straight to closing.
            if (!tookAll && Tappable(loot->TakeAllButton())) {
                button = loot->TakeAllButton();
                what = "take all";
            } else {
                button = loot->CloseButton();
                what = "the close button of the loot window";
            }
            break;
        }
        case game::WindowTypes::DeathWindow:
            // Returns before the general delay below, so this window waits the full 2 seconds; the
            // stray windows in the default case do the same.
            if (shown < DEATH_READ_SECONDS)
                return true;
            button = static_cast<game::DeathWindow*>(open)->BackToCityButton();
            what = "back to the city";
            break;
        case game::WindowTypes::DualOption:
            closer = FindBelow(*open, "Cancel");
            what = "the prompt's cancel";
            break;
        default: {
            if (shown < STRAY_WINDOW_SECONDS)
                return true;
            closer = FindBelow(*open, "Close");
            what = Format("the close button of the {0} window", game::ToString(open->WindowType()));
            break;
        }
    }
    if (shown < WINDOW_READ_SECONDS)
        return true;
    // The clock restarts at each attempt, whether or not a tap follows. A window that stays open
    // is therefore tried again after another full delay instead of on every frame.
    windowShownAt = Time::unscaledTime();
    if (button != nullptr) {
        if (!Tappable(button))
            return true;
        // The label is more than log text: it marks that everything was taken. If the wording
        // changes in the loot case but not here, tookAll stays false and the close button is not
        // reached while "take all" can still be tapped.
        tookAll = tookAll || what == "take all";
        MarkProgress();
        Tap(*button, what);
        return true;
    }
    if (closer != nullptr && TapShown(closer, what)) {
        MarkProgress();
        return true;
    }
    return true;
}

// Handles the overlay of a survivor who is down but not yet lost. Like AnswerWindow, it claims the
// frame for as long as the overlay shows, and it marks progress so that waiting for help does not
// set off the watchdog.
bool AutoplayDriver::Watch::AnswerDying() {
    game::GameUI* ui = game::GameUI::IsAvailable() ? game::GameUI::Instance() : nullptr;
    game::DyingPopup* popup = ui != nullptr ? ui->DyingOverlay() : nullptr;
    if (popup == nullptr || !popup->gameObject()->activeInHierarchy())
        return false;
    LiftStick();
    MarkProgress();
    if (const game::GameController* controller = game::GameController::Instance()) {
        for (const game::SurvivorPlayer* player : controller->Players()) {
            const game::Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
            const game::DamageTarget* target =
                survivor != nullptr ? survivor->GetComponent<game::DamageTarget>() : nullptr;
            // One other player who is not dead is enough to keep waiting for a revival. Players
            // without a survivor or a damage target do not count.
            if (target != nullptr && !player->IsLocalPlayer() && !target->IsDead())
                return true;
        }
    }
    game::VantorButton* giveUp = popup->DieNowButton();
    if (giveUp != nullptr && Tappable(giveUp))
        Tap(*giveUp, "give up: nobody is left in the match to revive the survivor");
    return true;
}

// --- The driver -------------------------------------------------------------------

AutoplayDriver::AutoplayDriver() : m_watch(std::make_unique<Watch>()) {
    Watch& w = *m_watch;
    // The HUD's toasts: what a player reads on screen, in the player's
    // language, as the HUD shows them.
    w.message = game::InventoryFeedback::MessageShown.Connect([](std::string_view key, bool) {
        Debug::Log("HUD: " + game::VantorLocalization::Get(std::string(key)));
    });
    // The autoLocalize flag says whether the text is a key to look up or already the finished
    // wording; plain messages above are always keys, and the toasts below are always finished
    // text.
    w.error = game::InventoryFeedback::ErrorShown.Connect(
        [](std::string_view text, bool, bool autoLocalize) {
            Debug::Log("HUD: " + (autoLocalize ? game::VantorLocalization::Get(std::string(text))
                                               : std::string(text)));
        });
    w.toast = game::ImportantInfoMessageManager::MessageShown.Connect(
        [](std::string_view text) { Debug::Log("HUD: " + std::string(text)); });
    w.sceneLoaded = SceneManager::sceneLoaded().Connect([&w](Scene loaded, LoadSceneMode) {
        ++w.visit;
        w.previousScene = w.scene;
        w.scene = loaded.name();
        // A mission level left alive ends on the world map.
        if (w.scene == "World Map" && !w.currentMission.empty() && !w.diedInVisit) {
            ++w.summary.missionsSurvived;
            ++w.survivedIn[w.currentMission];
        }
        // "Empty" is a scene passed through on the way, so it keeps both the mission and the death
        // flag. Going from Mission1 through "Empty" to "World Map", the map's load still finds
        // Mission1 and counts it as survived. Clearing comes after that check, or no mission would
        // ever be credited.
        if (w.scene != "Empty")
            w.currentMission.clear();
        w.diedInVisit = w.diedInVisit && w.scene == "Empty";
        w.expecting = game::WindowTypes::None;
        w.loggedNode.clear();
        w.MarkProgress();
    });
    w.campaign = w.Campaign();
}

// Defaulted here, where Watch is a complete type, because the unique_ptr needs the full type to
// destroy it.
AutoplayDriver::~AutoplayDriver() = default;

// Besides counting the time played, this gates the trap handling and the watchdog's switch to
// leaving by hand, so a level that is still loading, the city and the world map set off none of
// them.
bool AutoplayDriver::MissionLevelLive() {
    const game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
    if (level == nullptr || !level->HasFinished() || level->MissionConfig() == nullptr)
        return false;
    // The loading screen still covers the level until its loading ends.
    if (const game::LoadingInitBootstrap* loading = game::LoadingInitBootstrap::Instance();
        loading != nullptr && loading->IsRunning())
        return false;
    const std::string& scene = SceneManager::GetActiveScene().name();
    return scene != "City" && scene != "World Map";
}

void AutoplayDriver::AfterFrame() {
    Watch& w = *m_watch;
    // A tap lasts one frame: pressed in one, released in the next.
    if (TouchButton* held = w.pressed.Get()) {
        // Releasing takes the whole frame. The return keeps a new tap from starting before the
        // game has seen this one end.
        held->Release();
        w.pressed.Reset();
        return;
    }
    w.Follow();
    w.matchLog.AfterFrame();
    if (MissionLevelLive())
        w.summary.secondsPlayed += Time::deltaTime();
    if (Time::time() >= w.nextProgressLine) {
        // Advances from the old deadline and not from now, so a late frame does not shift the
        // lines after it.
        w.nextProgressLine += PROGRESS_LINE_SECONDS;
        w.LogProgressLine();
    }
    const game::LoadingInitBootstrap* loading = game::LoadingInitBootstrap::Instance();
    if (loading != nullptr && loading->IsRunning()) {
        w.LiftStick();
        // Loading counts as progress, so a long load is not taken for a standstill.
        w.MarkProgress();
        return;
    }
    // Runs ahead of the window answers because those can claim every frame. A window in which
    // nothing can be tapped would otherwise block the game without the timeout ever being checked.
    w.Watchdog();
    // The dying overlay is looked at only when no window needs an answer.
    if (w.AnswerWindow() || w.AnswerDying())
        return;
    if (w.traps.AfterFrame(MissionLevelLive())) {
        w.LiftStick();
        return;
    }
    platform::StepRoutine(w.campaign);
    // A campaign that has run to its end is started again, so the driver goes on for as long as
    // frames come.
    if (w.campaign.Done())
        w.campaign = w.Campaign();
}

const AutoplaySummary& AutoplayDriver::Summary() const {
    return m_watch->summary;
}

void AutoplayDriver::LogSummary(const std::string& savePath) {
    AutoplaySummary& s = m_watch->summary;
    // Without a live player the summary keeps the level and experience it already had.
    if (const game::SurvivorPlayer* player = m_watch->player.Get()) {
        s.level = player->Level();
        s.experience = player->Experience();
    }
    // What the save on disk says, as `survivor save show` reads it.
    std::string saved = "no save";
    if (!savePath.empty()) {
        std::ostringstream out;
        std::ostringstream err;
        ShowSave(savePath, out, err);
        // Parsing with exceptions off turns unreadable text into a discarded value, which is no
        // object. The checks below then leave player null, and the report says that the save does
        // not read.
        const nlohmann::json file = nlohmann::json::parse(out.str(), nullptr, false);
        const nlohmann::json* player = nullptr;
        if (file.is_object() && file.contains("body") && file["body"].is_object() &&
            file["body"].contains("m_serializablePlayer"))
            player = &file["body"]["m_serializablePlayer"];
        if (player != nullptr && player->is_object()) {
            const bool ftue = player->value("m_ftueCompleted", false);
            int carried = 0;
            // Adds up units over both lists, leaving out slots whose type is "None" or absent: 5
            // and 2 in the bag and 1 in the equipment make 8.
            for (const char* inventory : {"m_bag", "m_equipment"})
                if (player->contains(inventory) && (*player)[inventory].is_array())
                    for (const nlohmann::json& slot : (*player)[inventory])
                        if (slot.is_object() && slot.value("m_type", "None") != "None")
                            carried += slot.value("m_quantity", 0);
            const nlohmann::json& body = file["body"];
            // Each level is checked before it is indexed, because reading a missing key from a
            // const json object is undefined. A save without mission records reports 0.
            const size_t records = body.contains("m_userMissions") &&
                                           body["m_userMissions"].is_object() &&
                                           body["m_userMissions"].contains("m_missions") &&
                                           body["m_userMissions"]["m_missions"].is_array()
                                       ? body["m_userMissions"]["m_missions"].size()
                                       : 0;
            saved = Format(
                "as saved: {0:F0} XP, level {1}, {2} items carried, {3} mission records, tutorial "
                "{4}",
                player->value("m_experience", 0.0f), player->value("m_level", 0), carried, records,
                ftue ? "done" : "not done");
        } else {
            saved = "the save does not read";
        }
    }
    std::string missions;
    for (const auto& [id, entered] : m_watch->entries) {
        // Looked up with find so that a mission never survived reads as 0 without adding an entry.
        // Three visits with two survived give "Mission1 2 of 3".
        const auto survived = m_watch->survivedIn.find(id);
        missions += Format("{0}{1} {2} of {3}", missions.empty() ? "" : ", ", id,
                           survived != m_watch->survivedIn.end() ? survived->second : 0, entered);
    }
    if (!missions.empty())
        Debug::Log("Autoplay missions left alive: " + missions);
    Debug::Log(Format(
        "Autoplay summary: {0:F1} s played in mission levels, {1} kills, {2} items gained, {3} "
        "loots, {4:F0} XP gained (total {5:F0}), level {6}, {7} missions played, {8} survived, "
        "{9} {10}, {11} key {12} repaired, final scene '{13}', {14} saves, {15}, save: {16}",
        s.secondsPlayed, s.kills, s.itemsGained, s.loots, s.experienceGained, s.experience, s.level,
        s.missionsPlayed, s.missionsSurvived, s.deaths, Plural(s.deaths, "death", "deaths"),
        s.keyLocksRepaired, Plural(s.keyLocksRepaired, "lock", "locks"), m_watch->scene, s.saves,
        saved, savePath.empty() ? std::string("none") : savePath));
}

}  // namespace survivor
