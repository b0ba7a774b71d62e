#include "platform/core/Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. Zero has no digits.
struct Number {
    std::string digits;
    int scale = 0;
    bool negative = false;
    // Most significant digits the source type shows (15 for double, 7 for float); rounding
    // never keeps more, so binary noise past the type's precision is not printed.
    int cap = INT_MAX;
};

// Rounds half away from zero at `pos` digits (or the type's cap). A result of zero loses its
// sign: the runtime prints neither -0 nor -0.00.
void RoundNumber(Number& n, int pos) {
    pos = std::min(pos, n.cap);
    const int len = static_cast<int>(n.digits.size());
    int i = std::clamp(pos, 0, len);
    if (i == pos && i < len && n.digits[i] >= '5') {
        while (i > 0 && n.digits[i - 1] == '9') {
            --i;
        }
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[i - 1] == '0') {
            --i;
        }
    }
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    n.digits.resize(i);
}

// The exact decimal expansion of a binary value. A double m x 2^e with e < 0 has exactly -e
// fractional decimal digits, so a fixed conversion with that many is not rounded at all.
// std::to_chars ignores the C locale.
Number ExactNumber(double v, int cap) {
    Number n;
    n.cap = cap;
    n.negative = std::signbit(v);
    v = std::fabs(v);
    if (v == 0) {
        return n;
    }
    int e2 = 0;
    std::frexp(v, &e2);
    const int fraction = std::clamp(53 - e2, 0, 1074);
    std::array<char, 1500> buf;
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, fraction);
    const std::string_view text(buf.data(), res.ptr - buf.data());
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view frac =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole != "0") {
        n.scale = static_cast<int>(whole.size());
        n.digits.assign(whole);
        n.digits.append(frac);
    } else {
        const std::size_t first = frac.find_first_not_of('0');
        n.scale = -static_cast<int>(first);
        n.digits.assign(frac.substr(first));
    }
    n.digits.erase(n.digits.find_last_not_of('0') + 1);
    return n;
}

Number IntegerNumber(bool negative, std::uint64_t magnitude) {
    Number n;
    if (magnitude != 0) {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
        n.digits.assign(buf, res.ptr);
        n.scale = static_cast<int>(n.digits.size());
        n.negative = negative;
    }
    return n;
}

// A standard format string is one letter and at most two digits; anything else is custom
// (returns 0). An empty string is "G". `digits` is -1 when no precision was given.
char ParseStandardFormat(std::string_view formatString, int& digits) {
    digits = -1;
    if (formatString.empty()) {
        return 'G';
    }
    const char ch = formatString[0];
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) {
        return 0;
    }
    std::size_t p = 1;
    int n = -1;
    if (p < formatString.size() && formatString[p] >= '0' && formatString[p] <= '9') {
        n = formatString[p++] - '0';
        while (p < formatString.size() && formatString[p] >= '0' && formatString[p] <= '9') {
            n = n * 10 + (formatString[p++] - '0');
            if (n >= 10) {
                break;
            }
        }
    }
    if (p != formatString.size()) {
        return 0;
    }
    digits = n;
    return ch;
}

char Upper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += '-';
        value = -value;
    } else if (positiveSign) {
        out += '+';
    }
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    const int len = static_cast<int>(res.ptr - buf);
    out.append(static_cast<std::size_t>(std::max(0, minDigits - len)), '0');
    out.append(buf, res.ptr);
}

