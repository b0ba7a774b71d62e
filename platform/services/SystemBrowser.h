// The system's URL handler: web pages open in the browser, "mailto:" URLs in
// the mail app. This headless platform has neither; it keeps every URL it was
// asked to open, in order, so that callers can be read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SystemBrowser {
public:
    SystemBrowser() = delete;

    static void OpenURL(std::string_view url);

    // Every URL opened since the last reset, oldest first.
    static const std::vector<std::string>& OpenedUrls();
    static void Reset();
};

}  // namespace platform
