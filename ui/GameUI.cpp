#include "ui/GameUI.h"

#include "camera_hud/CameraManager.h"
#include "camera_hud/DragCamera.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "camera_hud/PlayerUI.h"
#include "core/input/InputController.h"
#include "core/timing/Timer.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/world/TerrainManager.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {

REGISTER_COMPONENT(GameUI);
REGISTER_COMPONENT(WindowBackground);

void WindowBackground::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_backgroundType", m_backgroundType, kBackgroundTypesNames);
}

std::string ToString(GameUILayerTypes type) {
    for (const auto& [name, value] : kGameUILayerTypesNames) {
        if (value == type)
            return std::string(name);
    }
    return std::to_string(static_cast<int>(type));
}

void GameUILayer::Initialize() {
    platform::Canvas* canvas = m_canvas.Get();
    if (canvas == nullptr)
        return;
    m_graphicRaycaster = canvas->GetComponent<platform::CanvasGroup>();
    if (m_autoHide)
        canvas->SetEnabled(false);
    m_originalAutoOverrideSorting = canvas->overrideSorting();
    m_originalSortingValue = canvas->sortingOrder();
}

void GameUILayer::ToggleCanvas(bool toggle) {
    platform::Canvas* canvas = m_canvas.Get();
    if (canvas == nullptr)
        return;
    if (m_sortingOverriden) {
        canvas->SetOverrideSorting(m_originalAutoOverrideSorting);
        canvas->SetSortingOrder(m_originalSortingValue);
    }
    canvas->SetEnabled(toggle);
    SetRaycasterEnabled(toggle);
}

void GameUILayer::SetActive(bool active) {
    if (platform::Canvas* canvas = m_canvas.Get())
        canvas->gameObject()->SetActive(active);
}

void GameUILayer::SetTemporalOverrideSorting() {
    platform::Canvas* canvas = m_canvas.Get();
    if (canvas == nullptr)
        return;
    m_sortingOverriden = true;
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(OVERRIDE_SORTING_VALUE);
}

void GameUILayer::SetRaycasterEnabled(bool enabled) {
    if (platform::CanvasGroup* raycaster = m_graphicRaycaster.Get())
        raycaster->SetBlocksRaycasts(enabled);
}

bool GameUILayer::IsRaycasterEnabled() const {
    const platform::CanvasGroup* raycaster = m_graphicRaycaster.Get();
    return raycaster != nullptr && raycaster->blocksRaycasts();
}

GameUI* GameUI::Instance() {
    GameUI* instance = s_instance.Get();
    if (instance == nullptr)
        platform::Debug::Log("Game UI not Initialized");
    return instance;
}

bool GameUI::IsAvailable() {
    return static_cast<bool>(s_instance);
}

void GameUI::SetDragCamera(DragCamera* dragCamera) {
    m_dragCamera = dragCamera;
    m_dragCameraPath.clear();
}

void GameUI::SetBackgrounds(WindowBackground* defaultBackground,
                            WindowBackground* overlayBackground,
                            std::vector<WindowBackground*> backgrounds) {
    m_defaultBackground = defaultBackground;
    m_overlayBackground = overlayBackground;
    m_backgrounds.assign(backgrounds.begin(), backgrounds.end());
}

void GameUI::SetBackgroundSprites(std::string defaultBg, std::string rewardsBg) {
    m_defaultBg = std::move(defaultBg);
    m_rewardsBg = std::move(rewardsBg);
}

void GameUI::SetGamePlayUis(std::vector<GameUIBase*> uis) {
    m_gamePLayUis.assign(uis.begin(), uis.end());
}

void GameUI::SetLoadingCanvas(platform::Canvas* canvas,
                              platform::GameObject* defaultLoadingScreen) {
    m_loadingCanvas = canvas;
    m_defaultLoadingScreen = defaultLoadingScreen;
}

DragCamera* GameUI::GetDragCamera() const {
    return m_dragCamera.Get();
}

platform::Canvas* GameUI::GetTooltipParent() {
    GameUILayer* layer = GetLayerByType(GameUILayerTypes::Tooltips);
    return layer != nullptr ? layer->Canvas() : nullptr;
}

