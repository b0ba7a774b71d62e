/*
 * Drives the controller through permission answers, start-up, deliveries, task scheduling and app
 * pauses, then reads the outcome back from LocalNotifications, a recording tracker and a log
 * capture. The fixture supplies a controllable clock, a main local player and one controller that
 * has not been initialised. Preferences, the main player and analytics are static state, so they
 * are reset on both sides of each test. Tests that need a clean or reloaded notification record
 * call LocalNotifications::Reset themselves.
 */
#include "services/notifications/NotificationsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/tasks/TaskData.h"
#include "items/tasks/TasksTestSupport.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalNotifications.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/localization/VantorLocalization.h"

namespace game {
namespace {

using platform::LocalNotifications;
using platform::NotificationIntent;
using testing::RecordingTracker;

class NotificationsControllerTest : public tasks_test::ServerClockTest {
protected:
    // The base fixture is set up first. The static state is then cleared before the new player
    // exists, and the tracker is attached before the controller can send anything.
    void SetUp() override {
        ServerClockTest::SetUp();
        platform::PlayerPrefs::ResetForTests();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        AnalyticsService::ResetForTests();
        AnalyticsService::Initialize(&tracker);
        AddTimeManager();
        player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        // From here on MainLocalPlayer() finds this player, which the tests rely on when they read
        // the option the controller has set.
        player->SetupPlayer(true, 0, "P", "p1", 1, 0.0f, Teams::None);
        controller =
            platform::GameObject::Create("Notifications")->AddComponent<NotificationsController>();
    }
    void TearDown() override {
        // The service was given the address of tracker, a member of this fixture, so it is reset
        // before the fixture goes away.
        AnalyticsService::ResetForTests();
        ServerClockTest::TearDown();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        platform::PlayerPrefs::ResetForTests();
    }

    // Uses the same lookup as the controller, so the two titles agree whatever text the lookup
    // returns with no language loaded.
    static std::string TaskTitle() {
        return VantorLocalization::Get("CRAFTING_NOTIFICATION_TITLE_KEY");
    }

