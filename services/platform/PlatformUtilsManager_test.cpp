/*
 * Checks through the static calls that the fixed answers arrive unchanged, that one object serves
 * repeated calls, and that opening the store does nothing but log.
 */
#include "services/platform/PlatformUtilsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/log/Debug.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

// Installs no double, so the calls reach the FakePlatformUtils made on first use.
class PlatformUtilsManagerTest : public platform::testkit::EngineTest {};

TEST_F(PlatformUtilsManagerTest, EveryDeviceIsATabletWithUnlimitedStorage) {
    EXPECT_EQ(PlatformUtilsManager::GetAppID(), "[FakeAppID]");
    EXPECT_EQ(PlatformUtilsManager::GetBundleVersion(), "[FakeVersion]");
    EXPECT_EQ(PlatformUtilsManager::GetBundleID(), "[FakeBundleId]");
    EXPECT_EQ(PlatformUtilsManager::GetDeviceType(), IPlatformUtils::DeviceType::Tablet);
    EXPECT_EQ(PlatformUtilsManager::GetFileSystemFreeSpace(), std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(PlatformUtilsManager::IsAccessibilityEnabled());
    EXPECT_TRUE(PlatformUtilsManager::IsCloudSavingEnabled());
    // Compares addresses, because two separate fakes would give equal answers.
    EXPECT_EQ(&PlatformUtilsManager::PlatformUtils(), &PlatformUtilsManager::PlatformUtils())
        << "made once and kept";
}

TEST_F(PlatformUtilsManagerTest, OpeningTheStoreOnlySaysItCannot) {
    platform::LogCapture log;
    PlatformUtilsManager::OpenAppInStore("[FakeAppID]");
    // Exactly one entry, asserted before indexing; its type is a plain log and not an error.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, platform::LogType::Log);
    EXPECT_EQ(log.Entries()[0].message, "Cannot open app");
}

}  // namespace
}  // namespace game
