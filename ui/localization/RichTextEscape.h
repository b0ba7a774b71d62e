// Makes text that comes from other players (display names, names of their
// survivors) safe to put into rich text: it shows as written and can open
// no tag, neither in the text renderer nor in the right-to-left fix.
#pragma once

#include <string>
#include <string_view>

namespace game {

// Every "<" becomes U+2039 (single left-pointing angle quotation mark), a
// look-alike that no tag parser reads as the start of a tag. Everything else
// is kept, malformed UTF-8 included.
std::string EscapeRichText(std::string_view text);

}  // namespace game
