// Facts about the device the game runs on, as support mails and analytics
// report them: the model, the operating system, its user and a stable
// identifier of the device. Headless, each has a default read from the host; the runner
// and tests may set them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// What the device reports of its battery's charge.
enum class BatteryStatus : int32_t {
    Unknown = 0,
    Charging = 1,
    Discharging = 2,
    NotCharging = 3,
    Full = 4
};

class DeviceInfo {
public:
    DeviceInfo() = delete;

    // "Headless" unless set.
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string_view model);
    // The host's system name and release ("Linux 6.1.0") unless set.
    static const std::string& operatingSystem();
    static void SetOperatingSystem(std::string_view description);
    // The host's machine id unless set or loaded from a data folder (below);
    // "" when the host has none.
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string_view identifier);
    // The file of a data folder that keeps the identifier of the device that
    // folder is: one line, a GUID in its 36-character form.
    static constexpr std::string_view UNIQUE_IDENTIFIER_FILE = "device-id";
    // Makes the identifier kept in `folder` the device's unique identifier
    // and returns it: the GUID its UNIQUE_IDENTIFIER_FILE holds, or, when the
    // file is missing, unreadable or holds anything else, a new one
    // (Guid::NewGuid, so a replay draws it from the game's stream) written
    // there atomically. A file that held no identifier, or a new one that
    // could not be kept, is told in one warning; the identifier holds for
    // the run either way.
    static const std::string& LoadOrCreateUniqueIdentifier(const std::filesystem::path& folder);
    // The name the device's owner gave it: the host's name unless set;
    // "<unknown>" when the host reports none.
    static const std::string& deviceName();
    static void SetDeviceName(std::string_view name);
    // The operating system's name of the user the game runs as: the host's
    // login name of the effective user unless set; "" when the host knows none.
    static const std::string& userName();
    static void SetUserName(std::string_view name);

    // The battery: Unknown with a level of -1 unless set, as on a device
    // that reports none. The level is a fraction, 0 to 1.
    static BatteryStatus batteryStatus();
    static float batteryLevel();
    static void SetBattery(BatteryStatus status, float level);
    // The version level of the operating system (Android's SDK level); 0
    // unless set.
    static int sdkLevel();
    static void SetSdkLevel(int level);

    // Back to the host's defaults. Engine::Reset puts back the battery and
    // the version level only: they are the run's, the rest the host's.
    static void Reset();
};

}  // namespace platform
