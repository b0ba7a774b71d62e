// The root of all UI: its canvas layers, stacked from world-anchored labels
// through the HUD and five window levels up to tooltips and dialogs, the
// window backdrops, the 3D background behind full-screen windows, the
// gameplay UIs switched by screen, and the death and dying presentation. The
// window manager asks it to put each window on its level and to bring the
// gameplay screen back when the first level empties.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "city_survivors/CommanderModeUI.h"
#include "combat/DyingPopup.h"
#include "core/input/PlayerUISectionType.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/WindowBackground.h"
#include "ui/background3d/BackgroundCamera3D.h"

namespace game {

class DragCamera;
class GameUIBase;
enum class GameUiType : int;
class InputController;
class PostProcessingSettings;
class Survivor;
class Window;

// A window level is a value from WindowLevel1 to WindowLevel5.
enum class GameUILayerTypes : int {
    None = 0,
    Floating = 1,
    Gameplay = 2,
    Windows = 3,
    WindowLevel1 = 4,
    WindowLevel2 = 5,
    WindowLevel3 = 6,
    WindowLevel4 = 7,
    WindowLevel5 = 8,
    Tooltips = 9,
    IntroFloating = 10,
    GeneralDialog = 11,
};

inline constexpr std::pair<std::string_view, GameUILayerTypes> kGameUILayerTypesNames[] = {
    {"None", GameUILayerTypes::None},
    {"Floating", GameUILayerTypes::Floating},
    {"Gameplay", GameUILayerTypes::Gameplay},
    {"Windows", GameUILayerTypes::Windows},
    {"WindowLevel1", GameUILayerTypes::WindowLevel1},
    {"WindowLevel2", GameUILayerTypes::WindowLevel2},
    {"WindowLevel3", GameUILayerTypes::WindowLevel3},
    {"WindowLevel4", GameUILayerTypes::WindowLevel4},
    {"WindowLevel5", GameUILayerTypes::WindowLevel5},
    {"Tooltips", GameUILayerTypes::Tooltips},
    {"IntroFloating", GameUILayerTypes::IntroFloating},
    {"GeneralDialog", GameUILayerTypes::GeneralDialog},
};

// The value's name, or its number when it has none ("-1").
std::string ToString(GameUILayerTypes type);

constexpr bool IsWindowLevel(GameUILayerTypes type) {
    return type >= GameUILayerTypes::WindowLevel1 && type <= GameUILayerTypes::WindowLevel5;
}

// One canvas layer of the root. Its pointer raycaster is the canvas group on
// the canvas's object: while the group blocks raycasts the layer takes
// pointer input; while it does not, the pointer passes through it.
class GameUILayer {
public:
    // The sorting order of a layer that has to draw above everything.
    static constexpr int OVERRIDE_SORTING_VALUE = 999;

    GameUILayer() = default;
    GameUILayer(GameUILayerTypes layerType, platform::Canvas* canvas, bool autoHide = false)
        : m_layerType(layerType), m_canvas(canvas), m_autoHide(autoHide) {}

    // Finds the raycaster, switches the canvas off when it auto-hides and
    // remembers the canvas's authored sorting.
    void Initialize();
    // Puts an applied top sorting back to the authored one first (every time,
    // once it was applied), then switches the canvas and its raycaster.
    void ToggleCanvas(bool toggle);
    // Activates or deactivates the canvas's object.
    void SetActive(bool active);
    // Draws the layer above everything until its canvas is next switched.
    void SetTemporalOverrideSorting();
    bool HasGraphicRaycaster() const { return static_cast<bool>(m_graphicRaycaster); }
    // Switches the raycaster; nothing without one.
    void SetRaycasterEnabled(bool enabled);
    bool IsRaycasterEnabled() const;

    GameUILayerTypes LayerType() const { return m_layerType; }
    platform::Canvas* Canvas() const { return m_canvas.Get(); }

private:
    GameUILayerTypes m_layerType = GameUILayerTypes::None;
    platform::Ref<platform::Canvas> m_canvas;
    bool m_autoHide = false;
    platform::Ref<platform::CanvasGroup> m_graphicRaycaster;
    bool m_originalAutoOverrideSorting = false;
    int m_originalSortingValue = 0;
    bool m_sortingOverriden = false;
};

class GameUI : public platform::Component {
public:
    // The stored preference that shows the battery indicator (default 1).
    static constexpr const char* SHOW_BATTERY_UI = "SHOW_BATTERY_UI";
    // Alpha of the alive-only controls while the survivor is dying.
    static constexpr float DYING_CONTROLS_ALPHA = 0.075f;
    // Seconds of the blend into and out of the death grading.
    static constexpr float DEATH_LUT_BLEND_SECONDS = 3.0f;

