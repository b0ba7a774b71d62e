/*
 * Reads typed values out of a CSV table and finds rows in raw CSV text. Every typed read takes the
 * same path: the text look-up fetches the cell, then a shared template sorts out cells with no
 * value, runs the parser for the type and logs a failure. The parsers report success by their
 * return value and write their result only then. The row search does not use the table at all; it
 * splits the raw text on line feeds and commas, so its indices and fields follow simpler rules
 * than the table's.
 */
#include "core/data/CSVWrapper.h"
#include "core/data/TextSplit.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/log/Debug.h"

namespace game {

namespace {

// The white space number parsing skips around a value.
bool IsNumberBlank(char c) {
    // The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns a view into the same characters, so it lives no longer than the text passed in; a text
// of blanks alone becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsNumberBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsNumberBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts one optional sign and then digits alone; `out` is left untouched on failure.
bool ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    bool negative = false;
    // Just one sign is taken off, so in "--1" the second one reaches the digit test and fails.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
        // The limit is one above the largest int so that the digits of -2147483648 pass before the
        // sign is applied. Testing after each digit also keeps the 64-bit sum from overflowing on
        // a long run of digits.
        if (value > int64_t{std::numeric_limits<int>::max()} + 1)
            return false;
    }
    if (negative)
        value = -value;
    // Turns away 2147483648 without a minus, which the looser limit in the loop let through.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    out = static_cast<int>(value);
    return true;
}

// A plain decimal number with '.' as the point and an optional exponent.
bool ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    bool negative = false;
    // The sign is handled here because from_chars does not accept a leading '+'.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Rules out a second sign and the inf and nan words from_chars knows.
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.'))
        return false;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "0x10" stops after the 0 and "1 2" after the 1, so both
    // fail.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    const auto single = static_cast<float>(negative ? -value : value);
    // A value such as 1e50 fits a double but becomes infinite as a float, so the test has to
    // follow the narrowing.
    if (!std::isfinite(single))
        return false;
    out = single;
    return true;
}

// Only the two words count, after trimming; "1" or "yes" fails.
bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    const std::string upper = csv::ToUpper(text);
    if (upper == "TRUE" || upper == "FALSE") {
        out = upper == "TRUE";
        return true;
    }
    return false;
}

// A cell with no value reads as the type's zero silently; one that does not
// parse reads as zero with a log naming the key as the caller wrote it.
template <class T, class Parse>
T ParseCell(const std::string& text, Parse parse, const char* typeName, std::string_view key,
            std::string_view configName, int index, bool showError) {
    T value{};
    // Must come before the parse, since the parsers reject "" and "-" and would cause a log. The
    // text is not trimmed here, so a cell of one space goes on to the parser, fails and is logged.
    if (CSVWrapper::IsNullEmptyOrDefault(text))
        return T{};
    if (parse(text, value))
        return value;
    if (showError) {
        platform::Debug::LogError(
            "ERROR PARSING " + std::string(typeName) + " '" + std::string(key) + "': " + text +
            " in " + std::string(configName) + " [index " + std::to_string(index) + "]");
    }
    return T{};
}

}  // namespace

std::string CSVWrapper::GetString(const CSVTable& _csv, std::string_view _configName,
                                  std::string_view _key, int _index, bool _showError) {
    // The table stores upper-cased keys and compares them exactly, so the key has to be folded
    // first. Both messages below therefore show the upper-cased form.
    const std::string key = csv::ToUpper(_key);
    if (const std::vector<std::string>* values = _csv.Find(key)) {
        if (_index >= 0 && static_cast<size_t>(_index) < values->size())
            return (*values)[static_cast<size_t>(_index)];
        if (_showError) {
            platform::Debug::LogError("ERROR PARSING STRING '" + key + "': index " +
                                      std::to_string(_index) + " out of range [" +
                                      std::to_string(values->size()) + " entries]");
        }
        return {};
    }
    if (_showError) {
        platform::Debug::LogError("ERROR PARSING STRING  '" + key + "': doesn't exist in file " +
                                  std::string(_configName));
    }
    // The typed reads take this empty text for a cell with no value, so a missing key is logged
    // once and not again as a parse error.
    return {};
}

