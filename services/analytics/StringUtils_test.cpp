/*
 * Checks the case conversions, the comparison's log lines and the line-end clean-up against fixed
 * inputs and their exact results.
 */
#include "services/analytics/StringUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log/Debug.h"

namespace game {
namespace {

TEST(StringUtilsTest, CaseConversionsFollowTheirPieces) {
    struct Case {
        std::string (*convert)(std::string_view);
        const char* in;
        const char* out;
    };
    // The rows with a doubled "_" show that an empty piece adds nothing to a camel-case name,
    // while "hello World" shows that a blank and a capital each leave a "_" in snake case.
    const Case cases[] = {
        {StringUtils::ToUpperCamelCase, "hello world", "HelloWorld"},
        {StringUtils::ToUpperCamelCase, "HELLO__big_WORLD", "HelloBigWorld"},
        {StringUtils::ToUpperCamelCase, "", ""},
        {StringUtils::ToLowerCamelCase, "hello_big_world", "helloBigWorld"},
        {StringUtils::ToLowerCamelCase, "Hello__World", "helloWorld"},
        {StringUtils::ToLowerCamelCase, "", ""},
        {StringUtils::ToSnakeCase, "HelloWorld", "hello_world"},
        {StringUtils::ToSnakeCase, "hello World", "hello__world"},
        {StringUtils::ToSnakeCase, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.convert(c.in), c.out);
    }
}

TEST(StringUtilsTest, ComparingLogsEachDifferenceAndTheLengths) {
    // Created before the comparisons so that it holds the lines of both.
    platform::LogCapture log;
    EXPECT_TRUE(StringUtils::CompareStringsWithLogs("abc", "abc"));
    EXPECT_TRUE(log.Contains("The strings are identical."));
    EXPECT_FALSE(StringUtils::CompareStringsWithLogs("abcd", "axc"));
    EXPECT_TRUE(log.Contains("Difference at index 1: 'b' != 'x'"));
    EXPECT_FALSE(log.Contains("Difference at index 0"));
    EXPECT_TRUE(log.Contains("The strings have different lengths: 4 != 3"));
}

TEST(StringUtilsTest, NormalizingEndsLinesWithLineFeedsAndDropsBlanks) {
    // The input has a CR LF, a lone CR and a lone LF; each must come out as one LF.
    EXPECT_EQ(StringUtils::Normalize("a b\r\nc\td\re\n"), "ab\ncd\ne\n");
}

}  // namespace
}  // namespace game
