#include "platform/services/DeviceInfo.h"

#include <sys/utsname.h>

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

struct DeviceState {
    std::string model = "Headless";
    std::string operatingSystem = HostOperatingSystem();
    std::string uniqueIdentifier = HostMachineId();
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

void DeviceInfo::Reset() {
    State() = DeviceState{};
}

}  // namespace platform
