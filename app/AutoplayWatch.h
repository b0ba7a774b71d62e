// The state behind `survivor run --autoplay`: what the driver follows of the
// game (the main survivor, its automatic play, bag and save manager), the
// hands it plays with (one HUD button held for a frame, the thumb on the
// stick), the windows it answers, and the campaign: a routine stepped once a
// frame that plays the scene it finds (a mission level, the city, the world
// map) until the scene changes. Autoplay.cpp follows and answers;
// AutoplayCampaign.cpp plays mission levels and the campaign,
// AutoplayCityAndMap.cpp the city and the world map.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayMatch.h"
#include "app/AutoplayTraps.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "ui/windows/WindowTypes.h"

namespace platform {
class GameObject;
class TouchButton;
class TouchJoystick;
class Transform;
}  // namespace platform

namespace game {
class AutoplayAI;
class CraftRecipeSO;
class Inventory;
class InventoryUI;
class MissionConfig;
class SaveGameManager;
class SurvivorPlayer;
class VantorButton;
class Window;
}  // namespace game

namespace survivor {

// What the campaign's files (AutoplayCampaign.cpp, AutoplayCityAndMap.cpp)
// share.
namespace autoplay {
// How long a window or a scene change may take to come before the driver
// gives up on what it tapped for.
inline constexpr float WINDOW_WAIT_SECONDS = 3.0f;
inline constexpr float TRAVEL_WAIT_SECONDS = 5.0f;
// On screen and taking taps: active, not faded out, not blocked by a canvas
// group.
bool Shown(const platform::GameObject* object);
}  // namespace autoplay

struct AutoplayDriver::Watch {
    // How a walk with the stick ended.
    enum class WalkEnd { Arrived, SceneChanged, Interrupted, Stuck, TimedOut };
    // A thing of the level the survivor's own automatic play leaves undone.
    enum class GoalKind { None, KeyLock, DeadBody };
    // When a walk with the stick has arrived: within its radius, or where
    // the contextual button offers the target (a key lock, a body) or
    // anything at all.
    enum class Until { Near, KeyLockOffered, BodyOffered, AnythingOffered };
    struct Goal {
        GoalKind kind = GoalKind::None;
        platform::Ref<platform::GameObject> object;
        std::string name;
    };

    AutoplaySummary summary;

    // --- Followed (Autoplay.cpp) ---
    platform::Ref<game::SurvivorPlayer> player;
    platform::Ref<game::AutoplayAI> autoplay;
    // Compared with the survivor's bag of each frame, never read: only the
    // bag itself, while it raises its change, is read through `watched`.
    const game::Inventory* bag = nullptr;
    platform::Ref<game::SaveGameManager> saveManager;
    int bagQuantity = 0;
    int tutorialStep = -2;
    // The automatic play left its search for a level exit since the last tap.
    bool aiWantsToLeave = false;
    // It stopped at a level exit (not stuck on the way) since the last tap.
    bool aiStoppedAtExit = false;
    // Game time it first set out for an exit since the last tap; -1 when not.
    float leavingSince = -1.0f;
    // Its way out did not get it out: this visit leaves by hand.
    bool leaveByHand = false;
    // Game time of the first fight since the last kill; -1 when none.
    float fightSince = -1.0f;
    // The survivor walks out past enemies: a fight it could not finish, or
    // a minute without progress, is left behind.
    bool ignoreEnemies = false;
    // What its play was last said to walk to, so that a walk taken up again
    // after a fight is not said again.
    std::string loggedNode;
    float fightEndedAt = -10.0f;  // game time the last fight gave way to something else
    bool fighting = false;

    // --- Hands ---
    platform::Ref<platform::TouchButton> pressed;  // the HUD button held since the last frame
    platform::Ref<platform::TouchJoystick> stick;  // the movement stick, while the thumb is on it

    // --- Windows (Autoplay.cpp) ---
    platform::Ref<game::Window> shownWindow;
    float windowShownAt = 0.0f;
    bool tookAll = false;  // take all was tapped in the loot window shown
    // The kind of window the campaign opens and works in itself (the repair
    // window of a key lock, the inventory, a mission's window): left to it.
    game::WindowTypes expecting = game::WindowTypes::None;

    // --- The match (AutoplayMatch.cpp) ---
    AutoplayMatchLog matchLog;
    // --- A trap placed in each mission level (AutoplayTraps.cpp) ---
    AutoplayTrapPlacer traps;

    // --- Scenes and progress ---
    int visit = 0;  // scenes loaded so far; a routine of an earlier visit ends
    std::string scene;
    std::string previousScene;
    bool diedInVisit = false;
    double lastProgress = 0.0;
    double nextProgressLine = 60.0;
    std::string waitingOn;  // what the campaign waits for now, for the warning
    std::string target;     // the name of what it walks to now
    float closestToTarget = 0.0f;

