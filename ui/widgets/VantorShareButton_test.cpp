#include "ui/widgets/VantorShareButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/object/GameObject.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Selectable.h"
#include "ui/widgets/WidgetTesting.h"

namespace game {
namespace {

using platform::ShareIntent;
using platform::ShareSheet;

class VantorShareButtonTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ShareSheet::Reset();
        platform::ScreenCapture::Reset();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::GameObject* go = MakeImage(m_canvas, "Share", {0, 0, 100, 40});
        go->AddComponent<platform::Button>();
        button = go->AddComponent<VantorShareButton>();
    }
    void TearDown() override {
        ShareSheet::Reset();
        platform::ScreenCapture::Reset();
        platform::Application::SetPersistentDataPath({});
        WidgetTest::TearDown();
    }

    std::string ScreenshotPath() const {
        return VantorShareButton::GetSaveFolderRoot() +
               std::string(VantorShareButton::SCREENSHOT_NAME);
    }

    VantorShareButton* button = nullptr;
};

TEST_F(VantorShareButtonTest, EachShareStartsOneSendRequestWithoutAChooser) {
    const std::string provider = ShareSheet::PackageName() + ".provider";
    struct Case {
        const char* name;
        void (*share)(VantorShareButton&);
        std::string text;
        std::string subject;
        std::string stream;
        bool grantsRead;
    };
    const std::vector<Case> cases = {
        {"text", [](VantorShareButton& b) { b.ShareText("player-42"); }, "player-42", "", "",
         false},
        {"image", [](VantorShareButton& b) { b.ShareImage("/data/pic.png"); }, "", "",
         "content://" + provider + "/data/pic.png", true},
        {"url", [](VantorShareButton& b) { b.Share("look", "", "https://x.example/a", "Hi"); },
         "look", "Hi", "https://x.example/a", false},
        // A file replaces a URL given in the same request.
        {"file and url",
         [](VantorShareButton& b) { b.Share("both", "/data/pic.png", "https://x.example/a", ""); },
         "both", "", "content://" + provider + "/data/pic.png", true},
    };
    for (const Case& c : cases) {
        ShareSheet::Reset();
        c.share(*button);
        ASSERT_EQ(ShareSheet::Started().size(), 1u) << c.name;
        const ShareIntent& sent = ShareSheet::Started().front();
        EXPECT_EQ(sent.action, "ACTION_SEND") << c.name;
        EXPECT_EQ(sent.mimeType, "text/html") << c.name;
        EXPECT_EQ(sent.text, c.text) << c.name;
        EXPECT_EQ(sent.subject, c.subject) << c.name;
        EXPECT_EQ(sent.stream, c.stream) << c.name;
        EXPECT_EQ(sent.grantReadUriPermission, c.grantsRead) << c.name;
        EXPECT_FALSE(sent.chooser) << c.name;
        EXPECT_EQ(sent.chooserTitle, "") << c.name;
    }
}

TEST_F(VantorShareButtonTest, AChooserShareCarriesItsTitle) {
    VantorShareButton::ShareAndroid("body", {}, "", "", "text/plain", true, "Pick one");
    ASSERT_EQ(ShareSheet::Started().size(), 1u);
    EXPECT_TRUE(ShareSheet::Started().front().chooser);
    EXPECT_EQ(ShareSheet::Started().front().chooserTitle, "Pick one");
    EXPECT_EQ(ShareSheet::Started().front().mimeType, "text/plain");
}

TEST_F(VantorShareButtonTest, AScreenshotIsSharedOnlyAPollStepAfterTheNewCaptureExists) {
    // An earlier capture must not satisfy the wait.
    ASSERT_TRUE(platform::File::WriteAtomic(ScreenshotPath(), std::string_view("old")));
    button->ShareScreenshotWithText("my base");
    EXPECT_FALSE(platform::File::Exists(ScreenshotPath()));

    // The capture is written at the end of the first frame; the routine saw
    // no file in that frame, so it shares one 0.05 s step after it next
    // looks.
    Frames(1, 0.02f);
    ASSERT_TRUE(platform::File::Exists(ScreenshotPath()));
    EXPECT_TRUE(ShareSheet::Started().empty());
    Frames(2, 0.02f);
    EXPECT_TRUE(ShareSheet::Started().empty()) << "the step after the file was seen is not over";
    Frames(5, 0.02f);
    ASSERT_EQ(ShareSheet::Started().size(), 1u);
    const ShareIntent& sent = ShareSheet::Started().front();
    EXPECT_EQ(sent.text, "my base");
    EXPECT_EQ(sent.stream,
              ShareSheet::UriForFile(ShareSheet::PackageName() + ".provider", ScreenshotPath()));
    EXPECT_TRUE(sent.grantReadUriPermission);
    Frames(10, 0.02f);
    EXPECT_EQ(ShareSheet::Started().size(), 1u) << "the routine ends after sharing";
}

TEST_F(VantorShareButtonTest, AScreenshotThatNeverArrivesKeepsWaitingUntilTheButtonGoes) {
    button->ShareScreenshotWithText("lost");
    platform::ScreenCapture::Reset();  // the capture is never written
    Frames(20, 0.02f);
    EXPECT_TRUE(ShareSheet::Started().empty());
    platform::Object::Destroy(button->gameObject());
    Frames(1, 0.02f);
    ASSERT_TRUE(platform::File::WriteAtomic(ScreenshotPath(), std::string_view("late")));
    Frames(10, 0.02f);
    EXPECT_TRUE(ShareSheet::Started().empty()) << "the routine ended with the button's object";
}

}  // namespace
}  // namespace game
