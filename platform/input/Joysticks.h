// The gamepads connected to the device, by the names their drivers report
// ("Sony Interactive Entertainment Wireless Controller", "Xbox Wireless
// Controller"), in connection order. Device sources (or tests) connect and
// disconnect them; readers take the list as it is at that moment.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Joysticks {
public:
    Joysticks() = delete;

    static const std::vector<std::string>& GetJoystickNames() { return Names(); }
    static void Connect(std::string_view name) { Names().emplace_back(name); }
    // Disconnects the first gamepad of that name; nothing when none is.
    static void Disconnect(std::string_view name) {
        auto& names = Names();
        auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end())
            names.erase(it);
    }
    static void Reset() { Names().clear(); }

private:
    static std::vector<std::string>& Names() {
        static std::vector<std::string> names;
        return names;
    }
};

}  // namespace platform