    RecordingTracker tracker;
    SurvivorPlayer* player = nullptr;
    NotificationsController* controller = nullptr;
    // Looking keys up with no language loaded logs; these tests read no text.
    platform::LogCapture quiet;
};

// No options window is open in these cases, so every answer goes to analytics
// unless the request came from the settings.
TEST_F(NotificationsControllerTest, PermissionBranchesSetTheOptionAndReportTheAnswer) {
    using A = platform::PermissionAnswer;
    struct Case {
        const char* name;
        int sdkLevel;
        bool hasPermission;
        // The answer given if the system is asked. The rows that expect no request carry Denied,
        // so a stray request would turn the option off and fail the row.
        A answer;
        bool fromSettings;
        bool expectAsked;
        bool expectOption;
        bool expectEvent;  // "push_notif_popup" sent
        // Shows which path ran: the callback's own line where the system was asked, the level's
        // line where it was not.
        const char* logLine;
    };
    const Case cases[] = {
        {"granted", 33, false, A::Granted, false, true, true, true,
         "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionGranted"},
        {"denied", 33, false, A::Denied, false, true, false, true,
         "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionDenied"},
        {"denied for good", 34, false, A::DeniedAndDontAskAgain, false, true, false, true,
         "android.permission.POST_NOTIFICATIONS PermissionDeniedAndDontAskAgain"},
        // Already held: the option turns on and nothing is reported.
        {"already held", 33, true, A::Denied, false, false, true, false, "android version: 33"},
        {"older system", 32, false, A::Denied, false, false, true, true, "android version: 32"},
        {"older system from settings", 32, false, A::Denied, true, false, true, false,
         "android version: 32"},
        // From the settings with no options window open, the answer still
        // has nowhere to show but analytics.
        {"granted from settings", 33, false, A::Granted, true, true, true, true,
         "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionGranted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the count of permission requests again, so that the expected 1 or 0 belongs to
        // this row alone.
        LocalNotifications::Reset();
        platform::DeviceInfo::SetSdkLevel(c.sdkLevel);
        LocalNotifications::SetPermissionGranted(LocalNotifications::POST_NOTIFICATIONS,
                                                 c.hasPermission);
        LocalNotifications::SetPermissionAnswer(c.answer);
        // Starts from the opposite of the expected value; a path that forgot to set the option
        // would otherwise pass.
        player->OptionsData().SetEnableNotifications(!c.expectOption);
        // Events and log lines of the row before must not satisfy the checks of this one.
        tracker.Clear();
        quiet.Clear();

        controller->RequestNotificationPermission(c.fromSettings);

        // No frame runs between the call and the checks, so they count on the answer having
        // arrived before the request returns.
        EXPECT_EQ(LocalNotifications::PermissionRequests(), c.expectAsked ? 1 : 0);
        EXPECT_EQ(player->OptionsData().EnableNotifications(), c.expectOption);
        // The permission is held afterwards if it was held before or has just been granted:
        // "denied" gives false, "already held" stays true although its answer is Denied.
        EXPECT_EQ(
            LocalNotifications::HasUserAuthorizedPermission(LocalNotifications::POST_NOTIFICATIONS),
            c.hasPermission || (c.expectAsked && c.answer == A::Granted));
        EXPECT_TRUE(quiet.Contains(c.logLine));
        if (c.expectEvent) {
            ASSERT_EQ(tracker.keys, std::vector<std::string>{"push_notif_popup"});
            // In every row that reports, the number sent agrees with the option: 1 for on, 0 for
            // off.
            EXPECT_EQ(tracker.fields[0],
                      (AnalyticsFields{{"option_selected", int32_t{c.expectOption ? 1 : 0}}}));
        } else {
            EXPECT_TRUE(tracker.keys.empty());
        }
    }
}

TEST_F(NotificationsControllerTest, InitialisingCancelsWhatEarlierRunsLeftAndRegistersTheChannel) {
    // A run before this one left two notifications with the system: one
    // shown, one still to come.
    platform::LocalNotification shown;
    shown.title = "old";
    // A fire time 60 seconds in the past makes this the shown one; the copy below, 600 seconds
    // ahead, is the one still to come.
    shown.fireTime = platform::Clock::Now() - platform::TimeSpan::FromSeconds(60);
    LocalNotifications::SendNotification(shown, "Survival");
    platform::LocalNotification coming = shown;
    coming.fireTime = platform::Clock::Now() + platform::TimeSpan::FromSeconds(600);
    LocalNotifications::SendNotification(coming, "Survival");
    LocalNotifications::Reset();  // a new run reads the data folder's record
    // Both must have survived the reset, or the checks for empty lists further down would pass
    // with nothing to cancel.
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    ASSERT_EQ(LocalNotifications::Displayed().size(), 1u);

    controller->Initialize();

    EXPECT_TRUE(quiet.Contains("App was NOT launched from a notification."));
    // Initialize clears once, and the clearing makes these three calls in this order.
    EXPECT_EQ(LocalNotifications::CancelCalls(),
              (std::vector<std::string>{"all", "scheduled", "displayed"}));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_TRUE(LocalNotifications::Displayed().empty());
    ASSERT_EQ(LocalNotifications::Channels().size(), 1u);
    const platform::NotificationChannel& channel = LocalNotifications::Channels()[0];
    EXPECT_EQ(channel.id, "Survival");
    EXPECT_EQ(channel.name, "Default Channel");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, platform::NotificationImportance::Default);
    // The controller sets only the id, name, description and importance; these checks and the next
    // one cover values the channel has by default.
    EXPECT_FALSE(channel.canShowBadge || channel.enableLights || channel.enableVibration);
    EXPECT_EQ(channel.lockScreenVisibility, platform::LockScreenVisibility::Private);
    // No launch intent was set, so there is no opening to report.
    EXPECT_TRUE(tracker.keys.empty());
}

TEST_F(NotificationsControllerTest, OpeningTheAppFromATaskNotificationIsReported) {
    struct Case {
        const char* name;
        bool launched;  // at start, rather than delivered while running
        bool taskTitle;
        bool expectEvent;
    };
    const Case cases[] = {
        {"launched from a task's", true, true, true},
        {"launched from one in another language", true, false, false},
        {"delivered while running", false, true, true},
        {"another delivered while running", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // After the reset the row works with a controller of its own; the fixture's player and
        // controller pointers are not used again.
        platform::Engine::Reset();
        AnalyticsService::Initialize(&tracker);
        auto* notifications =
            platform::GameObject::Create("Notifications")->AddComponent<NotificationsController>();
        tracker.Clear();
        NotificationIntent intent;
        intent.id = 7;
        intent.channel = "Survival";
        // The id and channel are the same in every row, so the title alone decides whether the
        // opening is reported.
        intent.notification.title = c.taskTitle ? TaskTitle() : "Tâche terminée !";
        if (c.launched)
            LocalNotifications::SetLaunchIntent(intent);
        // A launch intent has to be set before this call, which reads it, and a delivery has to
        // follow it, because the handler is subscribed here.
        notifications->Initialize();
        if (!c.launched)
            LocalNotifications::Deliver(intent);
        if (c.expectEvent) {
            ASSERT_EQ(tracker.keys, std::vector<std::string>{"push_notif_enter"});
            // The reported id is the fixed text for tasks, not the intent's own id 7.
            EXPECT_EQ(tracker.fields[0],
                      (AnalyticsFields{{"push_notif_id", std::string("task_completed")}}));
        } else {
            EXPECT_TRUE(tracker.keys.empty());
        }
    }
}

TEST_F(NotificationsControllerTest, ATaskFiresWhenItEndsAndOneWhoseItemIsGoneIsSkipped) {
    // The database will know this one item only, which leaves the Stone1 task below without a
    // definition.
    testing::TestItemSO log({ItemIds::Wood1Log});
    auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
    database->SetItems({&log});
    database->Init();

    TaskData running(ItemIds::Wood1Log, 1, 100.0, TaskTypes::CraftingBench, "bench", 1);
    // Splits the ages: when the notifications are created, the first task is 30 + 20 = 50 seconds
    // old and those made after this line are 20.
    Advance(30.0);
    // Its item is in the database, so only its type can keep it from being scheduled. For the next
    // task it is the reverse: the type is allowed and only the item is missing.
    TaskData own(ItemIds::Wood1Log, 1, 30.0, TaskTypes::CraftingPlayer, "player", 2);
    TaskData gone(ItemIds::Stone1, 1, 30.0, TaskTypes::Construction, "builder", 3);
    // Ten seconds long and 20 seconds old at the calls, so it is over, yet it still gets a
    // notification.
    TaskData done(ItemIds::Wood1Log, 1, 10.0, TaskTypes::Melting, "furnace", 4);
    // Queued behind another: its whole length is still to come.
    TaskData queued(ItemIds::Wood1Log, 1, 80.0, TaskTypes::CraftingBench, "bench", 5);
    // A pending task does not use up its time, so the 20 seconds that follow leave its 80
    // untouched.
    queued.status = TaskStatus::Pending;
    Advance(20.0);

    controller->CreateTaskNotification(running);
    controller->CreateTaskNotification(own);
    controller->CreateTaskNotification(gone);
    controller->CreateTaskNotification(done);
    controller->CreateTaskNotification(queued);

    // The indexes below rely on the list keeping the order of the calls, not of the fire times:
    // running, done, queued.
    const std::vector<NotificationIntent> scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 3u) << "none for the player's own crafting nor the lost item";
    const platform::DateTime now = platform::Clock::Now();
    // 100 s with 50 s gone: 51 s; a finished task: 1 s; a queued one: 81 s.
    EXPECT_EQ((scheduled[0].notification.fireTime - now).TotalSeconds(), 51.0);
    EXPECT_EQ((scheduled[1].notification.fireTime - now).TotalSeconds(), 1.0);
    EXPECT_EQ((scheduled[2].notification.fireTime - now).TotalSeconds(), 81.0);
    for (const NotificationIntent& intent : scheduled) {
        EXPECT_EQ(intent.channel, "Survival");
        EXPECT_EQ(intent.notification.title, TaskTitle());
        EXPECT_EQ(intent.notification.smallIcon, "default_small_icon");
        EXPECT_EQ(intent.notification.largeIcon, "default_big_icon");
        EXPECT_EQ(intent.notification.intentData, "notification");
        EXPECT_EQ(intent.notification.color, platform::Color(1, 0, 0, 1));
        EXPECT_EQ(intent.notification.repeatInterval, 0.0);
        EXPECT_FALSE(intent.notification.shouldAutoCancel);
    }
    // The one warning comes from the task with the missing item; the player's own crafting is
    // passed over silently.
    EXPECT_EQ(quiet.Count(platform::LogType::Warning), 1u);
    EXPECT_TRUE(quiet.Contains(platform::LogType::Warning, "not in the item database"));

    // The record in the data folder holds them for the next run.
    EXPECT_TRUE(
        platform::File::Exists(platform::Application::persistentDataPath() / "notifications.json"));
    // Stands for a new run: the three counted next are those read back from the record.
    LocalNotifications::Reset();
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 3u);
}

TEST_F(NotificationsControllerTest, DebugLinesOnlyWhenAsked) {
    const NotificationsController::NotificationInfo info("T", "B");
    // Called directly with a ready title and body, so neither a task nor an item database is
    // needed.
    controller->CreateNotification(info, 5);
    EXPECT_FALSE(quiet.Contains("[Notification Controller]"));
    controller->SetShowLogs(true);
    controller->CreateNotification(info, 5);
    EXPECT_TRUE(quiet.Contains(
        "[Notification Controller] Create Notification with Title: T/nBody : B/nwhich will fire "
        "in 5 seconds"));
    // Both calls scheduled a notification: the switch changes the logging and nothing else.
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 2u);
}

