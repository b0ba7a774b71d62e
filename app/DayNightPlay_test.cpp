// Day and night played through two devices: two runs of the shipped game,
// each in a process and a data folder of its own, sign in to one
// survivor-devserver whose clock shows the middle of a game night, and both
// show the night in the city; once the server's clock has moved on to the
// next game day, both show the day.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "app/RunnerTestSupport.h"
#include "devserver/ServerClock.h"

namespace survivor::runner_test {
namespace {

class DayNightPlayTest : public RunnerShippedGameTest {
protected:
    // The server's clock starts at `utc` and runs on in real time, moved on
    // further by whatever the test adds to m_movedOnMs.
    void StartServerAt(const char* utc) {
        int64_t startMs = 0;
        std::string error;
        ASSERT_TRUE(devserver::ParseUtcTime(utc, startMs, error)) << error;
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

    // One device's run into the city, in a process of its own.
    RunRecord DeviceRun(int device) {
        survivor::RunOptions run = options;
        run.server = "127.0.0.1:" + std::to_string(port);
        run.scene = "City";
        run.seconds = 30.0;
        run.seed = device;
        run.dataDir = root / ("device" + std::to_string(device));
        return RecordRunInChild(run, root / ("device" + std::to_string(device) + ".log"));
    }

    std::atomic<int64_t> m_movedOnMs{0};
};

TEST_F(DayNightPlayTest, TwoDevicesShowTheServersNightAndThenItsDay) {
    // Minute 30 of a 40-minute cycle: the middle of a game night.
    StartServerAt("2027-01-01T00:30:00Z");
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
