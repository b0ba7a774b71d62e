// The support mail the player can send from the options and the rate-us
// windows: a fixed body with the device facts and the player's level, sent
// as a mailto address through the system's URL handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

class SupportMail {
public:
    using UrlHandler = std::function<void(const std::string& url)>;

    static constexpr std::string_view SUBJECT = "Feedback on Dunmere";

    // The body with these facts filled in.
    static std::string Body(std::string_view deviceModel, std::string_view operatingSystem,
                            std::string_view appVersion, std::string_view deviceId,
                            int playerLevel);
    // The body for this device and the main local player's level (0 without
    // one).
    static std::string ComposeBody();
    // Opens "mailto:" + email + "?subject=" + the escaped subject + "&body="
    // + the escaped body.
    static void SendEmail(std::string_view email, std::string_view subject, std::string_view body);
    // SendEmail with the subject and ComposeBody.
    static void Send(std::string_view email);
    // Percent-encodes for a URL query, UTF-8, with spaces as "%20"; logs the
    // text before and after.
    static std::string MyEscapeURL(std::string_view text);

    // Where the mail goes instead of the system browser while set; an empty
    // handler restores the browser.
    static void SetUrlHandler(UrlHandler handler);
    static void OpenURL(const std::string& url);
};

}  // namespace game
