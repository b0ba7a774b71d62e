// Rewrites Arabic-script text for a renderer that lays glyphs out left to
// right in their stand-alone forms: letters become their joined
// presentation forms (with the lam-alef ligatures) and every line is put
// into visual order, right to left, with Latin words and numbers kept
// readable inside it.
#pragma once

#include <string>
#include <string_view>

namespace game {

class ArabicShaper {
public:
    // Fixes each line (cut at line feeds) on its own and joins them again in
    // the same order; a line without a right-to-left glyph passes unchanged.
    // Marks stay with their letters unless `showDiacritics` is off, which
    // drops them; `useHinduNumbers` writes Western digits as Arabic-Indic.
    // Letters already given as presentation forms are shaped again as their
    // base letters.
    static std::string Fix(std::string_view text, bool showDiacritics, bool useHinduNumbers);

    // The inclusive ranges of the Arabic blocks the game treats as written
    // right to left.
    static bool IsRightToLeftGlyph(char32_t code);
};

}  // namespace game
