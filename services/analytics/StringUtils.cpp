/*
 * Converts names between camel and snake case, strips blanks from text and logs where two texts
 * part. Both camel-case conversions cut their input with ForEachPiece and build later pieces with
 * AppendCapitalised, while the snake conversion walks the text character by character. Case
 * changes work on single bytes.
 */
#include "services/analytics/StringUtils.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

// The cast matters: std::toupper is undefined for negative values other than EOF, and a signed
// char is negative for bytes above 127.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The piece with its first letter upper-cased and the rest lower-cased.
void AppendCapitalised(std::string& out, std::string_view piece) {
    // Empty pieces do arrive, from "a__b" or a leading "_", and front() on an empty view is
    // undefined.
    if (piece.empty())
        return;
    out += Upper(piece.front());
    for (const char c : piece.substr(1))
        out += Lower(c);
}

// Hands over every stretch between "_", empty ones included, with true for the one starting at
// index 0: "a__b" gives "a", "" and "b".
template <class F>
void ForEachPiece(std::string_view s, F&& onPiece) {
    size_t start = 0;
    for (;;) {
        const size_t end = s.find('_', start);
        onPiece(s.substr(start, end == std::string_view::npos ? end : end - start), start == 0);
        if (end == std::string_view::npos)
            return;
        // After a trailing "_" start equals the length, which find and substr still accept, so the
        // last piece is empty.
        start = end + 1;
    }
}

}  // namespace

std::string StringUtils::ToUpperCamelCase(std::string_view s) {
    if (s.empty())
        return {};
    std::string underscored(s);
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    std::string out;
    ForEachPiece(underscored, [&](std::string_view piece, bool) { AppendCapitalised(out, piece); });
    return out;
}

std::string StringUtils::ToLowerCamelCase(std::string_view s) {
    if (s.empty())
        return {};
    std::string out;
    // Blanks are not turned into "_" here, so "hello World" is a single piece and becomes "hello
    // world".
    ForEachPiece(s, [&](std::string_view piece, bool first) {
        if (first) {
            for (const char c : piece)
                out += Lower(c);
        } else {
            AppendCapitalised(out, piece);
        }
    });
    return out;
}

std::string StringUtils::ToSnakeCase(std::string_view s) {
    if (s.empty())
        return {};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // The test of i keeps a leading capital from getting a "_". A blank and the capital after
        // it each get one: "hello World" grows to "hello_ _world" and ends as "hello__world" once
        // the blank is dropped.
        if (i > 0 && (std::isupper(static_cast<unsigned char>(c)) != 0 || c == ' '))
            out += '_';
        out += Lower(c);
    }
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

bool StringUtils::CompareStringsWithLogs(std::string_view a, std::string_view b) {
    if (a == b) {
        platform::Debug::Log("The strings are identical.");
        return true;
    }
    platform::Debug::Log("The strings are different. Differences are highlighted below:");
    // Indexes past the shorter text would be out of range, so a longer tail shows only in the
    // length line.
    const size_t shorter = std::min(a.size(), b.size());
    for (size_t i = 0; i < shorter; ++i) {
        if (a[i] != b[i]) {
            platform::Debug::Log(platform::Format("Difference at index {0}: '{1}' != '{2}'",
                                                  static_cast<int>(i), std::string(1, a[i]),
                                                  std::string(1, b[i])));
        }
    }
    if (a.size() != b.size()) {
        platform::Debug::Log(platform::Format("The strings have different lengths: {0} != {1}",
                                              static_cast<int>(a.size()),
                                              static_cast<int>(b.size())));
    }
    return false;
}

std::string StringUtils::Normalize(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    for (size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r') {
            // A lone CR becomes an LF too; skipping the LF of a CR LF pair keeps one line end from
            // becoming two.
            out += '\n';
            if (i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
        } else if (c != ' ' && c != '\t') {
            out += c;
        }
    }
    return out;
}

}  // namespace game
