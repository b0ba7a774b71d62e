#include "platform/services/SystemInfo.h"

#include <unistd.h>

#include <fstream>
#include <thread>

namespace platform {
namespace {

// The first value of a "name : value" line of /proc/cpuinfo; "" when none.
std::string CpuInfoValue(const std::string& name) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, name.size(), name) != 0)
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const size_t start = line.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

}  // namespace

const char* ToString(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
        case DeviceType::Unknown:
            break;
    }
    return "Unknown";
}

DeviceType SystemInfo::deviceType() {
    return DeviceType::Handheld;
}

int SystemInfo::systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

const std::string& SystemInfo::processorType() {
    static const std::string type = [] {
        std::string model = CpuInfoValue("model name");
        return model.empty() ? std::string("Unknown") : model;
    }();
    return type;
}

int SystemInfo::processorFrequency() {
    static const int frequency = [] {
        try {
            return static_cast<int>(std::stod(CpuInfoValue("cpu MHz")));
        } catch (const std::exception&) {
            return 0;
        }
    }();
    return frequency;
}

int SystemInfo::processorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(count);
}

const std::string& SystemInfo::graphicsDeviceName() {
    static const std::string name = "Null Device";
    return name;
}

const std::string& SystemInfo::graphicsDeviceType() {
    static const std::string type = "Null";
    return type;
}

const std::string& SystemInfo::graphicsDeviceVendor() {
    static const std::string vendor = "";
    return vendor;
}

const std::string& SystemInfo::graphicsDeviceVersion() {
    static const std::string version = "NULL 1.0 [1.0]";
    return version;
}

int SystemInfo::graphicsMemorySize() {
    return 0;
}

bool SystemInfo::graphicsMultiThreaded() {
    return false;
}

std::vector<SystemInfo::Property> SystemInfo::Properties() {
    const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    return {
        {"deviceType", ToString(deviceType())},
        {"systemMemorySize", std::to_string(systemMemorySize())},
        {"processorType", processorType()},
        {"processorFrequency", std::to_string(processorFrequency())},
        {"processorCount", std::to_string(processorCount())},
        {"graphicsDeviceName", graphicsDeviceName()},
        {"graphicsDeviceType", graphicsDeviceType()},
        {"graphicsDeviceVendor", graphicsDeviceVendor()},
        {"graphicsDeviceVersion", graphicsDeviceVersion()},
        {"graphicsMemorySize", std::to_string(graphicsMemorySize())},
        {"graphicsMultiThreaded", flag(graphicsMultiThreaded())},
    };
}

}  // namespace platform