GameUILayer* GameUI::GetLayerByType(GameUILayerTypes type) {
    for (auto it = m_uiLayers.rbegin(); it != m_uiLayers.rend(); ++it) {
        if (it->LayerType() == type)
            return &*it;
    }
    platform::Debug::LogWarning(platform::Format("[WARNING] Layer {0} not found.", ToString(type)));
    return nullptr;
}

WindowBackground* GameUI::GetWindowBackground(BackgroundTypes backgroundType) {
    for (const platform::Ref<WindowBackground>& background : m_backgrounds) {
        if (background && background->BackgroundType() == backgroundType)
            return background.Get();
    }
    WindowBackground* fallback = m_defaultBackground.Get();
    platform::Debug::LogWarning(
        platform::Format("[WARNING] No background of type {0} found. Using default {1}",
                         std::string(ToString(backgroundType)),
                         fallback != nullptr ? fallback->gameObject()->name() : std::string()));
    return fallback;
}

void GameUI::SetActiveWindowLevel(GameUILayerTypes level) {
    if (!IsWindowLevel(level))
        return;
    for (GameUILayer& layer : m_uiLayers) {
        if (IsWindowLevel(layer.LayerType()))
            layer.SetRaycasterEnabled(layer.LayerType() == level);
    }
}

void GameUI::ToggleRaycasterNoWindowLayer(bool toggle) {
    for (GameUILayerTypes type : {GameUILayerTypes::Floating, GameUILayerTypes::Gameplay}) {
        if (GameUILayer* layer = GetLayerByType(type))
            layer->SetRaycasterEnabled(toggle);
    }
}

void GameUI::ToggleLayerUI(GameUILayerTypes layerToToggle, bool state, float transitionTime) {
    SwitchLayer(layerToToggle, state, transitionTime, false);
}

void GameUI::ToggleGamePlayUI(bool state, float transitionTime) {
    if (GameUILayer* floating = GetLayerByType(GameUILayerTypes::Floating))
        floating->ToggleCanvas(state);
    SwitchLayer(GameUILayerTypes::Gameplay, state, transitionTime, true);
}

void GameUI::SwitchLayer(GameUILayerTypes layerType, bool state, float transitionTime,
                         bool onlyRegisteredFades) {
    GameUILayer* layer = GetLayerByType(layerType);
    if (layer != nullptr && layer->Canvas() != nullptr && (transitionTime <= 0.0f || state)) {
        layer->SetActive(state);
        if (auto* group = layer->Canvas()->GetComponent<platform::CanvasGroup>())
            group->SetAlpha(1.0f);
    }
    if (transitionTime > 0.0f) {
        StopCoroutine(m_gameplayUIToggleTransition);
        m_gameplayUIToggleTransition = {};
        if (!onlyRegisteredFades || IsAvailable())
            m_gameplayUIToggleTransition =
                StartCoroutine(FadeRoutine(layerType, state, transitionTime));
    } else {
        RefreshWeaponControls();
    }
}

platform::Routine GameUI::FadeRoutine(GameUILayerTypes layerType, bool toggle,
                                      float transitionTime) {
    GameUILayer* layer = GetLayerByType(layerType);
    if (layer == nullptr || layer->Canvas() == nullptr)
        co_return;
    platform::Ref<platform::Canvas> canvas = layer->Canvas();
    Timer timer(transitionTime);
    platform::Ref<platform::CanvasGroup> group = canvas->GetComponent<platform::CanvasGroup>();
    if (group)
        group->SetAlpha(toggle ? 0.0f : 1.0f);
    canvas->gameObject()->SetActive(true);
    while (canvas) {
        if (timer.HasFinished()) {
            // The last frame's progress stops short of the end value.
            if (group)
                group->SetAlpha(toggle ? 1.0f : 0.0f);
            if (toggle)
                RefreshWeaponControls();
            else
                canvas->gameObject()->SetActive(false);
            co_return;
        }
        if (group)
            group->SetAlpha(toggle ? timer.GetProgress() : 1.0f - timer.GetProgress());
        timer.Update(platform::Time::deltaTime());
        co_await platform::NextFrame();
    }
}