    // --- The campaign (AutoplayCampaign.cpp) ---
    platform::Routine campaign;
    // What this visit gave up on: targets that could not be reached.
    std::vector<std::string> givenUp;
    int levelTaps = 0;      // auto button taps in this level visit
    int leaveAttempts = 0;  // ways out tried in this level visit
    // Mission entries, deaths and ways out alive of this run, by mission id.
    std::map<std::string, int> entries;
    std::map<std::string, int> deathsIn;
    std::map<std::string, int> survivedIn;
    std::string currentMission;
    int countedVisit = -1;  // the last level visit counted as a mission played
    int stateVisit = -1;    // the visit whose state below is kept
    WalkEnd walkEnd = WalkEnd::Arrived;
    // The place the tutorial named last: what it waits for lies there.
    platform::Ref<platform::GameObject> tutorialPlace;
    float nextHandHeal = 0.0f;
    bool opened = false;  // the last OpenFromMenu showed its window
    // The campaign waits on a timed task it started (a crafting): no
    // progress is no fault meanwhile.
    bool waitingOnOwnTask = false;

    platform::ScopedConnection experience;
    platform::ScopedConnection state;
    platform::ScopedConnection heal;
    platform::ScopedConnection bagChanged;
    platform::ScopedConnection saved;
    platform::ScopedConnection message;
    platform::ScopedConnection error;
    platform::ScopedConnection toast;
    platform::ScopedConnection sceneLoaded;

    // --- Autoplay.cpp ---
    void Follow();
    // Answers a window that stands in the way; true while one is open.
    bool AnswerWindow();
    // Downed in a match: waits while another player in it could revive the
    // survivor, and gives up once nobody is left to. True while downed.
    bool AnswerDying();
    void OnState(int state);
    void MarkProgress();
    void Watchdog();
    void LogProgressLine();

    // --- Hands (AutoplayCampaign.cpp) ---
    void Tap(game::VantorButton& button, std::string_view what);
    bool TapShown(platform::GameObject* button, std::string_view what);
    // Holds one of the HUD's touch buttons for this frame; the driver lets
    // go at the start of the next.
    bool PressHudButton(platform::TouchButton* button);
    bool HoldStick(const platform::Vector3& towards);
    void LiftStick();
    bool TapAutoButton(std::string_view why);
    bool AutoButtonShown() const;
    bool AutoplayRuns() const;
    bool Dragged(game::InventoryUI* from, int fromSlot, game::InventoryUI* to, int toSlot);

    // --- The campaign's routines (AutoplayCampaign.cpp) ---
    platform::Routine Campaign();
    platform::Routine PlayLevel();
    platform::Routine PlayCity();
    platform::Routine PlayWorldMap();
    platform::Routine WalkTo(platform::Ref<platform::GameObject> to, float radius, Until until);
    bool WalkArrived(const platform::GameObject& to, float radius, Until until) const;
    void HealByHand();
    platform::Routine DoGoal(Goal goal);
    platform::Routine RepairInWindow();
    platform::Routine LeaveLevel();
    platform::Routine WalkOut();
    platform::Routine WalkIntoExit(platform::Ref<platform::GameObject> exit);
    platform::Routine ReadyRangedWeapon();
    platform::Routine ReadyHealingItem();
    // A trap carried in the bag onto the secondary slot, once per level
    // visit, and the wait while the trap placer places it
    // (AutoplayTraps.cpp).
    platform::Routine ReadyTrap();
    platform::Routine ReadyTrapFromBag(int stack);
    platform::Routine TutorialByHand();
    platform::Routine Settle();
    // The HUD menu's entry at `entry` tapped, until the window of `type`
    // shows; `opened` says whether it did. The window is the campaign's own
    // until CloseOwnWindow.
    platform::Routine OpenFromMenu(const char* entry, game::WindowTypes type);
    platform::Routine CloseOwnWindow(game::WindowTypes type);
    platform::Routine ClaimQuests();
    platform::Routine CraftInCity();
    // What the city's hand crafting should make now, and how many: what a
    // discovered quest asks to craft, else healing for the fights; null for
    // nothing.
    const game::CraftRecipeSO* ChooseCraft(int& units, std::string& why) const;
    int HealingStackForAutoplay() const;
    int RangedWeaponStackToReady() const;
    bool SecondarySlotHolds() const;

    // --- What the campaign looks at ---
    bool SameVisit(int v) const { return v == visit; }
    bool EnemyEngaged() const;
    Goal NextGoal() const;
    bool IsGivenUp(const std::string& name) const;
    void GiveUp(const std::string& name, std::string_view why);
    const game::MissionConfig* ChooseMission(std::string& why) const;
};

}  // namespace survivor
