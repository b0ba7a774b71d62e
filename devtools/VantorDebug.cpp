/*
 * Holds the run's debug flags and opens the debug console for testers. The stored key is looked up
 * once a run, by the first IsDebug; Reset makes the next call look again.
 */
#include "devtools/VantorDebug.h"

#include "devtools/debug/SROptions.h"
#include "flow/GameController.h"
#include "platform/core/RunState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/DebugConsole.h"

namespace game {

bool VantorDebug::s_debugCraftingTime = false;
bool VantorDebug::s_forceDebugModeCheckDone = false;
bool VantorDebug::s_forceDebugMode = false;

REGISTER_RUN_STATE_RESET(VantorDebug::Reset);

bool VantorDebug::IsDebug() {
    if (!s_forceDebugModeCheckDone) {
        s_forceDebugModeCheckDone = true;
        // A force made before this first look is not lost, since ForceDebugMode has stored the key
        // by then.
        s_forceDebugMode = platform::PlayerPrefs::HasKey(FORCE_DEBUG_KEY);
    }
    return true;
}

bool VantorDebug::IsDebugCraftingTime() {
    // Called for its side effect, the run's one look at the stored key.
    IsDebug();
    return s_debugCraftingTime;
}

void VantorDebug::ForceDebugMode() {
    s_forceDebugMode = true;
    // The key doubles as its value, as only its presence is tested.
    platform::PlayerPrefs::SetString(FORCE_DEBUG_KEY, FORCE_DEBUG_KEY);
    platform::PlayerPrefs::Save();
    DebugMode();
}

void VantorDebug::DebugMode() {
    const GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->DevMode() != 2)
        return;
    platform::DebugConsole::Init();
    SROptions::AddToConsole();
}

void VantorDebug::Reset() {
    s_debugCraftingTime = false;
    s_forceDebugModeCheckDone = false;
    s_forceDebugMode = false;
}

}  // namespace game