void GameUI::RefreshWeaponControls() {
    if (PlayerUI* hud = PlayerUI::Instance())
        hud->CheckWeaponToState();
}

void GameUI::ToggleUIAndCameras(bool state) {
    if (state)
        m_isPlayerUIActive = true;
    if (m_toggleUISkip)
        m_toggleUISkip = false;
    else
        ToggleGamePlayUI(state, 0.0f);
    if (!m_mainCamera)
        m_mainCamera = platform::Camera::main();
    platform::Camera* camera = m_mainCamera.Get();
    if (camera == nullptr)
        return;
    // Asked before the camera is switched: a disabled camera is no longer
    // the main one.
    if (camera->GetComponent<PostProcessingSettings>() != nullptr) {
        if (PostProcessingSettings* settings = CameraManager::PostProcessing())
            m_postProcessing = settings;
    }
    camera->SetEnabled(state);
    if (camera->GetComponent<PostProcessingSettings>() != nullptr) {
        if (PostProcessingSettings* settings = m_postProcessing.Get())
            settings->SetEnabled(state);
    }
}

void GameUI::FlickerGameUI() {
    GameUILayer* gameplay = GetLayerByType(GameUILayerTypes::Gameplay);
    if (gameplay == nullptr || gameplay->Canvas() == nullptr)
        return;
    platform::GameObject* go = gameplay->Canvas()->gameObject();
    const bool wasActive = go->activeSelf();
    go->SetActive(false);
    go->SetActive(wasActive);
}

void GameUI::Toggle3DBackground(bool inMenu) {
    if (BackgroundCamera3D* camera = m_background3dCamera.Get()) {
        camera->gameObject()->SetActive(inMenu);
        if (inMenu) {
            if (PostProcessingSettings* settings = camera->PostProcessing())
                settings->SetEnabled(true);
        }
    }
    if (TerrainManager* terrain = TerrainManager::Instance())
        terrain->SetIsInMenu(inMenu);
}

static BackgroundTypes ResolveBackground(const Window& window) {
    const BackgroundTypes type = window.GetBackgroundTypes();
    if (type == BackgroundTypes::Default && window.OpenMode() == WindowOpenModes::Overlay)
        return BackgroundTypes::Overlay;
    return type;
}

void GameUI::SetupWindowInLayerBeforeOpen(Window& window, GameUILayerTypes layer) {
    const bool overlay = window.OpenMode() == WindowOpenModes::Overlay;
    if (layer == GameUILayerTypes::WindowLevel1) {
        if (overlay) {
            if (GameUILayer* gameplay = GetLayerByType(GameUILayerTypes::Gameplay))
                gameplay->ToggleCanvas(false);
        }
        if (window.GetBackgroundTypes() != BackgroundTypes::None) {
            const BackgroundTypes resolved = ResolveBackground(window);
            if (WindowBackground* selected = m_selectedBackground.Get();
                selected != nullptr && selected->BackgroundType() != window.GetBackgroundTypes()) {
                selected->Toggle(false);
            }
            m_selectedBackground = GetWindowBackground(resolved);
            WindowBackground* selected = m_selectedBackground.Get();
            const bool rewards = resolved == BackgroundTypes::Rewards;
            if (rewards || (selected != nullptr && selected == m_defaultBackground.Get())) {
                if (BackgroundCamera3D* camera = m_background3dCamera.Get()) {
                    camera->SetBg(rewards ? m_rewardsBg : m_defaultBg);
                    camera->ToggleFx(!rewards);
                }
                ToggleUIAndCameras(false);
                Toggle3DBackground(true);
                // Switching the rig on shows its effects (battery allowing);
                // the rewards backdrop keeps them off all the same.
                if (rewards) {
                    if (BackgroundCamera3D* camera = m_background3dCamera.Get())
                        camera->ToggleFx(false);
                }
            }
            if (!rewards && selected != nullptr)
                selected->Toggle(true);
        }
    } else if (IsWindowLevel(layer)) {
        if (window.IsOpened()) {
            platform::Debug::LogWarning(
                "[WARNING] It is better to set the parent with non opened windows to avoid "
                "setting dirty the ui");
        }
        GameUILayer* target = GetLayerByType(layer);
        WindowBackground* background = GetWindowBackground(ResolveBackground(window));
        if (background != nullptr && target != nullptr && target->Canvas() != nullptr) {
            background->transform()->SetParent(target->Canvas()->transform(), false);
            background->transform()->SetAsFirstSibling();
            background->gameObject()->SetActive(true);
        }
        if (!overlay)
            m_selectedBackground = background;
    } else {
        platform::Debug::LogError(platform::Format("[ERROR] Unsupported layer: {0} in {1}",
                                                   ToString(layer),
                                                   "SetupWindowInLayerBeforeOpen"));
        return;
    }
    SetActiveWindowLevel(layer);
    if (GameUILayer* target = GetLayerByType(layer); target != nullptr && target->Canvas()) {
        window.transform()->SetParent(target->Canvas()->transform(), false);
        target->ToggleCanvas(true);
    }
    ToggleRaycasterNoWindowLayer(false);
}

