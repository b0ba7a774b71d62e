// The engine's rich-text tags (<b>, <color=orange>, <size=20>, ...) that the
// game's log texts carry, made readable on a console: rendered as ANSI
// styles on a terminal, removed everywhere else.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class RichTextMode {
    Strip,  // the tags are removed, the text is kept
    Ansi,   // bold, italic, underline, strike-through and colours become SGR sequences
};

// Only the engine's own tag names are tags, with any value; anything else
// that merely looks like one ("a < b", "List<int>", "<id>") stays as it is,
// and the inside of <noparse>...</noparse> is kept verbatim. In Ansi mode a
// closing tag restores the styles still open, and a text that leaves a style
// open ends with a reset, so nothing bleeds into the next line.
std::string RenderRichText(std::string_view text, RichTextMode mode);

}  // namespace platform
