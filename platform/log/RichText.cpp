#include "platform/log/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/math/Color.h"

namespace platform {
namespace {

// The engine's rich-text tag names; a name outside this list is text.
constexpr std::array<std::string_view, 40> kTagNames = {
    "align",       "alpha",         "b",       "color",       "cspace",       "font",
    "font-weight", "gradient",      "i",       "indent",      "line-height",  "line-indent",
    "link",        "lowercase",     "margin",  "margin-left", "margin-right", "mark",
    "material",    "mspace",        "nobr",    "noparse",     "page",         "pos",
    "quad",        "rotate",        "s",       "size",        "smallcaps",    "space",
    "sprite",      "strikethrough", "style",   "sub",         "sup",          "u",
    "underline",   "uppercase",     "voffset", "width",
};

// The colour names the engine's rich text knows, as 24-bit values.
struct NamedColor {
    std::string_view name;
    unsigned rgb;
};
constexpr std::array<NamedColor, 22> kColorNames = {{
    {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},    {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},   {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xFFA500},
    {"purple", 0x800080}, {"red", 0xFF0000},       {"silver", 0xC0C0C0},  {"teal", 0x008080},
    {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
}};

constexpr std::string_view kReset = "\x1b[0m";

struct Tag {
    bool closing = false;
    std::string name;  // lower case
    std::string_view value;
    size_t length = 0;  // of the whole tag, '<' to '>'
};

bool IsNameChar(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '-';
}

// A tag of the engine's at the start of `text` (which begins with '<').
std::optional<Tag> ReadTag(std::string_view text) {
    Tag tag;
    size_t i = 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < text.size() && IsNameChar(text[i]))
        tag.name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++]))));
    if (i == nameStart || i >= text.size())
        return std::nullopt;
    if (std::find(kTagNames.begin(), kTagNames.end(), tag.name) == kTagNames.end())
        return std::nullopt;
    if (text[i] != '>') {
        // An opening tag's value ("=...") or attributes (" name=..."); a
        // closing tag has neither.
        if (tag.closing || (text[i] != '=' && text[i] != ' '))
            return std::nullopt;
        const size_t valueStart = i + (text[i] == '=' ? 1 : 0);
        const size_t end = text.find_first_of("<>\n", valueStart);
        if (end == std::string_view::npos || text[end] != '>')
            return std::nullopt;
        tag.value = text.substr(valueStart, end - valueStart);
        i = end;
    }
    tag.length = i + 1;
    return tag;
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The SGR sequence of an opening tag; empty for a tag with no console style
// (a size, an unknown colour).
std::string AnsiFor(const Tag& tag) {
    if (tag.name == "b")
        return "\x1b[1m";
    if (tag.name == "i")
        return "\x1b[3m";
    if (tag.name == "u" || tag.name == "underline")
        return "\x1b[4m";
    if (tag.name == "s" || tag.name == "strikethrough")
        return "\x1b[9m";
    if (tag.name != "color")
        return {};
    const std::string_view value = Unquoted(tag.value);
    unsigned r = 0, g = 0, b = 0;
    Color parsed;
    if (ColorUtility::TryParseHtmlString(value, parsed)) {
        const Color32 c = parsed;
        r = c.r;
        g = c.g;
        b = c.b;
    } else {
        std::string lower(value);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto named = std::find_if(kColorNames.begin(), kColorNames.end(),
                                        [&](const NamedColor& n) { return n.name == lower; });
        if (named == kColorNames.end())
            return {};
        r = (named->rgb >> 16) & 0xFF;
        g = (named->rgb >> 8) & 0xFF;
        b = named->rgb & 0xFF;
    }
    return "\x1b[38;2;" + std::to_string(r) + ';' + std::to_string(g) + ';' + std::to_string(b) +
           'm';
}

struct OpenStyle {
    std::string name;
    std::string ansi;
};

}  // namespace

std::string RenderRichText(std::string_view text, RichTextMode mode) {
    std::string out;
    out.reserve(text.size());
    std::vector<OpenStyle> open;
    bool styled = false;  // an SGR sequence was written since the last reset
    size_t i = 0;
    while (i < text.size()) {
        const size_t lt = text.find('<', i);
        out.append(text.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i));
        if (lt == std::string_view::npos)
            break;
        const std::optional<Tag> tag = ReadTag(text.substr(lt));
        if (!tag) {
            out.push_back('<');
            i = lt + 1;
            continue;
        }
        i = lt + tag->length;
        if (!tag->closing && tag->name == "noparse") {
            const size_t close = text.find("</noparse>", i);
            out.append(text.substr(i, close == std::string_view::npos ? close : close - i));
            i = close == std::string_view::npos ? text.size() : close + 10;
            continue;
        }
        if (mode != RichTextMode::Ansi)
            continue;
        if (!tag->closing) {
            OpenStyle style{tag->name, AnsiFor(*tag)};
            out += style.ansi;
            styled = styled || !style.ansi.empty();
            open.push_back(std::move(style));
            continue;
        }
        const auto it = std::find_if(open.rbegin(), open.rend(),
                                     [&](const OpenStyle& s) { return s.name == tag->name; });
        if (it == open.rend() || it->ansi.empty()) {
            if (it != open.rend())
                open.erase(std::next(it).base());
            continue;
        }
        open.erase(std::next(it).base());
        out += kReset;
        styled = false;
        for (const OpenStyle& style : open) {
            out += style.ansi;
            styled = styled || !style.ansi.empty();
        }
    }
    if (styled)
        out += kReset;
    return out;
}

}  // namespace platform