void GameUI::WindowClosed(Window& window, GameUILayerTypes layer) {
    if (layer == GameUILayerTypes::WindowLevel1) {
        if (window.OpenMode() == WindowOpenModes::Overlay) {
            if (GameUILayer* gameplay = GetLayerByType(GameUILayerTypes::Gameplay))
                gameplay->ToggleCanvas(true);
        }
        if (GameUILayer* level1 = GetLayerByType(GameUILayerTypes::WindowLevel1))
            level1->ToggleCanvas(false);
        ToggleUIAndCameras(true);
        WindowBackground* selected = m_selectedBackground.Get();
        if ((selected != nullptr && selected == m_defaultBackground.Get()) ||
            window.GetBackgroundTypes() == BackgroundTypes::Rewards) {
            Toggle3DBackground(false);
        }
        if (selected != nullptr)
            selected->Toggle(false);
        ToggleRaycasterNoWindowLayer(true);
    } else if (IsWindowLevel(layer)) {
        if (window.IsOpened()) {
            platform::Debug::LogWarning(
                "[WARNING] It is better to set the parent with non opened windows to avoid "
                "setting dirty the ui");
        }
    } else {
        platform::Debug::LogError(platform::Format("[ERROR] Unsupported layer: {0} in {1}",
                                                   ToString(layer), "WindowClosed"));
        return;
    }
    if (GameUILayer* closed = GetLayerByType(layer))
        closed->ToggleCanvas(false);
    if (layer != GameUILayerTypes::WindowLevel1) {
        SetActiveWindowLevel(static_cast<GameUILayerTypes>(static_cast<int>(layer) - 1));
        if (WindowBackground* overlayBackground = m_overlayBackground.Get())
            overlayBackground->gameObject()->SetActive(false);
    }
}

void GameUI::InitializeUI(GameUiType type) {
    for (const platform::Ref<GameUIBase>& ui : m_gamePLayUis) {
        if (ui)
            ui->Close();
    }
    if (GameUIBase* ui = GetUiByType(type))
        ui->Initialize();
}

GameUIBase* GameUI::GetUiByType(GameUiType type) {
    for (auto it = m_gamePLayUis.rbegin(); it != m_gamePLayUis.rend(); ++it) {
        if (*it && (*it)->Type() == type)
            return it->Get();
    }
    return nullptr;
}

void GameUI::RegisterSurvivor(Survivor* survivor, bool toggleJoysticks) {
    for (const platform::Ref<GameUIBase>& ui : m_gamePLayUis) {
        if (ui)
            ui->RegisterSurvivor(survivor, toggleJoysticks);
    }
}

void GameUI::UnregisterSurvivor(Survivor* survivor) {
    for (const platform::Ref<GameUIBase>& ui : m_gamePLayUis) {
        if (ui)
            ui->UnregisterSurvivor(survivor);
    }
}

