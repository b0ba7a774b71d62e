// The root of all UI: its canvas layers, stacked from world-anchored labels
// through the HUD and five window levels up to tooltips and dialogs. The
// window manager asks it to put each window on its level and to switch the
// levels' canvases and pointer input as windows open and close.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"

namespace game {

class DragCamera;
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

// TODO: the backdrops, the 3D background camera and the switching of the
// gameplay UI and main camera for first-level windows, the gameplay UIs,
// fades, death and dying, loading screens and the battery indicator.
class GameUI : public platform::Component {
public:
    // The registered root; without one logs "Game UI not Initialized" and
    // returns null.
    static GameUI* Instance();
    // A root is registered; no log.
    static bool IsAvailable();

    // The layers and the drag camera, when the root is built in code; call
    // before the root's object first becomes active.
    void SetLayers(std::vector<GameUILayer> layers) { m_uiLayers = std::move(layers); }
    void SetDragCamera(DragCamera* dragCamera);

    // The last layer of the type; none: a warning and null.
    GameUILayer* GetLayerByType(GameUILayerTypes type);
    // Only the given window level takes pointer input; a value that is no
    // window level changes nothing.
    void SetActiveWindowLevel(GameUILayerTypes level);
    // Pointer input of the world labels and the HUD.
    void ToggleRaycasterNoWindowLayer(bool toggle);

    // For the window manager only: puts the window on the level before it
    // opens, and switches the level off again after a close (called before
    // the manager lowers its level).
    void SetupWindowInLayerBeforeOpen(Window& window, GameUILayerTypes layer);
    void WindowClosed(Window& window, GameUILayerTypes layer);

    DragCamera* GetDragCamera() const;

    void Awake() override;
    void OnDestroy() override;
    // Fields: "m_uiLayers" (array of {"m_layerType": name, "m_canvas": path
    // below the root, "m_autoHide"}), "m_dragCamera" (path below the root),
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    struct LayerPaths {
        GameUILayerTypes layerType = GameUILayerTypes::None;
        std::string canvasPath;
        bool autoHide = false;
    };
    void ResolvePaths();

    std::vector<GameUILayer> m_uiLayers;
    platform::Ref<DragCamera> m_dragCamera;
    std::vector<LayerPaths> m_layerPaths;
    std::string m_dragCameraPath;

    static inline platform::Ref<GameUI> s_instance;
};

}  // namespace game
