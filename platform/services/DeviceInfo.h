// Facts about the device the game runs on, as support mails and analytics
// report them: the model, the operating system and a stable identifier of
// the device. Headless, each has a default read from the host; the runner
// and tests may set them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class DeviceInfo {
public:
    DeviceInfo() = delete;

    // "Headless" unless set.
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string_view model);
    // The host's system name and release ("Linux 6.1.0") unless set.
    static const std::string& operatingSystem();
    static void SetOperatingSystem(std::string_view description);
    // The host's machine id unless set; "" when the host has none.
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string_view identifier);
    // The name the device's owner gave it: the host's name unless set;
    // "<unknown>" when the host reports none.
    static const std::string& deviceName();
    static void SetDeviceName(std::string_view name);

    // Back to the host's defaults.
    static void Reset();
};

}  // namespace platform