InputController* GameUI::MainPlayerInput() const {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return nullptr;
    if (auto* input = player->GetComponent<InputController>())
        return input;
    Survivor* survivor = player->GetSurvivor();
    return survivor != nullptr ? survivor->GetComponent<InputController>() : nullptr;
}

void GameUI::ToggleInputs(PlayerUISectionType section, bool toggle) {
    if (MenuDropdownWindow* menu = MenuDropdownWindow::Instance())
        menu->ToggleInputs(section, toggle);
    if (MenuDropdownWindowWorld* menu = MenuDropdownWindowWorld::Instance())
        menu->ToggleInputs(section, toggle);
    if (InputController* input = MainPlayerInput())
        input->ToggleInputs(section, toggle);
}

void GameUI::ToggleInputExceptPauseButton(bool toggle) {
    if (InputController* input = MainPlayerInput())
        input->ToggleInputExceptPauseButton(toggle);
}

void GameUI::ToggleGameOver(bool gameOver) {
    if (GameUILayer* floating = GetLayerByType(GameUILayerTypes::Floating))
        floating->ToggleCanvas(!gameOver);
    if (GameUILayer* gameplay = GetLayerByType(GameUILayerTypes::Gameplay))
        gameplay->SetActive(!gameOver);
    if (gameOver) {
        SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        Window* window = nullptr;
        WindowDirectory::OpenDeathWindow(player != nullptr ? player->GetSurvivor() : nullptr,
                                         window);
    }
}

void GameUI::SetPlayerDying(bool isDying) {
    if (isDying)
        WindowManager::CloseAllWindows();
    if (DyingPopup* overlay = m_dyingOverlay.Get()) {
        if (isDying)
            overlay->Open();
        else
            overlay->Close();
    }
    if (platform::CanvasGroup* group = m_useWhileAlive.Get()) {
        group->SetInteractable(!isDying);
        group->SetAlpha(isDying ? DYING_CONTROLS_ALPHA : 1.0f);
    }
    if (PostProcessingSettings* settings = m_postProcessing.Get())
        settings->SetLUT2(isDying ? m_deathLUT : std::string(), DEATH_LUT_BLEND_SECONDS, true);
}

void GameUI::PrepareCustomLoadingScreen(platform::GameObject* customLoadingScreen) {
    platform::Canvas* canvas = m_loadingCanvas.Get();
    if (customLoadingScreen == nullptr || canvas == nullptr)
        return;
    customLoadingScreen->transform()->SetParent(canvas->transform(), false);
    customLoadingScreen->transform()->SetLocalPosition(platform::Vector3::zero());
}

void GameUI::Awake() {
    ResolvePaths();
    if (platform::GameObject* battery = m_batteryUI.Get())
        battery->SetActive(platform::PlayerPrefs::GetInt(SHOW_BATTERY_UI, 1) > 0);
    if (s_instance)
        return;
    s_instance = this;
    for (GameUILayer& layer : m_uiLayers)
        layer.Initialize();
    for (GameUILayer& layer : m_uiLayers) {
        if (layer.LayerType() != GameUILayerTypes::Gameplay || layer.Canvas() == nullptr)
            continue;
        if (auto* group = layer.Canvas()->GetComponent<platform::CanvasGroup>())
            group->SetAlpha(0.0f);
    }
}

void GameUI::Start() {
    if (BackgroundCamera3D* camera = m_background3dCamera.Get())
        camera->Detach();
}

void GameUI::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

template <class T>
T* GameUI::FindBelow(const std::string& path, std::string_view field) {
    platform::Transform* t = transform()->Find(path);
    T* found = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
    if (found == nullptr) {
        platform::Debug::LogError("[ERROR] GameUI " + gameObject()->name() + ": no " +
                                  std::string(field) + " at '" + path + "'");
    }
    return found;
}

