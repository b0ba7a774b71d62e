#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/pools/Prefabs.h"
#include "items/inventory/InventoryFeedback.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "ui/GameUI.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/widgets/WidgetTesting.h"

namespace game {
namespace {

using platform::GameObject;

// A UI root with its message area, English texts, three toast templates
// (error 2 s, information 1 s, event 0 s) and a started manager.
class ToastTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN", "NOT_ENOUGH,Not enough resources\n");
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        WriteToast("ErrorToast", 2.0f);
        WriteToast("InfoToast", 1.0f);
        WriteToast("EventToast", 0.0f);

        m_area = MakeElement(m_canvas, "Messages", {0, 0, 400, 300})->transform();
        GameObject::Create("GameUI")->AddComponent<GameUI>()->SetInfoMessagesParent(m_area);
        m_manager = MakeManager();
        Frames(1);
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        platform::Application::SetDataPath(m_previousDataPath);
        WidgetTest::TearDown();
    }

    void WriteToast(const std::string& id, float seconds) {
        WriteFile("templates/" + id + ".json", R"({"name": ")" + id +
                                                   R"(", "components": [{"type": "RectTransform"},
                      {"type": "MessageTemplateUI", "m_text": "Text", "m_timeToDestroy": )" +
                                                   std::to_string(seconds) + R"(}],
                      "children": [{"name": "Text", "components": [
                        {"type": "RectTransform"}, {"type": "VantorText"}]}]})");
    }
    ImportantInfoMessageManager* MakeManager() {
        auto* manager = GameObject::Create("Messages")->AddComponent<ImportantInfoMessageManager>();
        manager->SetTemplates(Prefabs::Get("ErrorToast"), Prefabs::Get("InfoToast"),
                              Prefabs::Get("EventToast"));
        manager->SetCues(Cue("Sounds/Tap"), Cue("Sounds/Release"));
        return manager;
    }
    std::vector<MessageTemplateUI*> Toasts() const {
        std::vector<MessageTemplateUI*> toasts;
        for (int i = 0; i < m_area->childCount(); ++i) {
            if (auto* toast = m_area->GetChild(i)->GetComponent<MessageTemplateUI>())
                toasts.push_back(toast);
        }
        return toasts;
    }
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> texts;
        for (MessageTemplateUI* toast : Toasts())
            texts.push_back(toast->Text()->GetUnfixedText());
        return texts;
    }

    platform::Transform* m_area = nullptr;
    ImportantInfoMessageManager* m_manager = nullptr;

private:
    std::filesystem::path m_previousDataPath;
};

TEST_F(ToastTest, EveryRequestMakesItsOwnToastWithItsKindsCue) {
    ASSERT_EQ(ImportantInfoMessageManager::Instance(), m_manager);
    ASSERT_EQ(m_manager->MessageParent(), m_area);
    m_manager->ShowError("NOT_ENOUGH", true, true);
    m_manager->ShowError("NOT_ENOUGH", true, true);
    m_manager->ShowError("NO_SUCH_KEY", false, true);
    m_manager->ShowError("NOT_ENOUGH", false, false);
    m_manager->ShowMessage("NOT_ENOUGH", true);
    m_manager->ShowEventMessage("Horde tonight", true);

    EXPECT_EQ(ToastTexts(),
              (std::vector<std::string>{"Not enough resources", "Not enough resources",
                                        "<color='magenta'>NO_SUCH_KEY</color>", "NOT_ENOUGH",
                                        "NOT_ENOUGH", "Horde tonight"}));
    EXPECT_EQ(PlayedKeys(), (std::vector<std::string>{"Sounds/Tap", "Sounds/Tap", "Sounds/Release",
                                                      "Sounds/Release"}));
}

TEST_F(ToastTest, TheInventorysFeedbackReachesTheRegisteredManagerOnly) {
    ImportantInfoMessageManager* second = MakeManager();
    InventoryFeedback::ShowError("NOT_ENOUGH", true, true);
    InventoryFeedback::ShowError("NOT_ENOUGH", false, false);
    InventoryFeedback::ShowMessage("NOT_ENOUGH", true);
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Not enough resources", "NOT_ENOUGH",
                                                      "Not enough resources"}))
        << "one toast each, from the first manager";
    EXPECT_EQ(PlayedKeys(), (std::vector<std::string>{"Sounds/Tap", "Sounds/Release"}));

    platform::Object::DestroyImmediate(second->gameObject());
    platform::Object::DestroyImmediate(m_manager->gameObject());
    InventoryFeedback::ShowError("NOT_ENOUGH", false, true);
    EXPECT_EQ(Toasts().size(), 3u) << "a destroyed manager shows nothing more";
}

TEST_F(ToastTest, ToastDestroysItselfAfterItsDisplayTimeInScaledTime) {
    m_manager->ShowError("NOT_ENOUGH", false, true);
    m_manager->ShowMessage("one second", false);
    m_manager->ShowEventMessage("zero seconds", false);
    ASSERT_EQ(Toasts().size(), 3u);

    Frames(1, 0.1f);
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Not enough resources", "one second"}));

    platform::Time::SetTimeScale(0.0f);
    Frames(50, 0.1f);
    EXPECT_EQ(Toasts().size(), 2u) << "a paused game keeps its toasts";

    platform::Time::SetTimeScale(1.0f);
    Frames(10, 0.1f);
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Not enough resources"}));
    Frames(10, 0.1f);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(ToastTest, RegistrationKeepsTheFirstManagerAndFailsLoudlyWithoutOne) {
    ImportantInfoMessageManager* second = MakeManager();
    EXPECT_EQ(ImportantInfoMessageManager::Instance(), m_manager);
    platform::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(ImportantInfoMessageManager::Instance(), m_manager);

    platform::Object::DestroyImmediate(m_manager->gameObject());
    platform::LogCapture log;
    EXPECT_EQ(ImportantInfoMessageManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Error Message Manager not Initialized"));
}

TEST_F(ToastTest, ManagerWithoutUIRootLogsAndDisablesItself) {
    platform::Object::DestroyImmediate(m_manager->gameObject());
    platform::Object::DestroyImmediate(GameUI::Instance()->gameObject());
    platform::LogCapture log;
    ImportantInfoMessageManager* manager = MakeManager();
    Frames(1);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Can't find GameUI"));
    EXPECT_FALSE(manager->enabled());
}

}  // namespace
}  // namespace game
