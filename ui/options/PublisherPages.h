// The publisher's web pages that the options window and the first-time
// screen open in the system browser, under the publisher's website (a
// setting of each screen).
#pragma once

#include <string>
#include <string_view>

#include "platform/log/Debug.h"
#include "platform/services/SystemBrowser.h"

namespace game {

inline constexpr std::string_view TERMS_PATH = "/terms-and-conditions/";
inline constexpr std::string_view PRIVACY_PATH = "/privacy-policy/";

// Opens website + path; without a website only warns, naming `owner`.
inline void OpenPublisherPage(std::string_view website, std::string_view path,
                              std::string_view owner) {
    if (website.empty()) {
        platform::Debug::LogWarning("[WARNING] The " + std::string(owner) +
                                    " has no publisher website set.");
        return;
    }
    platform::SystemBrowser::OpenURL(std::string(website) + std::string(path));
}

}  // namespace game
