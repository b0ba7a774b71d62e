// Shared set-up of the task tests: a fixed device clock, preferences in a
// folder of the test's own, and the time manager the game creates at start.
#pragma once

#include <gtest/gtest.h>

#include "items/tasks/TimeManager.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"

namespace game::tasks_test {

inline const platform::DateTime kStart(2024, 5, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);

class ServerClockTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::Clock::SetUtcNow(kStart);
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::Application::SetPersistentDataPath({});
        platform::Clock::UseSystemClock();
    }

    static TimeManager* AddTimeManager(const char* name = "Time Manager") {
        platform::LogCapture quiet;
        return platform::GameObject::Create(name)->AddComponent<TimeManager>();
    }
    static void Advance(double seconds) {
        platform::Clock::Advance(platform::TimeSpan::FromSeconds(seconds));
    }
};

}  // namespace game::tasks_test
