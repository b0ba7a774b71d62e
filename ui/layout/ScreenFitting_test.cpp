#include <gtest/gtest.h>

#include <string>

#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/UiTesting.h"
#include "ui/layout/SafeAreaHelper.h"
#include "ui/layout/StretchSpriteToFit.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Rect;
using platform::RectTransform;
using platform::Screen;
using platform::Vector2;
using platform::Vector3;

constexpr Vector2 kAuthoredMin{0.1f, 0.1f};
constexpr Vector2 kAuthoredMax{0.9f, 0.9f};

class ScreenFittingTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_canvas = MakeCanvas();
    }
    void TearDown() override {
        platform::Application::SetEditor(false);
        UiTest::TearDown();
    }

    // A panel authored inset, so any anchoring by the fitter shows.
    SafeAreaHelper* MakeFitter(bool testMode = false) {
        GameObject* go = MakeElement(m_canvas, "SafePanel", {0, 0, 0, 0});
        m_panel = go->GetComponent<RectTransform>();
        m_panel->SetAnchorMin(kAuthoredMin);
        m_panel->SetAnchorMax(kAuthoredMax);
        auto* fitter = go->AddComponent<SafeAreaHelper>();
        fitter->SetTestModeEnabled(testMode);
        return fitter;
    }
    void ExpectAnchors(Vector2 min, Vector2 max, const std::string& label) const {
        EXPECT_NEAR(m_panel->anchorMin().x, min.x, 1e-5f) << label;
        EXPECT_NEAR(m_panel->anchorMin().y, min.y, 1e-5f) << label;
        EXPECT_NEAR(m_panel->anchorMax().x, max.x, 1e-5f) << label;
        EXPECT_NEAR(m_panel->anchorMax().y, max.y, 1e-5f) << label;
    }

    platform::Canvas* m_canvas = nullptr;
    RectTransform* m_panel = nullptr;
};

TEST_F(ScreenFittingTest, FitterAnchorsThePanelToADevicesSafeAreaOrRemovesItself) {
    struct Case {
        const char* label;
        int width, height;
        Rect safeArea;
        bool templateTestMode;  // switched off on a device
        bool applied;
        Vector2 min, max;
    };
    // clang-format off
    const Case cases[] = {
        {"whole screen", 2688, 1242, {0, 0, 2688, 1242}, false, false, kAuthoredMin, kAuthoredMax},
        {"test mode on a device", 2688, 1242, {0, 0, 2688, 1242}, true, false,
         kAuthoredMin, kAuthoredMax},
        {"notch left, home bar", 2688, 1242, {132, 63, 2424, 1179}, false, true,
         {132.0f / 2688, 63.0f / 1242}, {2556.0f / 2688, 1.0f}},
        {"portrait, home bar", 1242, 2688, {0, 102, 1242, 2454}, false, true,
         {0, 102.0f / 2688}, {1, 2556.0f / 2688}},
        {"cut from right and top only", 2688, 1242, {0, 0, 2556, 1179}, false, false,
         kAuthoredMin, kAuthoredMax},
    };
    // clang-format on
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        Screen::SetSafeArea(c.safeArea);
        platform::LogCapture log;
        SafeAreaHelper* fitter = MakeFitter(c.templateTestMode);
        const platform::Ref<SafeAreaHelper> ref(fitter);
        Frames(2);
        EXPECT_EQ(static_cast<bool>(ref), c.applied) << c.label;
        ExpectAnchors(c.min, c.max, c.label);
        EXPECT_TRUE(log.Contains("GetSafeArea() " + SafeAreaHelper::RectText(Screen::safeArea())))
            << c.label;
        platform::Object::DestroyImmediate(m_panel->gameObject());
    }
}

