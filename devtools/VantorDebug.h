// The developer switches that game code consults. The debug switch is on in
// every build; what it guards is gated further by the developer mode the
// start-up decides. Forcing the debug mode (the options window's hidden
// gesture) is remembered in the stored preferences, and starts the in-game
// debug console on a tester device.
#pragma once

#include <string_view>

namespace game {

class VantorDebug {
public:
    // The stored-preference key written when the debug mode is forced.
    static constexpr std::string_view FORCE_DEBUG_KEY = "ForceDebugMode";

    // The debug switch: true in every build and state. The first read of a
    // run looks once whether the debug mode was ever forced on this device.
    static bool IsDebug();
    // While on, crafting recipes above 10 seconds a unit count as 10.
    static bool IsDebugCraftingTime();
    static void ToggleDebugCraftingTime() { s_debugCraftingTime = !s_debugCraftingTime; }
    static void SetDebugCraftingTime(bool on) { s_debugCraftingTime = on; }

    // Stores the forced debug mode at once, then DebugMode.
    static void ForceDebugMode();
    // On a tester device (developer mode 2) starts the debug console with the
    // game's entries; anywhere else nothing. Once the console runs, a later call changes
    // nothing.
    static void DebugMode();

    // The debug mode was forced: the key was stored at this run's first
    // look, or ForceDebugMode ran since.
    static bool ForcedDebugMode() { return s_forceDebugMode; }
    static bool ForceDebugModeCheckDone() { return s_forceDebugModeCheckDone; }

    // Every flag back to false, as at the start of a run.
    static void Reset();

private:
    static bool s_debugCraftingTime;
    static bool s_forceDebugModeCheckDone;
    static bool s_forceDebugMode;
};

}  // namespace game
