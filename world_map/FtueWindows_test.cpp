#include "world_map/FtueWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/widgets/VantorText.h"

namespace game {
namespace {

using platform::GameObject;

// A tutorial window as its template builds it, closed: a panel of texts and
// a button with its label, with one language loaded.
class FtueWindowTextsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_dataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN", "FTUE_TITLE,The bridge is open\n");
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        m_recording = FtueWindowTexts::Shown.Connect(
            [this](const std::vector<std::string>& texts) { shown.push_back(texts); });
    }
    void TearDown() override {
        m_recording.Disconnect();
        EngineTest::TearDown();
        platform::Application::SetDataPath(m_dataPath);
    }

    template <class W>
    W* MakeWindow() {
        GameObject* object = GameObject::Create("Window");
        object->SetActive(false);
        panel = Child(object, "Panel");
        return object->AddComponent<W>();
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    static platform::Text* Label(GameObject* parent, const std::string& name,
                                 const std::string& text) {
        auto* label = Child(parent, name)->AddComponent<platform::Text>();
        label->SetText(text);
        return label;
    }
    void AddButton(const std::string& label) {
        GameObject* button = Child(panel, label);
        button->AddComponent<platform::Button>();
        Label(button, "Label", label);
    }

    GameObject* panel = nullptr;
    std::vector<std::vector<std::string>> shown;

private:
    std::filesystem::path m_dataPath;
    platform::ScopedConnection m_recording;
};

// On opening, the window's texts as they then read (a localized title gets
// its text only as the window shows it), without its buttons' labels or the
// texts of parts it keeps hidden; once per opening.
TEST_F(FtueWindowTextsTest, AnOpeningWindowAnnouncesItsShownTextsWithoutButtonLabels) {
    auto* window = MakeWindow<FtueFinalWindow>();
    auto* title = Child(panel, "Title")->AddComponent<VantorText>();
    title->SetCustomLocalization(true);
    title->SetKey("FTUE_TITLE");
    Label(panel, "Description", "Cross it");
    Label(panel, "Empty", "");
    Label(panel, "Hidden", "Not now")->gameObject()->SetActive(false);
    AddButton("Continue");

    window->Open(false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"The bridge is open", "Cross it"}));
    Frames(3);
    window->Close(WindowCloseModes::CloseButton);
    window->Open(false);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(FtueWindowTextsTest, AWindowOfButtonsOnlyAnnouncesNothing) {
    auto* window = MakeWindow<FtueSelectControlsWindow>();
    AddButton("Simple");
    AddButton("Advanced");
    window->Open(false);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace game
