// The debug console's entries as the console lists them, and the entries
// that need no scene.
#include "devtools/debug/SROptions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/pools/Prefabs.h"
#include "devtools/VantorDebug.h"
#include "flow/GameController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/DebugConsole.h"
#include "services/performance/FPSDisplay.h"
#include "ui/GameUI.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetTesting.h"

namespace game {
namespace {

using SROptionsTest = platform::testkit::EngineTest;

// One expected button. The rows below spell out names, categories and toast texts as literals
// instead of using the constants of SROptions, so a change to any of those has to be made here on
// purpose too.
struct Listed {
    std::string_view name;
    std::string_view category;
    // The error toast pressed outside the tutorial level and the city with
    // no player; "" for an entry that then shows nothing.
    std::string_view refusal = "";
};

// The console's buttons, in the order it lists them, under their categories.
constexpr Listed kListed[] = {
    {"ToggleFPSDisplay", "Game"},
    {"ResetGameAndProgress", "Game", "PLAYER NOT DETECTED"},
    {"SkipWholeFTUE", "FTUE Level (Only during FTUE)", "NOT IN FTUE LEVEL"},
    {"SkipFirstSceneFTUE", "FTUE Level (Only during FTUE)", "NOT IN FTUE LEVEL"},
    {"SkipFTUECityScene", "FTUE Level (Only during FTUE)", "NOT IN MAIN BASE DURING FTUE"},
    {"ForceActiveEvent", "Events", "FTUE NOT FINISHED"},
    {"ForceActiveEventNoWaitingTime", "Events", "FTUE NOT FINISHED"},
    {"RemoveActiveEvent", "Events", "FTUE NOT FINISHED"},
    {"UnlockCableCarLevel", "Levels", "NOT ALLOWED WHILE IN FTUE"},
    {"GoToCableCarLevel", "Levels", "NOT ALLOWED WHILE IN FTUE"},
    {"GoToLevelForest", "Levels", "NOT ALLOWED WHILE IN FTUE"},
    {"UnlockForestLevel2", "Levels", "NOT ALLOWED WHILE IN FTUE"},
    {"GoToForestLevel2", "Levels", "NOT ALLOWED WHILE IN FTUE"},
    {"ReloadLevel", "Levels", "NOT ALLOWED WHILE IN FTUE"},
    {"GoToMap", "Levels", "NOT ALLOWED WHILE IN FTUE"},
    {"GoToCity", "Levels", "NOT ALLOWED WHILE IN FTUE"},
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
    // Asserted before the loop, since the loop indexes the entries by the length of the expected
    // list.
    ASSERT_EQ(SROptions::Entries().size(), std::size(kListed));
    SROptions::AddToConsole();
    SROptions::AddToConsole();  // a second start adds nothing
    const auto& options = platform::DebugConsole::Options();
    // Still one set after two registrations: 31 options, not 62.
    ASSERT_EQ(options.size(), std::size(kListed));
    for (size_t i = 0; i < std::size(kListed); ++i) {
        SCOPED_TRACE(std::string(kListed[i].name));
        EXPECT_EQ(SROptions::Entries()[i].name, kListed[i].name);
        EXPECT_EQ(options[i].name, kListed[i].name);
        EXPECT_EQ(options[i].category, kListed[i].category);
        EXPECT_NE(SROptions::Entries()[i].action, nullptr);
    }
}

// A UI root with its message area and an error toast template, as the
// entries' guards show their texts.
class SROptionsToastTest : public testing::WidgetTest {
protected:
    // The order matters: the template file must exist before Prefabs is asked for it, and the
    // message area before GameUI is told to use it as the parent of messages.
    void SetUp() override {
        WidgetTest::SetUp();
        WriteFile("templates/ErrorToast.json",
                  R"({"name": "ErrorToast", "components": [{"type": "RectTransform"},
                      {"type": "MessageTemplateUI", "m_text": "Text"}],
                      "children": [{"name": "Text", "components": [
                        {"type": "RectTransform"}, {"type": "VantorText"}]}]})");
        m_area = MakeElement(m_canvas, "Messages", {0, 0, 400, 300})->transform();
        platform::GameObject::Create("GameUI")->AddComponent<GameUI>()->SetInfoMessagesParent(
            m_area);
        auto* toasts =
            platform::GameObject::Create("Toasts")->AddComponent<ImportantInfoMessageManager>();
        const platform::GameObject* error = Prefabs::Get("ErrorToast");
        // The same template fills all three slots, so a message of any kind would appear as a
        // toast that Shown can read.
        toasts->SetTemplates(error, error, error);
        // Runs a frame so that the new components are started before a test presses an entry.
        Frames(1);
    }
    // Reads the texts in child order, passing over children that are not toasts; the test relies
    // on a new toast coming last.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (int i = 0; i < m_area->childCount(); ++i) {
            if (auto* toast = m_area->GetChild(i)->GetComponent<MessageTemplateUI>())
                texts.push_back(toast->Text()->GetUnfixedText());
        }
        return texts;
    }

    // Belongs to the scene; SetUp fills it in.
    platform::Transform* m_area = nullptr;
};

// Presses the whole table in one scene without a player. Toasts pile up because no frame runs
// between presses, so each row is judged by the change in their number: the first row keeps it at
// 0, the second raises it to 1, the third to 2.
TEST_F(SROptionsToastTest, EachGuardShowsItsErrorToastAndTheSilentOnesShowNothing) {
    platform::LogCapture log;  // no localization: each text is shown as its key
    for (size_t i = 0; i < std::size(kListed); ++i) {
        SCOPED_TRACE(std::string(kListed[i].name));
        const size_t before = Shown().size();
        SROptions::Entries()[i].action();
        const std::vector<std::string> shown = Shown();
        if (kListed[i].refusal.empty()) {
            EXPECT_EQ(shown.size(), before);
        } else {
            // Asserted, not just expected, because the next line takes the last element and needs
            // one to be there.
            ASSERT_EQ(shown.size(), before + 1);
            // Looks for the refusal within the shown text, so anything the message display puts
            // around it does not matter.
            EXPECT_NE(shown.back().find(kListed[i].refusal), std::string::npos) << shown.back();
        }
    }
}

// Steps the developer mode through 0, 1 and 2. The refusing modes come first, while the console is
// still unloaded; once it had loaded, their check could no longer tell anything.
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
    // The test creates no FPS display, so the result shows that the console found the entry by
    // name, not that something was toggled.
    EXPECT_TRUE(platform::DebugConsole::Press("ToggleFPSDisplay"));
}

// First the FPS entry with its display present, then entries whose objects are absent.
TEST_F(SROptionsTest, EntriesWithoutTheirSceneObjectsChangeNothingOrSayWhatIsMissing) {
    auto* fps = platform::GameObject::Create("FPS Display")->AddComponent<FPSDisplay>();
    SROptions::ToggleFPSDisplay();
    // The display starts hidden, so the first press shows it and the second hides it again.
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
    // The level message comes after the player check in LevelUpPlayer, so its absence shows that
    // the entry returned early.
    EXPECT_FALSE(log.Contains("Player level up to"));
}

}  // namespace
}  // namespace game
