// A game button that hands a text, an image file or a fresh screenshot to
// the device's share sheet, so the player can send it with any app. The
// button only offers the share operations: the window that owns it listens
// to its click and calls the one it needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/Routine.h"
#include "ui/widgets/VantorButton.h"

namespace game {

class VantorShareButton : public VantorButton {
public:
    // The screenshot's file in the persistent data folder.
    static constexpr std::string_view SCREENSHOT_NAME = "SharedScreenshot.png";
    // Every share of this button goes as HTML text, without a chooser.
    static constexpr std::string_view MIME_TYPE = "text/html";
    static constexpr std::string_view CHOOSER_TITLE = "Select sharing app";
    // How often the screenshot wait looks for the capture file.
    static constexpr float SCREENSHOT_POLL_SECONDS = 0.05f;

    void ShareText(std::string_view textToShare);
    void ShareImage(std::string_view imgPathToShare);
    // An empty `imagePath` attaches no file.
    void Share(std::string_view shareText, std::string_view imagePath, std::string_view url,
               std::string_view subject);
    // Captures the screen and shares the capture with the text once its
    // file exists; an earlier capture is deleted first so only the new one
    // can end the wait.
    void ShareScreenshotWithText(std::string_view text);

    // The persistent data folder followed by "/".
    static std::string GetSaveFolderRoot();

    // Starts the send request: the subject and the text always, a parsed
    // `url` as the stream when given, and the first of `filePaths` (when
    // any) as a content address of the app's file provider, readable by the
    // receiver, which replaces the URL.
    static void ShareAndroid(std::string_view body, const std::vector<std::string>& filePaths,
                             std::string_view url, std::string_view subject,
                             std::string_view mimeType, bool chooser, std::string_view chooserText);

    // Frame-stepped: notes whether the file exists, waits 0.05 s, then
    // shares when it existed or looks again. No time-out; it ends with the
    // button's object.
    platform::Routine DelayedShare(std::string screenShotPath, std::string text);
};

}  // namespace game
