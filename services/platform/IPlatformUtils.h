// What the game may ask of the installed app and the device it runs on:
// identifiers, version, device class, free storage, accessibility, cloud
// saving, and the store page of an app.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class IPlatformUtils {
public:
    enum class DeviceType { Phone = 0, Tablet = 1 };

    virtual ~IPlatformUtils() = default;

    virtual std::string AppID() = 0;
    virtual std::string BundleVersion() = 0;
    virtual std::string BundleID() = 0;
    virtual DeviceType RunningDeviceType() = 0;
    // Free storage in bytes.
    virtual uint64_t FileSystemFreeSpace() = 0;
    virtual bool IsAccessibilityEnabled() = 0;
    virtual bool IsCloudSavingEnabled() = 0;
    virtual void OpenAppInStore(const std::string& _appId) = 0;
};

}  // namespace game
