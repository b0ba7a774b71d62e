// The support mail the player can send from the options and the rate-us
// windows: a fixed body with the device facts and the player's level, sent
// as a mailto address through the system's URL handler.
#pragma once

#include <string>
#include <string_view>

namespace game {

class SupportMail {
public:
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
    // Percent-encodes for a URL query, UTF-8, with spaces as "%20" (a
    // query's "+" for a space is not understood by every mail program); logs
    // the text before and after.
    static std::string MyEscapeURL(std::string_view text);

    // Hands the address to the system browser.
    static void OpenURL(const std::string& url);
};

}  // namespace game
