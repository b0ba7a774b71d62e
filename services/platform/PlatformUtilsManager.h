// The one way to the platform facts: made on first use and kept for the
// app's lifetime. The thumbnail cache reads the free storage from here.
#pragma once

#include <memory>
#include <string>

#include "services/platform/IPlatformUtils.h"

namespace game {

class PlatformUtilsManager {
public:
    PlatformUtilsManager() = delete;

    // The implementation: a FakePlatformUtils, made on first use.
    static IPlatformUtils& PlatformUtils();

    static std::string GetAppID();
    static std::string GetBundleVersion();
    static std::string GetBundleID();
    static IPlatformUtils::DeviceType GetDeviceType();
    static uint64_t GetFileSystemFreeSpace();
    static bool IsAccessibilityEnabled();
    static bool IsCloudSavingEnabled();
    static void OpenAppInStore(const std::string& _appId);

    // Tests answer with a double of their own; Engine::Reset goes back to
    // the fixed answers.
    static void SetPlatformUtilsForTests(std::unique_ptr<IPlatformUtils> platformUtils);
};

}  // namespace game
