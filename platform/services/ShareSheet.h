// The system's share sheet: the send request an app hands over so the player
// can pass a text or a file on with any app of the device. This headless
// platform has no sheet to show; it keeps every started request, in order,
// so that callers' shares can be read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One send request as the system receives it.
struct ShareIntent {
    std::string action = "ACTION_SEND";
    std::string mimeType;
    std::string subject;
    std::string text;
    // The attached content address: a file's content address, or a parsed
    // URL; "" when nothing is attached.
    std::string stream;
    // The receiving app may read the attached content address.
    bool grantReadUriPermission = false;
    // Offered through a chooser with that title, rather than as the system
    // decides.
    bool chooser = false;
    std::string chooserTitle;
};

class ShareSheet {
public:
    ShareSheet() = delete;

    // The app's package name; a file provider's authority is built from it.
    static const std::string& PackageName();
    static void SetPackageName(std::string_view packageName);

    // The content address under which the file provider of `authority`
    // offers the file at `path`; the path must be non-empty.
    static std::string UriForFile(std::string_view authority, std::string_view path);

    // Starts the request: headless, it is only recorded.
    static void Start(const ShareIntent& intent);

    // Every request started since the last reset, oldest first.
    static const std::vector<ShareIntent>& Started();
    // Forgets the started requests and restores the default package name.
    static void Reset();
};

}  // namespace platform
