#include "platform/log/Debug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

using namespace platform;

TEST(LogCaptureTest, InnermostCaptureRecordsAndOuterResumesAfter) {
    LogCapture outer;
    Debug::LogWarning("[WARNING] first");
    {
        LogCapture inner;
        Debug::LogError("[ERROR] second");
        EXPECT_TRUE(inner.Contains(LogType::Error, "second"));
        EXPECT_FALSE(inner.Contains("first"));
    }
    Debug::Log("third");
    EXPECT_EQ(outer.Entries().size(), 2u);
    EXPECT_FALSE(outer.Contains("second"));
    EXPECT_EQ(outer.Count(LogType::Warning), 1u);
    EXPECT_FALSE(outer.Contains(LogType::Error, "first"));
}

namespace {

// Runs with what a test's console echo shows; the console settings go back
// to their defaults afterwards.
class ConsoleTest : public ::testing::Test {
protected:
    void TearDown() override {
        Debug::SetShowVerbose(false);
        Debug::SetConsolePrefix({});
    }
    template <class F>
    static std::string Shown(F&& write) {
        testing::internal::CaptureStderr();
        write();
        return testing::internal::GetCapturedStderr();
    }
};

}  // namespace

TEST_F(ConsoleTest, VerboseEntriesAreAlwaysCapturedAndShownOnlyWhenAsked) {
    LogCapture log(true);
    const auto write = [] {
        Debug::Log("plain");
        Debug::LogVerbose("detail");
        Debug::LogWarning("[WARNING] warned");
    };
    EXPECT_EQ(Shown(write), "plain\n[WARNING] warned\n");
    Debug::SetShowVerbose(true);
    EXPECT_EQ(Shown(write), "plain\ndetail\n[WARNING] warned\n");

    ASSERT_EQ(log.Entries().size(), 6u);
    EXPECT_EQ(log.Entries()[1].type, LogType::Log);
    EXPECT_TRUE(log.Entries()[1].verbose);
    EXPECT_FALSE(log.Entries()[0].verbose);
    EXPECT_TRUE(log.Contains(LogType::Log, "detail"));
    Debug::SetMuted(true);
    EXPECT_EQ(Shown(write), "");
    Debug::SetMuted(false);
}

// The prefix is asked for at each entry, goes before each of its lines (an
// empty line gets it without the space), and captures keep the text as given.
TEST_F(ConsoleTest, ThePrefixGoesBeforeEveryLineOnTheConsoleOnly) {
    LogCapture log(true);
    int entries = 0;
    Debug::SetConsolePrefix([&entries] { return "[00:0" + std::to_string(++entries) + "]"; });
    EXPECT_EQ(Shown([] {
                  Debug::Log("<b>one</b>\ntwo");
                  Debug::LogError("[ERROR] three\n");
              }),
              "[00:01] one\n[00:01] two\n[00:02] [ERROR] three\n[00:02]\n");
    EXPECT_EQ(log.Entries()[0].message, "<b>one</b>\ntwo");

    Debug::SetConsolePrefix([] { return std::string(); });
    EXPECT_EQ(Shown([] { Debug::Log("bare"); }), "bare\n");
}

TEST(ConsoleTimePrefixTest, GameTimeReadsAsWholeMinutesAndSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "[00:00]"},      {0.999, "[00:00]"},
        {59.99, "[00:59]"},    {60.0, "[01:00]"},
        {754.5, "[12:34]"},    {7384.0, "[123:04]"},
        {-3.0, "[00:00]"},     {NAN, "[00:00]"},
        {INFINITY, "[00:00]"}, {1e300, "[16666666666666:40]"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ConsoleTimePrefix(seconds), text) << seconds;
}
