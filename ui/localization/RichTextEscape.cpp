#include "ui/localization/RichTextEscape.h"

namespace game {

std::string EscapeRichText(std::string_view text) {
    static constexpr std::string_view kOpenLookAlike = "\u2039";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '<')
            escaped.append(kOpenLookAlike);
        else
            escaped.push_back(c);
    }
    return escaped;
}

}  // namespace game
