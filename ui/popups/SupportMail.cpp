#include "ui/popups/SupportMail.h"

#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/SystemBrowser.h"
#include "player/SurvivorPlayer.h"

namespace game {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string SupportMail::Body(std::string_view deviceModel, std::string_view operatingSystem,
                              std::string_view appVersion, std::string_view deviceId,
                              int playerLevel) {
    std::string body =
        "WRITE YOUR MESSAGE HERE\n\n\n\n____________________________\n\nPlease Do Not Modify "
        "This\n\nModel: ";
    body += deviceModel;
    body += "\n\nOS: ";
    body += operatingSystem;
    body += "\n\nVersion: ";
    body += appVersion;
    body += "\n\nDeviceID: ";
    body += deviceId;
    body += "\n\nPlayer level: ";
    body += std::to_string(playerLevel);
    body += "\n\n____________________________\n\n";
    return body;
}

std::string SupportMail::ComposeBody() {
    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return Body(platform::DeviceInfo::deviceModel(), platform::DeviceInfo::operatingSystem(),
                platform::Application::version(), platform::DeviceInfo::deviceUniqueIdentifier(),
                player != nullptr ? player->Level() : 0);
}

void SupportMail::SendEmail(std::string_view email, std::string_view subject,
                            std::string_view body) {
    OpenURL("mailto:" + std::string(email) + "?subject=" + MyEscapeURL(subject) +
            "&body=" + MyEscapeURL(body));
}

void SupportMail::Send(std::string_view email) {
    SendEmail(email, SUBJECT, ComposeBody());
}

std::string SupportMail::MyEscapeURL(std::string_view text) {
    platform::Debug::Log("Before: " + std::string(text));
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            result += ch;
        } else {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 0x0F];
        }
    }
    platform::Debug::Log("After: " + result);
    return result;
}

void SupportMail::OpenURL(const std::string& url) {
    platform::SystemBrowser::OpenURL(url);
}

}  // namespace game
