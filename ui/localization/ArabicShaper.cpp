#include "ui/localization/ArabicShaper.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/localization/Utf8.h"

namespace game {

namespace {

// A letter with its presentation forms, which follow the isolated one in the
// order isolated, final, initial, medial: 4 for letters joining on both
// sides, 2 for those joining only to the letter before, 1 for none.
struct LetterForms {
    char32_t letter;
    char32_t isolated;
    uint8_t forms;
};

// Sorted by letter.
constexpr LetterForms kLetters[] = {
    {0x0621, 0xFE80, 1}, {0x0622, 0xFE81, 2}, {0x0623, 0xFE83, 2}, {0x0624, 0xFE85, 2},
    {0x0625, 0xFE87, 2}, {0x0626, 0xFE89, 4}, {0x0627, 0xFE8D, 2}, {0x0628, 0xFE8F, 4},
    {0x0629, 0xFE93, 2}, {0x062A, 0xFE95, 4}, {0x062B, 0xFE99, 4}, {0x062C, 0xFE9D, 4},
    {0x062D, 0xFEA1, 4}, {0x062E, 0xFEA5, 4}, {0x062F, 0xFEA9, 2}, {0x0630, 0xFEAB, 2},
    {0x0631, 0xFEAD, 2}, {0x0632, 0xFEAF, 2}, {0x0633, 0xFEB1, 4}, {0x0634, 0xFEB5, 4},
    {0x0635, 0xFEB9, 4}, {0x0636, 0xFEBD, 4}, {0x0637, 0xFEC1, 4}, {0x0638, 0xFEC5, 4},
    {0x0639, 0xFEC9, 4}, {0x063A, 0xFECD, 4}, {0x0641, 0xFED1, 4}, {0x0642, 0xFED5, 4},
    {0x0643, 0xFED9, 4}, {0x0644, 0xFEDD, 4}, {0x0645, 0xFEE1, 4}, {0x0646, 0xFEE5, 4},
    {0x0647, 0xFEE9, 4}, {0x0648, 0xFEED, 2}, {0x0649, 0xFEEF, 2}, {0x064A, 0xFEF1, 4},
    {0x0671, 0xFB50, 2}, {0x0679, 0xFB66, 4}, {0x067E, 0xFB56, 4}, {0x0686, 0xFB7A, 4},
    {0x0688, 0xFB88, 2}, {0x0691, 0xFB8C, 2}, {0x0698, 0xFB8A, 2}, {0x06A9, 0xFB8E, 4},
    {0x06AF, 0xFB92, 4}, {0x06BA, 0xFB9E, 2}, {0x06BE, 0xFBAA, 4}, {0x06C1, 0xFBA6, 4},
    {0x06CC, 0xFBFC, 4}, {0x06D2, 0xFBAE, 2},
};

constexpr char32_t kLam = 0x0644;
constexpr int kFinal = 1;
constexpr int kInitial = 2;
constexpr int kMedial = 3;

const LetterForms* FindLetter(char32_t code) {
    size_t low = 0;
    size_t high = std::size(kLetters);
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (kLetters[mid].letter < code)
            low = mid + 1;
        else
            high = mid;
    }
    return low < std::size(kLetters) && kLetters[low].letter == code ? &kLetters[low] : nullptr;
}

// The base letter of a presentation form of the table; other codes as given.
char32_t BaseLetter(char32_t code) {
    if (code < 0xFB50)
        return code;
    for (const LetterForms& entry : kLetters) {
        if (code >= entry.isolated && code < entry.isolated + entry.forms)
            return entry.letter;
    }
    return code;
}

// The isolated lam-alef ligature for an alef, 0 for any other letter.
char32_t LamAlef(char32_t alef) {
    switch (alef) {
        case 0x0622:
            return 0xFEF5;
        case 0x0623:
            return 0xFEF7;
        case 0x0625:
            return 0xFEF9;
        case 0x0627:
            return 0xFEFB;
        default:
            return 0;
    }
}

bool IsMark(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

enum class Joining { None, Right, Dual, Causing, Transparent };

Joining JoiningOf(char32_t c) {
    if (IsMark(c))
        return Joining::Transparent;
    if (c == 0x0640 || c == 0x200D)  // tatweel, zero-width joiner
        return Joining::Causing;
    if (c >= 0xFEF5 && c <= 0xFEFC)  // a ligature already formed ends with an alef
        return Joining::Right;
    if (const LetterForms* entry = FindLetter(c))
        return entry->forms == 4 ? Joining::Dual
                                 : (entry->forms == 2 ? Joining::Right : Joining::None);
    return Joining::None;
}

bool JoinsForward(Joining j) {
    return j == Joining::Dual || j == Joining::Causing;
}
bool JoinsBackward(Joining j) {
    return j == Joining::Dual || j == Joining::Right || j == Joining::Causing;
}

// Index of the nearest letter before / after i that is not a mark; npos
// when there is none.
size_t PreviousLetter(const std::u32string& line, size_t i) {
    while (i > 0) {
        --i;
        if (!IsMark(line[i]))
            return i;
    }
    return std::u32string::npos;
}
size_t NextLetter(const std::u32string& line, size_t i) {
    for (++i; i < line.size(); ++i) {
        if (!IsMark(line[i]))
            return i;
    }
    return std::u32string::npos;
}

std::u32string ShapeLetters(const std::u32string& line, bool showDiacritics) {
    std::u32string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (IsMark(c)) {
            if (showDiacritics)
                out.push_back(c);
            continue;
        }
        const LetterForms* entry = FindLetter(c);
        if (entry == nullptr || entry->forms == 1) {
            out.push_back(c);
            continue;
        }
        const size_t prev = PreviousLetter(line, i);
        const size_t next = NextLetter(line, i);
        const bool joinsPrevious =
            prev != std::u32string::npos && JoinsForward(JoiningOf(line[prev]));
        if (c == kLam && next != std::u32string::npos && LamAlef(line[next]) != 0) {
            out.push_back(LamAlef(line[next]) + (joinsPrevious ? kFinal : 0));
            // The lam's marks follow the ligature; the alef's come with the
            // letters after it.
            for (size_t k = i + 1; k < next; ++k) {
                if (showDiacritics)
                    out.push_back(line[k]);
            }
            i = next;
            continue;
        }
        const bool joinsNext = entry->forms == 4 && next != std::u32string::npos &&
                               JoinsBackward(JoiningOf(line[next]));
        int form = 0;
        if (joinsPrevious && joinsNext)
            form = kMedial;
        else if (joinsPrevious)
            form = kFinal;
        else if (joinsNext)
            form = kInitial;
        out.push_back(entry->isolated + static_cast<char32_t>(form));
    }
    return out;
}

enum class Direction { Left, Right, Neutral };

bool IsDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

Direction DirectionOf(char32_t c) {
    if (IsDigit(c))
        return Direction::Left;  // numbers read left to right inside any line
    if (ArabicShaper::IsRightToLeftGlyph(c))
        return Direction::Right;
    if (c < 0x80) {
        const bool alnum = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        return alnum ? Direction::Left : Direction::Neutral;
    }
    if ((c >= 0x2000 && c <= 0x206F) || c == 0x00A0 || c == 0x3000 || c == 0xFFFD)
        return Direction::Neutral;
    return Direction::Left;
}

char32_t Mirrored(char32_t c) {
    switch (c) {
        case U'(':
            return U')';
        case U')':
            return U'(';
        case U'[':
            return U']';
        case U']':
            return U'[';
        case U'{':
            return U'}';
        case U'}':
            return U'{';
        case U'<':
            return U'>';
        case U'>':
            return U'<';
        case 0x00AB:
            return 0x00BB;
        case 0x00BB:
            return 0x00AB;
        default:
            return c;
    }
}

// Visual order for a left-to-right renderer in a right-to-left line: the
// line reversed letter by letter (a letter keeps its marks after it), with
// every run of left-to-right letters and numbers kept in reading order.
// Neutrals between two left-to-right letters belong to their run; all other
// neutrals read right to left, with brackets mirrored.
std::u32string VisualOrder(const std::u32string& line) {
    struct Cluster {
        size_t begin;
        size_t end;
        Direction direction;
    };
    std::vector<Cluster> clusters;
    for (size_t i = 0; i < line.size();) {
        size_t end = i + 1;
        while (end < line.size() && IsMark(line[end]))
            ++end;
        clusters.push_back({i, end, DirectionOf(line[i])});
        i = end;
    }
    for (size_t i = 0; i < clusters.size(); ++i) {
        if (clusters[i].direction != Direction::Neutral)
            continue;
        size_t end = i;
        while (end < clusters.size() && clusters[end].direction == Direction::Neutral)
            ++end;
        const bool leftBefore = i > 0 && clusters[i - 1].direction == Direction::Left;
        const bool leftAfter = end < clusters.size() && clusters[end].direction == Direction::Left;
        const Direction resolved = leftBefore && leftAfter ? Direction::Left : Direction::Right;
        for (size_t k = i; k < end; ++k)
            clusters[k].direction = resolved;
        i = end - 1;
    }
    std::u32string out;
    out.reserve(line.size());
    size_t i = clusters.size();
    while (i > 0) {
        if (clusters[i - 1].direction == Direction::Left) {
            size_t begin = i - 1;
            while (begin > 0 && clusters[begin - 1].direction == Direction::Left)
                --begin;
            out.append(line, clusters[begin].begin, clusters[i - 1].end - clusters[begin].begin);
            i = begin;
        } else {
            const Cluster& cluster = clusters[i - 1];
            out.push_back(Mirrored(line[cluster.begin]));
            out.append(line, cluster.begin + 1, cluster.end - cluster.begin - 1);
            --i;
        }
    }
    return out;
}

void FixLine(std::string_view line, bool showDiacritics, bool useHinduNumbers, std::string& out) {
    // A carriage return ends the line; it must not travel to its front.
    const bool carriageReturn = !line.empty() && line.back() == '\r';
    if (carriageReturn)
        line.remove_suffix(1);
    std::u32string codes = utf8::Decode(line);
    bool rightToLeft = false;
    for (char32_t& c : codes) {
        rightToLeft = rightToLeft || ArabicShaper::IsRightToLeftGlyph(c);
        c = BaseLetter(c);
        if (useHinduNumbers && c >= U'0' && c <= U'9')
            c = 0x0660 + (c - U'0');
    }
    if (!rightToLeft) {
        out.append(line);
    } else {
        for (char32_t c : VisualOrder(ShapeLetters(codes, showDiacritics)))
            utf8::Append(out, c);
    }
    if (carriageReturn)
        out.push_back('\r');
}

}  // namespace

bool ArabicShaper::IsRightToLeftGlyph(char32_t code) {
    return (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) ||
           (code >= 0xFB50 && code <= 0xFC3F) || (code >= 0xFE70 && code <= 0xFEFC);
}

std::string ArabicShaper::Fix(std::string_view text, bool showDiacritics, bool useHinduNumbers) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        FixLine(text.substr(start,
                            end == std::string_view::npos ? std::string_view::npos : end - start),
                showDiacritics, useHinduNumbers, out);
        if (end == std::string_view::npos)
            return out;
        out.push_back('\n');
        start = end + 1;
    }
}

}  // namespace game
