/*
 * Answers with constants and keeps no state, so a call has no effect on later ones.
 */
#include "services/platform/FakePlatformUtils.h"

#include <limits>

#include "platform/log/Debug.h"

namespace game {

std::string FakePlatformUtils::AppID() {
    return "[FakeAppID]";
}

std::string FakePlatformUtils::BundleVersion() {
    return "[FakeVersion]";
}

std::string FakePlatformUtils::BundleID() {
    return "[FakeBundleId]";
}

IPlatformUtils::DeviceType FakePlatformUtils::RunningDeviceType() {
    return DeviceType::Tablet;
}

uint64_t FakePlatformUtils::FileSystemFreeSpace() {
    // The largest uint64_t: no requested size compares greater, but adding to it wraps round to a
    // small number.
    return std::numeric_limits<uint64_t>::max();
}

bool FakePlatformUtils::IsAccessibilityEnabled() {
    return false;
}

bool FakePlatformUtils::IsCloudSavingEnabled() {
    return true;
}

void FakePlatformUtils::OpenAppInStore(const std::string& /*_appId*/) {
    // The id is ignored, and the caller gets no sign that nothing opened.
    platform::Debug::Log("Cannot open app");
}

}  // namespace game
