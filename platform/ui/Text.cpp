#include "platform/ui/Text.h"

#include <array>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiWriteCounter.h"

namespace platform {

REGISTER_COMPONENT(Text);

namespace {

constexpr std::pair<std::string_view, TextAnchor> kAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

// Length of the rich-text tag at `pos`, or 0 when none starts there.
size_t TagLength(std::string_view text, size_t pos) {
    constexpr std::array<std::string_view, 2> kPlain = {"b", "i"};
    constexpr std::array<std::string_view, 3> kValued = {"size", "color", "material"};
    if (text[pos] != '<')
        return 0;
    const size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos)
        return 0;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    if (body.find_first_of("<\n") != std::string_view::npos)
        return 0;
    const size_t length = close - pos + 1;
    if (!body.empty() && body.front() == '/') {
        body.remove_prefix(1);
        for (auto name : kPlain)
            if (body == name)
                return length;
        for (auto name : kValued)
            if (body == name)
                return length;
        return 0;
    }
    for (auto name : kPlain)
        if (body == name)
            return length;
    for (auto name : kValued) {
        if (body.size() > name.size() + 1 && body.starts_with(name) && body[name.size()] == '=')
            return length;
    }
    return 0;
}

// Bytes of the UTF-8 sequence led by `lead`; stray continuation bytes count
// as characters of their own so broken input still advances.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xC0 && lead < 0xE0)
        return 2;
    return 1;
}

}  // namespace

std::vector<size_t> Text::GetLineEnds(float width) const {
    return BreakLines(m_text, m_fontSize, m_supportRichText, width);
}

std::vector<size_t> Text::BreakLines(std::string_view text, int fontSize, bool richText,
                                     float width) {
    constexpr float kTolerance = 1e-4f;
    const float advance = static_cast<float>(fontSize < 0 ? 0 : fontSize) * kAdvancePerFontSize;
    std::vector<size_t> ends;
    const size_t n = text.size();
    size_t pos = 0;
    size_t lineStart = 0;
    size_t lastBreak = std::string_view::npos;  // just after the line's last space
    bool lineHasCharacters = false;
    float lineWidth = 0.0f;
    float widthSinceBreak = 0.0f;
    auto newLine = [&](size_t end) {
        ends.push_back(end);
        lineStart = end;
        lastBreak = std::string_view::npos;
    };
    while (pos < n) {
        if (richText) {
            if (size_t tag = TagLength(text, pos); tag > 0) {
                pos += tag;
                continue;
            }
        }
        const char c = text[pos];
        if (c == '\n') {
            ++pos;
            newLine(pos);
            lineWidth = widthSinceBreak = 0.0f;
            lineHasCharacters = false;
            continue;
        }
        if (c == ' ') {
            ++pos;
            lineWidth += advance;
            widthSinceBreak = 0.0f;
            lastBreak = pos;
            lineHasCharacters = true;
            continue;
        }
        if (lineHasCharacters && lineWidth + advance > width + kTolerance) {
            if (lastBreak != std::string_view::npos && lastBreak > lineStart) {
                newLine(lastBreak);
                lineWidth = widthSinceBreak;
            } else {
                newLine(pos);
                lineWidth = widthSinceBreak = 0.0f;
            }
        }
        pos += SequenceLength(static_cast<unsigned char>(c));
        if (pos > n)
            pos = n;
        lineWidth += advance;
        widthSinceBreak += advance;
        lineHasCharacters = true;
    }
    if (lineStart < n)
        ends.push_back(n);
    return ends;
}

void Text::SetText(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    UiWriteCounter::Note();
}

void Text::Deserialize(JsonReader& reader) {
    DeserializeGraphic(reader);
    reader.Optional("text", m_text);
    int size = m_fontSize;
    if (reader.Optional("fontSize", size))
        SetFontSize(size);
    reader.OptionalEnum("alignment", m_alignment, kAnchorNames);
    reader.Optional("supportRichText", m_supportRichText);
}

}  // namespace platform
