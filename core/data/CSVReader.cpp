#include "core/data/CSVReader.h"
#include "core/data/TextSplit.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CSVReader);

namespace csv {

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace csv

namespace {

// The engine runtime's white space, read from UTF-8; a malformed sequence is
// not white space.
bool IsWhiteSpaceCodePoint(uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsNullOrWhiteSpace(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        uint32_t code = lead;
        size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0x80) {
            return false;  // four-byte sequences hold no white space
        }
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (!IsWhiteSpaceCodePoint(code))
            return false;
        i += length;
    }
    return true;
}

char ChooseSeparator(std::string_view line) {
    const auto commas = std::count(line.begin(), line.end(), ',');
    const auto semicolons = std::count(line.begin(), line.end(), ';');
    return commas > semicolons ? ',' : ';';
}

// The end of a quoted field opening at `open`, the way a backtracking match of
//   "(?:[^"]|"")+"
// ends: the content is a greedy run of single non-quote characters and
// doubled quotes; when the line ends inside it, the match falls back to the
// start of the last doubled quote that has content before it. npos when
// there is no closing quote at all.
size_t FindClosingQuote(std::string_view line, size_t open) {
    size_t pos = open + 1;
    size_t tokens = 0;
    size_t lastDoubled = std::string_view::npos;
    while (pos < line.size()) {
        if (line[pos] != '"') {
            ++pos;
        } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
            if (tokens > 0)
                lastDoubled = pos;
            pos += 2;
        } else {
            break;
        }
        ++tokens;
    }
    if (pos < line.size())
        return tokens > 0 ? pos : std::string_view::npos;
    return lastDoubled;
}

std::string CollapseDoubledQuotes(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        out.push_back(field[i]);
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"')
            ++i;
    }
    return out;
}

}  // namespace

const std::vector<std::string>* CSVTable::Find(std::string_view key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

bool CSVTable::Add(std::string key, std::vector<std::string> values) {
    if (m_index.find(key) != m_index.end())
        return false;
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(std::move(key), std::move(values));
    return true;
}

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line, char separatorChar) {
    // A hand-written scanner with the results of matching, field after field,
    //   (((?<x>(?=[S\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^S\r\n]+))S?)
    // S being the separator: an empty field before a separator or a line
    // break, a quoted field, or an unquoted run; one separator is consumed.
    const char separator = separatorChar != 0 ? separatorChar : ChooseSeparator(line);
    const auto stops = [separator](char c) { return c == separator || c == '\r' || c == '\n'; };
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        if (stops(line[pos])) {
            // Consumes the separator; after the empty match at a line break
            // the search resumes one character further: both move on by one.
            fields.emplace_back();
            ++pos;
            continue;
        }
        size_t end = std::string_view::npos;
        if (line[pos] == '"') {
            const size_t close = FindClosingQuote(line, pos);
            if (close != std::string_view::npos) {
                fields.emplace_back(line.substr(pos + 1, close - pos - 1));
                end = close + 1;
            }
        }
        if (end == std::string_view::npos) {
            end = pos;
            while (end < line.size() && !stops(line[end]))
                ++end;
            fields.emplace_back(line.substr(pos, end - pos));
        }
        pos = end;
        if (pos < line.size() && line[pos] == separator)
            ++pos;
    }
    return fields;
}

CSVGrid CSVReader::SplitCsvGrid(std::string_view csvText, char separator) {
    std::vector<std::vector<std::string>> kept;
    size_t width = 0;
    for (std::string_view line : SplitPlain(csvText, '\n')) {
        if (IsNullOrWhiteSpace(line))
            continue;
        std::vector<std::string> fields = SplitCsvLine(line, separator);
        if (fields.size() < 2)
            continue;
        width = std::max(width, fields.size());
        kept.push_back(std::move(fields));
    }
    CSVGrid grid(static_cast<int>(width) + 1, static_cast<int>(kept.size()) + 1);
    for (size_t y = 0; y < kept.size(); ++y) {
        for (size_t x = 0; x < kept[y].size(); ++x)
            grid(static_cast<int>(x), static_cast<int>(y)) = CollapseDoubledQuotes(kept[y][x]);
    }
    return grid;
}

CSVTable CSVReader::SplitCsvDictionary(std::string_view csvText, int _firstRowOffset,
                                       bool keysAreRows, char separator) {
    CSVTable table;
    const CSVGrid grid = SplitCsvGrid(csvText, separator);
    // The extra last row is empty, so an offset reaching it gives no key; a
    // negative one names no row at all.
    if (_firstRowOffset < 0 || _firstRowOffset >= grid.GetLength(1))
        return table;
    if (keysAreRows) {
        for (int r = _firstRowOffset; r < grid.GetLength(1); ++r) {
            if (grid(0, r).empty())
                continue;
            std::string key = csv::ToUpper(grid(0, r));
            if (table.Contains(key)) {
                platform::Debug::LogError("This TextAsset already contains the key '" + key +
                                          "' Row:" + std::to_string(r));
                continue;
            }
            std::vector<std::string> values;
            for (int c = 1; c < grid.GetLength(0) - 1; ++c)
                values.push_back(grid(c, r));
            table.Add(std::move(key), std::move(values));
        }
        return table;
    }
    for (int c = 0; c < grid.GetLength(0); ++c) {
        if (grid(c, _firstRowOffset).empty())
            continue;
        std::string key = csv::ToUpper(grid(c, _firstRowOffset));
        if (table.Contains(key)) {
            platform::Debug::LogError("This TextAsset already contains the key '" + key + "'!");
            continue;
        }
        std::vector<std::string> values;
        for (int r = _firstRowOffset + 1; r < grid.GetLength(1) - 1; ++r)
            values.push_back(grid(c, r));
        table.Add(std::move(key), std::move(values));
    }
    return table;
}

void CSVReader::Start() {
    const CSVGrid grid = SplitCsvGrid(m_csvFile, 0);
    platform::Debug::Log("size = " + std::to_string(grid.GetLength(0)) + "," +
                         std::to_string(grid.GetLength(1)));
    std::string text;
    for (int y = 0; y < grid.GetLength(1) - 1; ++y) {
        for (int x = 0; x < grid.GetLength(0) - 1; ++x) {
            text += grid(x, y);
            text += '|';
        }
        text += '\n';
    }
    platform::Debug::Log(text);
}

void CSVReader::Deserialize(platform::JsonReader& reader) {
    reader.Optional("csvFile", m_csvFile);
}

}  // namespace game
