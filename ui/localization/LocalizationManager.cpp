#include "ui/localization/LocalizationManager.h"

#include <algorithm>
#include <utility>

#include "core/data/CSVReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(LocalizationManager);

namespace {

platform::Ref<LocalizationManager> s_instance;

bool IsLive(const LocalizationManager* manager) {
    return manager != nullptr && !manager->IsPendingDestroy() &&
           !manager->gameObject()->IsPendingDestroy();
}

LocalizationManager* FindInLoadedScenes() {
    for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent()) {
        for (platform::GameObject* root : scene.GetRootGameObjects()) {
            LocalizationManager* found = root->GetComponentInChildren<LocalizationManager>();
            if (IsLive(found))
                return found;
        }
    }
    return nullptr;
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ToLower(a) == ToLower(b);
}

// The built-in text resource of that name; false when there is none.
bool LoadTextResource(std::string_view name, std::string& text) {
    const auto path = platform::Application::dataPath() / LocalizationManager::RESOURCE_FOLDER /
                      std::string(name);
    return platform::File::ReadAllText(path, text);
}

constexpr std::pair<std::string_view, platform::SystemLanguage> kSystemLanguageNames[] = {
    {"Arabic", platform::SystemLanguage::Arabic},
    {"Chinese", platform::SystemLanguage::Chinese},
    {"ChineseSimplified", platform::SystemLanguage::ChineseSimplified},
    {"ChineseTraditional", platform::SystemLanguage::ChineseTraditional},
    {"Dutch", platform::SystemLanguage::Dutch},
    {"English", platform::SystemLanguage::English},
    {"French", platform::SystemLanguage::French},
    {"German", platform::SystemLanguage::German},
    {"Hindi", platform::SystemLanguage::Hindi},
    {"Italian", platform::SystemLanguage::Italian},
    {"Japanese", platform::SystemLanguage::Japanese},
    {"Korean", platform::SystemLanguage::Korean},
    {"Persian", platform::SystemLanguage::Persian},
    {"Polish", platform::SystemLanguage::Polish},
    {"Portuguese", platform::SystemLanguage::Portuguese},
    {"Russian", platform::SystemLanguage::Russian},
    {"Spanish", platform::SystemLanguage::Spanish},
    {"Turkish", platform::SystemLanguage::Turkish},
    {"Ukrainian", platform::SystemLanguage::Ukrainian},
    {"Unknown", platform::SystemLanguage::Unknown},
};

}  // namespace

LocalizationManager* LocalizationManager::Instance() {
    if (LocalizationManager* registered = s_instance.Get(); IsLive(registered))
        return registered;
    LocalizationManager* found = FindInLoadedScenes();
    s_instance = found;
    return found;
}

void LocalizationManager::Awake() {
    s_instance = this;
    LoadLanguageV2(platform::SystemLanguageName(m_defaultLanguage));
}

void LocalizationManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void LocalizationManager::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("defaultLanguage", m_defaultLanguage, kSystemLanguageNames);
}

bool LocalizationManager::LoadLanguageV2(std::string_view language) {
    if (language == m_currentLanguage && !m_dictV2.empty())
        return false;
    m_dictV2.clear();
    const std::string code = GetLanguageCode(language);
    const std::string resourceName = platform::Format("LOC_{0}", code);
    std::string text;
    if (!LoadTextResource(resourceName, text)) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Localization resource not found! {0}", resourceName));
        return false;
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        const std::vector<std::string> fields = CSVReader::SplitCsvLine(line, TEXT_FILE_SPLITTER);
        if (fields.size() >= 2) {
            if (m_dictV2.contains(fields[0])) {
                platform::Debug::LogError(platform::Format(
                    "[ERROR] The key {0} alredy exist in the localization dictionary ", fields[0]));
            } else {
                m_dictV2.emplace(fields[0], fields[1]);
            }
        }
        start = end + 1;
    }
    m_currentLanguage = std::string(language);
    m_currentLanguageIndex = GetLanguageIndex(code);
    const std::string upper = csv::ToUpper(language);
    m_itsArabicMode.ItsArabic = upper == "ARABIC" || upper == "PERSIAN";
    m_onLanguageChanged.Invoke();
    return true;
}

std::string LocalizationManager::GetLanguageCode(std::string_view name) {
    for (const Language& language : LANGUAGES) {
        if (EqualsIgnoreCase(name, language.name))
            return std::string(language.code);
    }
    if (EqualsIgnoreCase(name, "farsi"))
        return "FA";
    if (name.size() == 2)
        return csv::ToUpper(name);
    platform::Debug::Log(platform::Format("Language code not found for {0}", name));
    return "EN";
}

int LocalizationManager::GetLanguageIndex(std::string_view code) {
    for (size_t i = 0; i < LANGUAGES.size(); ++i) {
        if (LANGUAGES[i].code == code)
            return static_cast<int>(i);
    }
    platform::Debug::LogError(platform::Format("[ERROR] Language code not indexed! {0}", code));
    return 0;
}