    // The registered root; without one logs "Game UI not Initialized" and
    // returns null.
    static GameUI* Instance();
    // A root is registered; no log.
    static bool IsAvailable();

    // The parts of the root, when it is built in code; call before the
    // root's object first becomes active.
    void SetLayers(std::vector<GameUILayer> layers) { m_uiLayers = std::move(layers); }
    void SetDragCamera(DragCamera* dragCamera);
    void SetBackgrounds(WindowBackground* defaultBackground, WindowBackground* overlayBackground,
                        std::vector<WindowBackground*> backgrounds);
    // The sprites the 3D background shows behind default-backdrop and
    // rewards windows.
    void SetBackgroundSprites(std::string defaultBg, std::string rewardsBg);
    void SetBackgroundCamera(BackgroundCamera3D* camera) { m_background3dCamera = camera; }
    void SetGamePlayUis(std::vector<GameUIBase*> uis);
    void SetCommanderModeUI(game::CommanderModeUI* ui) { m_commanderModeUI = ui; }
    void SetSafeArea(platform::RectTransform* safeArea) { m_safeArea = safeArea; }
    void SetBatteryUI(platform::GameObject* batteryUI) { m_batteryUI = batteryUI; }
    void SetInfoMessagesParent(platform::Transform* parent) { m_infoMessageParent = parent; }
    void SetLoadingCanvas(platform::Canvas* canvas, platform::GameObject* defaultLoadingScreen);
    void SetUseWhileAlive(platform::CanvasGroup* group) { m_useWhileAlive = group; }
    void SetDeathLUT(std::string lut) { m_deathLUT = std::move(lut); }
    void SetDyingOverlay(DyingPopup* overlay) { m_dyingOverlay = overlay; }

    platform::Transform* InfoMessagesParent() const { return m_infoMessageParent.Get(); }
    platform::RectTransform* SafeArea() const { return m_safeArea.Get(); }
    DragCamera* GetDragCamera() const;
    game::CommanderModeUI* CommanderModeUI() const { return m_commanderModeUI.Get(); }
    BackgroundCamera3D* BackgroundCamera() const { return m_background3dCamera.Get(); }
    platform::GameObject* BatteryUI() const { return m_batteryUI.Get(); }
    // Set the first time the gameplay UI and cameras are switched back on.
    bool IsPlayerUIActive() const { return m_isPlayerUIActive; }
    void SetIsPlayerUIActive(bool value) { m_isPlayerUIActive = value; }
    // One-shot: the next ToggleUIAndCameras leaves the gameplay UI alone, for
    // a caller that shows its own screen right after a window.
    bool ToggleUISkip() const { return m_toggleUISkip; }
    void SetToggleUISkip(bool value) { m_toggleUISkip = value; }
    // The cinematic's object played while the survivor sleeps.
    platform::GameObject* SleepRecoverHealthTimeline() const {
        return m_sleepRecoverHealthTimeline.Get();
    }
    void SetSleepRecoverHealthTimeline(platform::GameObject* timeline) {
        m_sleepRecoverHealthTimeline = timeline;
    }
    DyingPopup* DyingOverlay() const { return m_dyingOverlay.Get(); }
    // The backdrop chosen for the first window level; null before any.
    WindowBackground* SelectedBackground() const { return m_selectedBackground.Get(); }
    // The Tooltips layer's canvas, or null.
    platform::Canvas* GetTooltipParent();
    platform::GameObject* GetLoadingScreen() const { return m_defaultLoadingScreen.Get(); }

    // The last layer of the type; none: a warning and null.
    GameUILayer* GetLayerByType(GameUILayerTypes type);
    // The first backdrop of the type; none: a warning and the default
    // backdrop (null when there is none).
    WindowBackground* GetWindowBackground(BackgroundTypes backgroundType);
    // Only the given window level takes pointer input; a value that is no
    // window level changes nothing.
    void SetActiveWindowLevel(GameUILayerTypes level);
    // Pointer input of the world labels and the HUD.
    void ToggleRaycasterNoWindowLayer(bool toggle);
    // Shows or hides a layer's object; with a transition time it fades
    // (in scaled time) through the canvas group of the layer's canvas. The
    // newest fade wins, whichever layer it fades.
    void ToggleLayerUI(GameUILayerTypes layerToToggle, bool state, float transitionTime);
    // The world labels' canvas at once and the HUD as ToggleLayerUI does.
    void ToggleGamePlayUI(bool state, float transitionTime);
    // The gameplay UI (unless skipped once), the main camera and its
    // post-processing.
    void ToggleUIAndCameras(bool state);
    // Forces the HUD to rebuild.
    void FlickerGameUI();

