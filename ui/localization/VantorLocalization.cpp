#include "ui/localization/VantorLocalization.h"

#include "platform/log/Debug.h"
#include "ui/localization/LocalizationManager.h"

namespace game {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty())
        return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

std::string VantorLocalization::GetRaw(std::string_view key) {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (manager == nullptr) {
        platform::Debug::LogError("[ERROR] The localization manager is null at this point");
        return {};
    }
    std::string text = manager->GetText(key);
    if (text == key)
        text = "<color='magenta'>" + std::string(key) + "</color>";
    ReplaceAll(text, "\\n", "\n");
    return GetAndReplace(text, QUOTE_TAG, "\"");
}

std::string VantorLocalization::GetAndReplace(std::string_view key, std::string_view tag,
                                              std::string_view replacement) {
    LocalizationManager* manager = LocalizationManager::Instance();
    std::string text = manager != nullptr ? manager->GetText(key) : std::string(key);
    ReplaceAll(text, tag, replacement);
    return text;
}

std::string VantorLocalization::Get(std::string_view key) {
    if (LocalizationManager::Instance() == nullptr) {
        platform::Debug::LogError("[ERROR] The localization manager is null at this point");
        return std::string(key);
    }
    return GetAndReplace(GetRaw(key), QUOTE_TAG, "\"");
}

std::string VantorLocalization::Get(std::string_view key,
                                    std::span<const std::string> replacements) {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (manager == nullptr) {
        platform::Debug::LogError("[ERROR] The localization manager is null at this point");
        return std::string(key);
    }
    std::string text = manager->GetText(key);
    if (!replacements.empty() && !text.empty()) {
        ReplaceAll(text, VALUE_TAG, replacements[0]);
        for (size_t i = 1; i < replacements.size(); ++i)
            ReplaceAll(text, "[VALUE" + std::to_string(i) + "]", replacements[i]);
    }
    return GetAndReplace(text, QUOTE_TAG, "\"");
}

std::vector<std::string> VantorLocalization::GetAllText(std::string_view key) {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (manager == nullptr)
        return {std::string(key)};
    return manager->GetAllText(key);
}

}  // namespace game
