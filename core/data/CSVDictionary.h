// One CSV table with the name of its source, keyed down the columns, and the
// typed look-ups of CSVWrapper on it.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/data/CSVReader.h"
#include "core/data/CSVWrapper.h"

namespace game {

class CSVDictionary {
public:
    // A missing text (nullopt) is logged and leaves no table: every look-up
    // then reads as a missing key.
    CSVDictionary(std::optional<std::string_view> _csvText, std::string _csvName,
                  int _startIndex = 0, char separator = 0);

    std::string GetString(std::string_view _key, int _index, bool _showError = true) const;
    int GetInt(std::string_view _key, int _index, bool _showError = true) const;
    float GetFloat(std::string_view _key, int _index, bool _showError = true) const;
    bool GetBool(std::string_view _key, int _index, bool _showError = true) const;
    // The value named by the cell, tried as written and then upper-cased.
    // Throws std::invalid_argument when neither names a value, as parsing an
    // enumeration does.
    template <class T>
    T GetEnum(std::string_view _key, int _index,
              std::type_identity_t<std::span<const std::pair<std::string_view, T>>> names,
              bool _showError = true) const;

    bool ContainsKey(std::string_view key, int index, bool showError = false) const;
    // The exact key text, not upper-cased.
    bool ContainsKeyInCSV(std::string_view key) const;
    int entriesCount() const;
    // The value count of the first key, 0 for an empty table.
    int valuesLength() const;

    const std::optional<CSVTable>& dictionary() const { return m_dictionary; }
    const std::string& csvName() const { return m_csvName; }

private:
    const CSVTable& Table() const;

    std::optional<CSVTable> m_dictionary;
    std::string m_csvName;
};

template <class T>
T CSVDictionary::GetEnum(
    std::string_view _key, int _index,
    std::type_identity_t<std::span<const std::pair<std::string_view, T>>> names,
    bool _showError) const {
    const std::string text = GetString(_key, _index, _showError);
    const std::string upper = csv::ToUpper(text);
    for (const std::string* candidate : {&text, &upper}) {
        for (const auto& [name, value] : names) {
            if (name == *candidate)
                return value;
        }
    }
    throw std::invalid_argument("Requested value '" + upper + "' was not found in the enumeration");
}

}  // namespace game
