#include "items/tasks/TimeManager.h"

#include <gtest/gtest.h>

#include <string>

#include "items/tasks/TasksTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

using namespace game;
using game::tasks_test::kStart;
using platform::DateTime;
using platform::LogCapture;
using platform::LogType;
using platform::TimeSpan;

namespace {

class TimeManagerTest : public tasks_test::ServerClockTest {};

}  // namespace

TEST_F(TimeManagerTest, StartsOnlineFromTheDeviceClockAndStoresAZeroOffset) {
    LogCapture log;
    auto* time = platform::GameObject::Create("Time Manager")->AddComponent<TimeManager>();
    EXPECT_EQ(TimeManager::Instance(), time);
    EXPECT_TRUE(time->IsInitialized());
    EXPECT_EQ(time->GetServerTime(), kStart);
    EXPECT_EQ(time->GetServerTime().Kind(), platform::DateTimeKind::Utc);
    EXPECT_EQ(platform::PlayerPrefs::GetString(TimeManager::OFFSET_KEY), "00:00:00");
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "<color=green>[TimeManager]: Online Init, Server Time: 01/05/2024 "
                             "12:00:00, Plugin Time: 01/05/2024 12:00:00, Offset: "
                             "00:00:00</color>"));

    platform::PlayerPrefs::ResetForTests();
    EXPECT_EQ(platform::PlayerPrefs::GetString(TimeManager::OFFSET_KEY), "00:00:00")
        << "written to storage at once";
}

TEST_F(TimeManagerTest, ServerTimeMovesWithTheDeviceClockWhateverTheGameTime) {
    TimeManager* time = AddTimeManager();
    platform::Time::SetTimeScale(0.0f);
    const DateTime before = time->GetServerTime();
    Advance(1.0);
    Frames(3);
    EXPECT_EQ(time->GetServerTime() - before, TimeSpan::FromSeconds(1.0)) << "paused";

    Advance(-3600.0);
    EXPECT_EQ(time->GetServerTime(), kStart + TimeSpan::FromSeconds(1.0 - 3600.0))
        << "the clock set back an hour takes server time back with it";
}

TEST_F(TimeManagerTest, AnOnlineStartKeepsTheServerOffset) {
    TimeManager* time = AddTimeManager();
    LogCapture quiet;
    time->Initialize(kStart + TimeSpan(2, 0, 0));
    Advance(10.5);
    EXPECT_EQ(time->GetServerTime(), kStart + TimeSpan(2, 0, 0) + TimeSpan::FromSeconds(10.5));
    EXPECT_EQ(platform::PlayerPrefs::GetString(TimeManager::OFFSET_KEY), "02:00:00");
}

TEST_F(TimeManagerTest, AnOfflineStartEstimatesFromTheStoredOffset) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        bool initialised;
        TimeSpan offset;
        const char* error;
    };
    const Case cases[] = {
        {nullptr, false, {}, "We are offline and have no server offset data!"},
        {"", false, {}, "We are offline and have no server offset data!"},
        {"01:30:00", true, TimeSpan(1, 30, 0), nullptr},
        {"-1.02:03:04.5000000", true, -TimeSpan(1, 2, 3, 4, 500), nullptr},
        {"00:00:00.0004321", true, TimeSpan(4321), nullptr},
        {"not a span", false, {}, "Failed to parse time span: not a span"},
        {"25:00:00", false, {}, "Failed to parse time span: 25:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(absent)");
        TimeManager* time = AddTimeManager();
        time->SetIsInitialized(false);
        if (c.stored != nullptr)
            platform::PlayerPrefs::SetString(TimeManager::OFFSET_KEY, c.stored);
        else
            platform::PlayerPrefs::DeleteKey(TimeManager::OFFSET_KEY);
        LogCapture log;
        time->Initialize(DateTime::MinValue());
        EXPECT_EQ(time->IsInitialized(), c.initialised);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.error));
            EXPECT_EQ(time->GetServerTime(), platform::Clock::UtcNow()) << "the device time";
        } else {
            EXPECT_EQ(time->GetServerTime(), kStart + c.offset);
            EXPECT_TRUE(log.Contains(LogType::Log, "Offline Init, Server Time (Estimated): "));
        }
        platform::Object::DestroyImmediate(time->gameObject());
    }
}

TEST_F(TimeManagerTest, ASecondManagerDestroysItsOwnObject) {
    TimeManager* first = AddTimeManager("First");
    const platform::Ref<platform::GameObject> second = AddTimeManager("Second")->gameObject();
    EXPECT_EQ(TimeManager::Instance(), first);
    Frames(1);
    EXPECT_FALSE(second) << "destroyed at the end of its first frame";
    EXPECT_EQ(TimeManager::Instance(), first);
    platform::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(TimeManager::Instance(), nullptr);
}