    // For the window manager only: puts the window and its backdrop on the
    // level before it opens (a first-level window with the default or
    // rewards backdrop swaps the gameplay screen for the 3D background), and
    // switches the level off again after a close (called before the manager
    // lowers its level).
    void SetupWindowInLayerBeforeOpen(Window& window, GameUILayerTypes layer);
    void WindowClosed(Window& window, GameUILayerTypes layer);

    // Closes every gameplay UI, then initialises the one of the type.
    void InitializeUI(GameUiType type);
    // The last gameplay UI of the type, or null.
    GameUIBase* GetUiByType(GameUiType type);
    void RegisterSurvivor(Survivor* survivor, bool toggleJoysticks);
    void UnregisterSurvivor(Survivor* survivor);
    // To the menu drop-downs that exist and the main local player's input.
    void ToggleInputs(PlayerUISectionType section, bool toggle);
    void ToggleInputExceptPauseButton(bool toggle);

    // Game over hides the world labels and the HUD and opens the death
    // window for the main local player's survivor.
    void ToggleGameOver(bool gameOver);
    // Dying closes every window, opens the dying overlay, dims and locks the
    // alive-only controls and blends in the death grading; the reverse after.
    void SetPlayerDying(bool isDying);
    // Puts a loading screen under the loading canvas at its origin.
    void PrepareCustomLoadingScreen(platform::GameObject* customLoadingScreen);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Fields: "m_uiLayers" (array of {"m_layerType": name, "m_canvas": path
    // below the root, "m_autoHide"}), "m_dragCamera",
    // "m_defaultBackground", "m_overlayBackground", "m_background3dCamera"
    // (paths below the root), "m_backgrounds", "m_gamePLayUis" (arrays of
    // paths), "m_defaultBg", "m_rewardsBg", "m_deathLUT" (asset keys),
    // "m_dyingOverlay" (path of the downed popup below the root),
    // "m_sleepRecoverHealthTimeline" (path of the sleep cinematic's object
    // below the root), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    struct LayerPaths {
        GameUILayerTypes layerType = GameUILayerTypes::None;
        std::string canvasPath;
        bool autoHide = false;
    };
    void ResolvePaths();
    template <class T>
    T* FindBelow(const std::string& path, std::string_view field);
    // ToggleLayerUI's steps; the gameplay UI fades only under a registered root.
    void SwitchLayer(GameUILayerTypes layerType, bool state, float transitionTime,
                     bool onlyRegisteredFades);
    platform::Routine FadeRoutine(GameUILayerTypes layerType, bool toggle, float transitionTime);
    void RefreshWeaponControls();
    void Toggle3DBackground(bool inMenu);
    InputController* MainPlayerInput() const;

    platform::Ref<platform::RectTransform> m_safeArea;
    std::vector<GameUILayer> m_uiLayers;
    platform::Ref<WindowBackground> m_defaultBackground;
    platform::Ref<WindowBackground> m_overlayBackground;
    std::string m_defaultBg;
    std::string m_rewardsBg;
    std::vector<platform::Ref<WindowBackground>> m_backgrounds;
    std::vector<platform::Ref<GameUIBase>> m_gamePLayUis;
    platform::Ref<game::CommanderModeUI> m_commanderModeUI;
    platform::Ref<platform::GameObject> m_batteryUI;
    platform::Ref<DragCamera> m_dragCamera;
    platform::Ref<BackgroundCamera3D> m_background3dCamera;
    platform::Ref<platform::Transform> m_infoMessageParent;
    platform::Ref<platform::Canvas> m_loadingCanvas;
    platform::Ref<platform::GameObject> m_defaultLoadingScreen;
    platform::Ref<platform::CanvasGroup> m_useWhileAlive;
    std::string m_deathLUT;
    platform::Ref<DyingPopup> m_dyingOverlay;
    platform::Ref<platform::GameObject> m_sleepRecoverHealthTimeline;
    platform::Ref<WindowBackground> m_selectedBackground;
    platform::Ref<platform::Camera> m_mainCamera;
    platform::Ref<PostProcessingSettings> m_postProcessing;
    platform::Coroutine m_gameplayUIToggleTransition;
    bool m_toggleUISkip = false;
    bool m_isPlayerUIActive = false;

    std::vector<LayerPaths> m_layerPaths;
    std::string m_dragCameraPath;
    std::string m_defaultBackgroundPath;
    std::string m_overlayBackgroundPath;
    std::string m_background3dCameraPath;
    std::string m_dyingOverlayPath;
    std::string m_infoMessageParentPath;
    std::string m_sleepRecoverHealthTimelinePath;
    std::vector<std::string> m_backgroundPaths;
    std::vector<std::string> m_gamePlayUiPaths;

    static inline platform::Ref<GameUI> s_instance;
};

}  // namespace game
