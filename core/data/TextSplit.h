// Splitting a text on one separator character, without quotes or escapes:
// every separator cuts, and the pieces view the original text.
#pragma once

#include <string_view>
#include <vector>

namespace game {

inline std::vector<std::string_view> SplitPlain(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace game
