#include "world_map/DialogController.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Text.h"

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

}  // namespace
}  // namespace game