// Integer digits (grouped by three with ',' when asked), then `decimals` fraction digits.
void AppendFixed(std::string& out, const Number& n, int decimals, bool group) {
    std::size_t d = 0;
    auto next = [&] { return d < n.digits.size() ? n.digits[d++] : '0'; };
    int digPos = n.scale;
    if (digPos > 0) {
        for (int k = 0; k < digPos; ++k) {
            out += next();
            const int left = digPos - 1 - k;
            if (group && left > 0 && left % 3 == 0) {
                out += ',';
            }
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        if (digPos < 0) {
            const int zeros = std::min(-digPos, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        while (decimals-- > 0) {
            out += next();
        }
    }
}

void AppendScientific(std::string& out, const Number& n, int digits, char expChar) {
    std::size_t d = 0;
    auto next = [&] { return d < n.digits.size() ? n.digits[d++] : '0'; };
    out += next();
    if (digits != 1) {
        out += '.';
        while (--digits > 0) {
            out += next();
        }
    }
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3, true);
}

// Fixed notation unless the exponent is below -4 or at least the precision.
void AppendGeneral(std::string& out, const Number& n, int precision, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    if (digPos > precision || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t d = 0;
    if (digPos > 0) {
        do {
            out += d < n.digits.size() ? n.digits[d++] : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (d < n.digits.size() || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) {
            out += '0';
        }
        out.append(n.digits, d);
    }
    if (scientific) {
        AppendExponent(out, n.scale - 1, expChar, 2, true);
    }
}

// Standard format letters shared by every numeric type; false for a letter it does not know.
bool AppendStandard(std::string& out, Number& n, char fmt, int digits) {
    switch (fmt) {
        case 'C':
        case 'c': {
            if (digits < 0) {
                digits = 2;
            }
            RoundNumber(n, n.scale + digits);
            const bool negative = n.negative;
            out += negative ? "(\xC2\xA4" : "\xC2\xA4";
            AppendFixed(out, n, digits, true);
            if (negative) {
                out += ')';
            }
            return true;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            if (digits < 0) {
                digits = 2;
            }
            RoundNumber(n, n.scale + digits);
            if (n.negative) {
                out += '-';
            }
            AppendFixed(out, n, digits, Upper(fmt) == 'N');
            return true;
        case 'E':
        case 'e':
            if (digits < 0) {
                digits = 6;
            }
            ++digits;
            RoundNumber(n, digits);
            if (n.negative) {
                out += '-';
            }
            AppendScientific(out, n, digits, fmt);
            return true;
        case 'G':
        case 'g':
            if (digits < 1) {
                digits = n.cap;
            }
            RoundNumber(n, digits);
            if (n.negative) {
                out += '-';
            }
            AppendGeneral(out, n, digits, fmt == 'G' ? 'E' : 'e');
            return true;
        case 'P':
        case 'p':
            if (digits < 0) {
                digits = 2;
            }
            n.scale += 2;
            RoundNumber(n, n.scale + digits);
            if (n.negative) {
                out += '-';
            }
            AppendFixed(out, n, digits, true);
            out += " %";
            return true;
        default:
            return false;
    }
}

// Start of section 0 (positive), 1 (negative) or 2 (zero) of a custom format; a missing or
// empty section falls back to the first.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) {
        return 0;
    }
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        switch (ch) {
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size()) {
                    ++src;
                }
                break;
            case ';':
                if (--section != 0) {
                    break;
                }
                if (src < format.size() && format[src] != ';') {
                    return src;
                }
                return 0;
            default:
                break;
        }
    }
    return 0;
}

// Custom numeric format strings: 0 # . , % E0 'quoted' "quoted" \x and ; sections, laid out as
// the .NET Framework does (a ',' right before the point divides by 1000, one between digit
// placeholders turns on grouping).
void AppendCustom(std::string& out, Number& number, std::string_view format) {
    const std::size_t flen = format.size();
    int digitCount = 0;
    int decimalPos = 0;
    int firstDigit = 0;
    int lastDigit = 0;
    bool scientific = false;
    bool thousandSeps = false;
    std::size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        scientific = false;
        thousandSeps = false;
        int thousandPos = -1;
        int thousandCount = 0;
        int scaleAdjust = 0;
        std::size_t src = section;
        while (src < flen) {
            const char ch = format[src++];
            if (ch == ';') {
                break;
            }
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    if (firstDigit == INT_MAX) {
                        firstDigit = digitCount;
                    }
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) {
                        decimalPos = digitCount;
                    }
                    break;
                case ',':
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < flen && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < flen) {
                        ++src;
                    }
                    break;
                case 'E':
                case 'e':
                    if ((src < flen && format[src] == '0') ||
                        (src + 1 < flen && (format[src] == '+' || format[src] == '-') &&
                         format[src + 1] == '0')) {
                        while (++src < flen && format[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    break;
            }
        }
        if (decimalPos < 0) {
            decimalPos = digitCount;
        }
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (!number.digits.empty()) {
            number.scale += scaleAdjust;
            RoundNumber(number, scientific ? digitCount : number.scale + digitCount - decimalPos);
            if (number.digits.empty()) {
                // Rounded to zero: the zero section applies, if there is one.
                const std::size_t zero = FindSection(format, 2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            number.negative = false;
            number.scale = 0;
        }
        break;
    }

    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        digPos = std::max(number.scale, decimalPos);
        adjust = number.scale - decimalPos;
    }

    // Digit positions (counted from the point) after which a separator goes, nearest last.
    std::vector<int> separators;
    if (thousandSeps) {
        const int total = digPos + std::min(adjust, 0);
        const int shown = std::max(firstDigit, total);
        for (int at = 3; shown > at; at += 3) {
            separators.push_back(at);
        }
    }
    int sepIndex = static_cast<int>(separators.size()) - 1;
    auto separate = [&] {
        if (thousandSeps && digPos > 1 && sepIndex >= 0 && digPos == separators[sepIndex] + 1) {
            out += ',';
            --sepIndex;
        }
    };

    if (number.negative && section == 0) {
        out += '-';
    }
    bool decimalWritten = false;
    std::size_t cur = 0;
    const std::size_t nd = number.digits.size();
    std::size_t src = section;
    while (src < flen) {
        char ch = format[src++];
        if (ch == ';') {
            break;
        }
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: the first placeholder takes them all.
            while (adjust > 0) {
                out += cur < nd ? number.digits[cur++] : '0';
                separate();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : 0;
                } else {
                    c = cur < nd ? number.digits[cur++] : digPos > lastDigit ? '0' : 0;
                }
                if (c != 0) {
                    out += c;
                    separate();
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) {
                    break;
                }
                if (lastDigit < 0 || (decimalPos < digitCount && cur < nd)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < flen && format[src] != ch) {
                    out += format[src++];
                }
                if (src < flen) {
                    ++src;
                }
                break;
            case '\\':
                if (src < flen) {
                    out += format[src++];
                }
                break;
            case 'E':
            case 'e': {
                if (!scientific) {
                    out += ch;
                    if (src < flen && (format[src] == '+' || format[src] == '-')) {
                        out += format[src++];
                    }
                    while (src < flen && format[src] == '0') {
                        out += format[src++];
                    }
                    break;
                }
                bool positiveSign = false;
                int minDigits = 0;
                if (src < flen && format[src] == '0') {
                    ++minDigits;
                } else if (src + 1 < flen && format[src] == '+' && format[src + 1] == '0') {
                    positiveSign = true;
                } else if (!(src + 1 < flen && format[src] == '-' && format[src + 1] == '0')) {
                    out += ch;
                    break;
                }
                while (++src < flen && format[src] == '0') {
                    ++minDigits;
                }
                minDigits = std::min(minDigits, 10);
                AppendExponent(out, number.digits.empty() ? 0 : number.scale - decimalPos, ch,
                               minDigits, positiveSign);
                scientific = false;
                break;
            }
            default:
                out += ch;
                break;
        }
    }
}

