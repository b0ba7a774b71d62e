#include "platform/time/FramePacing.h"

#include <gtest/gtest.h>

#include "platform/time/Engine.h"

namespace platform {
namespace {

class FramePacingTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(FramePacingTest, AnIntervalDrawsEveryNthFrameAndTheResetDrawsEveryFrameAgain) {
    const struct {
        int interval;
        int frames;
        int64_t drawn;
    } cases[] = {{1, 10, 10}, {2, 10, 5}, {3, 9, 3}, {0, 4, 4}, {-2, 4, 4}};
    for (const auto& c : cases) {
        Engine::Reset();
        FramePacing::SetRenderFrameInterval(c.interval);
        Engine::RunFrames(c.frames, 0.02f);
        EXPECT_EQ(FramePacing::framesDrawn(), c.drawn) << c.interval;
    }
    FramePacing::SetTargetFrameRate(30);
    FramePacing::SetVSyncCount(2);
    Engine::Reset();
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1);
    EXPECT_EQ(FramePacing::framesDrawn(), 0);
    EXPECT_EQ(FramePacing::targetFrameRate(), -1);
    EXPECT_EQ(FramePacing::vSyncCount(), 0);
}

}  // namespace
}  // namespace platform
