// Epoch conversions at their edges and dictionaries as one line of text.
#include "online/ServerExt.h"

#include <gtest/gtest.h>

#include <limits>

using game::ServerExt;
using platform::DateTime;
using platform::TimeSpan;

// The largest input would overflow if it were multiplied into ticks before the range check, so it
// shows that the check comes first.
TEST(ServerExtTest, ToDateTimeCountsFromTheEpochAndClampsBothEnds) {
    struct Case {
        int64_t ms;
        DateTime expected;
    };
    const Case cases[] = {
        {0, DateTime::UnixEpoch()},
        {-1, DateTime::UnixEpoch()},
        {std::numeric_limits<int64_t>::min(), DateTime::UnixEpoch()},
        {1'700'000'000'123, DateTime(2023, 11, 14, 22, 13, 20, 123, platform::DateTimeKind::Utc)},
        {std::numeric_limits<int64_t>::max(), DateTime::MaxValue()},
    };
    for (const Case& c : cases) {
        const DateTime got = ServerExt::ToDateTime(c.ms);
        // Ticks and kind are checked apart: the clamped results must be UTC as well, whatever kind
        // the expected value carries.
        EXPECT_EQ(got.Ticks(), c.expected.Ticks()) << c.ms;
        EXPECT_EQ(got.Kind(), platform::DateTimeKind::Utc) << c.ms;
    }
}

TEST(ServerExtTest, ToEpochTruncatesTowardZero) {
    const DateTime epoch = DateTime::UnixEpoch();
    // A tick is 100 ns, so 10,000 make a millisecond: 19,000 ticks are 1.9 ms and give 1. For
    // -19,000 the result is -1, where rounding down would give -2.
    EXPECT_EQ(ServerExt::ToEpoch(epoch.Add(TimeSpan(19'000))), 1) << "1.9 ms";
    EXPECT_EQ(ServerExt::ToEpoch(epoch.Add(TimeSpan(9'999))), 0);
    EXPECT_EQ(ServerExt::ToEpoch(epoch.Add(TimeSpan(-19'000))), -1) << "before the epoch";
    EXPECT_EQ(ServerExt::ToEpoch(ServerExt::ToDateTime(1'700'000'000'123)), 1'700'000'000'123);
}

TEST(ServerExtTest, ToStringKeyValueJoinsEntriesInOrder) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // nlohmann::json keeps object keys sorted, so "f" comes out first although the input begins
    // with "name". Booleans read True and False, and a null leaves nothing after its colon.
    const Case cases[] = {
        {"null", ""},
        {"{}", ""},
        {"[1,2]", ""},
        {R"({"a":"x"})", "a: x"},
        {R"({"name":"Ann","rank":3,"ok":true,"no":false,"f":1.5,"n":null})",
         "f: 1.5, n: , name: Ann, no: False, ok: True, rank: 3"},
        {R"({"nested":{"k":"v"},"list":[1,"two"]})", R"(list: [1,"two"], nested: {"k":"v"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerExt::ToStringKeyValue(nlohmann::json::parse(c.json)), c.expected) << c.json;
}

// The last row is one more than the largest int64_t, so it must be refused and not wrap round.
TEST(ServerExtTest, ParseInt64TakesOnlyAWholeDecimalText) {
    struct Case {
        const char* text;
        bool parses;
        int64_t value;
    };
    const Case cases[] = {
        {"1700000000000", true, 1'700'000'000'000},
        {"-5", true, -5},
        {"", false, 0},
        {" 5", false, 0},
        {"+5", false, 0},
        {"5ms", false, 0},
        {"9223372036854775808", false, 0},
    };
    for (const Case& c : cases) {
        int64_t value = 0;
        EXPECT_EQ(ServerExt::ParseInt64(c.text, value), c.parses) << c.text;
        // For refused texts the value column is only a filler, as the output is not part of the
        // result then.
        if (c.parses) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