TEST_F(NotificationsControllerTest, LeavingSchedulesNothingWithoutAPlayerOrWithTheOptionOff) {
    Frames(1);  // the app's events reach components that have started
    // The row with a player has to come first, because the other one removes the main player and
    // nothing puts it back.
    for (bool withPlayer : {true, false}) {
        SCOPED_TRACE(withPlayer);
        if (!withPlayer)
            SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        else
            player->OptionsData().SetEnableNotifications(false);
        platform::Engine::SetApplicationPaused(true);
        EXPECT_TRUE(LocalNotifications::Scheduled().empty());
        // Each return makes three cancel calls and leaving makes none, so the two rows add up to
        // the 6 expected below.
        platform::Engine::SetApplicationPaused(false);
    }
    // Returning cancels everything, even with nothing scheduled.
    EXPECT_EQ(LocalNotifications::CancelCalls().size(), 6u);
}

TEST_F(NotificationsControllerTest, TheFirstControllerStaysRegistered) {
    // The fixture's controller was added earlier, so this one's Awake finds the reference taken
    // and leaves it alone.
    platform::GameObject::Create("Other")->AddComponent<NotificationsController>();
    EXPECT_EQ(NotificationsController::Instance(), controller);
    EXPECT_NE(platform::GameObject::Find("Other"), nullptr) << "the second one stays";
}

}  // namespace
}  // namespace game
