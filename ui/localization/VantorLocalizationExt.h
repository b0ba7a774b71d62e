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

#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class Text;
}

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

    // The full fix for a text component: a text without right-to-left
    // glyphs unchanged; otherwise its rich-text tags dropped (they would be
    // reversed with the letters), broken into the lines the component lays
    // out for its current rect, and shaped.
    static std::string ArabicFix(const platform::Text& textComponent, std::string_view text);
    // The deferred fix: when the component's current text is right to left,
    // fixes that text at the end of the frame, once the layout is settled,
    // on the shared routine host. Any other text starts nothing.
    static void ArabicFix(platform::Text* textComponent);
    // Writes ArabicFix of the captured text into the component at the end of
    // the frame, unless the component is gone by then; a text set meanwhile
    // is overwritten.
    static platform::Routine ArabicFixWaitForFrame(platform::Ref<platform::Text> textComponent,
                                                   std::string text);

    // RTLFix with the line starts of the component's own layout: its font
    // size and rich-text setting, wrapped at its rect's width. A component
    // without a rect lays the text out as one line.
    static std::string RTLFix(const platform::Text& textComponent, std::string_view text);
    static void RTLFix(const platform::Text& textComponent, std::string& builder);
};

}  // namespace game
