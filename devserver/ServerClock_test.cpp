/*
 * Checks that ParseUtcTime takes a UTC date and time with or without the trailing Z and refuses
 * malformed text and dates that do not exist, and that a clock from ClockStartingAt follows an
 * elapsed-time function handed to it, so the test need not wait.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "devserver/ServerClock.h"

namespace devserver {
namespace {

TEST(ServerClockTest, AStartTimeIsReadAsUtcAndAnythingElseIsRefused) {
    struct Case {
        const char* text;
        bool ok;
        int64_t epochMs;
    } cases[] = {
        {"2027-01-01T00:30:00Z", true, 1798763400000},
        {"2027-01-01T00:30:00", true, 1798763400000},
        {"1970-01-01T00:00:00Z", true, 0},
        {"2024-02-29T23:59:59Z", true, 1709251199000},
        {"2023-02-29T00:00:00Z", false, 0},
        {"2027-01-01 00:30:00", false, 0},
        {"2027-01-01T24:00:00Z", false, 0},
        {"2027-01-01T00:30:00+02", false, 0},
        {"2027-01-01T00:30:00ZZ", false, 0},
        {"00:30", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        int64_t ms = -1;
        std::string error;
        EXPECT_EQ(ParseUtcTime(c.text, ms, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ms, c.epochMs) << c.text;
        } else {
            EXPECT_NE(error.find(c.text), std::string::npos) << "the error names the text";
        }
    }
}

TEST(ServerClockTest, TheClockShowsTheStartAndMovesOnWithRealTime) {
    // Starts at 5000 rather than 0 so the first expectation proves the clock subtracts the elapsed
    // value it began with; a plain sum would show 1798763405000.
    int64_t elapsed = 5000;
    const auto clock = ClockStartingAt(1798763400000, [&elapsed] { return elapsed; });
    EXPECT_EQ(clock(), 1798763400000);
    elapsed += 600000;
    EXPECT_EQ(clock(), 1798763400000 + 600000);
}

}  // namespace
}  // namespace devserver
