#include "world_map/DialogController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/LocalizationManager.h"
#include "world_map/DialogSO.h"
#include "world_map/GeneralDialogManager.h"

namespace game {
namespace {

class DialogControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        actor = platform::GameObject::Create("Actor");
        controller = actor->AddComponent<DialogController>();
    }
    void AddBubble() {
        bubble = platform::GameObject::Create("Bubble");
        bubble->transform()->SetParent(actor->transform());
        text = bubble->AddComponent<platform::Text>();
        speech = platform::GameObject::Create("Speech");
        thought = platform::GameObject::Create("Thought");
        controller->SetParts(bubble, text, speech, thought);
    }

    platform::GameObject* actor = nullptr;
    DialogController* controller = nullptr;
    platform::GameObject* bubble = nullptr;
    platform::Text* text = nullptr;
    platform::GameObject* speech = nullptr;
    platform::GameObject* thought = nullptr;
};

TEST_F(DialogControllerTest, WithoutABubbleItLogsAndShowsNothing) {
    platform::LogCapture log;
    controller->Initialize();
    EXPECT_FALSE(controller->IsInitialized());
    EXPECT_TRUE(log.Contains(platform::LogType::Error, DialogController::INIT_ERROR));
    EXPECT_FALSE(
        controller->ShowDialog(true, false, {DialogData(false, DialogMode::Speech, "Hi", 1)}));
}

// Lines follow each other by their durations, the bubble switching between
// speech and thought; after the last one the bubble hides only when asked.
TEST_F(DialogControllerTest, TimedLinesPlayInOrderAndTheBubbleHidesWhenAsked) {
    AddBubble();
    controller->Initialize();
    ASSERT_TRUE(controller->IsInitialized());
    EXPECT_FALSE(bubble->activeSelf());
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide);
        ASSERT_TRUE(controller->ShowDialog(hide, false,
                                           {DialogData(false, DialogMode::Speech, "Where am I?", 1),
                                            DialogData(false, DialogMode::Thought, "Think.", 1)}));
        EXPECT_TRUE(bubble->activeSelf());
        EXPECT_EQ(text->text(), "Where am I?");
        EXPECT_TRUE(speech->activeSelf());
        EXPECT_FALSE(thought->activeSelf());
        Frames(30, 0.05f);  // 1.5 s
        EXPECT_EQ(text->text(), "Think.");
        EXPECT_TRUE(thought->activeSelf());
        Frames(20, 0.05f);
        EXPECT_EQ(bubble->activeSelf(), !hide);
        EXPECT_EQ(controller->CurrentLine(), nullptr);
        EXPECT_EQ(text->text(), "Think.");
    }
}

using Said = std::vector<std::pair<std::string, std::string>>;

// Records what a dialog announces, with one line in the loaded language.
class DialogLinesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_dataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN", "DIALOG_HELLO,Hello there\n");
        platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::Application::SetDataPath(m_dataPath);
    }
    static platform::ScopedConnection Record(
        platform::Event<std::string_view, std::string_view>& event, Said& said) {
        return event.Connect(
            [&said](std::string_view who, std::string_view text) { said.emplace_back(who, text); });
    }
    static std::vector<DialogData> Lines() {
        return {DialogData(true, DialogMode::Speech, "DIALOG_HELLO", 1),
                DialogData(false, DialogMode::Thought, "Think.", 1)};
    }

private:
    std::filesystem::path m_dataPath;
};

// A console without a screen prints each line once, as it comes on screen:
// the speaking actor and the text as the bubble shows it, localized.
TEST_F(DialogLinesTest, ABubbleAnnouncesEachLineOnceWithItsActorAndTheTextShown) {
    platform::GameObject* actor = platform::GameObject::Create("Mechanic");
    auto* controller = actor->AddComponent<DialogController>();
    platform::GameObject* bubble = platform::GameObject::Create("Bubble");
    auto* text = bubble->AddComponent<platform::Text>();
    controller->SetParts(bubble, text, nullptr, nullptr);
    controller->Initialize();
    Said said;
    const platform::ScopedConnection recording = Record(DialogController::LineShown, said);
    ASSERT_TRUE(controller->ShowDialog(true, false, Lines()));
    EXPECT_EQ(said, (Said{{"Mechanic", "Hello there"}}));
    Frames(60, 0.05f);  // 3 s: both lines, then the bubble hides
    EXPECT_EQ(said, (Said{{"Mechanic", "Hello there"}, {"Mechanic", "Think."}}));
    EXPECT_EQ(text->text(), said.back().second);
}

// The full-screen dialog, tapped through or timed, announces each line once;
// without a bound player no one is named.
TEST_F(DialogLinesTest, TheFullScreenDialogAnnouncesEachLineOnceAsItComesOnScreen) {
    auto* dialogs = platform::GameObject::Create("Dialogs")->AddComponent<GeneralDialogManager>();
    DialogSO dialog;
    dialog.m_lines = Lines();
    Said said;
    const platform::ScopedConnection recording = Record(GeneralDialogManager::LineShown, said);
    ASSERT_TRUE(dialogs->ActiveDialog(&dialog, {}));
    Frames(5, 0.05f);
    dialogs->Next();
    Frames(40, 0.05f);  // 2 s: the second line runs out and the dialog ends
    EXPECT_FALSE(dialogs->IsDialogActive());
    EXPECT_EQ(said, (Said{{"", "Hello there"}, {"", "Think."}}));
}

}  // namespace
}  // namespace game
