/*
 * Binds a parsed CSV table to its source name and passes both to CSVWrapper for every typed
 * look-up. All reads go through Table, which supplies an empty table when parsing gave none, so no
 * other method needs to test for it.
 */
#include "core/data/CSVDictionary.h"

namespace game {

// m_dictionary is declared before m_csvName and so is built first, while _csvName still holds its
// text. Swapping the two members would hand GetDictionary a moved-from name.
CSVDictionary::CSVDictionary(std::optional<std::string_view> _csvText, std::string _csvName,
                             int _startIndex, char separator)
    : m_dictionary(CSVWrapper::GetDictionary(_csvText, _csvName, _startIndex, separator)),
      m_csvName(std::move(_csvName)) {}

const CSVTable& CSVDictionary::Table() const {
    // Static, so the returned reference stays valid after the call.
    static const CSVTable empty;
    return m_dictionary ? *m_dictionary : empty;
}

std::string CSVDictionary::GetString(std::string_view _key, int _index, bool _showError) const {
    return CSVWrapper::GetString(Table(), m_csvName, _key, _index, _showError);
}

int CSVDictionary::GetInt(std::string_view _key, int _index, bool _showError) const {
    return CSVWrapper::GetInt(Table(), m_csvName, _key, _index, _showError);
}

float CSVDictionary::GetFloat(std::string_view _key, int _index, bool _showError) const {
    return CSVWrapper::GetFloat(Table(), m_csvName, _key, _index, _showError);
}

bool CSVDictionary::GetBool(std::string_view _key, int _index, bool _showError) const {
    return CSVWrapper::GetBool(Table(), m_csvName, _key, _index, _showError);
}

bool CSVDictionary::ContainsKey(std::string_view key, int index, bool showError) const {
    // A key whose cell is empty counts as not contained.
    return !GetString(key, index, showError).empty();
}

bool CSVDictionary::ContainsKeyInCSV(std::string_view key) const {
    return Table().Contains(key);
}

int CSVDictionary::entriesCount() const {
    return static_cast<int>(Table().Count());
}

int CSVDictionary::valuesLength() const {
    const CSVTable& table = Table();
    return table.Empty() ? 0 : static_cast<int>(table.Entries().front().second.size());
}

}  // namespace game
