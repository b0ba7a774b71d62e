/*
 * Checks the game UI root, its windows and its 3D background rig by opening windows, closing them
 * and reading back which objects, canvases and cameras are on. One fixture wires a whole UI by
 * hand, a second loads roots from JSON templates written by the test, and a third holds the rig
 * alone with a model to frame. In each, references are set or named before the root or rig is
 * used, and timed effects are stepped with `Frames(count, seconds)`, so a fade's progress is the
 * sum of those steps. Battery saving and the rig's quality mode are set through static calls and
 * outlive a test, so fixtures that depend on them reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_hud/CameraManager.h"
#include "combat/DyingPopup.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTesting.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/world/CustomLightProbeReader.h"
#include "presentation/world/TerrainManager.h"
#include "ui/GameUI.h"
#include "ui/WindowBackground.h"
#include "ui/background3d/BackgroundCamera3D.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector3;
using L = GameUILayerTypes;
using M = WindowOpenModes;
using B = BackgroundTypes;

// The only window types the hand-built fixture registers. A test that opens another type has no
// window in the directory, and `W` would have nothing to return for it.
constexpr WindowTypes kA = WindowTypes::SurvivalInventory;
constexpr WindowTypes kB = WindowTypes::TwoInventories;
constexpr WindowTypes kC = WindowTypes::Crafting;

// A UI root as the gameplay root holds it: layers, backdrops, the 3D
// background rig, the HUD's canvas, the main camera with post-processing, the
// terrain, and a manager and directory with three plain windows.
class GameUITest : public platform::testkit::UiTest {
protected:
    // Builds everything under an inactive root and activates it last, so that `GameUI`,
    // `WindowManager` and `WindowDirectory` wake with layers, backdrops, rig and windows already
    // assigned. A new piece that is needed at wake-up belongs before the `SetActive(true)` call.
    void SetUp() override {
        UiTest::SetUp();
        // Both modes are static, so a value left by an earlier test would change which effects and
        // quality this one starts with.
        BatterySavingMode::Reset();
        BackgroundCamera3D::SetHighQualityMode(false);
        GameObject* root = GameObject::Create("GameUI");
        root->SetActive(false);
        std::vector<GameUILayer> layers;
        int order = 0;
        // `order` rises with each layer, so the list runs from the bottom canvas (0, Floating) to
        // the top one (5, Tooltips). Tests can reach only these six layers through `Layer`.
        for (L type : {L::Floating, L::Gameplay, L::WindowLevel1, L::WindowLevel2, L::WindowLevel3,
                       L::Tooltips}) {
            platform::Canvas* canvas = MakeCanvas(ToString(type), order++);
            canvas->transform()->SetParent(root->transform(), false);
            canvas->gameObject()->AddComponent<platform::CanvasGroup>();
            layers.emplace_back(type, canvas, IsWindowLevel(type));
        }
        m_default = Backdrop(root, "DefaultBg", B::Default);
        m_overlay = Backdrop(root, "OverlayBg", B::Overlay);
        m_shop = Backdrop(root, "ShopBg", B::ShopPopUp);

        GameObject* rigObject = GameObject::Create("Rig");
        // The rig starts switched off, so the tests can read its active state as "a window asked
        // for the 3D background". It is parented to the root here on purpose: a test below expects
        // it to have left that parent after wake-up.
        rigObject->SetActive(false);
        rigObject->transform()->SetParent(root->transform(), false);
        m_rig = rigObject->AddComponent<BackgroundCamera3D>();
        GameObject* rigCamera = GameObject::Create("RigCamera");
        rigCamera->transform()->SetParent(rigObject->transform(), false);
        m_rig->SetCamera(rigCamera->AddComponent<platform::Camera>());
        m_rigSettings = rigCamera->AddComponent<PostProcessingSettings>();
        m_rig->SetMainBackground(
            GameObject::Create("RigBg")->AddComponent<platform::SpriteRenderer>());
        m_fx = GameObject::Create("Fx");
        m_rig->SetFxRoot(m_fx);

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        m_mainCamera = cameraObject->AddComponent<platform::Camera>();
        m_mainSettings = cameraObject->AddComponent<PostProcessingSettings>();
        GameObject::Create("Cameras")->AddComponent<CameraManager>();
        m_terrain = GameObject::Create("Terrain")->AddComponent<TerrainManager>();

        m_gameUI = root->AddComponent<GameUI>();
        m_gameUI->SetLayers(std::move(layers));
        // The first two arguments name the default and overlay backdrops, and the list holds the
        // backdrops that can be looked up by type. No backdrop of type Rewards is listed, which
        // the fallback check relies on.
        m_gameUI->SetBackgrounds(m_default, m_overlay, {m_default, m_overlay, m_shop});
        m_gameUI->SetBackgroundSprites("Bg/Default", "Bg/Rewards");
        m_gameUI->SetBackgroundCamera(m_rig);
        m_gameUI->SetDeathLUT("LUT/Death");
        m_manager = root->AddComponent<WindowManager>();
        auto* directory = root->AddComponent<WindowDirectory>();
        std::vector<Window*> windows;
        for (WindowTypes kind : {kA, kB, kC}) {
            GameObject* go = GameObject::Create(std::string(ToString(kind)));
            go->transform()->SetParent(root->transform(), false);
            windows.push_back(go->AddComponent<Window>());
            windows.back()->SetWindowType(kind);
            windows.back()->SetPlayOpenAndCloseSound(false);
        }
        // The directory must have its windows before the root wakes; afterwards they are found by
        // type through static calls, without a pointer to this directory.
        directory->SetWindows(windows);
        root->SetActive(true);
        // One frame passes before the test body, so the checks start from a UI that has already
        // run once.
        Frames(1);
    }
    // Restores the static modes before the base fixture goes down, so later tests in the same
    // process don't inherit them.
    void TearDown() override {
        BatterySavingMode::Reset();
        BackgroundCamera3D::SetHighQualityMode(false);
        UiTest::TearDown();
    }

    // Makes a backdrop that is already inactive when its component is added. It stays hidden until
    // a window asks for it, so `Shown()` is empty at the start of a test.
    static WindowBackground* Backdrop(GameObject* root, const char* name, B type) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        go->SetActive(false);
        auto* background = go->AddComponent<WindowBackground>();
        background->SetBackgroundType(type);
        return background;
    }
    static Window* W(WindowTypes kind) { return WindowDirectory::GetWindowByType<Window>(kind); }
    // Opens one of the registered windows with the given backdrop type. The type is set on the
    // window first because opening is what picks the backdrop, and it stays on the window until
    // the next `Open` of the same kind. The result is the directory's own success flag.
    static bool Open(WindowTypes kind, M mode, B background) {
        W(kind)->SetBackgroundTypes(background);
        return WindowDirectory::OpenWindowByEnum(kind, mode, nullptr);
    }
    // Dereferences the lookup directly, so it may be called only for a layer that `SetUp` created.
    GameUILayer& Layer(L type) { return *m_gameUI->GetLayerByType(type); }
    // The HUD can be hidden in two ways that the tests tell apart: this object can be inactive, or
    // it can stay active with its canvas disabled.
    GameObject* Hud() { return Layer(L::Gameplay).Canvas()->gameObject(); }
    float HudAlpha() { return Hud()->GetComponent<platform::CanvasGroup>()->alpha(); }
    bool RigOn() const { return m_rig->gameObject()->activeSelf(); }
    // Lists the visible backdrops in the fixed order default, overlay, shop. Comparing the whole
    // list also catches an extra backdrop left on, which a check of the expected one alone would
    // miss.
    std::vector<WindowBackground*> Shown() const {
        std::vector<WindowBackground*> out;
        for (WindowBackground* background : {m_default, m_overlay, m_shop}) {
            if (background->gameObject()->activeSelf())
                out.push_back(background);
        }
        return out;
    }

    // Plain pointers to objects that the platform creates and holds; the fixture deletes none of
    // them. They are valid once `SetUp` has run.
    GameUI* m_gameUI = nullptr;
    WindowManager* m_manager = nullptr;
    WindowBackground* m_default = nullptr;
    WindowBackground* m_overlay = nullptr;
    WindowBackground* m_shop = nullptr;
    BackgroundCamera3D* m_rig = nullptr;
    PostProcessingSettings* m_rigSettings = nullptr;
    GameObject* m_fx = nullptr;
    platform::Camera* m_mainCamera = nullptr;
    PostProcessingSettings* m_mainSettings = nullptr;
    TerrainManager* m_terrain = nullptr;
};

// Runs the same window through each combination of backdrop and open mode, then closes it and
// expects the plain gameplay screen. The cases share one UI, so each also proves that the one
// before it left nothing behind.
TEST_F(GameUITest, EachFirstLevelWindowShowsItsBackdropAndTheScreenComesBackOnClose) {
    struct Case {
        const char* name;
        B background;
        M mode;
        int backdrop;  // index into {none, default, overlay, shop}
        // Two separate switches. A full-screen window (Default, Single) turns the HUD object off
        // and leaves its canvas enabled, while the same backdrop opened as an overlay keeps the
        // object and disables just the canvas.
        bool hudObject;
        bool hudCanvas;
        bool mainCamera;  // also the 3D rig's opposite, the terrain's menu state
        const char* rigSprite;
        // Read only in the cases that turn the rig on; in the others the value has no effect on
        // the test.
        bool rigFx;
    };
    // Default opened as Single selects the default backdrop and the 3D rig, but as Overlay it
    // selects the overlay backdrop and leaves the main camera running. Rewards has no flat
    // backdrop at all (index 0): it shows through the rig with its own sprite and without effects.
    const Case cases[] = {
        {"default", B::Default, M::Single, 1, false, true, false, "Bg/Default", true},
        {"default as overlay", B::Default, M::Overlay, 2, true, false, true, "", false},
        {"no backdrop", B::None, M::Single, 0, true, true, true, "", false},
        {"rewards", B::Rewards, M::Single, 0, false, true, false, "Bg/Rewards", false},
        {"shop popup", B::ShopPopUp, M::Single, 3, true, true, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the rig's sprite before each case, so that a case which leaves the rig off isn't
        // judged by the sprite an earlier case put there.
        m_rig->SetBg("");
        ASSERT_TRUE(Open(kA, c.mode, c.background));
        WindowBackground* const byIndex[] = {nullptr, m_default, m_overlay, m_shop};
        std::vector<WindowBackground*> expected;
        // Index 0 maps to null and leaves the expected list empty, so "no backdrop" is checked as
        // strictly as a named one.
        if (byIndex[c.backdrop] != nullptr)
            expected.push_back(byIndex[c.backdrop]);
        EXPECT_EQ(Shown(), expected);
        EXPECT_EQ(Hud()->activeSelf(), c.hudObject);
        EXPECT_EQ(Layer(L::Gameplay).Canvas()->enabled(), c.hudCanvas);
        EXPECT_EQ(m_mainCamera->enabled(), c.mainCamera);
        EXPECT_EQ(m_mainSettings->enabled(), c.mainCamera);
        EXPECT_EQ(RigOn(), !c.mainCamera);
        EXPECT_EQ(m_terrain->IsInMenu(), !c.mainCamera);
        EXPECT_EQ(m_rig->MainBackground()->sprite(), c.rigSprite);
        // With the rig off, the effects object's own flag says nothing about what is on screen, so
        // it is compared only while the rig is on.
        if (RigOn()) {
            EXPECT_EQ(m_fx->activeSelf(), c.rigFx);
        }

        // Closes by way of the window's own close button, so the return of the screen is tested
        // along the path a player's click would take.
        W(kA)->OnCloseButton();
        EXPECT_TRUE(Shown().empty());
        EXPECT_TRUE(Hud()->activeSelf());
        EXPECT_TRUE(Layer(L::Gameplay).Canvas()->enabled());
        EXPECT_TRUE(Layer(L::Gameplay).IsRaycasterEnabled());
        EXPECT_TRUE(m_mainCamera->enabled());
        EXPECT_FALSE(RigOn());
        EXPECT_FALSE(m_terrain->IsInMenu());
        EXPECT_TRUE(m_gameUI->IsPlayerUIActive());
    }
}

// Stacks an overlay window on a full-screen one and follows the backdrops: the overlay backdrop
// moves to the layer of the window it serves, and the first window's backdrop and rig stay
// untouched underneath.
TEST_F(GameUITest, HigherLevelsDrawTheirBackdropBehindTheirWindows) {
    ASSERT_TRUE(Open(kA, M::Single, B::Default));
    ASSERT_TRUE(Open(kB, M::Overlay, B::Default));
    // Kept for both halves of the test. Closing B frees the second level, so C, opened later as an
    // overlay, is expected on this same canvas.
    platform::Transform* level2 = Layer(L::WindowLevel2).Canvas()->transform();
    EXPECT_EQ(m_overlay->transform()->parent(), level2);
    // Sibling index 0 makes the backdrop the first child drawn in the layer; with a higher index
    // it could cover the window it is meant to sit behind.
    EXPECT_EQ(m_overlay->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(W(kB)->transform()->parent(), level2);
    EXPECT_TRUE(m_overlay->gameObject()->activeSelf());
    EXPECT_TRUE(m_default->gameObject()->activeSelf());  // still behind A
    EXPECT_TRUE(RigOn());
    EXPECT_EQ(m_gameUI->SelectedBackground(), m_default);  // overlays never select

    W(kB)->OnCloseButton();
    EXPECT_FALSE(m_overlay->gameObject()->activeSelf());
    // An emptied level loses its canvas, and the level below takes input again. Without the
    // raycaster check, window A could be visible but deaf to clicks.
    EXPECT_FALSE(Layer(L::WindowLevel2).Canvas()->enabled());
    EXPECT_TRUE(Layer(L::WindowLevel1).IsRaycasterEnabled());
    EXPECT_TRUE(RigOn());

    // A backdrop type of its own is taken as it is.
    ASSERT_TRUE(Open(kC, M::Overlay, B::ShopPopUp));
    EXPECT_EQ(m_shop->transform()->parent(), level2);
    EXPECT_TRUE(m_shop->gameObject()->activeSelf());

    // Asking for a type nobody authored falls back to the default backdrop.
    platform::LogCapture log;
    EXPECT_EQ(m_gameUI->GetWindowBackground(B::Rewards), m_default);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] No background of type Rewards found. Using default "
                             "DefaultBg"));
}

// Covers the gameplay UI's toggle with a zero duration and with half-second fades. The Floating
// layer follows the switch immediately in both cases; only the HUD fades.
TEST_F(GameUITest, TheGameplayUIGoesOffAndOnAtOnceOrFadingOverTime) {
    // At once.
    m_gameUI->ToggleGamePlayUI(false, 0.0f);
    EXPECT_FALSE(Hud()->activeSelf());
    EXPECT_FALSE(Layer(L::Floating).Canvas()->enabled());
    m_gameUI->ToggleGamePlayUI(true, 0.0f);
    EXPECT_TRUE(Hud()->activeSelf());
    EXPECT_EQ(HudAlpha(), 1.0f);
    EXPECT_TRUE(Layer(L::Floating).Canvas()->enabled());

    // Fading out: the HUD stays up, thinning, until half a second has passed.
    m_gameUI->ToggleGamePlayUI(false, 0.5f);
    EXPECT_FALSE(Layer(L::Floating).Canvas()->enabled());
    // Three steps of 0.1 s make 0.3 s of a 0.5 s fade, so the alpha must lie strictly between the
    // ends.
    Frames(3, 0.1f);
    EXPECT_TRUE(Hud()->activeSelf());
    EXPECT_GT(HudAlpha(), 0.0f);
    EXPECT_LT(HudAlpha(), 1.0f);
    // A paused game holds the fade (the alpha shows the progress one frame
    // late, so it settles on the first paused frame).
    platform::Time::SetTimeScale(0.0f);
    Frames(1, 0.1f);
    const float midway = HudAlpha();
    // Ten paused frames amount to a full second of real time, enough to finish the fade if it ran
    // on unscaled time. The exact comparison therefore shows that it hasn't moved at all.
    Frames(10, 0.1f);
    EXPECT_EQ(HudAlpha(), midway);
    platform::Time::SetTimeScale(1.0f);
    // Adds 0.3 s of game time to the 0.3 s from before the pause. That makes 0.6 s, past the 0.5 s
    // duration, and the HUD object is switched off at the end of the fade.
    Frames(3, 0.1f);
    EXPECT_FALSE(Hud()->activeSelf());

    // Fading in starts from transparent and ends opaque.
    m_gameUI->ToggleGamePlayUI(true, 0.5f);
    EXPECT_TRUE(Hud()->activeSelf());
    // The alpha drops to zero within the call itself, before any frame runs, so the HUD can't
    // flash at full strength for one frame.
    EXPECT_EQ(HudAlpha(), 0.0f);
    // Seven steps give 0.7 s, which leaves room for the half second plus the frame by which the
    // alpha trails the progress.
    Frames(7, 0.1f);
    EXPECT_TRUE(Hud()->activeSelf());
    EXPECT_EQ(HudAlpha(), 1.0f);

    // A second call during a fade replaces it: the first never finishes.
    m_gameUI->ToggleGamePlayUI(false, 0.5f);
    Frames(2, 0.1f);
    m_gameUI->ToggleGamePlayUI(true, 0.5f);
    // A full second is long enough for the first fade-out to have ended and switched the HUD off,
    // had it still been running alongside the fade-in.
    Frames(10, 0.1f);
    EXPECT_TRUE(Hud()->activeSelf());
    EXPECT_EQ(HudAlpha(), 1.0f);
}

// The skip flag works once: the next close uses it up and leaves the HUD hidden, while the camera
// returns as usual. The second open and close shows that the HUD comes back without the flag being
// reset by hand.
TEST_F(GameUITest, ASkippedToggleKeepsTheHudHiddenOnceButBringsTheCameraBack) {
    ASSERT_TRUE(Open(kA, M::Single, B::Default));
    EXPECT_FALSE(Hud()->activeSelf());
    m_gameUI->SetToggleUISkip(true);
    W(kA)->OnCloseButton();
    EXPECT_TRUE(m_mainCamera->enabled());
    EXPECT_FALSE(Hud()->activeSelf());
    EXPECT_FALSE(m_gameUI->ToggleUISkip());

    ASSERT_TRUE(Open(kA, M::Single, B::Default));
    W(kA)->OnCloseButton();
    EXPECT_TRUE(Hud()->activeSelf());
}

// Follows one death and recovery: windows close, the popup opens, the living player's controls go
// dim and inert, and a second grading texture blends in over the main camera's picture and out
// again.
TEST_F(GameUITest, DyingClosesTheWindowsDimsTheControlsAndBlendsTheDeathGrading) {
    auto* overlay = GameObject::Create("Dying")->AddComponent<DyingPopup>();
    overlay->gameObject()->SetActive(false);
    m_gameUI->SetDyingOverlay(overlay);
    auto* controls = GameObject::Create("Controls")->AddComponent<platform::CanvasGroup>();
    m_gameUI->SetUseWhileAlive(controls);
    // The main camera's settings are found on the first screen switch.
    ASSERT_TRUE(Open(kA, M::Single, B::Default));

    m_gameUI->SetPlayerDying(true);
    EXPECT_FALSE(m_manager->HasSomeWindowOpened());
    EXPECT_FALSE(W(kA)->IsOpened());
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_FALSE(controls->interactable());
    EXPECT_FLOAT_EQ(controls->alpha(), GameUI::DYING_CONTROLS_ALPHA);
    EXPECT_EQ(m_mainSettings->Lut2(), "LUT/Death");
    // The texture is assigned with weight zero, so the blend starts from the unchanged picture.
    EXPECT_EQ(m_mainSettings->Lut2Weight(), 0.0f);
    // 31 steps of 0.1 s make 3.1 s, just past the three-second blend, so rounding in the summed
    // steps can't leave it short of 1.
    Frames(31, 0.1f);
    EXPECT_EQ(m_mainSettings->Lut2Weight(), 1.0f);

    m_gameUI->SetPlayerDying(false);
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_TRUE(controls->interactable());
    EXPECT_EQ(controls->alpha(), 1.0f);
    Frames(15, 0.1f);
    EXPECT_GT(m_mainSettings->Lut2Weight(), 0.0f);  // blending out over three seconds
    // Together with the 15 steps before, this again makes 3.1 s. The texture is dropped only when
    // the blend has finished, so removing it earlier would show as a jump in the picture.
    Frames(16, 0.1f);
    EXPECT_EQ(m_mainSettings->Lut2(), "");
}

// Quality requests are only noted when made and are carried out on the next frame, where the last
// one counts. The settings' enable counter shows how often a change was really applied.
TEST_F(GameUITest, TheRigLeavesTheUIHierarchyAndAppliesOnlyTheLastQualityAsked) {
    EXPECT_EQ(m_rig->transform()->parent(), nullptr);
    ASSERT_TRUE(Open(kA, M::Single, B::Default));
    ASSERT_TRUE(RigOn());
    // Taken after the window has turned the rig on, since that may raise the counter too; the
    // checks below compare against this value and not against zero.
    const int enables = m_rigSettings->EnableCount();
    // Asked back and forth within a frame: nothing changes.
    BackgroundCamera3D::SetHighQualityMode(true);
    BackgroundCamera3D::SetHighQualityMode(false);
    Frames(1);
    EXPECT_EQ(m_rigSettings->EnableCount(), enables);
    // Bloom is still on although the mode is low: a request that ends where it began leaves the
    // settings as they are. It goes off only at the end, when a real change from high to low is
    // applied.
    EXPECT_TRUE(m_rigSettings->m_bloom);
    // The last value is applied once.
    BackgroundCamera3D::SetHighQualityMode(true);
    BackgroundCamera3D::SetHighQualityMode(false);
    BackgroundCamera3D::SetHighQualityMode(true);
    Frames(1);
    EXPECT_EQ(m_rigSettings->EnableCount(), enables + 1);
    // A further frame without a new request must not apply the mode again.
    Frames(1);
    EXPECT_EQ(m_rigSettings->EnableCount(), enables + 1);
    BackgroundCamera3D::SetHighQualityMode(false);
    Frames(1);
    EXPECT_EQ(m_rigSettings->EnableCount(), enables + 2);
    EXPECT_FALSE(m_rigSettings->m_antiAliasing);
    EXPECT_FALSE(m_rigSettings->m_bloom);
    EXPECT_FALSE(m_rigSettings->m_ambientOcclusion);
}

// Starts without a UI of its own: each test writes a template file, instantiates it and activates
// the root itself.
class GameUITemplateTest : public platform::testkit::UiTest {};

TEST_F(GameUITemplateTest, ARootFromATemplateFindsItsBackdropsAndDetachesItsRig) {
    // The references in the template are paths from the object that holds the component:
    // `Level1/DefaultBg` is looked up from the root, but `Cam` and `Plinth` from the rig. The root
    // is inactive in the file, so nothing wakes until the test activates it.
    WriteFile("templates/UI.json", R"({ "name": "UI", "active": false,
      "components": [
        { "type": "GameUI", "m_uiLayers": [
            { "m_layerType": "Gameplay", "m_canvas": "Hud" },
            { "m_layerType": "WindowLevel1", "m_canvas": "Level1", "m_autoHide": true } ],
          "m_defaultBackground": "Level1/DefaultBg", "m_backgrounds": ["Level1/DefaultBg"],
          "m_background3dCamera": "Rig", "m_defaultBg": "Bg/Default" },
        { "type": "WindowManager" },
        { "type": "WindowDirectory", "m_windows": ["Options"] } ],
      "children": [
        { "name": "Hud", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ] },
        { "name": "Level1", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ],
          "children": [ { "name": "DefaultBg", "active": false,
                          "components": [ { "type": "WindowBackground",
                                            "m_backgroundType": "Default" } ] } ] },
        { "name": "Rig", "active": false,
          "components": [ { "type": "BackgroundCamera3D", "m_camera": "Cam",
                            "m_plinth": "Plinth" } ],
          "children": [ { "name": "Cam", "components": [ { "type": "Camera" } ] },
                        { "name": "Plinth" } ] },
        { "name": "Options",
          "components": [ { "type": "Window", "m_windowType": "OptionsWindow",
                            "m_playOpenAndCloseSound": false } ] } ] })");
    // Capturing starts before the template is loaded, so a path that fails to resolve at load or
    // at wake-up would show in the counts below.
    platform::LogCapture log;
    GameObject* root = platform::Instantiate("UI");
    ASSERT_NE(root, nullptr);
    root->SetActive(true);
    Frames(1);
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
    EXPECT_EQ(log.Count(platform::LogType::Warning), 0u);

    BackgroundCamera3D* rig = GameUI::Instance()->BackgroundCamera();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->transform()->parent(), nullptr);
    ASSERT_NE(rig->Plinth(), nullptr);
    // The plinth leaves the rig's hierarchy as well. It no longer follows the rig's active state
    // by parentage, which is why its own flag is checked once a window has opened.
    EXPECT_EQ(rig->Plinth()->parent(), nullptr);
    ASSERT_NE(rig->GetCamera(), nullptr);

    Window* window = nullptr;
    // The template gives this window no backdrop type or open mode, and it is still expected to
    // select the default backdrop, start the rig and hide the HUD.
    ASSERT_TRUE(WindowDirectory::OpenOptionsWindow(window));
    WindowBackground* backdrop = GameUI::Instance()->SelectedBackground();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->gameObject()->name(), "DefaultBg");
    EXPECT_TRUE(backdrop->gameObject()->activeSelf());
    EXPECT_TRUE(rig->gameObject()->activeSelf());
    EXPECT_TRUE(rig->Plinth()->gameObject()->activeSelf());
    EXPECT_FALSE(
        GameUI::Instance()->GetLayerByType(L::Gameplay)->Canvas()->gameObject()->activeSelf());
}

// The downed popup is named by its path in the root's template; a path that
// finds no popup is reported with the field and leaves the root without one.
TEST_F(GameUITemplateTest, TheTemplatesDyingOverlayOpensWhileDyingAndAWrongPathIsReported) {
    struct Case {
        const char* id;  // loaded templates are kept by id
        const char* path;
        bool found;
    };
    for (const Case& c : {Case{"Found", "Hud/Dying", true}, Case{"Lost", "Hud/Missing", false}}) {
        SCOPED_TRACE(c.path);
        WriteFile(std::string("templates/") + c.id + ".json",
                  std::string(R"({ "name": "UI", "active": false,
          "components": [ { "type": "GameUI",
              "m_uiLayers": [ { "m_layerType": "Gameplay", "m_canvas": "Hud" } ],
              "m_dyingOverlay": ")") +
                      c.path +
                      R"(" } ],
          "children": [
            { "name": "Hud", "components": [ { "type": "Canvas" }, { "type": "CanvasGroup" } ],
              "children": [ { "name": "Dying", "active": false,
                              "components": [ { "type": "DyingPopup" } ] } ] } ] })");
        // A fresh capture for each case, so the error count covers this root alone.
        platform::LogCapture log;
        GameObject* root = platform::Instantiate(c.id);
        ASSERT_NE(root, nullptr);
        root->SetActive(true);
        GameUI* ui = GameUI::Instance();
        ASSERT_NE(ui, nullptr);
        // Searches inactive objects too, since the popup starts inactive. It exists in both cases;
        // only the path that should lead to it differs.
        auto* popup = root->GetComponentInChildren<DyingPopup>(true);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(ui->DyingOverlay(), c.found ? popup : nullptr);
        EXPECT_EQ(log.Count(platform::LogType::Error), c.found ? 0u : 1u);
        if (!c.found) {
            EXPECT_TRUE(log.Contains("dying overlay at 'Hud/Missing'"));
        }

        // With the wrong path the root has no popup to open, yet dying and recovering must still
        // run through, and the popup in the tree must stay closed.
        ui->SetPlayerDying(true);
        EXPECT_EQ(popup->IsOpen(), c.found);
        ui->SetPlayerDying(false);
        EXPECT_FALSE(popup->IsOpen());
        platform::Object::Destroy(root);
        // Lets the destruction take effect before the next case, which reads `GameUI::Instance()`
        // and must get its own root there.
        Frames(1);
    }
}

// The toasts' area is named by its path in the root's template, so toasts
// land there rather than at the scene's root; a wrong path is reported.
TEST_F(GameUITemplateTest, TheTemplatesToastAreaIsFoundByItsPathAndAWrongPathIsReported) {
    struct Case {
        const char* id;
        const char* path;
        bool found;
    };
    for (const Case& c :
         {Case{"ToastsFound", "Toasts", true}, Case{"ToastsLost", "Nowhere", false}}) {
        SCOPED_TRACE(c.path);
        WriteFile(std::string("templates/") + c.id + ".json",
                  std::string(R"({ "name": "UI", "active": false,
          "components": [ { "type": "GameUI", "m_infoMessageParent": ")") +
                      c.path + R"(" } ],
          "children": [ { "name": "Toasts", "components": [ { "type": "RectTransform" } ] } ] })");
        platform::LogCapture log;
        GameObject* root = platform::Instantiate(c.id);
        ASSERT_NE(root, nullptr);
        root->SetActive(true);
        GameUI* ui = GameUI::Instance();
        ASSERT_NE(ui, nullptr);
        // The lookup is finished as soon as the root is active, without a frame in between. A
        // failed one yields null and no substitute object.
        EXPECT_EQ(ui->InfoMessagesParent(), c.found ? root->transform()->Find("Toasts") : nullptr);
        EXPECT_EQ(log.Count(platform::LogType::Error), c.found ? 0u : 1u);
        if (!c.found) {
            EXPECT_TRUE(log.Contains("toast area at 'Nowhere'"));
        }
        platform::Object::Destroy(root);
        Frames(1);
    }
}

// The rig alone, framing a model in a window rectangle.
class BackgroundCamera3DTest : public platform::testkit::UiTest {
protected:
    // Sets up an active rig with its camera as a child, and a model whose light probe reader sits
    // on the model's parent. Plinth, effects and background layers are separate root objects, so
    // the rig reaches them only through the references set here.
    void SetUp() override {
        UiTest::SetUp();
        BatterySavingMode::Reset();
        GameObject* rigObject = GameObject::Create("Rig");
        m_rig = rigObject->AddComponent<BackgroundCamera3D>();
        GameObject* cameraObject = GameObject::Create("RigCamera");
        cameraObject->transform()->SetParent(rigObject->transform(), false);
        cameraObject->transform()->SetLocalPosition({0, 1, -4});
        m_camera = cameraObject->AddComponent<platform::Camera>();
        m_rig->SetCamera(m_camera);
        m_plinth = GameObject::Create("Plinth")->transform();
        m_rig->SetPlinth(m_plinth);
        m_fx = GameObject::Create("Fx");
        m_rig->SetFxRoot(m_fx);
        m_layer1 = GameObject::Create("Layer1")->AddComponent<platform::SpriteRenderer>();
        m_layer2 = GameObject::Create("Layer2")->AddComponent<platform::SpriteRenderer>();
        m_rig->SetAlternateBackgrounds(m_layer1, m_layer2);

        GameObject* holder = GameObject::Create("Survivor");
        m_reader = holder->AddComponent<CustomLightProbeReader>();
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(holder->transform(), false);
        m_target = model->transform();
        // Well away from the rig at the origin, so a framing that ignored the model's position
        // would miss the rectangle.
        m_target->SetPosition({50, 0, 30});

        platform::Canvas* canvas = MakeCanvas("Window");
        // Left 800, bottom 200, width 300, height 600. The bottom centre is therefore at x = 800 +
        // 150 = 950, y = 200, and the top edge at y = 800; the framing checks use these numbers.
        m_rect = MakeElement(canvas, "ModelRect", {800, 200, 300, 600})
                     ->GetComponent<platform::RectTransform>();
    }
    void TearDown() override {
        BatterySavingMode::Reset();
        UiTest::TearDown();
    }

    // Gives x and y in screen pixels and, in z, the depth in front of the camera.
    Vector3 OnScreen(Vector3 world) const { return m_camera->WorldToScreenPoint(world); }

    BackgroundCamera3D* m_rig = nullptr;
    platform::Camera* m_camera = nullptr;
    platform::Transform* m_plinth = nullptr;
    GameObject* m_fx = nullptr;
    platform::SpriteRenderer* m_layer1 = nullptr;
    platform::SpriteRenderer* m_layer2 = nullptr;
    CustomLightProbeReader* m_reader = nullptr;
    platform::Transform* m_target = nullptr;
    platform::RectTransform* m_rect = nullptr;
};

// Frames a model 1.85 units tall, level and then tilted by 8 degrees. The second pass starts from
// the camera and model as the first left them, so setting up again must not add to the earlier
// result.
TEST_F(BackgroundCamera3DTest, SetupPlinthStandsTheModelInTheRectangleAndFollowsIt) {
    for (float pitch : {0.0f, 8.0f}) {
        SCOPED_TRACE(pitch);
        m_rig->SetupPlinth(m_rect, m_target, 1.85f, pitch, 145.0f);
        // The feet at the rectangle's bottom centre.
        const Vector3 feet = OnScreen(m_target->position());
        EXPECT_NEAR(feet.x, 950.0f, 0.5f);
        EXPECT_NEAR(feet.y, 200.0f, 0.5f);
        // A point behind the camera can project to the same x and y, so the depth must be checked
        // as well.
        EXPECT_GT(feet.z, 0.0f);
        EXPECT_NEAR(m_target->eulerAngles().y, 145.0f, 0.01f);
        EXPECT_NEAR(m_rig->transform()->eulerAngles().x, pitch, 0.01f);
        EXPECT_EQ(m_plinth->position(), m_target->position());
        EXPECT_TRUE(m_reader->IsDisabled());
        // Only the level view gives an exact height: from bottom 200 plus 600 the head lands at
        // 800. When tilted, perspective shifts the head and this sum no longer holds.
        if (pitch == 0.0f) {
            // Facing the model squarely, its height spans the rectangle's.
            EXPECT_NEAR(OnScreen(m_target->position() + Vector3(0, 1.85f, 0)).y, 800.0f, 0.5f);
        }
    }

    // The camera keeps the model framed as it moves.
    m_target->SetPosition(m_target->position() + Vector3(3, 0, -2));
    Frames(1);
    EXPECT_NEAR(OnScreen(m_target->position()).x, 950.0f, 0.5f);
    EXPECT_NEAR(OnScreen(m_target->position()).y, 200.0f, 0.5f);

    // Released: the probes light the model again and the camera stays put.
    m_rig->SetupPlinth(nullptr, m_target, 1.85f, 8.0f, 145.0f);
    EXPECT_FALSE(m_reader->IsDisabled());
    const Vector3 cameraAt = m_camera->transform()->position();
    m_target->SetPosition(m_target->position() + Vector3(5, 0, 0));
    Frames(1);
    EXPECT_EQ(m_camera->transform()->position(), cameraAt);
}

// The plinth is no child of the rig, so switching the rig off has to hide it explicitly and also
// hand the model back to its light probes.
TEST_F(BackgroundCamera3DTest, SwitchingTheRigOffReleasesTheModelsLightingAndThePlinth) {
    m_rig->SetupPlinth(m_rect, m_target, 1.85f, 8.0f, 145.0f);
    m_rig->gameObject()->SetActive(false);
    EXPECT_FALSE(m_reader->IsDisabled());
    EXPECT_FALSE(m_plinth->gameObject()->activeSelf());

    // Back on: the plinth returns; the effects only without battery saving.
    BatterySavingMode::SetEnabled(true);
    m_rig->gameObject()->SetActive(true);
    EXPECT_TRUE(m_plinth->gameObject()->activeSelf());
    EXPECT_FALSE(m_fx->activeSelf());
    // The rig is off while battery saving changes, so the test covers the state read when the rig
    // comes on, not a live switch.
    m_rig->gameObject()->SetActive(false);
    BatterySavingMode::SetEnabled(false);
    m_rig->gameObject()->SetActive(true);
    EXPECT_TRUE(m_fx->activeSelf());
}

// Time scale goes to zero partway and stays there, so every fade after that point can advance only
// on unscaled time.
TEST_F(BackgroundCamera3DTest, BackgroundLayersChangeAtOnceOrFadeInUnscaledTime) {
    const Color tint(0.2f, 0.3f, 0.4f, 0.6f);
    // At once with a sprite: shown with the colour the layer already had.
    m_layer1->SetColor(tint);
    m_layer1->SetEnabled(false);
    // White is passed but the tint must survive: with a zero duration the colour argument isn't
    // applied to the layer.
    m_rig->SetBackground("Bg/Sky", Color::white(), 0.0f);
    EXPECT_EQ(m_layer1->sprite(), "Bg/Sky");
    EXPECT_TRUE(m_layer1->enabled());
    EXPECT_EQ(m_layer1->color(), tint);
    // At once without one: hidden and forgotten.
    m_rig->SetBackground("", Color::white(), 0.0f);
    EXPECT_EQ(m_layer1->sprite(), "");
    EXPECT_FALSE(m_layer1->enabled());

    // A half-second fade-in to full alpha, in a paused game.
    platform::Time::SetTimeScale(0.0f);
    m_rig->SetBackground("Bg/Sky", Color(1, 1, 1, 1), 0.5f);
    EXPECT_TRUE(m_layer1->enabled());
    EXPECT_EQ(m_layer1->color().a, 0.0f);
    // 0.4 s of a 0.5 s fade, so full alpha isn't reached yet. The two frames further down bring it
    // to 0.6 s.
    Frames(4, 0.1f);
    EXPECT_LT(m_layer1->color().a, 1.0f);
    // Layer 2 is set whatever layer 1 is doing.
    m_rig->SetBackground2("Bg/Smoke", Color::white(), 0.0f);
    EXPECT_TRUE(m_layer2->enabled());
    EXPECT_EQ(m_layer2->sprite(), "Bg/Smoke");
    Frames(2, 0.1f);
    EXPECT_EQ(m_layer1->color().a, 1.0f);
    EXPECT_EQ(m_layer1->sprite(), "Bg/Sky");
    m_rig->SetBackground2("", Color::white(), 0.0f);
    EXPECT_FALSE(m_layer2->enabled());
    EXPECT_TRUE(m_layer1->enabled());

    // Cleared: layer 1 fades out at its last speed.
    m_rig->ClearBackgrounds();
    // The clear reuses the half-second speed of the last fade: after 0.3 s the layer is still
    // visible, and after 0.6 s it is transparent and disabled.
    Frames(3, 0.1f);
    EXPECT_TRUE(m_layer1->enabled());
    EXPECT_GT(m_layer1->color().a, 0.0f);
    Frames(3, 0.1f);
    EXPECT_FALSE(m_layer1->enabled());
    EXPECT_EQ(m_layer1->color().a, 0.0f);

    // A layer last set at once has no speed: clearing hides it on the next frame.
    m_rig->SetBackground("Bg/Sky", Color::white(), 0.0f);
    m_rig->ClearBackgrounds();
    Frames(1, 0.1f);
    EXPECT_FALSE(m_layer1->enabled());
}

}  // namespace
}  // namespace game
