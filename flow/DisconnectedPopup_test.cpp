/*
 * Opens the popup over a small imitation of a running game and checks what the teardown leaves,
 * which panel shows and which scene follows. SetUp builds the persistent objects, OpenScreen sets
 * the reason and lets the popup start, and the tests then run a few frames to let a delayed exit
 * happen. The reason, the destroyed flag and the forced download are static, so TearDown resets
 * them. The table tests call TearDown and SetUp themselves to give each row a fresh game.
 */
#include "flow/DisconnectedPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/util/MasterGameplayRoot.h"
#include "flow/GameController.h"
#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/SceneRoots.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/FeatureConfig.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/localization/LocalizationManager.h"

namespace game {
namespace {

// The persistent scene as a game leaves it: the gameplay root with the
// localization manager inside it, the analytics object, the session manager
// and a leftover manager; the screen's own scene holds the popup.
class DisconnectedPopupTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FeatureConfig::SetServerEnabled(false);
        // Each scene has a single root with its own name, so finding that name proves which scene
        // was loaded.
        WriteFile("scenes/Splash.json", R"({"objects": [ {"name": "Splash Root"} ]})");
        WriteFile("scenes/Admin.json", R"({"objects": [ {"name": "Admin Root"} ]})");

        platform::GameObject* gameplay = platform::GameObject::Create("Master Gameplay");
        gameplay->AddComponent<MasterGameplayRoot>();
        platform::GameObject* localization = platform::GameObject::Create("Localization");
        // The localization manager hangs below the gameplay root, which the teardown destroys. It
        // survives only if it is detached first.
        localization->transform()->SetParent(gameplay->transform(), false);
        localization->AddComponent<LocalizationManager>();
        platform::GameObject* analytics = platform::GameObject::Create("Analytics");
        analytics->AddComponent<AnalyticsManager>();
        platform::GameObject::DontDestroyOnLoad(analytics);
        platform::GameObject* session = platform::GameObject::Create("Session");
        session->AddComponent<NakamaSessionManager>();
        // Stands for whatever else a game leaves behind: nothing protects it, so it must be
        // missing from the expected lists.
        platform::GameObject* leftover = platform::GameObject::Create("Leftover Manager");
        platform::GameObject::DontDestroyOnLoad(leftover);
        Frames(1);
    }
    // Without these resets the reason or the destroyed flag of one test, or of one table row,
    // would reach the next.
    void TearDown() override {
        GameController::SetDisconnectedType(DisconnectedType::None);
        GameController::SetIsDestroyed(false);
        GameController::SetMaintenanceEnds(platform::DateTime());
        FeatureConfig::SetServerEnabled(true);
        platform::Time::SetTimeScale(1.0f);
        NakamaSessionManager::SetForceDownload(false);
        EngineTest::TearDown();
    }

    DisconnectedPopup* OpenScreen(DisconnectedType reason) {
        GameController::SetDisconnectedType(reason);
        platform::GameObject* go = platform::GameObject::Create("Popup");
        // The object is inactive while it is put together, so the popup does not wake or start
        // before its panels are set. Activating it and running one frame then performs the
        // teardown and the choice by reason.
        go->SetActive(false);
        auto* popup = go->AddComponent<DisconnectedPopup>();
        disconnected = platform::GameObject::Create("Disconnected");
        maintenance = platform::GameObject::Create("Maintenance");
        timeLeft = maintenance->AddComponent<platform::Text>();
        for (platform::GameObject* panel : {disconnected, maintenance}) {
            panel->transform()->SetParent(go->transform(), false);
            // The panels start hidden except for None, where they start shown. A panel that is
            // visible for another reason was therefore switched on by the popup, and for None both
            // must still be visible because nothing touched them.
            panel->SetActive(reason == DisconnectedType::None);
        }
        popup->SetPanels(disconnected, maintenance, timeLeft);
        go->SetActive(true);
        Frames(1);
        return popup;
    }

