#include "platform/services/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>

#include <fstream>

namespace platform {
namespace {

std::string HostOperatingSystem() {
    utsname name{};
    if (uname(&name) != 0)
        return "Unknown";
    return std::string(name.sysname) + " " + name.release;
}

std::string HostMachineId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    std::getline(in, id);
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' '))
        id.pop_back();
    return id;
}

std::string HostName() {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0')
        return "<unknown>";
    return std::string(name.data());
}

struct DeviceState {
    std::string model = "Headless";
    std::string operatingSystem = HostOperatingSystem();
    std::string uniqueIdentifier = HostMachineId();
    std::string name = HostName();
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

const std::string& DeviceInfo::deviceModel() {
    return State().model;
}

void DeviceInfo::SetDeviceModel(std::string_view model) {
    State().model = model;
}

const std::string& DeviceInfo::operatingSystem() {
    return State().operatingSystem;
}

void DeviceInfo::SetOperatingSystem(std::string_view description) {
    State().operatingSystem = description;
}

const std::string& DeviceInfo::deviceUniqueIdentifier() {
    return State().uniqueIdentifier;
}

void DeviceInfo::SetDeviceUniqueIdentifier(std::string_view identifier) {
    State().uniqueIdentifier = identifier;
}

const std::string& DeviceInfo::deviceName() {
    return State().name;
}

void DeviceInfo::SetDeviceName(std::string_view name) {
    State().name = name;
}

void DeviceInfo::Reset() {
    State() = DeviceState{};
}

}  // namespace platform
