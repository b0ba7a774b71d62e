// The system clipboard, shared with every app of the device. Headless it
// holds its text for the process and records every text put on it, so that
// what an app copies can be read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Clipboard {
public:
    Clipboard() = delete;

    // The clipboard's text; "" when nothing was copied.
    static const std::string& systemCopyBuffer();
    static void SetSystemCopyBuffer(std::string_view text);

    // Every text put on the clipboard since the last reset, oldest first.
    static const std::vector<std::string>& Copies();
    // An empty clipboard, no copy recorded.
    static void Reset();
};

}  // namespace platform
