// The language the device is set to, as the operating system reports it:
// the game picks its text language from it at first start. The headless
// platform reports English unless a test or the runner sets another one.
#pragma once

#include <string_view>

namespace platform {

enum class SystemLanguage {
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    English,
    French,
    German,
    Hindi,
    Italian,
    Japanese,
    Korean,
    Persian,
    Polish,
    Portuguese,
    Russian,
    Spanish,
    Turkish,
    Ukrainian,
    Unknown,
};

// The language's English name, written as the enumeration member
// ("English", "ChineseSimplified").
constexpr std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Hindi:
            return "Hindi";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Persian:
            return "Persian";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Ukrainian:
            return "Ukrainian";
        case SystemLanguage::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

class Device {
public:
    static SystemLanguage systemLanguage() { return s_systemLanguage; }
    static void SetSystemLanguage(SystemLanguage language) { s_systemLanguage = language; }

private:
    static inline SystemLanguage s_systemLanguage = SystemLanguage::English;
};

}  // namespace platform
