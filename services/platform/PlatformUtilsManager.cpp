/*
 * Forwards static calls to a single IPlatformUtils object. The object lives in one slot that
 * PlatformUtils fills on demand, a run-state reset empties and tests may replace, so the getters
 * go through PlatformUtils and do not touch the slot themselves.
 */
#include "services/platform/PlatformUtilsManager.h"

#include "platform/core/RunState.h"
#include "services/platform/FakePlatformUtils.h"

namespace game {
namespace {

std::unique_ptr<IPlatformUtils>& PlatformUtilsSlot() {
    // A function-local static is built on the first call, so the slot is ready however early in
    // start-up it is used.
    static std::unique_ptr<IPlatformUtils> platformUtils;
    return platformUtils;
}

}  // namespace

REGISTER_RUN_STATE_RESET([] { PlatformUtilsSlot().reset(); });

IPlatformUtils& PlatformUtilsManager::PlatformUtils() {
    std::unique_ptr<IPlatformUtils>& platformUtils = PlatformUtilsSlot();
    if (!platformUtils)
        platformUtils = std::make_unique<FakePlatformUtils>();
    // The reference is good only until the slot is reset or replaced, so fetch it anew instead of
    // storing it.
    return *platformUtils;
}

std::string PlatformUtilsManager::GetAppID() {
    return PlatformUtils().AppID();
}

std::string PlatformUtilsManager::GetBundleVersion() {
    return PlatformUtils().BundleVersion();
}

std::string PlatformUtilsManager::GetBundleID() {
    return PlatformUtils().BundleID();
}

IPlatformUtils::DeviceType PlatformUtilsManager::GetDeviceType() {
    return PlatformUtils().RunningDeviceType();
}

uint64_t PlatformUtilsManager::GetFileSystemFreeSpace() {
    return PlatformUtils().FileSystemFreeSpace();
}

bool PlatformUtilsManager::IsAccessibilityEnabled() {
    return PlatformUtils().IsAccessibilityEnabled();
}

bool PlatformUtilsManager::IsCloudSavingEnabled() {
    return PlatformUtils().IsCloudSavingEnabled();
}

void PlatformUtilsManager::OpenAppInStore(const std::string& _appId) {
    PlatformUtils().OpenAppInStore(_appId);
}

void PlatformUtilsManager::SetPlatformUtilsForTests(std::unique_ptr<IPlatformUtils> platformUtils) {
    // Destroys the previous object. Passing null empties the slot, and the next call makes a
    // FakePlatformUtils again.
    PlatformUtilsSlot() = std::move(platformUtils);
}

}  // namespace game
