/*
 * Checks the registry through its public methods, without an engine fixture. Each test builds its
 * own registries, so only NO_ERRORS is shared, and it has to be still empty after attempts to fill
 * it.
 */
#include "core/errors/ErrorRegistry.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

TEST(ErrorRegistryTest, RecycleEmptiesTheListButKeepsTheContext) {
    ErrorRegistry r;
    EXPECT_FALSE(r.HasErrors());
    r.SetupContext("Play sequence");
    r.AddError(1, "a");
    r.Recycle(false);
    EXPECT_FALSE(r.HasErrors());
    EXPECT_EQ(r.ErrorCount(), 0);
    EXPECT_EQ(r.Context(), "Play sequence");
}

TEST(ErrorRegistryTest, ReportListsHeaderAndEntries) {
    ErrorRegistry r;
    r.AddError(7, "x");
    EXPECT_EQ(r.ToString(),
              "[ERROR] Errors Found: 1 Context:  expand this error to read details.\nErrorCode: 7 "
              "Description: x \n");
    EXPECT_EQ(r.GetError(0).ToString(), "[ERROR] Code: 7, Description: x");
}

TEST(ErrorRegistryTest, CountsByCodeClampsReadsAndMergesInOrder) {
    ErrorRegistry r;
    r.AddError(0, "first");
    r.AddError(2, "second");
    r.AddError(0, "third");
    // Starts at -1 so that the later 2 and 0 prove the count is written on both outcomes.
    int n = -1;
    EXPECT_TRUE(r.HasErrors(0, n));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(r.HasErrors(5, n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(r.GetError(-3).Description, "first");
    EXPECT_EQ(r.GetError(99).Description, "third");

    ErrorRegistry other, empty;
    other.AddError(9, "later");
    other.Merge(empty);
    EXPECT_EQ(other.ErrorCount(), 1);
    // One entry plus three gives indexes 0 to 3: the 9 stays in front and "third" lands at 3.
    other.Merge(r);
    EXPECT_EQ(other.GetError(0).Code, 9);
    EXPECT_EQ(other.GetError(3).Description, "third");
    EXPECT_EQ(r.ErrorCount(), 3) << "the merged registry is unchanged";
    r.Merge(r);
    EXPECT_EQ(r.ErrorCount(), 6);
}

TEST(ErrorRegistryTest, LoggedEntryIsWrittenBeforeItIsAddedAndSharedRegistryStaysEmpty) {
    LogCapture log;
    ErrorRegistry r;
    r.AddError(ErrorEntry(0, "Executer can't be null"), true);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] Code: 0, Description: Executer can't be null"));
    EXPECT_EQ(r.ErrorCount(), 1);

    ErrorRegistry::NO_ERRORS().AddError(3, "must not stick");
    // r holds one entry here, which matters: merging an empty registry returns before the refusal
    // is reached.
    ErrorRegistry::NO_ERRORS().Merge(r);
    EXPECT_FALSE(ErrorRegistry::NO_ERRORS().HasErrors());
    EXPECT_EQ(ErrorRegistry::NO_ERROR.Code, -1);
    EXPECT_EQ(ErrorRegistry::NO_ERROR.Description, "NO ERROR");
}
