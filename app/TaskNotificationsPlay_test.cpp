// Task notifications played headless in the shipped "City": the player
// allows notifications at the city's prompt, three tasks run (a research, a
// bunkhouse's construction, the survivor's own crafting), and
// sending the app to the background leaves one notification per task but
// the survivor's own with the device, each on the game's channel and due
// when its task ends; coming back removes them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CityPlayKit.h"
#include "app/PlayDriver.h"
#include "items/tasks/TaskData.h"
#include "items/tasks/TaskManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/LocalNotifications.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayer.h"
#include "save/OptionsData.h"
#include "services/notifications/NotificationsController.h"

namespace game {
namespace {

namespace p = play;
using platform::LocalNotifications;
using platform::NotificationIntent;

class TaskNotificationsPlayTest : public p::CityClockPlayTest {};

TEST_F(TaskNotificationsPlayTest, LeavingTheCityLeavesANotificationPerTaskAndReturningRemovesThem) {
    platform::PlayerPrefs::SetString("CONFIG_JSON", R"({"m_skipFtue": true})");
    ASSERT_TRUE(platform::SceneManager::LoadScene("Splash"));
    p::ArriveInCity("after the start");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(NotificationsController::Instance(), nullptr);
    EXPECT_TRUE(NotificationsController::Instance()->IsInitialized());
    ASSERT_EQ(LocalNotifications::Channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::Channels()[0].id, "Survival");

    // The city's prompt, accepted: this system needs no permission dialogue.
    ASSERT_TRUE(p::StepUntil([] { return p::OpenWindow(WindowTypes::DualOption) != nullptr; }, 300))
        << p::DescribeScreen();
    ASSERT_TRUE(p::Tap("Accept")) << p::DescribeScreen();
    ASSERT_TRUE(p::Player()->OptionsData().EnableNotifications());

    // The survivor researches the armory's next level, raises a bunkhouse
    // and carves a log of its own; the new city has no bench yet.
    const std::string survivor = p::Player()->PlayerId();
    TaskManager* tasks = TaskManager::Instance();
    ASSERT_NE(tasks, nullptr);
    tasks->CreateTask(ItemIds::ArmoryTechnologyLevel2, 1, survivor, 120.0, TaskStatus::Progress,
                      TaskTypes::Technology, 0);
    tasks->CreateTask(ItemIds::Bunkhouse1Level1, 1, survivor, 600.0, TaskStatus::Progress,
                      TaskTypes::Construction, 0);
    tasks->CreateTask(ItemIds::Wood1Log, 1, survivor, 30.0, TaskStatus::Progress,
                      TaskTypes::CraftingPlayer, 0);
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(60.0));
    p::Step(5);
    ASSERT_EQ(tasks->GetAllActiveTasks().size(), 3u);

    const platform::DateTime left = platform::Clock::Now();
    platform::Engine::SetApplicationPaused(true);
    const std::vector<NotificationIntent> scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u) << "none for the survivor's own crafting";
    struct Expected {
        double seconds;  // the task's remaining time, plus one
        const char* body;
    };
    const Expected expected[] = {{61.0, "Your Armory Technology 2 is ready"},
                                 {541.0, "Your Bunkhouse I Level 1 is ready"}};
    for (size_t i = 0; i < scheduled.size(); ++i) {
        SCOPED_TRACE(i);
        const NotificationIntent& shown = scheduled[i];
        EXPECT_EQ(shown.channel, "Survival");
        EXPECT_EQ(shown.notification.title, "Task completed!");
        EXPECT_EQ(shown.notification.text, expected[i].body);
        EXPECT_NEAR((shown.notification.fireTime - left).TotalSeconds(), expected[i].seconds, 1.0);
    }

    platform::Engine::SetApplicationPaused(false);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_TRUE(LocalNotifications::Displayed().empty());
    p::Step(10);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "City");
}

}  // namespace
}  // namespace game
