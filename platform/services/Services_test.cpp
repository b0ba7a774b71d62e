#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareSheet.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"

namespace platform {
namespace {

class ScreenCaptureTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ScreenCapture::Reset();
        Application::SetPersistentDataPath(Root() / "data");
    }
    void TearDown() override {
        ScreenCapture::Reset();
        Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }
};

TEST_F(ScreenCaptureTest, ACaptureIsWrittenAtTheEndOfTheFrameAsAPngImage) {
    const auto path = Application::persistentDataPath() / "shot.png";
    ScreenCapture::CaptureScreenshot("shot.png");
    EXPECT_FALSE(File::Exists(path)) << "written only at the end of the frame";
    EXPECT_EQ(ScreenCapture::PendingCaptures(), 1);
    Frames(1);
    ASSERT_TRUE(File::Exists(path));
    EXPECT_EQ(ScreenCapture::PendingCaptures(), 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(File::ReadAllBytes(path, bytes));
    const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(bytes.size(), signature.size());
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));

    // A later frame without a request writes nothing again.
    ASSERT_TRUE(File::Delete(path));
    Frames(2);
    EXPECT_FALSE(File::Exists(path));
}

TEST(ShareSheetTest, FileAddressesAreUnderTheProviderAuthorityWithOneSlash) {
    EXPECT_EQ(ShareSheet::UriForFile("app.provider", "/data/shot.png"),
              "content://app.provider/data/shot.png");
    EXPECT_EQ(ShareSheet::UriForFile("app.provider", "shot.png"),
              "content://app.provider/shot.png");
}

TEST(ShareSheetTest, StartedRequestsAreKeptInOrderUntilReset) {
    ShareSheet::Reset();
    ShareIntent first;
    first.text = "one";
    ShareIntent second;
    second.text = "two";
    ShareSheet::Start(first);
    ShareSheet::Start(second);
    ASSERT_EQ(ShareSheet::Started().size(), 2u);
    EXPECT_EQ(ShareSheet::Started()[0].text, "one");
    EXPECT_EQ(ShareSheet::Started()[1].text, "two");
    ShareSheet::SetPackageName("other.app");
    ShareSheet::Reset();
    EXPECT_TRUE(ShareSheet::Started().empty());
    EXPECT_EQ(ShareSheet::PackageName(), "com.survivor.game");
}

TEST(DeviceInfoTest, TheUserNameIsTheEffectiveUsersLoginNameUntilSet) {
    DeviceInfo::Reset();
    const passwd* self = getpwuid(geteuid());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(DeviceInfo::userName(), std::string(self->pw_name));
    EXPECT_FALSE(DeviceInfo::userName().empty());

    DeviceInfo::SetUserName("tester");
    EXPECT_EQ(DeviceInfo::userName(), "tester");
    DeviceInfo::Reset();
    EXPECT_EQ(DeviceInfo::userName(), std::string(self->pw_name));
}

class LocalNotificationsTest : public testkit::EngineTest {};

TEST_F(LocalNotificationsTest, TheDataFoldersRecordKeepsNotificationsForTheNextRun) {
    Clock::SetUtcNow(DateTime(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    LocalNotification later;
    later.title = "later";
    later.fireTime = Clock::Now() + TimeSpan::FromSeconds(30);
    NotificationChannel channel;
    channel.id = "Survival";
    channel.name = "Default Channel";
    LocalNotifications::RegisterNotificationChannel(channel);
    const int id = LocalNotifications::SendNotification(later, "Survival");
    LocalNotifications::Reset();  // the next run
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::Scheduled()[0].id, id);
    EXPECT_EQ(LocalNotifications::Scheduled()[0].notification.fireTime, later.fireTime);
    ASSERT_EQ(LocalNotifications::Channels().size(), 1u);
    EXPECT_NE(LocalNotifications::SendNotification(later, "Survival"), id) << "ids go on";

    // Once its time has come it is shown, no longer scheduled.
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_EQ(LocalNotifications::Displayed().size(), 2u);
    LocalNotifications::CancelAllDisplayedNotifications();
    EXPECT_TRUE(LocalNotifications::Displayed().empty());
    Clock::UseSystemClock();
}

TEST_F(LocalNotificationsTest, ABrokenRecordIsWarnedAboutAndReplaced) {
    for (const char* broken : {"not json", R"({"notifications": [1, 2]})"}) {
        SCOPED_TRACE(broken);
        LocalNotifications::Reset();
        ASSERT_TRUE(File::WriteAtomic(Application::persistentDataPath() / "notifications.json",
                                      std::string_view(broken)));
        LogCapture log;
        EXPECT_TRUE(LocalNotifications::Scheduled().empty());
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        LocalNotifications::SendNotification({}, "Survival");
        LocalNotifications::Reset();
        EXPECT_EQ(LocalNotifications::Displayed().size(), 1u) << "the record is whole again";
    }
}

}  // namespace
}  // namespace platform
