// Makes Arabic and Persian texts readable through the left-to-right UI text
// renderer: detects right-to-left text, breaks it into the lines the layout
// would produce, and shapes each line into joined letters in visual order.
// Also localizes texts given at run time.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class VantorLocalizationExt {
public:
    // The break the line fix inserts.
    static constexpr char LineEnding = '\n';

    // One rich-text tag taken out of a text: the tag and where it began in
    // the text before removal (a byte offset).
    struct RichTextMatch {
        std::string text;
        size_t index = 0;
    };

    // False for an empty text; true when any character lies in the Arabic
    // blocks (letters, Arabic punctuation and digits, presentation forms).
    // Reads the text once without copying it.
    static bool HasArabicGlyphs(std::string_view text);
    // The shaping step alone: Farsi yeh and keheh shaped as yeh and kaf,
    // the shaper with diacritics and Western digits, and the isolated alef
    // with hamza above shown as alef with madda.
    static std::string RtlFix(std::string_view text);
    // RtlFix of a right-to-left text; any other text unchanged.
    static std::string ArabicFix(std::string_view text);

    // Removes every tag from "<" to the nearest ">" on the same line and
    // lists the removed tags in text order.
    static void ExtractRichText(std::string& builder, std::vector<RichTextMatch>& matches);

    // The line breaking and shaping for a laid-out text: `lineStarts` are
    // the byte offsets at which the layout begins its lines, in order. Every
    // line but the last ends with a line feed unless it already ends with a
    // line feed or carriage return; then the whole is shaped. Offsets out of
    // order or past the end are treated as the end of the text.
    static std::string RTLFix(std::string_view text, std::span<const size_t> lineStarts);

    // The text taken as a key and localized; the game always runs here, so
    // there is no authoring-time pass-through.
    static std::string Localize(std::string_view text);

    // TODO: the text-component overloads (ArabicFix with a component and the
    // deferred fix a frame later, RTLFix laying the text out for the
    // component's rectangle) come with the UI text widget; they reduce to
    // the functions above.
};

}  // namespace game
