#include "ui/widgets/VantorShareButton.h"

#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareSheet.h"

namespace game {

REGISTER_COMPONENT(VantorShareButton);

void VantorShareButton::ShareText(std::string_view textToShare) {
    Share(textToShare, "", "", "");
}

void VantorShareButton::ShareImage(std::string_view imgPathToShare) {
    Share("", imgPathToShare, "", "");
}

void VantorShareButton::Share(std::string_view shareText, std::string_view imagePath,
                              std::string_view url, std::string_view subject) {
    std::vector<std::string> files;
    if (!imagePath.empty())
        files.emplace_back(imagePath);
    ShareAndroid(shareText, files, url, subject, MIME_TYPE, false, CHOOSER_TITLE);
}

void VantorShareButton::ShareScreenshotWithText(std::string_view text) {
    const std::string path = GetSaveFolderRoot() + std::string(SCREENSHOT_NAME);
    platform::ScreenCapture::CaptureScreenshot(SCREENSHOT_NAME);
    if (platform::File::Exists(path))
        platform::File::Delete(path);
    StartCoroutine(DelayedShare(path, std::string(text)));
}

std::string VantorShareButton::GetSaveFolderRoot() {
    return platform::Application::persistentDataPath().string() + "/";
}

void VantorShareButton::ShareAndroid(std::string_view body,
                                     const std::vector<std::string>& filePaths,
                                     std::string_view url, std::string_view subject,
                                     std::string_view mimeType, bool chooser,
                                     std::string_view chooserText) {
    platform::ShareIntent intent;
    intent.mimeType = mimeType;
    intent.subject = subject;
    intent.text = body;
    if (!url.empty())
        intent.stream = url;
    if (!filePaths.empty()) {
        const std::string authority = platform::ShareSheet::PackageName() + ".provider";
        intent.stream = platform::ShareSheet::UriForFile(authority, filePaths.front());
        intent.grantReadUriPermission = true;
    }
    intent.chooser = chooser;
    if (chooser)
        intent.chooserTitle = chooserText;
    platform::ShareSheet::Start(intent);
}

platform::Routine VantorShareButton::DelayedShare(std::string screenShotPath, std::string text) {
    while (true) {
        const bool existed = platform::File::Exists(screenShotPath);
        co_await platform::WaitForSeconds(SCREENSHOT_POLL_SECONDS);
        if (existed) {
            Share(text, screenShotPath, "", "");
            co_return;
        }
    }
}

}  // namespace game
