#include "platform/services/DeviceInfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"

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

std::string HostUserName() {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr)
        return found->pw_name;
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(variable); value != nullptr)
            return value;
    return "";
}

struct DeviceState {
    std::string model = "Headless";
    std::string operatingSystem = HostOperatingSystem();
    std::string uniqueIdentifier = HostMachineId();
    std::string name = HostName();
    std::string userName = HostUserName();
    BatteryStatus batteryStatus = BatteryStatus::Unknown;
    float batteryLevel = -1.0f;
    int sdkLevel = 0;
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

const std::string& DeviceInfo::LoadOrCreateUniqueIdentifier(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / UNIQUE_IDENTIFIER_FILE;
    std::error_code ec;
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (present) {
        std::string text;
        Guid guid;
        if (File::ReadAllText(path, text)) {
            if (text.ends_with('\n'))
                text.pop_back();
            if (text.ends_with('\r'))
                text.pop_back();
            if (Guid::TryParse(text, guid)) {
                SetDeviceUniqueIdentifier(guid.ToString());
                return deviceUniqueIdentifier();
            }
        }
    }
    SetDeviceUniqueIdentifier(Guid::NewGuid().ToString());
    const bool kept = File::WriteAtomic(path, deviceUniqueIdentifier() + "\n");
    if (!kept)
        Debug::LogWarning(Format(
            "[WARNING] The device id could not be kept in {0}: this run signs in as a new device, "
            "and so will the next",
            path.string()));
    else if (present)
        Debug::LogWarning(
            Format("[WARNING] {0} held no device id: the data folder is a new device from now on",
                   path.string()));
    return deviceUniqueIdentifier();
}

const std::string& DeviceInfo::deviceName() {
    return State().name;
}

void DeviceInfo::SetDeviceName(std::string_view name) {
    State().name = name;
}

const std::string& DeviceInfo::userName() {
    return State().userName;
}

void DeviceInfo::SetUserName(std::string_view name) {
    State().userName = name;
}

BatteryStatus DeviceInfo::batteryStatus() {
    return State().batteryStatus;
}

float DeviceInfo::batteryLevel() {
    return State().batteryLevel;
}

void DeviceInfo::SetBattery(BatteryStatus status, float level) {
    State().batteryStatus = status;
    State().batteryLevel = level;
}

int DeviceInfo::sdkLevel() {
    return State().sdkLevel;
}

void DeviceInfo::SetSdkLevel(int level) {
    State().sdkLevel = level;
}

void DeviceInfo::Reset() {
    State() = DeviceState{};
}

REGISTER_RUN_STATE_RESET([] {
    State().batteryStatus = BatteryStatus::Unknown;
    State().batteryLevel = -1.0f;
    State().sdkLevel = 0;
});

}  // namespace platform
