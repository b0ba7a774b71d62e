// The developer mode's switches: the debug switch and its stored key, the
// options window's hidden gesture with the access code, the multiplayer
// developer canvas toggle and the debug banner.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "devtools/VantorDebug.h"
#include "devtools/debug/DebugDetails.h"
#include "devtools/debug/MultiplayerUtilsPrefab.h"
#include "devtools/debug/OptionsWindowDevModeHack.h"
#include "flow/GameController.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/DebugConsole.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchScreenKeyboard.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Input;
using platform::TouchScreenKeyboard;

// A frame length that adds up exactly: eight frames a second.
constexpr float kFrame = 0.125f;

// Runs each test as an Android phone unless the test picks another platform. The phone is set
// after the base set-up, and the tear-down leaves the Linux player behind, because the platform is
// set through a static call and is not a member of the fixture.
class DeveloperModeTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPlatform(platform::RuntimePlatform::Android);
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
    }

    // A game controller of that developer mode; its start, outside the first
    // scene, has nothing to start and says so.
    GameController* Controller(int devMode) {
        // The object is created through the engine, which owns it. The pointer is for use within a
        // case only, as the loops below reset the engine between cases.
        GameController* controller =
            GameObject::Create("Game Controller")->AddComponent<GameController>();
        // This frame lets the controller's start run before the mode is set, so the mode under
        // test is the last thing written.
        Frames(1, kFrame);
        controller->SetDevMode(devMode);
        return controller;
    }
    // Sets all ten touch slots on every call, so the count is absolute and not added to the last
    // one. Going from 5 to 4 releases slot 4 and keeps slots 0 to 3 down; 0 lifts everything. The
    // fingers lie at x = 10, 20, 30 and so on, so no two share a point.
    static void Fingers(int count) {
        for (int finger = 0; finger < 10; ++finger) {
            if (finger < count)
                Input::SetTouch(finger, {10.0f * static_cast<float>(finger + 1), 10.0f});
            else
                Input::ReleaseTouch(finger);
        }
    }

    // Captures the log for the fixture's whole life, so the access code test can search what was
    // logged in its earlier cases too.
    platform::LogCapture m_log;
};

TEST_F(DeveloperModeTest, TheDebugSwitchIsOnAndItsFirstReadLooksForTheForcedKeyOnce) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "key stored" : "no key");
        // The look for the key happens once until a reset, so without this the second pass would
        // still report the first pass's answer.
        VantorDebug::Reset();
        // The end of each pass stores the key, so it has to go before the "no key" state can be
        // set up.
        platform::PlayerPrefs::DeleteAll();
        if (stored)
            platform::PlayerPrefs::SetString("ForceDebugMode", "ForceDebugMode");
        EXPECT_FALSE(VantorDebug::ForceDebugModeCheckDone());
        // The debug switch is on with or without the key. This call is also the first read, which
        // is why the check flag is false on the line before and true on the line after.
        EXPECT_TRUE(VantorDebug::IsDebug());
        EXPECT_TRUE(VantorDebug::ForceDebugModeCheckDone());
        EXPECT_EQ(VantorDebug::ForcedDebugMode(), stored);
        // Matters in the pass without a key: the key now exists, yet the forced mode must stay
        // false, which shows that the second read does not look again.
        platform::PlayerPrefs::SetString("ForceDebugMode", "ForceDebugMode");
        EXPECT_TRUE(VantorDebug::IsDebug());
        EXPECT_EQ(VantorDebug::ForcedDebugMode(), stored) << "looked at once a run";
    }
    // The crafting time switch is separate from the debug switch: it is off after a reset although
    // debug is on, and one toggle turns it on.
    VantorDebug::Reset();
    EXPECT_FALSE(VantorDebug::IsDebugCraftingTime());
    VantorDebug::ToggleDebugCraftingTime();
    EXPECT_TRUE(VantorDebug::IsDebugCraftingTime());
}