    // The names are sorted, so the comparison does not depend on the order of the roots; the
    // expected lists are alphabetical for the same reason.
    static std::vector<std::string> PersistentRoots() {
        std::vector<std::string> names;
        const platform::Scene persistent(platform::SceneRoots::DontDestroyOnLoadHandle());
        for (platform::GameObject* root : persistent.GetRootGameObjects())
            names.push_back(root->name());
        std::sort(names.begin(), names.end());
        return names;
    }

    platform::GameObject* disconnected = nullptr;
    platform::GameObject* maintenance = nullptr;
    platform::Text* timeLeft = nullptr;
    platform::LogCapture log;  // the localization resources are not in the fixture
};

TEST_F(DisconnectedPopupTest, TheTeardownKeepsOnlyTheProtectedObjectsAndForAdminTheSession) {
    struct Case {
        DisconnectedType reason;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {DisconnectedType::None, {"Analytics", "Localization"}},
        {DisconnectedType::DeviceLogin, {"Analytics", "Localization"}},
        {DisconnectedType::GoToAdmin, {"Analytics", "Localization", "Session"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        // The framework prepares the fixture once per test, not per row. The first row takes down
        // that preparation, and the framework's own TearDown matches the last SetUp.
        TearDown();
        SetUp();
        OpenScreen(c.reason);
        EXPECT_TRUE(GameController::IsDestroyed());
        EXPECT_EQ(PersistentRoots(), c.kept);
        EXPECT_EQ(MasterGameplayRoot::Instance(), nullptr);
        ASSERT_NE(LocalizationManager::Instance(), nullptr);
        // Having no parent shows that the manager was moved out of the gameplay root before that
        // root was destroyed.
        EXPECT_EQ(LocalizationManager::Instance()->transform()->parent(), nullptr);
        EXPECT_NE(platform::GameObject::Find("Popup"), nullptr) << "the screen's scene stays";
    }
}

TEST_F(DisconnectedPopupTest, EachReasonShowsItsPanelOrLeavesForItsScene) {
    struct Case {
        DisconnectedType reason;
        bool disconnectedShown;
        bool maintenanceShown;
        const char* sceneAfter;  // null: the screen waits
    };
    // None and the unknown value 42 take the same path, which changes no panel; their rows differ
    // only because OpenScreen shows the panels for None.
    const Case cases[] = {
        {DisconnectedType::None, true, true, nullptr},
        {DisconnectedType::UserChanged, false, false, "Splash Root"},
        {DisconnectedType::DeviceLogin, true, false, nullptr},
        {DisconnectedType::Maintenance, false, true, nullptr},
        {DisconnectedType::GoToAdmin, false, false, "Admin Root"},
        {DisconnectedType::InitializationError, false, false, "Splash Root"},
        {static_cast<DisconnectedType>(42), false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        TearDown();
        SetUp();
        // The game is left paused on purpose, so the scale of 1 expected below can come only from
        // the popup.
        platform::Time::SetTimeScale(0.0f);
        OpenScreen(c.reason);
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
        EXPECT_EQ(NakamaSessionManager::ForceDownload(), c.reason == DisconnectedType::UserChanged)
            << "only a change of user takes the server's copy on the restart";
        // The panels are read before the further frames, because an exit loads another scene and
        // these pointers would not outlive the popup's own.
        EXPECT_EQ(disconnected->activeSelf(), c.disconnectedShown);
        EXPECT_EQ(maintenance->activeSelf(), c.maintenanceShown);
        // Three frames of 0.02 s are 0.06 s, well past the exit delay of 0.01 s.
        Frames(3, 0.02f);
        if (c.sceneAfter != nullptr) {
            EXPECT_NE(platform::GameObject::Find(c.sceneAfter), nullptr);
            // The way to the splash scene lowers the destroyed flag and the way to the admin scene
            // leaves it raised.
            EXPECT_EQ(GameController::IsDestroyed(), c.reason == DisconnectedType::GoToAdmin);
        } else {
            EXPECT_NE(platform::GameObject::Find("Popup"), nullptr);
        }
    }
}

TEST_F(DisconnectedPopupTest, TheReconnectButtonRestartsFromSplash) {
    // This reason shows a panel and waits, so the exit below comes from the button's handler
    // alone.
    DisconnectedPopup* popup = OpenScreen(DisconnectedType::DeviceLogin);
    popup->OnReconnectButton();
    EXPECT_FALSE(disconnected->activeSelf());
    Frames(3, 0.02f);
    EXPECT_NE(platform::GameObject::Find("Splash Root"), nullptr);
    EXPECT_FALSE(GameController::IsDestroyed());
}

// SetPanels is not called here, so the panels and the button can be reached only through the paths
// in the scene.
TEST_F(DisconnectedPopupTest, TheScreensSceneBindsItsPanelsAndReconnectButtonByPath) {
    WriteFile("scenes/Kicked Out Screen.json", R"({"objects": [
      { "name": "Disconnected Popup",
        "components": [ { "type": "DisconnectedPopup", "m_disconnected": "Disconnected",
                          "m_maintenance": "Maintenance",
                          "m_timeLeftText": "Maintenance/Time Left",
                          "m_reconnectButton": "Disconnected/Reconnect Button" } ],
        "children": [
          { "name": "Disconnected", "active": false,
            "children": [ { "name": "Reconnect Button", "components": [ { "type": "Button" } ] } ] },
          { "name": "Maintenance", "active": false,
            "children": [ { "name": "Time Left", "components": [ { "type": "Text" } ] } ] } ] } ]})");
    // Set before the scene is loaded, because the popup reads the reason in Start.
    GameController::SetDisconnectedType(DisconnectedType::DeviceLogin);
    ASSERT_TRUE(platform::SceneManager::LoadScene(GameController::KICKED_SCENE));
    Frames(1);
    platform::GameObject* panel = platform::GameObject::Find("Disconnected");
    ASSERT_NE(panel, nullptr);
    // The scene file has the panel inactive, so seeing it active proves that its path was
    // resolved.
    EXPECT_TRUE(panel->activeSelf());
    auto* button = panel->transform()
                       ->Find("Reconnect Button")
                       ->gameObject()
                       ->GetComponent<platform::Button>();
    // The click reaches the popup only if Awake found the button and subscribed to it.
    button->onClick.Invoke();
    Frames(3, 0.02f);
    EXPECT_NE(platform::GameObject::Find("Splash Root"), nullptr);
}

TEST_F(DisconnectedPopupTest, TheMaintenanceCountdownShowsMinutesAndSecondsOnceASecond) {
    const platform::DateTime now(2026, 5, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
    platform::Clock::SetUtcNow(now);
    struct Case {
        double secondsLeft;
        const char* shown;
    };
    // 61 minutes and 5 seconds give 01:05, since the text holds the minutes part without the
    // hours. Zero and -30 s both end at 00:00.
    const Case cases[] = {{61 * 60 + 5, "01:05"}, {59, "00:59"}, {0, "00:00"}, {-30, "00:00"}};
    DisconnectedPopup* popup = OpenScreen(DisconnectedType::Maintenance);
    for (const Case& c : cases) {
        GameController::SetMaintenanceEnds(now + platform::TimeSpan::FromSeconds(c.secondsLeft));
        popup->UpdateTimeLeft();
        EXPECT_EQ(timeLeft->text(), c.shown) << c.secondsLeft;
    }

    GameController::SetMaintenanceEnds(now + platform::TimeSpan::FromSeconds(10));
    popup->UpdateTimeLeft();
    platform::Time::SetTimeScale(0.0f);  // a paused game still counts down
    // Only the wall clock jumps here; the refresh waits for unscaled time, which the frames below
    // supply.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(2));
    // Five frames are 0.5 s, short of the one-second interval, so the old text stays although the
    // clock has moved on. Six more make 1.1 s, and the refresh then shows 10 - 2 = 8 seconds.
    Frames(5, 0.1f);
    EXPECT_EQ(timeLeft->text(), "00:10");
    Frames(6, 0.1f);
    EXPECT_EQ(timeLeft->text(), "00:08");
}

}  // namespace
}  // namespace game
