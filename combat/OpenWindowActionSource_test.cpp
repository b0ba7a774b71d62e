// The window-opening interaction point used by the survivor the player's
// initialisation spawns, with a game UI whose directory lists one window.
#include "combat/OpenWindowActionSource.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "player/SurvivorPlayFixture.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"

namespace game {
namespace {

using platform::GameObject;

constexpr const char* kUI = R"({ "name": "UI", "active": false,
  "components": [
    { "type": "GameUI", "m_uiLayers": [
        { "m_layerType": "Floating", "m_canvas": "Floating" },
        { "m_layerType": "Gameplay", "m_canvas": "Hud" },
        { "m_layerType": "WindowLevel1", "m_canvas": "Level1", "m_autoHide": true },
        { "m_layerType": "WindowLevel2", "m_canvas": "Level2", "m_autoHide": true } ] },
    { "type": "WindowManager" },
    { "type": "WindowDirectory", "m_windows": ["Skills"] } ],
  "children": [
    { "name": "Floating", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
    { "name": "Hud", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
    { "name": "Level1", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
    { "name": "Level2", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
    { "name": "Skills", "components": [ { "type": "Window", "m_windowType": "SkillTree",
        "m_backgroundTypes": "None", "m_playOpenAndCloseSound": false } ] } ] })";

class OpenWindowActionSourceTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        std::string survivorText = testing::kSurvivor;
        const std::string sequencePlayer = R"({ "type": "SequencePlayer" })";
        survivorText.replace(
            survivorText.find(sequencePlayer), sequencePlayer.size(),
            R"({ "type": "SequencePlayer", "sequenceTemplates": ["OpenWindow"] })");
        WriteFile("templates/Survivor Player.json", survivorText);
        WriteFile("templates/OpenWindow.json", R"({ "name": "OpenWindow", "components": [ {
            "type": "PlayerOpenWindowSequence", "sequenceType": "PlayerOpenWindow",
            "sequencePriority": "Priority3" } ] })");
        WriteFile("templates/UI.json", kUI);
        WriteFile("templates/Point.json", R"({ "name": "Point", "components": [
            { "type": "OpenWindowActionSource", "m_window": "SkillTree" } ] })");
    }
    void PlayWithUI() {
        Play();
        if (HasFatalFailure())
            return;
        GameObject* ui = platform::Instantiate("UI");
        ASSERT_NE(ui, nullptr);
        ui->SetActive(true);
        skills = WindowDirectory::GetWindowByType<Window>(WindowTypes::SkillTree);
        ASSERT_NE(skills, nullptr);
        GameObject* point = platform::Instantiate("Point");
        ASSERT_NE(point, nullptr);
        source = point->GetComponent<OpenWindowActionSource>();
        ASSERT_NE(source, nullptr) << "the point reads its window by name";
        ASSERT_EQ(source->Window(), WindowTypes::SkillTree);
    }

    Window* skills = nullptr;
    OpenWindowActionSource* source = nullptr;
};

TEST_F(OpenWindowActionSourceTest, UsingThePointOpensItsWindowAtOnceForTheLocalSurvivorOnly) {
    struct Case {
        const char* what;
        bool local;
        bool opens;
    };
    const Case cases[] = {
        {"the local survivor", true, true},
        {"a remote copy", false, false},
    };
    PlayWithUI();
    if (HasFatalFailure())
        return;
    for (const Case& c : cases) {
        survivor->SetIsLocalPlayer(c.local);
        source->StartAction(survivor);
        EXPECT_EQ(skills->IsOpened(), c.opens) << c.what;
        EXPECT_EQ(source->RunningSequence(), nullptr) << "no animation name, no animation";
        if (skills->IsOpened()) {
            skills->Close(WindowCloseModes::CloseButton);
            Frames(2, testing::kFrame);
        }
    }
    survivor->SetIsLocalPlayer(true);
    source->StartAction(nullptr);
    EXPECT_FALSE(skills->IsOpened());
}

TEST_F(OpenWindowActionSourceTest, ThePartyWindowIsOnlyAnnouncedAsComingSoon) {
    PlayWithUI();
    if (HasFatalFailure())
        return;
    source->SetWindow(WindowTypes::PartySystemWindow);
    for (int use = 0; use < 2; ++use) {
        // Without a toast manager the look-up reports itself and nothing opens.
        platform::LogCapture log;
        source->StartAction(survivor);
        EXPECT_TRUE(log.Contains("Error Message Manager not Initialized")) << use;
        EXPECT_EQ(WindowDirectory::GetWindowTypeOpen(), WindowTypes::None) << use;
        Frames(1, testing::kFrame);
    }
}

}  // namespace
}  // namespace game
