// The operating system's run-time permissions (for example
// "android.permission.POST_NOTIFICATIONS"), as the device reports them. The
// headless platform grants none unless a test or the runner says otherwise.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace platform {

class Permission {
public:
    static bool HasUserAuthorizedPermission(std::string_view permission) {
        return s_granted.find(std::string(permission)) != s_granted.end();
    }
    static void SetGranted(std::string_view permission, bool granted) {
        if (granted)
            s_granted.insert(std::string(permission));
        else
            s_granted.erase(std::string(permission));
    }
    static void Reset() { s_granted.clear(); }

private:
    static inline std::set<std::string> s_granted;
};

}  // namespace platform