int CSVWrapper::GetInt(const CSVTable& _csv, std::string_view _configName, std::string_view _key,
                       int _index, bool _showError) {
    return ParseCell<int>(GetString(_csv, _configName, _key, _index, _showError), ParseInt, "INT",
                          _key, _configName, _index, _showError);
}

float CSVWrapper::GetFloat(const CSVTable& _csv, std::string_view _configName,
                           std::string_view _key, int _index, bool _showError) {
    // A copy of the cell, so swapping the commas leaves the table as it was.
    std::string text = GetString(_csv, _configName, _key, _index, _showError);
    // Each comma is replaced, not just the first: "1,5" becomes "1.5", while "1,000.5" becomes
    // "1.000.5" and fails to parse. A failure is logged with the changed text.
    for (char& c : text) {
        if (c == ',')
            c = '.';
    }
    return ParseCell<float>(text, ParseFloat, "FLOAT", _key, _configName, _index, _showError);
}

bool CSVWrapper::GetBool(const CSVTable& _csv, std::string_view _configName, std::string_view _key,
                         int _index, bool _showError) {
    return ParseCell<bool>(GetString(_csv, _configName, _key, _index, _showError), ParseBool,
                           "BOOL", _key, _configName, _index, _showError);
}

// Tests for a non-empty cell, not just for the key: a present key with an empty cell gives false,
// and "-" gives true. With `_showError` set, a missing key is logged as in any other look-up.
bool CSVWrapper::ContainKey(const CSVTable& _csv, std::string_view _configName,
                            std::string_view _key, int _index, bool _showError) {
    return !GetString(_csv, _configName, _key, _index, _showError).empty();
}

bool CSVWrapper::IsNullEmptyOrDefault(std::string_view value) {
    return value.empty() || value == "-";
}

bool CSVWrapper::IsValidCSV(std::optional<std::string_view> _csv, std::string_view _csvName) {
    // Only an absent text is invalid; an empty one passes and leads to an empty table.
    if (!_csv) {
        platform::Debug::LogError("CSV " + std::string(_csvName) + " is null");
        return false;
    }
    return true;
}

std::optional<CSVTable> CSVWrapper::GetDictionary(std::optional<std::string_view> _csv,
                                                  std::string_view _csvName, int _index,
                                                  char separator) {
    if (!IsValidCSV(_csv, _csvName))
        return std::nullopt;
    return CSVReader::SplitCsvDictionary(*_csv, _index, false, separator);
}

namespace {}  // namespace

// The index counts lines of the raw text from 0, including those with a single field. The table
// drops such lines, so this number is not an index into a key's values.
int CSVWrapper::GetEntryRowIndex(std::optional<std::string_view> _csv, std::string_view _csvName,
                                 int _column, std::string_view _key) {
    if (!IsValidCSV(_csv, _csvName))
        return -1;
    const std::vector<std::string_view> lines = SplitPlain(*_csv, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = SplitPlain(lines[i], ',');
        // A negative column names no field.
        if (_column < 0 || static_cast<size_t>(_column) >= fields.size())
            continue;
        const std::string_view field = fields[static_cast<size_t>(_column)];
        // The match is exact in letter case and blanks. With "\r\n" line ends the last field keeps
        // its carriage return, so a bare key does not match there.
        if (!field.empty() && field == _key)
            return static_cast<int>(i);
    }
    platform::Debug::LogWarning("Couldn't find the key " + std::string(_key) + " in CSV " +
                                std::string(_csvName) + "'s row " + std::to_string(_column));
    return -1;
}

std::vector<std::string> CSVWrapper::FindRow(std::optional<std::string_view> _csv,
                                             std::string_view _csvName, int _column,
                                             std::string_view _key) {
    const int index = GetEntryRowIndex(_csv, _csvName, _column, _key);
    // A negative index stands for a missing text as well as for no match, so `_csv` is known to
    // hold a text when it is dereferenced below.
    if (index < 0)
        return {};
    // The same split of the same text as in the search, so the index is within range.
    const std::string_view line = SplitPlain(*_csv, '\n')[static_cast<size_t>(index)];
    std::vector<std::string> row;
    // The fields are views into the caller's text; copying them lets the row outlive it.
    for (std::string_view field : SplitPlain(line, ','))
        row.emplace_back(field);
    return row;
}

}  // namespace game
