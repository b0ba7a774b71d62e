#include "ui/GameUI.h"

#include "camera_hud/DragCamera.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "ui/windows/Window.h"

namespace game {

REGISTER_COMPONENT(GameUI);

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

DragCamera* GameUI::GetDragCamera() const {
    return m_dragCamera.Get();
}

GameUILayer* GameUI::GetLayerByType(GameUILayerTypes type) {
    for (auto it = m_uiLayers.rbegin(); it != m_uiLayers.rend(); ++it) {
        if (it->LayerType() == type)
            return &*it;
    }
    platform::Debug::LogWarning(platform::Format("[WARNING] Layer {0} not found.", ToString(type)));
    return nullptr;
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

void GameUI::SetupWindowInLayerBeforeOpen(Window& window, GameUILayerTypes layer) {
    if (layer == GameUILayerTypes::WindowLevel1) {
        if (window.OpenMode() == WindowOpenModes::Overlay) {
            if (GameUILayer* gameplay = GetLayerByType(GameUILayerTypes::Gameplay))
                gameplay->ToggleCanvas(false);
        }
    } else if (IsWindowLevel(layer)) {
        if (window.IsOpened()) {
            platform::Debug::LogWarning(
                "[WARNING] It is better to set the parent with non opened windows to avoid "
                "setting dirty the ui");
        }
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
    if (layer != GameUILayerTypes::WindowLevel1)
        SetActiveWindowLevel(static_cast<GameUILayerTypes>(static_cast<int>(layer) - 1));
}

void GameUI::Awake() {
    if (s_instance)
        return;
    s_instance = this;
    ResolvePaths();
    for (GameUILayer& layer : m_uiLayers)
        layer.Initialize();
}

void GameUI::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void GameUI::ResolvePaths() {
    for (const LayerPaths& paths : m_layerPaths) {
        platform::Transform* t = transform()->Find(paths.canvasPath);
        platform::Canvas* canvas =
            t != nullptr ? t->gameObject()->GetComponent<platform::Canvas>() : nullptr;
        if (canvas == nullptr) {
            platform::Debug::LogError("[ERROR] GameUI " + gameObject()->name() +
                                      ": no canvas at '" + paths.canvasPath + "'");
            continue;
        }
        m_uiLayers.emplace_back(paths.layerType, canvas, paths.autoHide);
    }
    m_layerPaths.clear();
    if (!m_dragCameraPath.empty()) {
        platform::Transform* t = transform()->Find(m_dragCameraPath);
        m_dragCamera = t != nullptr ? t->gameObject()->GetComponent<DragCamera>() : nullptr;
        if (!m_dragCamera) {
            platform::Debug::LogError("[ERROR] GameUI " + gameObject()->name() +
                                      ": no drag camera at '" + m_dragCameraPath + "'");
        }
        m_dragCameraPath.clear();
    }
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
}

}  // namespace game