bool AppendInteger(std::string& out, const FormatArg& arg, std::string_view formatString) {
    int digits = 0;
    const char fmt = ParseStandardFormat(formatString, digits);
    const bool isSigned = arg.kind == FormatArg::Kind::Signed;
    const bool negative = isSigned && arg.i < 0;
    const std::uint64_t magnitude = !isSigned  ? arg.u
                                    : negative ? 0 - static_cast<std::uint64_t>(arg.i)
                                               : static_cast<std::uint64_t>(arg.i);
    const char upper = Upper(fmt);
    char buf[24];
    if ((upper == 'G' && digits < 1) || upper == 'D') {
        const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
        if (negative) {
            out += '-';
        }
        out.append(static_cast<std::size_t>(std::max<long>(0, digits - (res.ptr - buf))), '0');
        out.append(buf, res.ptr);
        return true;
    }
    if (upper == 'X') {
        std::uint64_t bits = isSigned ? static_cast<std::uint64_t>(arg.i) : arg.u;
        if (arg.bits < 64) {
            bits &= (std::uint64_t{1} << arg.bits) - 1;
        }
        auto res = std::to_chars(buf, buf + sizeof buf, bits, 16);
        if (fmt == 'X') {
            std::transform(buf, res.ptr, buf, Upper);
        }
        out.append(static_cast<std::size_t>(std::max<long>(0, digits - (res.ptr - buf))), '0');
        out.append(buf, res.ptr);
        return true;
    }
    Number n = IntegerNumber(negative, magnitude);
    if (fmt == 0) {
        AppendCustom(out, n, formatString);
        return true;
    }
    return AppendStandard(out, n, fmt, digits);
}

