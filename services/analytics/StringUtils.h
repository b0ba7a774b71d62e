// Text helpers of the analytics library: the case conversions its event and
// parameter names go through, and a comparison that logs where two texts
// part.
#pragma once

#include <string>
#include <string_view>

namespace game {

class StringUtils {
public:
    StringUtils() = delete;

    // Blanks become "_"; every piece between "_" is appended with its first
    // letter upper-cased and the rest lower-cased: "hello world" → "HelloWorld".
    static std::string ToUpperCamelCase(std::string_view s);
    // The first piece lower-cased, each later one as above:
    // "hello_big_world" → "helloBigWorld".
    static std::string ToLowerCamelCase(std::string_view s);
    // Lower-cased, with "_" before every later upper-case letter or blank;
    // blanks then dropped: "HelloWorld" → "hello_world".
    static std::string ToSnakeCase(std::string_view s);
    // True for equal texts; otherwise logs each differing position within the
    // shorter length and, for different lengths, both lengths.
    static bool CompareStringsWithLogs(std::string_view a, std::string_view b);
    // Line ends as LF; blanks and tabs removed.
    static std::string Normalize(std::string_view content);
};

}  // namespace game
