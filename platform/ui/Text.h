// A label: a string in one font size, aligned in its rect, optionally with
// rich-text tags. Lines are broken with a fixed advance of half the font size
// per character, so where text wraps is the same on every machine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    // How far each character moves the pen, per point of font size.
    static constexpr float kAdvancePerFontSize = 0.5f;

    const std::string& text() const { return m_text; }
    // Counts as a UI write only when the text differs.
    void SetText(std::string_view text);
    // Points; negative sizes read as 0.
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size < 0 ? 0 : size; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    // With rich text on, the tags b, i, size, color and material take no
    // room; anything else in angle brackets is shown as it is.
    bool supportRichText() const { return m_supportRichText; }
    void SetSupportRichText(bool value) { m_supportRichText = value; }

    // Where each line ends when the text wraps at `width`: for each line,
    // the byte offset in text() one past its last character, so the last
    // entry is text().size() (no entry for an empty text). Lines break after
    // the last space that lets the line fit, inside a word only when the word
    // alone is too wide, and at every '\n'. A space or '\n' belongs to the
    // line it ends, and spaces never push a line over the width. A line
    // always takes at least one character. UTF-8 sequences count as one
    // character and are never split.
    std::vector<size_t> GetLineEnds(float width) const;
    static std::vector<size_t> BreakLines(std::string_view text, int fontSize, bool richText,
                                          float width);

    // Fields "text", "fontSize", "alignment" (a TextAnchor name),
    // "supportRichText", "color", "raycastTarget", all optional.
    void Deserialize(JsonReader& reader) override;

private:
    std::string m_text;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_supportRichText = true;
};

}  // namespace platform