bool ParsesBackTo(const Number& n, double v, bool single) {
    if (n.digits.empty()) {
        return true;
    }
    std::string text = "0." + n.digits + "e" + std::to_string(n.scale);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    v = std::fabs(v);
    return single ? static_cast<float>(back) == static_cast<float>(v) : back == v;
}

// Floats show 7 significant digits and doubles 15 (17 and 9 for "R" when needed, for "E" past
// 14/6 decimals and "G" past 15/7 digits), as the engine's runtime does.
bool AppendFloating(std::string& out, double v, bool single, std::string_view formatString) {
    int digits = 0;
    const char fmt = ParseStandardFormat(formatString, digits);
    if (std::isnan(v)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    const int shown = single ? 7 : 15;
    const int full = single ? 9 : 17;
    int cap = shown;
    switch (fmt) {
        case 'R':
        case 'r': {
            Number n = ExactNumber(v, shown);
            RoundNumber(n, shown);
            if (!ParsesBackTo(n, v, single)) {
                n = ExactNumber(v, full);
            }
            return AppendStandard(out, n, 'G', n.cap);
        }
        case 'E':
        case 'e':
            if (digits > shown - 1) {
                cap = full;
            }
            break;
        case 'G':
        case 'g':
            if (digits > shown) {
                cap = full;
            }
            break;
        default:
            break;
    }
    // The runtime first rounds to the digits the type shows, then to the format, so
    // 1.005 (stored just below) still prints "1.01" with "F2", as players expect.
    Number n = ExactNumber(v, cap);
    RoundNumber(n, cap);
    if (fmt == 0) {
        AppendCustom(out, n, formatString);
        return true;
    }
    return AppendStandard(out, n, fmt, digits);
}

bool AppendValue(std::string& out, const FormatArg& arg, std::string_view formatString) {
    switch (arg.kind) {
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Unsigned:
            return AppendInteger(out, arg, formatString);
        case FormatArg::Kind::Single:
            return AppendFloating(out, arg.f, true, formatString);
        case FormatArg::Kind::Double:
            return AppendFloating(out, arg.d, false, formatString);
        case FormatArg::Kind::Bool:
            out += arg.b ? "True" : "False";
            return true;
        case FormatArg::Kind::Char:
            out += arg.c;
            return true;
        case FormatArg::Kind::Text:
            out += arg.text;
            return true;
    }
    return false;
}

// Alignment counts UTF-16 code units, as .NET string lengths do.
std::size_t DisplayLength(std::string_view s) {
    std::size_t n = 0;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c & 0xC0) != 0x80) {
            n += c >= 0xF0 ? 2 : 1;
        }
    }
    return n;
}

