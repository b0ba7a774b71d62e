// The automatic play with a trap in the bag: in its first mission level it
// readies the trap on the secondary slot through the inventory window and
// places it with the trap's button and the attack button, as a player does,
// then plays on with no warning or error.
#include <gtest/gtest.h>

#include <string>

#include "app/RunnerTestSupport.h"
#include "app/testing/SeedSave.h"
#include "platform/log/Debug.h"

namespace survivor {
namespace {

using AutoplayTrapPlayTest = runner_test::RunnerShippedGameTest;

TEST_F(AutoplayTrapPlayTest, ATrapInTheBagIsReadiedAndPlacedInTheFirstMissionLevel) {
    seed::SeedOptions seeded;
    seeded.assetsDir = options.assetsDir;
    seeded.dataDir = options.dataDir;
    seeded.items = {{game::ItemIds::SpikeTrap, 1}};
    seeded.seed = 1;
    std::string error;
    {
        platform::LogCapture quiet;
        ASSERT_EQ(seed::SeedSave(seeded, error), 0) << error;
    }
    options.scene = "City";
    options.autoplay = true;
    options.seed = 1;
    options.seconds = 240.0;
    platform::LogCapture log;
    bool placed = false;
    int framesAfter = 0;
    // A few seconds of play after the placement: the survivor plays on.
    options.afterFrame = [&] {
        placed = placed || log.Contains("Autoplay: places SpikeTrap at (");
        return placed && ++framesAfter > 300;
    };
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Autoplay: readies SpikeTrap in the secondary slot"));
    EXPECT_TRUE(placed);
    for (const platform::LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.type, platform::LogType::Log) << entry.message;
}

}  // namespace
}  // namespace survivor
