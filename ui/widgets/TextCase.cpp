#include "ui/widgets/TextCase.h"

#include "ui/localization/Utf8.h"

namespace game {
namespace {

// Pairs laid out as upper at even and lower at odd code points, or the
// reverse (lowerIsOdd false).
bool InPairedRange(char32_t c, char32_t first, char32_t last, bool lowerIsOdd, char32_t& upper) {
    if (c < first || c > last)
        return false;
    const bool isOdd = (c & 1u) != 0;
    if (isOdd == lowerIsOdd) {
        upper = c - 1;
        return true;
    }
    return false;
}

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    if (c < 0x80)
        return c;
    // Latin-1: à..þ without the division sign; ÿ has its capital far away;
    // ß has no single capital and stays.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x131)  // dotless i
        return U'I';
    if (c == 0x17F)  // long s
        return U'S';
    char32_t upper = c;
    if (InPairedRange(c, 0x100, 0x137, true, upper) ||
        InPairedRange(c, 0x139, 0x148, false, upper) ||
        InPairedRange(c, 0x14A, 0x177, true, upper) || InPairedRange(c, 0x179, 0x17E, false, upper))
        return upper;
    // Greek: accented vowels, the final sigma, then the plain letters.
    switch (c) {
        case 0x3AC:
            return 0x386;
        case 0x3AD:
            return 0x388;
        case 0x3AE:
            return 0x389;
        case 0x3AF:
            return 0x38A;
        case 0x3CC:
            return 0x38C;
        case 0x3CD:
            return 0x38E;
        case 0x3CE:
            return 0x38F;
        case 0x3C2:
            return 0x3A3;
        default:
            break;
    }
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB))
        return c - 0x20;
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (InPairedRange(c, 0x460, 0x481, true, upper) || InPairedRange(c, 0x48A, 0x4BF, true, upper))
        return upper;
    // Latin Extended Additional (Vietnamese and others), without the
    // letters that have no capital.
    if (InPairedRange(c, 0x1E00, 0x1E95, true, upper) ||
        InPairedRange(c, 0x1EA0, 0x1EFF, true, upper))
        return upper;
    // Full-width Latin.
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 0x20;
    return c;
}

}  // namespace

std::string ToUpperInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte));
            ++pos;
            continue;
        }
        const size_t start = pos;
        const char32_t c = utf8::Next(text, pos);
        const char32_t upper = UpperOf(c);
        if (upper == c)
            out.append(text.substr(start, pos - start));  // malformed bytes pass unchanged
        else
            utf8::Append(out, upper);
    }
    return out;
}

}  // namespace game