TEST_F(DeveloperModeTest, FiveFingersHeldFiveSecondsInAllOpenTheMaskedKeyboard) {
    // One stretch of a gesture: this many fingers for this many frames, with the window closed and
    // reopened before it if asked.
    struct Hold {
        int fingers;
        int frames;
        bool closeWindowFirst;
    };
    struct Case {
        const char* name;
        std::vector<Hold> holds;
        bool opens;
    };
    // The timer advances only in frames with exactly five touches, and 40 frames of 0.125 s make
    // the 5 s needed. In the second case 24 frames give 3 s, the eight with four fingers add
    // nothing but keep the sum, and 16 more give the last 2 s. Closing the window drops the first
    // 3 s, so only 2 s count. Six fingers for 10 s count nothing, and 39 frames stop at 4.875 s.
    const Case cases[] = {
        {"five fingers for five seconds", {{5, 40, false}}, true},
        {"three seconds, a finger lifted, then two more",
         {{5, 24, false}, {4, 8, false}, {5, 16, false}},
         true},
        {"the window closed in between", {{5, 24, false}, {5, 16, true}}, false},
        {"four fingers", {{4, 80, false}}, false},
        {"six fingers", {{6, 80, false}}, false},
        {"just short", {{5, 39, false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controller(1);
        GameObject* window = GameObject::Create("OptionsWindow");
        auto* hack = window->AddComponent<OptionsWindowDevModeHack>();
        for (const Hold& hold : c.holds) {
            if (hold.closeWindowFirst) {
                // Deactivating the object runs the component's OnDisable, which rewinds the timer.
                // Reactivating it lets the updates run again for the next stretch.
                window->SetActive(false);
                window->SetActive(true);
                EXPECT_EQ(hack->HoldTimer().Elapsed(), 0.0f) << "closing starts the count again";
            }
            Fingers(hold.fingers);
            Frames(hold.frames, kFrame);
        }
        EXPECT_EQ(hack->HeldKeyboard() != nullptr, c.opens);
        // The request count is checked besides the held keyboard, so a keyboard opened twice or
        // opened and dropped would show up as well.
        EXPECT_EQ(TouchScreenKeyboard::Requests().size(), c.opens ? 1u : 0u);
        if (c.opens) {
            const TouchScreenKeyboard::Request& request = TouchScreenKeyboard::Requests()[0];
            EXPECT_EQ(request.text, "");
            EXPECT_EQ(request.type, platform::TouchScreenKeyboardType::Default);
            EXPECT_FALSE(request.autocorrection);
            EXPECT_FALSE(request.multiline);
            // The secure flag is what masks the typed text; the other options stay off.
            EXPECT_TRUE(request.secure);
            EXPECT_FALSE(request.alert);
        }
        Fingers(0);
        // Each case builds its own controller and window and expects the keyboard requests to
        // count from zero, so the engine starts afresh after the fingers are lifted.
        platform::Engine::Reset();
    }
}

TEST_F(DeveloperModeTest, TheAccessCodeForcesTheDebugModeAndATesterDeviceStartsTheConsole) {
    EXPECT_EQ(OptionsWindowDevModeHack::DeveloperAccessCode().size(), 9u);
    struct Case {
        int devMode;
        bool rightCode;
        bool stored;
        bool console;
    };
    // The right code stores the forced key in both modes, but the console starts only in mode 2.
    // The wrong code is tried in mode 2, so there the missing console can come only from the code.
    const Case cases[] = {
        {1, true, true, false},
        {2, true, true, true},
        {2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("developer mode " + std::to_string(c.devMode) +
                     (c.rightCode ? ", right code" : ", wrong code"));
        // A key left by an earlier case would make the wrong code look as if it had been accepted.
        platform::PlayerPrefs::DeleteAll();
        Controller(c.devMode);
        GameObject* window = GameObject::Create("OptionsWindow");
        auto* hack = window->AddComponent<OptionsWindowDevModeHack>();
        Fingers(5);
        // 40 frames of 0.125 s are just the 5 s hold, so the keyboard opens on the last of them.
        Frames(40, kFrame);
        TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Visible();
        // An assertion that ends the test, because the next lines use the pointer.
        ASSERT_NE(keyboard, nullptr);
        // The wrong code has nine characters, as many as the right one, so the refusal rests on
        // the content and not on the length.
        keyboard->Type(c.rightCode ? std::string(OptionsWindowDevModeHack::DeveloperAccessCode())
                                   : std::string("wrong0000"));
        keyboard->Submit();
        // The five fingers stay down through these ten frames, so the hold timer is still being
        // fed; the held keyboard is what stops a second one from opening. The component also sees
        // the confirmed status again and again, and its forced flag keeps the console to one
        // request.
        Frames(10, kFrame);

        // The stored key and the running switch are checked apart: one is kept in the preferences,
        // the other takes effect in this run without a restart.
        EXPECT_EQ(platform::PlayerPrefs::HasKey("ForceDebugMode"), c.stored);
        EXPECT_EQ(VantorDebug::ForcedDebugMode(), c.stored);
        EXPECT_EQ(platform::DebugConsole::IsLoaded(), c.console);
        EXPECT_EQ(platform::DebugConsole::InitRequests(), c.console ? 1 : 0)
            << "a confirmed code forces once, not on every frame it stays held";
        EXPECT_NE(hack->HeldKeyboard(), nullptr)
            << "the keyboard stays held until the window closes";
        EXPECT_EQ(TouchScreenKeyboard::Requests().size(), 1u) << "no second keyboard opens";
        for (const platform::LogEntry& entry : m_log.Entries())
            EXPECT_EQ(entry.message.find(OptionsWindowDevModeHack::DeveloperAccessCode()),
                      std::string::npos)
                << "the code is never logged";

        // Closing the window runs OnDisable, the one place where the component lets go of its
        // keyboard, after a right code as after a wrong one.
        window->SetActive(false);
        EXPECT_EQ(hack->HeldKeyboard(), nullptr);
        Fingers(0);
        platform::Engine::Reset();
    }
}

TEST_F(DeveloperModeTest, TheDeveloperCanvasTogglesOnceForEachTrigger) {
    struct Case {
        platform::RuntimePlatform device;
        const char* name;
    };
    const Case cases[] = {
        {platform::RuntimePlatform::LinuxPlayer, "the M key on a desktop"},
        {platform::RuntimePlatform::Android, "a fourth finger on a phone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Application::SetPlatform(c.device);
        const bool desktop = c.device == platform::RuntimePlatform::LinuxPlayer;
        // The canvas gets the name that the component searches for. The test never hands it over,
        // so the later check of Canvas() proves that the search found it.
        GameObject* canvas = GameObject::Create(MultiplayerUtilsPrefab::CANVAS_NAME);
        auto* toggle =
            GameObject::Create("Multiplayer Utils")->AddComponent<MultiplayerUtilsPrefab>();
        // Lets the component's start run before the first trigger.
        Frames(1, kFrame);
        // Down, held, up: one trigger.
        const auto press = [desktop](bool down) {
            // The phone rests at three fingers, so each press adds just the touch at index 3, the
            // one the component watches.
            if (desktop)
                Input::SetKey(platform::KeyCode::M, down);
            else
                Fingers(down ? 4 : 3);
        };
        // The desktop toggles when the key comes up and the phone when the finger goes down, so
        // the canvas is checked only after both. The extra frames while held would flip it again
        // if holding counted as a trigger.
        press(true);
        Frames(3, kFrame);
        press(false);
        Frames(3, kFrame);
        EXPECT_FALSE(canvas->activeSelf()) << "toggled off once";
        EXPECT_EQ(toggle->Canvas(), canvas);
        press(true);
        Frames(1, kFrame);
        press(false);
        Frames(2, kFrame);
        EXPECT_TRUE(canvas->activeSelf()) << "and on again";
        // Three fingers stay down with no new touch, so the M key is the only thing that changes,
        // and the phone's branch of the trigger does not read it.
        if (!desktop) {
            Fingers(3);
            Input::SetKey(platform::KeyCode::M, true);
            Frames(2, kFrame);
            Input::SetKey(platform::KeyCode::M, false);
            Frames(2, kFrame);
            EXPECT_TRUE(canvas->activeSelf()) << "a phone has no M key";
        }
        Fingers(0);
        // Takes this case's canvas away, so the search by name in the next case finds the new one.
        platform::Engine::Reset();
    }
}

TEST_F(DeveloperModeTest, TheBannerReadsTheDebugSwitchTheServerAndTheVersion) {
    platform::Application::SetVersion("1.4.2");
    struct Case {
        HostType host;
        const char* text;
    };
    // Only the local and development hosts add a server part. A live host reads the same as no
    // host at all, and the banner is visible for all four.
    const Case cases[] = {
        {HostType::None, "Debug: ON, v1.4.2"},
        {HostType::LocalHost, "Debug: ON, Server: LOCAL, v1.4.2"},
        {HostType::Development, "Debug: ON, Server: DEV, v1.4.2"},
        {HostType::Live, "Debug: ON, v1.4.2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DebugDetails::BannerText(c.host), c.text);
        EXPECT_TRUE(DebugDetails::BannerVisible(c.host));
    }

    // Without a session the banner shows what it saw last: nothing yet.
    GameObject* banner = GameObject::Create("Debug Details");
    GameObject* background = GameObject::Create("Background");
    background->transform()->SetParent(banner->transform(), false);
    auto* image = background->AddComponent<platform::Image>();
    // The image and the text start disabled, so finding them enabled at the end shows that the
    // component switched them on.
    image->SetEnabled(false);
    GameObject* line = GameObject::Create("Text");
    line->transform()->SetParent(banner->transform(), false);
    auto* text = line->AddComponent<platform::Text>();
    text->SetEnabled(false);
    // The component is added to an inactive object so that it does not start before its fields are
    // read. Activating the object below starts it with both in place.
    banner->SetActive(false);
    auto* details = banner->AddComponent<DebugDetails>();
    platform::ContentErrors errors;
    // The fields refer to the banner's two children by their object names, which must match the
    // names created above.
    const nlohmann::json fields = {{"m_text", "Text"}, {"m_bkg", "Background"}};
    platform::JsonReader reader(fields, "Debug Details.json", "", errors);
    details->Deserialize(reader);
    reader.Finish();
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    banner->SetActive(true);
    Frames(2, kFrame);
    EXPECT_EQ(details->ShownHostType(), HostType::None);
    EXPECT_EQ(text->text(), "Debug: ON, v1.4.2");
    EXPECT_TRUE(text->enabled());
    EXPECT_TRUE(image->enabled());
    // The version is set through a static call, so the test replaces its own one before it ends.
    platform::Application::SetVersion("1.0");
}

}  // namespace
}  // namespace game
