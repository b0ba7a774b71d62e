// The text of the game in the chosen language: loads the text resource of
// one of the 14 languages into a key-to-text dictionary, answers look-ups
// and announces every change of language. One per running game.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/io/SystemLanguage.h"
#include "platform/object/Component.h"

namespace game {

class CSVTable;

// Whether the loaded language is written right to left.
struct ArabicMode {
    bool ItsArabic = false;
    // Cleared by every look-up.
    bool ItsArabicKeyFinded = false;
    bool CheckItsArabic() const { return ItsArabic && ItsArabicKeyFinded; }
};

class LocalizationManager : public platform::Component {
public:
    struct Language {
        std::string_view name;
        std::string_view code;
    };
    // The index is the language index stored in the player options; each
    // name is also the key of the language's display name.
    static constexpr std::array<Language, 14> LANGUAGES = {{
        {"ENGLISH", "EN"},
        {"SPANISH", "ES"},
        {"FRENCH", "FR"},
        {"GERMAN", "DE"},
        {"PORTUGUESE", "PT"},
        {"ITALIAN", "IT"},
        {"DUTCH", "NL"},
        {"RUSSIAN", "RU"},
        {"CHINESE", "ZH"},
        {"JAPANESE", "JA"},
        {"KOREAN", "KO"},
        {"ARABIC", "AR"},
        {"TURKISH", "TR"},
        {"PERSIAN", "FA"},
    }};
    static constexpr char TEXT_FILE_SPLITTER = ',';
    // Resources are "LOC_" and the code, in this folder of the content.
    static constexpr std::string_view RESOURCE_FOLDER = "localization";

    // The registered manager; when none is, the first one found in the
    // loaded scenes is registered. Null when there is none.
    static LocalizationManager* Instance();

    // Loads a language by name. False when the name is the one loaded last
    // (exact case) and entries are held, or when its resource is missing,
    // which leaves the dictionary empty.
    bool LoadLanguageV2(std::string_view language);

    // The code of a language name, compared without case, "farsi" included;
    // a two-letter name gives itself upper-cased; anything else is logged
    // and gives "EN".
    static std::string GetLanguageCode(std::string_view name);
    // The table index of an upper-case code; any other is logged and gives 0.
    static int GetLanguageIndex(std::string_view code);

    bool HasLanguageLoaded() const;
    const std::string& GetLanguageLoaded() const { return m_currentLanguage; }
    int CurrentLanguageIndex() const { return m_currentLanguageIndex; }
    int GetLocalizationEntries() const { return static_cast<int>(m_dictV2.size()); }
    static std::span<const Language> GetAllAvailableLanguages() { return LANGUAGES; }

    // The key's text; the key itself with no language loaded or for a key
    // not held; empty for an empty key.
    std::string GetText(std::string_view key);
    // GetText, then every tag replaced by the new text at the same place.
    std::string GetText(std::string_view key, std::string_view tagToReplace,
                        std::string_view newText);
    std::string GetText(std::string_view key, std::span<const std::string> tagsToReplace,
                        std::span<const std::string> newTexts);
    // Every occurrence replaced; a text without the tag is logged and kept.
    static std::string replaceTextTag(std::string_view text, std::string_view tag,
                                      std::string_view newText);
    // One text: the key's when held, otherwise the key.
    std::vector<std::string> GetAllText(std::string_view key);
    // The number of "|"-separated parts of the key's text; 0 for a key not
    // held.
    int GetTextLines(std::string_view key) const;

    // Loads the device language, or ENGLISH when the device's matches none,
    // and stores its index in the main local player's options when there is
    // a main local player.
    void SetSystemLanguage();

    // Merges per-language texts (one per language, in table order) into the
    // dictionary, taking the current language's and falling back to the
    // first. Refused, with a log, when no language is loaded unless forced.
    // Raises no event.
    void MergeLocalizationEntries(const CSVTable* entries, bool forceIfLanguageUnloaded);
    // Takes the language's index without loading it and merges a table with
    // one row per key and one column per language.
    void MergeLocalizationEntries(std::string_view resourceText, std::string_view language);

    platform::Event<>& onLanguageChanged() { return m_onLanguageChanged; }

    const ArabicMode& ItsArabicMode() const { return m_itsArabicMode; }
    void SetItsArabicMode(const ArabicMode& mode) { m_itsArabicMode = mode; }

    platform::SystemLanguage defaultLanguage() const { return m_defaultLanguage; }
    void SetDefaultLanguage(platform::SystemLanguage language) { m_defaultLanguage = language; }

    // Helpers of a line format that protects commas inside quotes: commas
    // between a pair of double quotes become "@" and back.
    static std::string replaceCommasWhenQuotes(std::string_view text);
    static std::string ReplaceAt(std::string_view text, size_t index, char character);
    static std::string cleanSafeChars(std::string_view text);
    static std::string cleanQuotes(std::string_view text);

    // Registers this manager (a later one replaces an earlier one) and loads
    // the default language by its English name.
    void Awake() override;
    // Clears the registration when this is the registered manager.
    void OnDestroy() override;
    // "defaultLanguage": the English name of the language ("English").
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::SystemLanguage m_defaultLanguage = platform::SystemLanguage::English;
    std::string m_currentLanguage;
    int m_currentLanguageIndex = 0;
    std::map<std::string, std::string, std::less<>> m_dictV2;
    ArabicMode m_itsArabicMode;
    platform::Event<> m_onLanguageChanged;
};

}  // namespace game