struct Placeholder {
    std::size_t index = 0;
    std::size_t width = 0;
    bool left = false;
    std::string formatString;
    std::size_t end = 0;  // one past the closing brace
};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Parses the placeholder opening at `pos` with the .NET grammar: digits, optional spaces,
// optional ",[-]width", optional spaces, optional ":format" in which "{{" and "}}" are braces.
bool ParsePlaceholder(std::string_view p, std::size_t pos, Placeholder& ph) {
    const std::size_t len = p.size();
    ++pos;
    if (pos == len || !IsDigit(p[pos])) {
        return false;
    }
    char ch = p[pos];
    do {
        ph.index = ph.index * 10 + static_cast<std::size_t>(ch - '0');
        if (++pos == len) {
            return false;
        }
        ch = p[pos];
    } while (IsDigit(ch) && ph.index < 1000000);
    while (pos < len && (ch = p[pos]) == ' ') {
        ++pos;
    }
    if (ch == ',') {
        ++pos;
        while (pos < len && p[pos] == ' ') {
            ++pos;
        }
        if (pos == len) {
            return false;
        }
        ch = p[pos];
        if (ch == '-') {
            ph.left = true;
            if (++pos == len) {
                return false;
            }
            ch = p[pos];
        }
        if (!IsDigit(ch)) {
            return false;
        }
        do {
            ph.width = ph.width * 10 + static_cast<std::size_t>(ch - '0');
            if (++pos == len) {
                return false;
            }
            ch = p[pos];
        } while (IsDigit(ch) && ph.width < 1000000);
    }
    while (pos < len && (ch = p[pos]) == ' ') {
        ++pos;
    }
    if (ch == ':') {
        ++pos;
        for (;;) {
            if (pos == len) {
                return false;
            }
            ch = p[pos++];
            if (ch == '{') {
                if (pos < len && p[pos] == '{') {
                    ++pos;
                } else {
                    return false;
                }
            } else if (ch == '}') {
                if (pos < len && p[pos] == '}') {
                    ++pos;
                } else {
                    --pos;
                    break;
                }
            }
            ph.formatString += ch;
        }
    }
    if (ch != '}') {
        return false;
    }
    ph.end = pos + 1;
    return true;
}

// A malformed placeholder runs to its first '}', or up to the next '{' if that comes first.
std::size_t MalformedEnd(std::string_view p, std::size_t start) {
    const std::size_t stop = p.find_first_of("{}", start + 1);
    if (stop == std::string_view::npos) {
        return p.size();
    }
    return p[stop] == '}' ? stop + 1 : stop;
}

}  // namespace

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 8 * args.size());
    std::string value;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char ch = pattern[pos];
        const bool doubled = pos + 1 < pattern.size() && pattern[pos + 1] == ch;
        if (ch == '}') {
            // A lone '}' is kept as text.
            out += ch;
            pos += doubled ? 2 : 1;
            continue;
        }
        if (ch != '{') {
            out += ch;
            ++pos;
            continue;
        }
        if (doubled) {
            out += ch;
            pos += 2;
            continue;
        }
        Placeholder ph;
        if (!ParsePlaceholder(pattern, pos, ph)) {
            const std::size_t end = MalformedEnd(pattern, pos);
            out.append(pattern, pos, end - pos);
            pos = end;
            continue;
        }
        value.clear();
        if (ph.index >= args.size() || !AppendValue(value, args[ph.index], ph.formatString)) {
            out.append(pattern, pos, ph.end - pos);
            pos = ph.end;
            continue;
        }
        const std::size_t length = DisplayLength(value);
        const std::size_t pad = ph.width > length ? ph.width - length : 0;
        if (!ph.left) {
            out.append(pad, ' ');
        }
        out += value;
        if (ph.left) {
            out.append(pad, ' ');
        }
        pos = ph.end;
    }
    return out;
}

namespace detail {
std::string FormatValue(const FormatArg& arg, std::string_view formatString) {
    std::string out;
    if (!AppendValue(out, arg, formatString)) {
        return std::string(formatString);
    }
    return out;
}
}  // namespace detail

std::string ToString(std::int64_t v) {
    return detail::FormatValue(FormatArg::Signed(v, 64), {});
}
std::string ToString(std::int64_t v, std::string_view formatString) {
    return detail::FormatValue(FormatArg::Signed(v, 64), formatString);
}
std::string ToString(double v) {
    return detail::FormatValue(FormatArg::Double(v), {});
}
std::string ToString(double v, std::string_view formatString) {
    return detail::FormatValue(FormatArg::Double(v), formatString);
}
std::string ToString(float v) {
    return detail::FormatValue(FormatArg::Single(v), {});
}
std::string ToString(float v, std::string_view formatString) {
    return detail::FormatValue(FormatArg::Single(v), formatString);
}

}  // namespace platform
