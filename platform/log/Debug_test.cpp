#include "platform/log/Debug.h"

#include <gtest/gtest.h>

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
