// Text helpers the session's sources share.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace game::session_text {

// The text with its ASCII letters in lower case.
inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace game::session_text
