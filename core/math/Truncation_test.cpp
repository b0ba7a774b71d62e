#include "core/math/Truncation.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

TEST(TruncationTest, TowardZeroHeldAtTheRangeAndZeroForWhatIsNotANumber) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {3e12, std::numeric_limits<int>::max()},
        {-3e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncatedInt(c.value), c.expected) << c.value;
}

TEST(TruncationTest, Low16KeepsTheWrappedWholePart) {
    const struct {
        float value;
        int16_t expected;
    } cases[] = {
        {12.7f, 12},
        {-12.7f, -12},
        {32768.0f, -32768},
        {65537.5f, 1},
        {-65537.0f, -1},
        {std::numeric_limits<float>::infinity(), 0},
        {std::nanf(""), 0},
        // Either side of the int range, where the exact conversion gives way
        // to the remainder.
        {2147483520.0f, -128},
        {-2147483520.0f, 128},
        {2147483648.0f, 0},
        {-2147483648.0f, 0},
        {3e9f, 24064},
        {-3e9f, -24064},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncatedLow16(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace game
