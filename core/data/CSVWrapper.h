// Typed look-ups (text, integer, float, boolean) in a CSV table, logging what
// is missing or unreadable, and searches of raw CSV text for a row. Every
// failure is logged and answered with a neutral value; nothing throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/CSVReader.h"

namespace game {

class CSVWrapper {
public:
    // The entry at `_index` of the key's values (the key upper-cased), or ""
    // with a log when the key is missing or the index out of range.
    static std::string GetString(const CSVTable& _csv, std::string_view _configName,
                                 std::string_view _key, int _index, bool _showError = true);
    // A cell with no value ("", "-") reads as 0 (false) without a log; a
    // text that does not parse reads as 0 (false) with one.
    static int GetInt(const CSVTable& _csv, std::string_view _configName, std::string_view _key,
                      int _index, bool _showError = true);
    // ',' counts as the decimal point, as '.' does.
    static float GetFloat(const CSVTable& _csv, std::string_view _configName, std::string_view _key,
                          int _index, bool _showError = true);
    // "true" or "false" in any letter case.
    static bool GetBool(const CSVTable& _csv, std::string_view _configName, std::string_view _key,
                        int _index, bool _showError = true);
    static bool ContainKey(const CSVTable& _csv, std::string_view _configName,
                           std::string_view _key, int _index, bool _showError = true);

    // "" and "-" mean no value.
    static bool IsNullEmptyOrDefault(std::string_view value);
    // A missing text (nullopt) is logged and invalid.
    static bool IsValidCSV(std::optional<std::string_view> _csv, std::string_view _csvName);
    // Keys from row `_index` down the columns; nullopt when the text is missing.
    static std::optional<CSVTable> GetDictionary(std::optional<std::string_view> _csv,
                                                 std::string_view _csvName, int _index = 1,
                                                 char separator = 0);

    // The index of the first line whose field `_column` (split plainly on
    // ',', without quotes) equals `_key`; -1, with a warning, when none does.
    static int GetEntryRowIndex(std::optional<std::string_view> _csv, std::string_view _csvName,
                                int _column, std::string_view _key);
    // That line split plainly on ','; empty when there is none.
    static std::vector<std::string> FindRow(std::optional<std::string_view> _csv,
                                            std::string_view _csvName, int _column,
                                            std::string_view _key);
};

}  // namespace game