TEST_F(ScreenFittingTest, RotationThatMovesTheNotchReanchorsThePanelInTheNextFrame) {
    Screen::SetResolution(2688, 1242);
    Screen::SetSafeArea({132, 63, 2424, 1179});
    SafeAreaHelper* fitter = MakeFitter();
    Frames(2);
    ExpectAnchors({132.0f / 2688, 63.0f / 1242}, {2556.0f / 2688, 1}, "landscape left");

    // Turned the other way round: the notch is on the right now.
    Screen::SetResolution(2688, 1242);
    Screen::SetSafeArea({0, 63, 2556, 1179});
    ExpectAnchors({132.0f / 2688, 63.0f / 1242}, {2556.0f / 2688, 1}, "not before the frame");
    Frames(1);
    ExpectAnchors({0, 63.0f / 1242}, {2556.0f / 2688, 1}, "landscape right");
    EXPECT_FLOAT_EQ(fitter->LastSafeArea().x, 0.0f);

    // Upright: the screen's sides swap and the notch goes to the top.
    Screen::SetResolution(1242, 2688);
    Screen::SetSafeArea({0, 102, 1242, 2454});
    Frames(1);
    ExpectAnchors({0, 102.0f / 2688}, {1, 2556.0f / 2688}, "portrait");
    EXPECT_FLOAT_EQ(fitter->CurrentSafeArea().height, 2454.0f);
}

TEST_F(ScreenFittingTest, EditorTestModeStandsForANotchedDeviceAndFollowsTheScreenSize) {
    platform::Application::SetEditor(true);
    Screen::SetResolution(1920, 1080);
    SafeAreaHelper* fitter = MakeFitter(true);
    Frames(2);
    ExpectAnchors({40.0f / 1920, 40.0f / 1080}, {1880.0f / 1920, 1}, "editor margins");
    Screen::SetResolution(1080, 1920);
    Frames(1);
    ExpectAnchors({40.0f / 1080, 40.0f / 1920}, {1040.0f / 1080, 1}, "editor turned upright");
    EXPECT_TRUE(fitter->TestModeEnabled());

    // Without the test mode the editor's screen has nothing to fit.
    platform::Object::DestroyImmediate(m_panel->gameObject());
    const platform::Ref<SafeAreaHelper> idle(MakeFitter(false));
    Frames(2);
    EXPECT_FALSE(idle);
    ExpectAnchors(kAuthoredMin, kAuthoredMax, "test mode off");
}

TEST_F(ScreenFittingTest, StretchedSpriteScalesItsAuthoredWidthByTheAspectRatio) {
    struct Case {
        int width, height;
        Vector3 authored;
        float expectedX;
    };
    const Case cases[] = {
        {2688, 1242, {1, 1, 1}, 1.0f},    {2688, 1242, {2, 3, 4}, 2.0f},
        {1920, 1080, {1, 1, 1}, 0.8214f}, {1920, 1080, {2, 3, 4}, 1.6428f},
        {2400, 1080, {1, 1, 1}, 1.0268f},
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        GameObject* go = GameObject::Create("Backdrop");
        go->transform()->SetLocalScale(c.authored);
        go->AddComponent<StretchSpriteToFit>();
        Frames(1);
        const Vector3 scale = go->transform()->localScale();
        EXPECT_NEAR(scale.x, c.expectedX, 1e-4f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(scale.y, c.authored.y);
        EXPECT_FLOAT_EQ(scale.z, c.authored.z);
        platform::Object::DestroyImmediate(go);
    }
}

TEST_F(ScreenFittingTest, StretchedSpriteRefreshesFromItsAuthoredScaleWhenShownAgain) {
    Screen::SetResolution(1920, 1080);
    GameObject* go = GameObject::Create("Backdrop");
    go->transform()->SetLocalScale({2, 1, 1});
    auto* stretch = go->AddComponent<StretchSpriteToFit>();
    Frames(1);
    ASSERT_TRUE(stretch->IsSetup());
    EXPECT_NEAR(go->transform()->localScale().x, 1.6428f, 1e-4f);

    // Not refreshed on its own; shown again, it stretches from the authored
    // scale, not from the stretched one.
    Screen::SetResolution(2688, 1242);
    Frames(1);
    EXPECT_NEAR(go->transform()->localScale().x, 1.6428f, 1e-4f);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);

    // An authoring size without height would divide by zero: left alone.
    stretch->SetAuthoringSize(2688, 0);
    Screen::SetResolution(1920, 1080);
    stretch->Refresh();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
}

}  // namespace
}  // namespace game
