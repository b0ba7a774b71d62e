// Main of every test binary.
#include <gtest/gtest.h>

#include "platform/time/Clock.h"

namespace {

// Every test starts on the same fixed date, so no result depends on when the
// suite runs or on a second passing between two reads. A test that needs
// other dates sets or advances the clock itself.
class FixedClock : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 1, 15, 9, 30, 0, 0, platform::DateTimeKind::Utc));
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FixedClock);
    return RUN_ALL_TESTS();
}
