// Day and night played through two devices: two runs of the survivor
// program, each in a process and a data folder of its own, sign in to one
// survivor-devserver whose clock shows the middle of a game night, and both
// show the night in the city; once the server's clock has moved on to the
// next game day, both show the day.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/RunnerTestSupport.h"
#include "devserver/ServerClock.h"
#include "platform/io/Process.h"

namespace survivor::runner_test {
namespace {

class DayNightPlayTest : public RunnerShippedGameTest {
protected:
    // The server's clock starts `minute` minutes into the 40-minute game
    // cycle that holds the machine's clock, and runs on in real time, moved
    // on further by whatever the test adds to m_movedOnMs. It stays within
    // the hour around the machine's clock, which the devices check the
    // server's sign-in tokens against.
    void StartServerAtCycleMinute(int minute) {
        const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        constexpr int64_t CYCLE_MS = 40 * 60 * 1000;
        const int64_t startMs = nowMs - nowMs % CYCLE_MS + minute * 60 * 1000;
        std::string error;
        devserver::DevServerOptions o =
            devserver::testkit::LoopbackServer::Options(SERVER_KEY, HTTP_KEY);
        o.database = (root / "server.db").string();
        const auto origin = std::chrono::steady_clock::now();
        o.clock = devserver::ClockStartingAt(startMs, [this, origin] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - origin)
                       .count() +
                   m_movedOnMs.load();
        });
        ASSERT_TRUE(server.Start(o, error)) << error;
        port = server.Port();
    }

    // One device's run into the city: the survivor program in a process of
    // its own. The program is started, not forked from this process, whose
    // server threads may hold a lock that a forked copy would wait on for
    // ever.
    RunRecord DeviceRun(int device) {
        const std::string name = "device" + std::to_string(device);
        const std::filesystem::path logFile = root / (name + ".log");
        return RecordProgramRun(
            SURVIVOR_PROGRAM,
            {"run", "--server", "127.0.0.1:" + std::to_string(port), "--scene", "City", "--seconds",
             "30", "--seed", std::to_string(device), "--data", (root / name).string(), "--assets",
             options.assetsDir.string()},
            logFile);
    }

    std::atomic<int64_t> m_movedOnMs{0};
};

TEST_F(DayNightPlayTest, TwoDevicesShowTheServersNightAndThenItsDay) {
    // Minute 30 of a 40-minute cycle: the middle of a game night.
    StartServerAtCycleMinute(30);
    for (int device : {1, 2}) {
        SCOPED_TRACE("device " + std::to_string(device) + " by night");
        const RunRecord night = DeviceRun(device);
        EXPECT_EQ(night.exitCode, 0);
        EXPECT_NE(night.log.find("Game server: signed in as user "), std::string::npos);
        EXPECT_NE(night.log.find("Loaded scene 'City'"), std::string::npos) << night.log;
        EXPECT_NE(night.log.find("Time of day: Night, skin 'skins/Night'"), std::string::npos)
            << night.log;
        EXPECT_EQ(night.log.find("Time of day: Day"), std::string::npos);
    }

    // Ten minutes on: minute 0 of the next cycle, a game day.
    m_movedOnMs = 10 * 60 * 1000;
    for (int device : {1, 2}) {
        SCOPED_TRACE("device " + std::to_string(device) + " by day");
        const RunRecord day = DeviceRun(device);
        EXPECT_EQ(day.exitCode, 0);
        EXPECT_NE(day.log.find("Time of day: Day, skin 'skins/Day'"), std::string::npos) << day.log;
        EXPECT_EQ(day.log.find("Time of day: Night"), std::string::npos);
    }
}

}  // namespace
}  // namespace survivor::runner_test
