/*
 * Checks composite formatting and the single-value ToString functions against exact expected
 * strings. Most tests build a table of cases in which C runs Format at once and keeps the pattern,
 * the result and the expected text; ExpectAll then compares them. Two small types in their own
 * namespace exercise the routes by which a user type supplies its text. The locale test changes
 * process-wide state and has to put it back before it ends, while the other tests share only
 * constants.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

using namespace platform;

namespace game {
// Has to stay in the same namespace as its ToString, because MakeArg finds that overload by
// argument-dependent lookup alone.
struct Cell {
    int x = 0;
    int y = 0;
};
// Calls Format again from inside an outer Format. The finished text goes into the outer call's
// storage slot, so alignment pads it as a whole: Cell{3, 4} under {0,10} gives four spaces and
// then "(3, 4)".
std::string ToString(const Cell& c) {
    return Format("({0}, {1})", c.x, c.y);
}

// The free ToString beside it takes a Cell, to which this type does not convert, so MakeArg falls
// through to its member branch. A free overload accepting Named would be picked first and leave
// that branch untested.
struct Named {
    std::string ToString() const { return "named"; }
};
}  // namespace game

namespace {

// Owns its three strings, since the arguments and any ToString storage may be gone by the time the
// comparison runs.
struct Case {
    std::string pattern;
    std::string got;
    std::string want;
};

// Taking the arguments by const reference keeps literals and char buffers as arrays, so they reach
// MakeArg's array branch instead of decaying to pointers.
template <class... Args>
Case C(std::string_view pattern, std::string_view want, const Args&... args) {
    return {std::string(pattern), Format(pattern, args...), std::string(want)};
}

// EXPECT_EQ does not stop the test, so one wrong case still lets the rest of the table report. The
// pattern is printed to tell which row failed.
void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << "pattern: " << c.pattern;
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
// Its magnitude, 9223372036854775808, does not fit in int64_t, so formatting that simply negates
// the value would overflow.
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

}  // namespace

// In "{{{0}}}" the first closing brace ends the placeholder and the next two make a literal one.
// After a colon the pairing comes first: in "{0:0}}}" the first two braces belong to the format
// string and the third closes it.
TEST(FormatTest, PlaceholdersEscapesAndAlignment) {
    ExpectAll({
        C("{0} {1} {0}", "a 2 a", "a", 2),
        C("{{0}} {{{0}}}", "{0} {5}", 5),
        C("no placeholders }} {{", "no placeholders } {"),
        C("[{0,3}]", "[  7]", 7),
        C("[{0,-5}]", "[ab   ]", "ab"),
        C("[{0,8:F2}]", "[    3.14]", 3.14159),
        C("[{0,-8:N0}|]", "[12,345  |]", 12345),
        C("[{0,2}]", "[long]", "long"),
        C("[{0 , -4 :D2}]", "[05  ]", 5),
        // Width counts UTF-16 units as .NET does, not UTF-8 bytes.
        C("[{0,4}] [{1,3}]", "[   é] [ 😀]", "é", "😀"),
        // "}}" inside a format string is a literal brace of that format string.
        C("{0:0}}}", "5}", 5),
    });
}

TEST(FormatTest, ArgumentsKeepTheirCSharpForm) {
    const char* none = nullptr;
    // Deliberately has no terminating zero: the text must end at the array's extent, giving "abc"
    // without reading beyond it.
    const char unterminated[3] = {'a', 'b', 'c'};
    ExpectAll({
        C("{0} {1}", "True False", true, false),
        C("{0}{1}", "xy", 'x', 'y'),
        C("{0}|{1}|{2}|{3}|{4}", "s|v|lit||abc", std::string("s"), std::string_view("v"), "lit",
          none, unterminated),
        // Text, bool and char take no format string.
        C("{0:F2} {1:X}", "abc True", "abc", true),
        C("[{0,10}] {1}", "[    (3, 4)] named", game::Cell{3, 4}, game::Named{}),
        // Bytes are numbers, not characters.
        C("{0} {1}", "65 200", std::int8_t{65}, std::uint8_t{200}),
        // Hexadecimal of a negative value uses the argument's own width.
        C("{0:X} {1:X} {2:X} {3:X}", "FF FFFE FFFFFFFD FFFFFFFFFFFFFFFC", std::int8_t{-1},
          std::int16_t{-2}, -3, std::int64_t{-4}),
        C("{0} {1:x}", "18446744073709551615 ff", kU64Max, std::uint8_t{255}),
    });
}

// "G3" turns scientific once the decimal exponent reaches the precision or falls below -4: 123456
// has exponent 5 and becomes 1.23E+05, while 0.000123456 has exponent -4 and stays fixed. "E" pads
// its exponent to three digits, "G" to two.
TEST(FormatTest, StandardNumericFormats) {
    ExpectAll({
        C("{0:D} {0:D5} {1:D5} {1:d}", "42 00042 -00042 -42", 42, -42),
        C("{0:D} {1:G}", "-9223372036854775808 18446744073709551615", kI64Min, kU64Max),
        C("{0:X} {0:x4} {0:X8}", "FF 00ff 000000FF", 255),
        C("{0:F} {0:F0} {0:F3} {1:F1} {2:F}", "1234.57 1235 1234.568 -0.1 7.00", 1234.5678, -0.05,
          7),
        C("{0:N} {0:N0} {1:N1} {2:N0} {3:n0}", "1,234,567.89 1,234,568 -1,234.6 999 -100,000",
          1234567.891, -1234.56, 999, -100000),
        C("{0:N0} {1:N0} {2:N}",
          "1,234,567,890,123 18,446,744,073,709,551,615 -9,223,372,036,854,775,808.00",
          std::int64_t{1234567890123}, kU64Max, kI64Min),
        C("{0:P} {0:P0} {1:P1} {2:P0}", "12.34 % 12 % -50.0 % 1,200 %", 0.1234, -0.5, 12),
        C("{0:E} {0:e2} {1:E0} {2:E} {3:E3}",
          "1.234568E+003 1.23e+003 -1E-004 0.000000E+000 1.000E+100", 1234.5678, -0.000123, 0.0,
          1e100),
        C("{0:G3} {1:G3} {2:G3} {3:g2} {4:G}", "1.23E+05 0.000123 1.23E-05 1.2e+03 -1.5", 123456,
          0.000123456, 0.0000123456, 1234.0, -1.5),
        // Past the type's usual precision "G" shows up to 17 (double) or 9 (float) digits.
        C("{0:G17} {1:G10} {1:G3}", "0.10000000000000001 1.23456788 1.23", 0.1, 1.23456789f),
        C("{0:C} {1:C0} {2:C}", "¤1,234.57 (¤1,235) ¤0.00", 1234.5678, -1234.5678, 0),
        // "R" tries the type's precision, then 17 (double) or 9 (float) digits.
        C("{0:R} {1:R} {2:R} {3:R} {4:R} {5:r}",
          "0.1 0.30000000000000004 0.33333333333333331 -1.5 16777215 0.1", 0.1, 0.1 + 0.2, 1.0 / 3,
          -1.5, 16777215.0f, 0.1f),
    });
}

// Sections are split by semicolons into positive, negative and zero. An empty negative section
// falls back to the first one and keeps the minus sign, so -5 under "0;;'z'" gives -5. Without
// sections, a value that rounds to zero loses its sign: -0.04 under "0.0" gives 0.0.
TEST(FormatTest, CustomNumericFormats) {
    ExpectAll({
        C("{0:0.0} {1:0.0} {2:0.0}", "5.3 0.0 3.0", 5.25, -0.04, 3),
        C("{0:0.} {1:0.}", "6 5", 5.7, 5.3),
        C("{0:00000000} {1:00000000}", "00000123 -00000123", 123, -123),
        C("{0:#,0} {1:#,0} {2:#,0}", "1,234,567 0 -1,235", 1234567, 0, -1234.5),
        C("{0:0.##} {1:0.##} {2:0.##}", "1.5 2 1.01", 1.5, 2, 1.006),
        C("{0:#.00} {1:#.00} [{2:#}]", ".50 12.38 []", 0.5, 12.375, 0),
        C("{0:00} {1:00} {2:00}", "07 -07 123", 7, -7, 123),
        C("{0:0%} {0:0.0%}", "26% 25.6%", 0.256),
        // Commas right before the point divide by a thousand each.
        C("{0:#,0,} {0:#,0,,}", "1,234,568 1,235", 1234567890),
        // A value that rounds to zero takes the zero section.
        C("{0:0;(0)} {1:0;(0)} {2:0;(0);'zero'} {3:0.0;(0.0);nil} {4:0;;'z'}", "5 (5) zero nil -5",
          5, -5, 0, -0.001, -5),
        C("{0:'#'0 'pts'} {0:\\#0} {0:Score: 0}", "#42 pts #42 Score: 42", 42),
        C("{0:0.00E+00} {1:0.0e0}", "1.23E+03 1.2e-4", 1234.5, 0.00012),
    });
}

// Rounding happens twice, first to the type's precision and then to the requested digits. 0.35f is
// stored as about 0.34999999; seven digits make it 0.3500000, and one decimal then gives 0.4.
// Likewise 16777216.0f becomes 16777220 under "F0".
TEST(FormatTest, RoundingIsHalfAwayFromZeroOnTheShownDigits) {
    ExpectAll({
        C("{0:F0} {1:F0} {2:F0} {3:F0}", "3 -3 1 2", 2.5, -2.5, 0.5, 1.5),
        // 1.005, 2.675 and 0.995 are stored just below the midpoint, but the value is first
        // rounded to the 15 digits a double shows, so they round up as written.
        C("{0:F2} {1:F2} {2:F2} {3:F2}", "0.13 1.01 2.68 1.00", 0.125, 1.005, 2.675, 0.995),
        C("{0:N0} {1:F3} {2:F3} {3:F3}", "100 10.000 0.001 0.000", 99.5, 9.9996, 0.0005, -0.0004),
        C("{0:P0} {0:P1} {1:E0} {2:0}", "13 % 12.5 % 3E+000 -2", 0.125, 2.5, -1.5),
        C("{0:G1} {1:G1}", "2E+01 3E+01", 15, 25),
        C("{0:F0} {1:F2} {2:F1}", "1235 0.13 0.4", 1234.5f, 0.125f, 0.35f),
        // Digits past the type's precision are zeros, not binary noise.
        C("{0:F10} {1:F0} {2:F20}", "0.1000000000 16777220 0.10000000000000000000", 0.1f,
          16777216.0f, 0.1),
    });
}

// Default precision is 7 digits for float and 15 for double, which also sets where scientific form
// begins: 1234567.0f stays plain and 1E+08 does not. Widening 0.1f to double exposes its stored
// error. NaN prints as NaN even under "D", which a finite float refuses.
TEST(FormatTest, FloatAndDoubleDefaultsDiffer) {
    ExpectAll({
        C("{0} {1} {2}", "0.1 0.1 0.100000001490116", 0.1f, 0.1, static_cast<double>(0.1f)),
        C("{0} {1}", "0.3333333 0.333333333333333", 1.0f / 3, 1.0 / 3),
        C("{0} {1} {2} {3}", "1E-06 1E+08 1.677722E+07 1234567", 1e-6f, 100000000.0f, 16777215.0f,
          1234567.0f),
        C("{0} {1} {2}", "3.141593 3.14159265358979 2.5", 3.14159265f, 3.14159265358979, 2.5f),
        C("{0} {1} {2} {3}", "1E+15 123456789012345 0.0001 1E-05", 1e15, 123456789012345.0, 0.0001,
          0.00001),
        C("{0} {1} {2}", "1E-300 4.94065645841247E-324 1.79769313486232E+308", 1e-300,
          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()),
        // .NET Framework prints negative zero as zero.
        C("{0} {1} {2:F2}", "0 0 0.00", -0.0f, -0.0, -0.0),
        C("{0} {1} {2} {3:F2} {4:D}", "Infinity -Infinity NaN -Infinity NaN", kInf, -kInf, kNaN,
          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()),
    });
}

// A valid placeholder after the bad one shows that scanning resumes. When the format string is
// refused, the whole placeholder is copied, alignment included, as with {0,3:Q1}. The eleven-digit
// index must count as out of range and not overflow.
TEST(FormatTest, MalformedPlaceholdersAreCopiedVerbatim) {
    ExpectAll({
        C("{0", "{0", 1),
        C("{0:F2", "{0:F2", 1.0),
        C("{0,5", "{0,5", 1),
        C("a {x} b {0}", "a {x} b 1", 1),
        C("a } b {0}", "a } b 1", 1),
        C("{0,} {0,-} {0 1} {0}", "{0,} {0,-} {0 1} 1", 1),
        C("{ {0}", "{ 7", 7),
        C("end {", "end {", 7),
        C("{-1} {0}", "{-1} 7", 7),
        C("{0:a{b}c} {0}", "{0:a{b}c} 1", 1),
        C("{1} {0}", "{1} 7", 7),
        C("{0} x", "{0} x"),
        C("{99999999999} {0}", "{99999999999} 7", 7),
        // Format strings the argument cannot take.
        C("{0:D2} {0}", "{0:D2} 1.5", 1.5f),
        C("{0:X} {0:D}", "{0:X} {0:D}", 2.0),
        C("{0:Z} {0:R} {0,3:Q1} {0}", "{0:Z} {0:R} {0,3:Q1} 5", 5),
    });
}

TEST(FormatTest, OutputIgnoresTheCLocale) {
    const char* chosen = nullptr;
    // Installed locales and their spelling differ between systems. The first successful setlocale
    // call also leaves that locale active for the formatting below; a failed one changes nothing,
    // so the skip needs no restore.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // Copied into a string because a later setlocale call may overwrite what localeconv points to.
    const std::string decimal = std::localeconv()->decimal_point;
    const std::string got = Format("{0} {1:F2} {2:N1} {3:E2} {4:R} {5:0.0} {6}", 1.5, 2.25, 1234.5,
                                   0.5, 0.1, 3.25, 0.5f);
    // Restored before the checks so that later tests in this process run under the "C" locale
    // whatever the outcome here.
    std::setlocale(LC_ALL, "C");
    // Confirms that the chosen locale really used a decimal comma; with a point, the next check
    // would prove nothing.
    EXPECT_EQ(decimal, ",") << chosen;
    EXPECT_EQ(got, "1.5 2.25 1,234.5 5.00E-001 0.1 3.3 0.5");
}

// Overload choice decides the width: std::int64_t{-1} gives sixteen hexadecimal digits, while a
// plain -1 is an int, goes through the integer template and gives eight. That template also keeps
// kU64Max unsigned, where a conversion to std::int64_t would print -1.
TEST(FormatTest, ToStringFormatsOneValue) {
    EXPECT_EQ(ToString(std::int64_t{42}), "42");
    EXPECT_EQ(ToString(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(ToString(std::int8_t{-1}, "x"), "ff");
    EXPECT_EQ(ToString(kU64Max), "18446744073709551615");
    EXPECT_EQ(ToString(0.1), "0.1");
    EXPECT_EQ(ToString(0.1f), "0.1");
    EXPECT_EQ(ToString(1234.5, "N1"), "1,234.5");
    EXPECT_EQ(ToString(2.5f, "F0"), "3");
    // A format string the value cannot take comes back as written.
    EXPECT_EQ(ToString(1.5f, "D2"), "D2");
    // There is no placeholder here, so only the format string itself comes back, unlike Format,
    // which would return {0:Q}.
    EXPECT_EQ(ToString(7, "Q"), "Q");
}