bool LocalizationManager::HasLanguageLoaded() const {
    return !m_dictV2.empty() && m_currentLanguageIndex != -1;
}

std::string LocalizationManager::GetText(std::string_view key) {
    m_itsArabicMode.ItsArabicKeyFinded = false;
    if (!HasLanguageLoaded())
        return std::string(key);
    if (key.empty())
        return {};
    const auto it = m_dictV2.find(key);
    return it != m_dictV2.end() ? it->second : std::string(key);
}

std::string LocalizationManager::GetText(std::string_view key, std::string_view tagToReplace,
                                         std::string_view newText) {
    std::string text = GetText(key);
    return text.empty() ? text : replaceTextTag(text, tagToReplace, newText);
}

std::string LocalizationManager::GetText(std::string_view key,
                                         std::span<const std::string> tagsToReplace,
                                         std::span<const std::string> newTexts) {
    std::string text = GetText(key);
    if (text.empty())
        return text;
    // A tag without a new text at its place is left as it is.
    const size_t count = std::min(tagsToReplace.size(), newTexts.size());
    for (size_t i = 0; i < count; ++i)
        text = replaceTextTag(text, tagsToReplace[i], newTexts[i]);
    return text;
}

std::string LocalizationManager::replaceTextTag(std::string_view text, std::string_view tag,
                                                std::string_view newText) {
    if (tag.empty() || text.find(tag) == std::string_view::npos) {
        platform::Debug::LogError("LocalizationManager.replaceTextTag(" + std::string(text) + ", " +
                                  std::string(tag) + ", " + std::string(newText) +
                                  "): Text not contain tag '" + std::string(tag) + "'");
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t found; (found = text.find(tag, pos)) != std::string_view::npos;
         pos = found + tag.size()) {
        out.append(text.substr(pos, found - pos));
        out.append(newText);
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<std::string> LocalizationManager::GetAllText(std::string_view key) {
    if (HasLanguageLoaded() && !key.empty()) {
        if (const auto it = m_dictV2.find(key); it != m_dictV2.end())
            return {it->second};
    }
    return {std::string(key)};
}

int LocalizationManager::GetTextLines(std::string_view key) const {
    const auto it = m_dictV2.find(key);
    if (it == m_dictV2.end())
        return 0;
    return static_cast<int>(std::count(it->second.begin(), it->second.end(), '|')) + 1;
}

void LocalizationManager::SetSystemLanguage() {
    const std::string device =
        ToLower(platform::SystemLanguageName(platform::Device::systemLanguage()));
    platform::Debug::Log(platform::Format("Trying to set system language: {0}", device));
    size_t index = 0;
    for (size_t i = 0; i < LANGUAGES.size(); ++i) {
        if (ToLower(LANGUAGES[i].name) == device) {
            index = i;
            break;
        }
    }
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        player->OptionsData().SetIndexOfLanguage(static_cast<int>(index));
    LoadLanguageV2(LANGUAGES[index].name);
}

void LocalizationManager::MergeLocalizationEntries(const CSVTable* entries,
                                                   bool forceIfLanguageUnloaded) {
    if (!HasLanguageLoaded() && !forceIfLanguageUnloaded) {
        platform::Debug::LogError(
            "[ERROR] Can't merge new localization entries if there isn't any language loaded");
        return;
    }
    if (entries == nullptr || entries->Empty())
        return;
    for (const auto& [key, texts] : entries->Entries()) {
        if (texts.size() < 2)
            continue;
        const size_t index = static_cast<size_t>(m_currentLanguageIndex);
        const std::string* text =
            m_currentLanguageIndex >= 0 && index < texts.size() ? &texts[index] : &texts[0];
        if (text->empty())
            text = &texts[0];
        m_dictV2.insert_or_assign(key, *text);
    }
}

void LocalizationManager::MergeLocalizationEntries(std::string_view resourceText,
                                                   std::string_view language) {
    m_currentLanguageIndex = GetLanguageIndex(GetLanguageCode(language));
    const CSVTable table = CSVReader::SplitCsvDictionary(resourceText, 0, true, TEXT_FILE_SPLITTER);
    MergeLocalizationEntries(&table, true);
}

std::string LocalizationManager::replaceCommasWhenQuotes(std::string_view text) {
    std::string out(text);
    bool inQuotes = false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"') {
            // A comma counts as quoted only when a closing quote follows.
            inQuotes = !inQuotes && out.find('"', i + 1) != std::string::npos;
        } else if (inQuotes && out[i] == ',') {
            out[i] = '@';
        }
    }
    return out;
}

std::string LocalizationManager::ReplaceAt(std::string_view text, size_t index, char character) {
    std::string out(text);
    if (index < out.size())
        out[index] = character;
    return out;
}

std::string LocalizationManager::cleanSafeChars(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '@', ',');
    return out;
}

std::string LocalizationManager::cleanQuotes(std::string_view text) {
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), '"'), out.end());
    return out;
}

}  // namespace game
