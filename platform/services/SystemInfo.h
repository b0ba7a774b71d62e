// The hardware facts an app can read of its device: the class of device,
// memory, processor and graphics device. Headless, the processor and memory
// are the host's; there is no graphics device, so it reads as the null
// device of a batch-mode run.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
const char* ToString(DeviceType type);

class SystemInfo {
public:
    SystemInfo() = delete;

    // Handheld: the game is played as on a phone.
    static DeviceType deviceType();
    // In MB.
    static int systemMemorySize();
    static const std::string& processorType();
    // In MHz; 0 when the host does not tell.
    static int processorFrequency();
    static int processorCount();
    static const std::string& graphicsDeviceName();
    static const std::string& graphicsDeviceType();
    static const std::string& graphicsDeviceVendor();
    static const std::string& graphicsDeviceVersion();
    // In MB.
    static int graphicsMemorySize();
    static bool graphicsMultiThreaded();

    // One public property of the facility, its value as text (numbers in
    // decimal, flags "True" or "False").
    struct Property {
        std::string name;
        std::string value;
    };
    // Every property above, in the order listed here.
    static std::vector<Property> Properties();
};

}  // namespace platform
