// The game's entries of the in-game debug console: buttons for developers
// and testers on a tester device to reset or skip the tutorial, force or end
// the timed event, unlock and jump to levels, switch day and night, and
// change the main local player's level, recipes, invulnerability, vital
// needs and conditions. A guard that fails shows its error toast and the
// entry does nothing else.
#pragma once

#include <span>
#include <string_view>

namespace game {

class SROptions {
public:
    SROptions() = delete;

    // One entry as the console shows it: its button and category.
    struct Entry {
        std::string_view name;
        std::string_view category;
        void (*action)();
    };

    static constexpr std::string_view CATEGORY_GAME = "Game";
    static constexpr std::string_view CATEGORY_FTUE = "FTUE Level (Only during FTUE)";
    static constexpr std::string_view CATEGORY_EVENTS = "Events";
    static constexpr std::string_view CATEGORY_LEVELS = "Levels";
    static constexpr std::string_view CATEGORY_DAY_NIGHT = "Day & Night cycle";
    static constexpr std::string_view CATEGORY_PLAYER = "Player";
    static constexpr std::string_view CATEGORY_VITALS = "Vital States & Conditions";

    static constexpr std::string_view PLAYER_NOT_DETECTED = "PLAYER NOT DETECTED";
    static constexpr std::string_view FTUE_NOT_FINISHED = "FTUE NOT FINISHED";
    static constexpr std::string_view NOT_ALLOWED_WHILE_IN_FTUE = "NOT ALLOWED WHILE IN FTUE";

    static constexpr std::string_view CABLE_CAR_SCENE = "Level 1-2 Cable Car Down";
    static constexpr std::string_view CABLE_CAR_MISSION = "WL3";
    static constexpr std::string_view FOREST_SCENE = "Level 1-1 Forest";
    static constexpr std::string_view FOREST_MISSION = "WL1";
    static constexpr std::string_view FOREST_2_SCENE = "Level 1-1_2 Forest 2";
    static constexpr std::string_view FOREST_2_MISSION = "WL2";
    static constexpr std::string_view KEYLOCK_TAG = "Keylock";

    // Every entry, in the order the console lists them.
    static std::span<const Entry> Entries();
    // Hands every entry to the console's options service; entries already
    // there stay as they are.
    static void AddToConsole();

    // "Game"
    static void ToggleFPSDisplay();
    static void ResetGameAndProgress();
    // "FTUE Level (Only during FTUE)"
    static void SkipWholeFTUE();
    static void SkipFirstSceneFTUE();
    static void SkipFTUECityScene();
    // "Events"
    static void ForceActiveEvent();
    static void ForceActiveEventNoWaitingTime();
    static void RemoveActiveEvent();
    // "Levels"
    static void UnlockCableCarLevel();
    static void GoToCableCarLevel();
    static void GoToLevelForest();
    static void UnlockForestLevel2();
    static void GoToForestLevel2();
    static void ReloadLevel();
    static void GoToMap();
    static void GoToCity();
    // "Day & Night cycle"
    static void Day();
    static void Night();
    // "Player"
    static void LevelUpPlayer();
    static void ToggleInvulnerablePlayer();
    static void LearnAllRecipes();
    static void LearnAllRecipesAndLevel100Player();
    // "Vital States & Conditions"
    static void PlayerHungry();
    static void ResetPlayerHungry();
    static void PlayerThirsty();
    static void ResetPlayerThirsty();
    static void ToggleBleeding();
    static void ToggleCrippled();
    static void AddFire();
    static void TogglePoison();
    static void PlayerVomit();
};

}  // namespace game
