// Screen captures into image files. As on a device, a capture asked for
// during a frame is written at the end of that frame, so the file does not
// exist yet when the request returns. Headless, there is no rendered screen:
// the capture is a valid one-pixel PNG image.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

class ScreenCapture {
public:
    ScreenCapture() = delete;

    // Captures the screen into `fileName` in the persistent data folder at
    // the end of the current frame; a file already there is replaced then.
    static void CaptureScreenshot(std::string_view fileName);

    // Captures asked for and not yet written.
    static int PendingCaptures();
    // Drops the unwritten captures.
    static void Reset();
};

}  // namespace platform
