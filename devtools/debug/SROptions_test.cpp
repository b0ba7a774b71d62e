// The debug console's entries as the console lists them, and the entries
// that need no scene.
#include "devtools/debug/SROptions.h"

#include <gtest/gtest.h>

#include <string_view>

#include "devtools/VantorDebug.h"
#include "flow/GameController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/DebugConsole.h"
#include "services/performance/FPSDisplay.h"

namespace game {
namespace {

using SROptionsTest = platform::testkit::EngineTest;

struct Listed {
    std::string_view name;
    std::string_view category;
};

// The console's buttons, in the order it lists them, under their categories.
constexpr Listed kListed[] = {
    {"ToggleFPSDisplay", "Game"},
    {"ResetGameAndProgress", "Game"},
    {"SkipWholeFTUE", "FTUE Level (Only during FTUE)"},
    {"SkipFirstSceneFTUE", "FTUE Level (Only during FTUE)"},
    {"SkipFTUECityScene", "FTUE Level (Only during FTUE)"},
    {"ForceActiveEvent", "Events"},
    {"ForceActiveEventNoWaitingTime", "Events"},
    {"RemoveActiveEvent", "Events"},
    {"UnlockCableCarLevel", "Levels"},
    {"GoToCableCarLevel", "Levels"},
    {"GoToLevelForest", "Levels"},
    {"UnlockForestLevel2", "Levels"},
    {"GoToForestLevel2", "Levels"},
    {"ReloadLevel", "Levels"},
    {"GoToMap", "Levels"},
    {"GoToCity", "Levels"},
    {"Day", "Day & Night cycle"},
    {"Night", "Day & Night cycle"},
    {"LevelUpPlayer", "Player"},
    {"ToggleInvulnerablePlayer", "Player"},
    {"LearnAllRecipes", "Player"},
    {"LearnAllRecipesAndLevel100Player", "Player"},
    {"PlayerHungry", "Vital States & Conditions"},
    {"ResetPlayerHungry", "Vital States & Conditions"},
    {"PlayerThirsty", "Vital States & Conditions"},
    {"ResetPlayerThirsty", "Vital States & Conditions"},
    {"ToggleBleeding", "Vital States & Conditions"},
    {"ToggleCrippled", "Vital States & Conditions"},
    {"AddFire", "Vital States & Conditions"},
    {"TogglePoison", "Vital States & Conditions"},
    {"PlayerVomit", "Vital States & Conditions"},
};

TEST_F(SROptionsTest, TheConsoleListsEveryEntryUnderItsCategoryInOrder) {
    ASSERT_EQ(SROptions::Entries().size(), std::size(kListed));
    SROptions::AddToConsole();
    SROptions::AddToConsole();  // a second start adds nothing
    const auto& options = platform::DebugConsole::Options();
    ASSERT_EQ(options.size(), std::size(kListed));
    for (size_t i = 0; i < std::size(kListed); ++i) {
        SCOPED_TRACE(std::string(kListed[i].name));
        EXPECT_EQ(SROptions::Entries()[i].name, kListed[i].name);
        EXPECT_EQ(options[i].name, kListed[i].name);
        EXPECT_EQ(options[i].category, kListed[i].category);
        EXPECT_NE(SROptions::Entries()[i].action, nullptr);
    }
}

TEST_F(SROptionsTest, TheConsoleStartsOnlyOnATesterDevice) {
    platform::LogCapture log;  // the controller's start has no game to start
    auto* controller =
        platform::GameObject::Create("Game Controller")->AddComponent<GameController>();
    Frames(1);
    for (const int devMode : {0, 1}) {
        controller->SetDevMode(devMode);
        VantorDebug::DebugMode();
        EXPECT_FALSE(platform::DebugConsole::IsLoaded()) << "developer mode " << devMode;
    }
    controller->SetDevMode(2);
    VantorDebug::DebugMode();
    EXPECT_TRUE(platform::DebugConsole::IsLoaded());
    EXPECT_EQ(platform::DebugConsole::Options().size(), std::size(kListed));
    EXPECT_TRUE(platform::DebugConsole::Press("ToggleFPSDisplay"));
}

TEST_F(SROptionsTest, EntriesWithoutTheirSceneObjectsChangeNothingOrSayWhatIsMissing) {
    auto* fps = platform::GameObject::Create("FPS Display")->AddComponent<FPSDisplay>();
    SROptions::ToggleFPSDisplay();
    EXPECT_TRUE(fps->ShowFPS());
    SROptions::ToggleFPSDisplay();
    EXPECT_FALSE(fps->ShowFPS());

    platform::LogCapture log;
    SROptions::Night();
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] No day night manager found in this scene"));
    // No main local player, survivor or controllers: each entry returns.
    for (void (*entry)() :
         {&SROptions::LevelUpPlayer, &SROptions::ToggleInvulnerablePlayer, &SROptions::PlayerHungry,
          &SROptions::ToggleBleeding, &SROptions::AddFire, &SROptions::PlayerVomit,
          &SROptions::LearnAllRecipesAndLevel100Player})
        entry();
    EXPECT_FALSE(log.Contains("Player level up to"));
}

}  // namespace
}  // namespace game
