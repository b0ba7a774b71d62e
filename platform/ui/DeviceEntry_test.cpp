// The device's text entry and developer overlay: the touch keyboard, the
// clipboard and the debug console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DebugConsole.h"
#include "platform/ui/TouchScreenKeyboard.h"

using namespace platform;

namespace {

using DeviceEntryTest = testkit::EngineTest;

TEST_F(DeviceEntryTest, KeyboardRecordsItsRequestAndMasksASecureEntry) {
    auto keyboard =
        TouchScreenKeyboard::Open("", TouchScreenKeyboardType::Default, false, false, true, false);
    ASSERT_EQ(TouchScreenKeyboard::Visible(), keyboard.get());
    ASSERT_EQ(TouchScreenKeyboard::Requests().size(), 1u);
    const TouchScreenKeyboard::Request& request = TouchScreenKeyboard::Requests()[0];
    EXPECT_EQ(request.text, "");
    EXPECT_FALSE(request.autocorrection);
    EXPECT_FALSE(request.multiline);
    EXPECT_TRUE(request.secure);
    EXPECT_FALSE(request.alert);

    keyboard->Type("abc\xC3\xA9");  // four characters, five bytes
    EXPECT_EQ(keyboard->text(), "abc\xC3\xA9");
    EXPECT_EQ(keyboard->shownText(), "****");
    EXPECT_EQ(keyboard->status(), TouchScreenKeyboard::Status::Visible);

    keyboard->Submit();
    EXPECT_EQ(keyboard->status(), TouchScreenKeyboard::Status::Done);
    EXPECT_EQ(TouchScreenKeyboard::Visible(), nullptr) << "a confirmed keyboard leaves the screen";
    keyboard->Type("later");
    keyboard->Cancel();
    EXPECT_EQ(keyboard->text(), "abc\xC3\xA9") << "a keyboard off screen takes no keys";
    EXPECT_EQ(keyboard->status(), TouchScreenKeyboard::Status::Done);
}

TEST_F(DeviceEntryTest, KeyboardGoesWithItsAppsHandleAndLosesFocusToTheNext) {
    auto first = TouchScreenKeyboard::Open("name");
    EXPECT_EQ(first->shownText(), "name") << "an open entry shows its text";
    auto second = TouchScreenKeyboard::Open("");
    EXPECT_EQ(first->status(), TouchScreenKeyboard::Status::LostFocus);
    EXPECT_EQ(TouchScreenKeyboard::Visible(), second.get());
    second->Cancel();
    EXPECT_EQ(second->status(), TouchScreenKeyboard::Status::Canceled);

    auto third = TouchScreenKeyboard::Open("x");
    third.reset();
    EXPECT_EQ(TouchScreenKeyboard::Visible(), nullptr) << "a dropped keyboard is gone";
    EXPECT_EQ(TouchScreenKeyboard::Requests().size(), 3u);

    Engine::Reset();
    EXPECT_TRUE(TouchScreenKeyboard::Requests().empty());
}

TEST_F(DeviceEntryTest, ClipboardKeepsTheLastCopyAndRecordsEach) {
    EXPECT_EQ(Clipboard::systemCopyBuffer(), "");
    Clipboard::SetSystemCopyBuffer("player-1");
    Clipboard::SetSystemCopyBuffer("save-bytes");
    EXPECT_EQ(Clipboard::systemCopyBuffer(), "save-bytes");
    EXPECT_EQ(Clipboard::Copies(), (std::vector<std::string>{"player-1", "save-bytes"}));
    Engine::Reset();
    EXPECT_EQ(Clipboard::systemCopyBuffer(), "");
    EXPECT_TRUE(Clipboard::Copies().empty());
}

TEST_F(DeviceEntryTest, ConsolePressesOptionsByNameOnlyOnceStarted) {
    int day = 0;
    int night = 0;
    ASSERT_TRUE(DebugConsole::AddOption("Day & Night cycle", "Day", [&] { ++day; }));
    ASSERT_TRUE(DebugConsole::AddOption("Day & Night cycle", "Night", [&] { ++night; }));
    EXPECT_FALSE(DebugConsole::AddOption("Other", "Day", [] {})) << "a name is added once";
    EXPECT_FALSE(DebugConsole::AddOption("Other", "", [] {}));
    EXPECT_FALSE(DebugConsole::AddOption("Other", "Nothing", {}));
    ASSERT_EQ(DebugConsole::Options().size(), 2u);
    EXPECT_EQ(DebugConsole::FindOption("Night")->category, "Day & Night cycle");

    EXPECT_FALSE(DebugConsole::Press("Day")) << "no console, no button";
    DebugConsole::Init();
    DebugConsole::Init();
    EXPECT_TRUE(DebugConsole::IsLoaded());
    EXPECT_EQ(DebugConsole::InitRequests(), 2);
    EXPECT_TRUE(DebugConsole::Press("Day"));
    EXPECT_TRUE(DebugConsole::Press("Night"));
    EXPECT_FALSE(DebugConsole::Press("Dusk"));
    EXPECT_EQ(day, 1);
    EXPECT_EQ(night, 1);
    EXPECT_EQ(DebugConsole::Pressed(), (std::vector<std::string>{"Day", "Day", "Night", "Dusk"}));

    Engine::Reset();
    EXPECT_FALSE(DebugConsole::IsLoaded());
    EXPECT_TRUE(DebugConsole::Options().empty());
}

}  // namespace
