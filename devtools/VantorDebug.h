// The developer switches that game code consults: off in a shipped game,
// flipped by the developer tools and by tests.
#pragma once

namespace game {

class VantorDebug {
public:
    // The debug switch: on in every build.
    static constexpr bool IsDebug() { return true; }
    // While on, crafting recipes above 10 seconds a unit count as 10.
    static bool IsDebugCraftingTime() { return s_debugCraftingTime; }
    static void SetDebugCraftingTime(bool on) { s_debugCraftingTime = on; }

private:
    static bool s_debugCraftingTime;
};

}  // namespace game
