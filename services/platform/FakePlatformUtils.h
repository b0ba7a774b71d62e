// The build's only platform facts: fixed answers, which are what the game
// sees on every device (a tablet with unlimited free storage).
#pragma once

#include "services/platform/IPlatformUtils.h"

namespace game {

class FakePlatformUtils : public IPlatformUtils {
public:
    std::string AppID() override;
    std::string BundleVersion() override;
    std::string BundleID() override;
    DeviceType RunningDeviceType() override;
    uint64_t FileSystemFreeSpace() override;
    bool IsAccessibilityEnabled() override;
    bool IsCloudSavingEnabled() override;
    // Opens nothing: logs "Cannot open app".
    void OpenAppInStore(const std::string& _appId) override;
};

}  // namespace game
