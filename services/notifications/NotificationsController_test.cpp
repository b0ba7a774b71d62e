#include "services/notifications/NotificationsController.h"
#include "services/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsService.h"

namespace game {
namespace {

using testing::RecordingTracker;

class NotificationsControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        AnalyticsService::ResetForTests();
        AnalyticsService::Initialize(&tracker);
        NotificationsController::Instance().ResetForTests();
        player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "P", "p1", 1, 0.0f, Teams::None);
    }
    void TearDown() override {
        NotificationsController::Instance().ResetForTests();
        AnalyticsService::ResetForTests();
        EngineTest::TearDown();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
    }

    RecordingTracker tracker;
    SurvivorPlayer* player = nullptr;
};

// No options window is open in these cases, so every answer goes to analytics
// unless the request came from the settings.
TEST_F(NotificationsControllerTest, PermissionBranchesSetTheOptionAndReportTheAnswer) {
    using A = NotificationPermissionAnswer;
    struct Case {
        const char* name;
        int sdkLevel;
        bool hasPermission;
        A answer;
        bool fromSettings;
        bool expectAsked;
        bool expectOption;
        bool expectEvent;  // "push_notif_popup" sent
    };
    const Case cases[] = {
        {"granted", 33, false, A::Granted, false, true, true, true},
        {"denied", 33, false, A::Denied, false, true, false, true},
        {"denied for good", 34, false, A::DeniedAndDontAskAgain, false, true, false, true},
        {"already held", 33, true, A::Denied, false, false, true, true},
        {"older system", 32, false, A::Denied, false, false, true, true},
        {"older system from settings", 32, false, A::Denied, true, false, true, false},
        // From the settings with no options window open, the answer still
        // has nowhere to show but analytics.
        {"granted from settings", 33, false, A::Granted, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationsController& notifications = NotificationsController::Instance();
        notifications.ResetForTests();
        notifications.SetSdkLevel(c.sdkLevel);
        notifications.SetHasPermission(c.hasPermission);
        notifications.SetPermissionAnswer(c.answer);
        player->OptionsData().SetEnableNotifications(!c.expectOption);
        tracker.keys.clear();
        tracker.fields.clear();

        notifications.RequestNotificationPermission(c.fromSettings);

        EXPECT_EQ(notifications.PermissionRequests(), c.expectAsked ? 1 : 0);
        EXPECT_EQ(player->OptionsData().EnableNotifications(), c.expectOption);
        EXPECT_EQ(notifications.HasPermission(), c.hasPermission || c.answer == A::Granted);
        if (c.expectEvent) {
            ASSERT_EQ(tracker.keys, std::vector<std::string>{"push_notif_popup"});
            EXPECT_EQ(tracker.fields[0],
                      (AnalyticsFields{{"option_selected", int32_t{c.expectOption ? 1 : 0}}}));
        } else {
            EXPECT_TRUE(tracker.keys.empty());
        }
    }
}

TEST_F(NotificationsControllerTest, AnAppStartFromATaskNotificationIsReportedOnce) {
    for (bool fromNotification : {false, true}) {
        SCOPED_TRACE(fromNotification);
        tracker.Clear();
        NotificationsController& notifications = NotificationsController::Instance();
        notifications.ResetForTests();
        notifications.SetAppStartedFromNotification(fromNotification);
        notifications.Initialize();
        if (fromNotification) {
            ASSERT_EQ(tracker.keys, std::vector<std::string>{"push_notif_enter"});
            EXPECT_EQ(tracker.fields[0],
                      (AnalyticsFields{{"push_notif_id", std::string("task_completed")}}));
        } else {
            EXPECT_TRUE(tracker.keys.empty());
        }
    }
}

TEST_F(NotificationsControllerTest, AHeldPermissionIsNotAskedForAgain) {
    NotificationsController& notifications = NotificationsController::Instance();
    notifications.SetSdkLevel(33);
    notifications.SetPermissionAnswer(NotificationPermissionAnswer::Granted);
    notifications.RequestNotificationPermission(false);
    notifications.SetPermissionAnswer(NotificationPermissionAnswer::Denied);
    notifications.RequestNotificationPermission(false);
    EXPECT_EQ(notifications.PermissionRequests(), 1);
    EXPECT_TRUE(player->OptionsData().EnableNotifications());
}

}  // namespace
}  // namespace game
