// Splits comma- or semicolon-separated text: one line into fields, a text
// into a grid, and a text into a table of upper-cased keys to the rest of
// their row or column. The localization loader splits its resources here.
// As a component it is a debugging aid that logs the grid of its text.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/Array2D.h"
#include "platform/object/Component.h"

namespace game {

// Cells indexed (column, row); one more column than the widest line and one
// more row than the kept lines, the extra ones empty. Cells a shorter line
// does not reach are empty.
using CSVGrid = Array2D<std::string>;

// Upper-cased keys to their values, enumerated in the order they were added.
class CSVTable {
public:
    using Entry = std::pair<std::string, std::vector<std::string>>;

    // Null when the key (compared exactly) is not present.
    const std::vector<std::string>* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // False, keeping the present values, when the key is taken.
    bool Add(std::string key, std::vector<std::string> values);

    size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    std::map<std::string, size_t, std::less<>> m_index;
};

class CSVReader : public platform::Component {
public:
    static constexpr char SEPARATOR = ',';
    static constexpr char NUMBER_SEPARATOR = ';';

    // separatorChar 0 picks the separator for the line: ',' when it occurs
    // more often than ';', else ';'. Quoted fields may hold the separator;
    // their doubled quotes are returned doubled. A line ending in a carriage
    // return gives a last, empty field; a trailing separator gives none.
    static std::vector<std::string> SplitCsvLine(std::string_view line, char separatorChar);
    // Keeps the lines with at least two fields; doubled quotes in the cells
    // become single ones.
    static CSVGrid SplitCsvGrid(std::string_view csvText, char separator);
    // Keys are upper-cased; a repeated key is logged and skipped, the first
    // one kept. An offset beyond the kept lines gives an empty table.
    static CSVTable SplitCsvDictionary(std::string_view csvText, int _firstRowOffset = 0,
                                       bool keysAreRows = false, char separator = 0);

    // The text logged at Start.
    const std::string& csvFile() const { return m_csvFile; }
    void SetCsvFile(std::string text) { m_csvFile = std::move(text); }

    void Start() override;
    // "csvFile": the text itself.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string m_csvFile;
};

namespace csv {
// ASCII letters only, as every key of the game's tables is ASCII.
std::string ToUpper(std::string_view text);
}  // namespace csv

}  // namespace game