void GameUI::ResolvePaths() {
    for (const LayerPaths& paths : m_layerPaths) {
        if (auto* canvas = FindBelow<platform::Canvas>(paths.canvasPath, "canvas"))
            m_uiLayers.emplace_back(paths.layerType, canvas, paths.autoHide);
    }
    m_layerPaths.clear();
    if (!m_dragCameraPath.empty())
        m_dragCamera = FindBelow<DragCamera>(m_dragCameraPath, "drag camera");
    if (!m_defaultBackgroundPath.empty())
        m_defaultBackground = FindBelow<WindowBackground>(m_defaultBackgroundPath, "backdrop");
    if (!m_overlayBackgroundPath.empty())
        m_overlayBackground = FindBelow<WindowBackground>(m_overlayBackgroundPath, "backdrop");
    if (!m_background3dCameraPath.empty()) {
        m_background3dCamera =
            FindBelow<BackgroundCamera3D>(m_background3dCameraPath, "3D background camera");
    }
    if (!m_sleepRecoverHealthTimelinePath.empty() && !m_sleepRecoverHealthTimeline) {
        platform::Transform* timeline = transform()->Find(m_sleepRecoverHealthTimelinePath);
        if (timeline != nullptr)
            m_sleepRecoverHealthTimeline = timeline->gameObject();
        else
            platform::Debug::LogError("[ERROR] GameUI " + gameObject()->name() +
                                      ": no sleep cinematic at '" +
                                      m_sleepRecoverHealthTimelinePath + "'");
    }
    // Kept when code set the overlay before the UI woke.
    if (!m_dyingOverlayPath.empty() && !m_dyingOverlay)
        m_dyingOverlay = FindBelow<DyingPopup>(m_dyingOverlayPath, "dying overlay");
    // Kept when code set the toasts' place before the UI woke.
    if (!m_infoMessageParentPath.empty() && !m_infoMessageParent)
        m_infoMessageParent = FindBelow<platform::Transform>(m_infoMessageParentPath, "toast area");
    for (const std::string& path : m_backgroundPaths) {
        if (auto* background = FindBelow<WindowBackground>(path, "backdrop"))
            m_backgrounds.emplace_back(background);
    }
    for (const std::string& path : m_gamePlayUiPaths) {
        if (auto* ui = FindBelow<GameUIBase>(path, "gameplay UI"))
            m_gamePLayUis.emplace_back(ui);
    }
    // The commander screen is one of the gameplay UIs, unless code set it.
    if (!m_commanderModeUI)
        m_commanderModeUI =
            dynamic_cast<game::CommanderModeUI*>(GetUiByType(GameUiType::CommanderMode));
    m_dragCameraPath.clear();
    m_defaultBackgroundPath.clear();
    m_overlayBackgroundPath.clear();
    m_background3dCameraPath.clear();
    m_dyingOverlayPath.clear();
    m_infoMessageParentPath.clear();
    m_sleepRecoverHealthTimelinePath.clear();
    m_backgroundPaths.clear();
    m_gamePlayUiPaths.clear();
}

void GameUI::Deserialize(platform::JsonReader& reader) {
    reader.Array(
        "m_uiLayers",
        [this](platform::JsonReader& element, size_t /*index*/) {
            LayerPaths paths;
            element.RequiredEnum("m_layerType", paths.layerType, kGameUILayerTypesNames);
            element.Required("m_canvas", paths.canvasPath);
            element.Optional("m_autoHide", paths.autoHide);
            m_layerPaths.push_back(std::move(paths));
        },
        false);
    reader.Optional("m_dragCamera", m_dragCameraPath);
    reader.Optional("m_defaultBackground", m_defaultBackgroundPath);
    reader.Optional("m_overlayBackground", m_overlayBackgroundPath);
    reader.Optional("m_background3dCamera", m_background3dCameraPath);
    reader.Optional("m_defaultBg", m_defaultBg);
    reader.Optional("m_rewardsBg", m_rewardsBg);
    reader.Optional("m_deathLUT", m_deathLUT);
    reader.Optional("m_dyingOverlay", m_dyingOverlayPath);
    reader.Optional("m_infoMessageParent", m_infoMessageParentPath);
    reader.Optional("m_sleepRecoverHealthTimeline", m_sleepRecoverHealthTimelinePath);
    reader.Optional("m_backgrounds", m_backgroundPaths);
    reader.Optional("m_gamePLayUis", m_gamePlayUiPaths);
}

}  // namespace game
