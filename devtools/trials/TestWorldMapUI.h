// A test version of the world map: mission markers on a screen-space canvas
// follow their places on the 3D map and grow and shrink with the camera's
// distance; a pressed marker opens a popup with the mission's texts,
// difficulty skulls, picture and common items, and its accept button travels
// to the mission's scene. The inventory and crafting windows of the game UI
// open over it. The screen is its scene's bootstrap.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "camera_hud/DragCamera.h"
#include "flow/SceneInitBootstrap.h"
#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/WindowTypes.h"

namespace platform {
class Texture2D;
}  // namespace platform

namespace game {

class InventoryItemSO;

// One marker of the test world map.
class TestWorldMapMission : public platform::Component {
public:
    // The scene travelled to.
    const std::string& LevelName() const { return m_levelName; }
    void SetLevelName(std::string name) { m_levelName = std::move(name); }
    // Popup texts, shown as they are.
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetDescription() const { return m_description; }
    void SetTexts(std::string title, std::string description);
    bool IsLocked() const { return m_isLocked; }
    void SetLocked(bool locked) { m_isLocked = locked; }
    // The number of lit skulls.
    int Difficulty() const { return m_difficulty; }
    void SetDifficulty(int difficulty) { m_difficulty = difficulty; }
    // The mission picture's name among the built-in resources; "" for none.
    const std::string& ResourceName() const { return m_resourceName; }
    void SetResourceName(std::string name) { m_resourceName = std::move(name); }
    // Definitions outlive every marker.
    const std::vector<const InventoryItemSO*>& CommonItems() const { return m_commonItems; }
    void SetCommonItems(std::vector<const InventoryItemSO*> items) {
        m_commonItems = std::move(items);
    }
    // The marker's place in the world; may be null.
    platform::Transform* Target() const { return m_target.Get(); }
    void SetTarget(platform::Transform* target) { m_target = target; }
    // The marker's UI element.
    platform::RectTransform* Root() const { return m_root.Get(); }
    void SetRoot(platform::RectTransform* root) { m_root.Set(root); }
    void SetSelectionGlow(std::vector<platform::GameObject*> glow);

    bool IsSelected() const { return m_isSelected; }
    // The glow objects show while selected; touched only on a change.
    void SetSelected(bool state);

    // Resolves the named parts.
    void Awake() override;
    // "m_levelName", "m_title", "m_description", "m_isLocked",
    // "m_difficulty", "m_resourceName", "m_commonItems" (item definition
    // keys), "m_target" (the name of the scene's object), "m_root" and
    // "m_selectionGlow" (paths below the marker); all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string m_levelName;
    std::string m_title;
    std::string m_description;
    bool m_isLocked = false;
    int m_difficulty = 1;
    std::string m_resourceName;
    std::vector<const InventoryItemSO*> m_commonItems;
    std::string m_targetName;
    platform::Ref<platform::Transform> m_target;
    WidgetPart<platform::RectTransform> m_root;
    std::vector<std::string> m_selectionGlowPaths;
    std::vector<platform::Ref<platform::GameObject>> m_selectionGlow;
    bool m_isSelected = false;
};

class TestWorldMapUI : public SceneInitBootstrap {
public:
    // Never read; kept with the screen's colours.
    static constexpr platform::Color UNSELECTED_ITEM{0.5f, 0.5f, 0.5f, 0.85f};
    // Unscaled seconds a window keeps the map's canvas off.
    static constexpr float WINDOW_CHECK_DELAY = 0.15f;
    // Unscaled seconds before a pointer release may close the tooltip.
    static constexpr float TOOLTIP_MIN_OPEN = 0.25f;
    // Alpha of the skulls above the difficulty.
    static constexpr float UNLIT_SKULL_ALPHA = 0.25f;

    // What the scene wires: the popup, its rows and the tooltip.
    struct Parts {
        platform::Transform* cameraTarget = nullptr;
        platform::GameObject* missionPopup = nullptr;
        platform::Text* title = nullptr;
        platform::Text* description = nullptr;
        platform::GameObject* acceptButton = nullptr;
        platform::GameObject* lockedButton = nullptr;
        std::vector<platform::Image*> difficultySkulls;
        std::vector<platform::Image*> commonItems;
        platform::RawImage* rawImage = nullptr;
        DragCamera* dragBackground = nullptr;
        std::vector<TestWorldMapMission*> missions;
        platform::GameObject* tooltip = nullptr;
        platform::Text* tooltipTitle = nullptr;
        platform::Text* tooltipDesc = nullptr;
    };
    // Before the screen starts.
    void SetParts(const Parts& parts);

    // The screen accepts any scene-load data: always true.
    bool SetupContextFromLoadingData(const GenericDataContainer* dataContainer) override;

    // A marker was pressed: ignored while travelling or without a source.
    void OnMissionButton(platform::GameObject* source);
    void OnClosePopup();
    // Closes the popup unless the drag camera is moving.
    void OnDragBackgroundClick();
    void OnConfirmTravel();
    void OnInventoryButton();
    void OnCraftingButton();
    // An item icon of the popup was pressed.
    void OnItemClick(platform::GameObject* source);
    void OnHomeButton() {}

    // Places every marker with a target over it, scaled by its depth.
    void OnCameraMoved();
    void CloseTooltip();
    // Opens a window of the game UI for the main local player's survivor.
    void OpenWindow(WindowTypes type);
    // The live virtual camera's framing holds its target at x across the
    // screen.
    void SetCameraFocusX(float xPos);

    bool IsTraveling() const { return m_isTraveling; }
    bool WindowIsOpen() const { return m_windowIsOpen; }
    bool TooltipOpen() const { return m_tooltipOpen; }
    const std::string& TargetSceneName() const { return m_targetSceneName; }
    const std::vector<const InventoryItemSO*>& Items() const { return m_items; }
    const std::shared_ptr<platform::Texture2D>& LastTexture() const { return m_lastTexture; }
    float ReferenceDistance() const { return m_referenceDistance; }
    float MinScale() const { return m_minScale; }
    float MaxScale() const { return m_maxScale; }
    void SetScales(float referenceDistance, float minScale, float maxScale);

    // The base's, then the named parts resolve.
    void Awake() override;
    // Takes the skulls' start colour, the canvas and the main camera, places
    // the markers and hides the tooltip.
    void Start() override;
    void LateUpdate() override;
    // The base's clean-up, and the picture is let go.
    void OnDestroy() override;
    // The base's fields, "m_referenceDistance", "m_minScale", "m_maxScale",
    // and the parts as paths below the screen (lists for the skulls, the
    // item icons and the markers); all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Switches the game UI's canvas off, waits for the end of the frame and
    // finishes.
    platform::Routine StartInitRoutine() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_cameraTarget, "m_cameraTarget");
        f(m_missionPopup, "m_missionPopup");
        f(m_title, "m_title");
        f(m_description, "m_description");
        f(m_acceptButton, "m_acceptButton");
        f(m_lockedButton, "m_lockedButton");
        f(m_rawImage, "m_rawImage");
        f(m_dragBackground, "m_dragBackground");
        f(m_tooltip, "m_tooltip");
        f(m_tooltipTitle, "m_tooltipTitle");
        f(m_tooltipDesc, "m_tooltipDesc");
    }
    void ShowSkulls(int difficulty);
    void ShowPicture(const std::string& resourceName);
    void ShowItems(const std::vector<const InventoryItemSO*>& items);
    void ShowOwnCanvas(bool show);

    WidgetPart<platform::Transform> m_cameraTarget;
    WidgetPart<platform::GameObject> m_missionPopup;
    WidgetPart<platform::Text> m_title;
    WidgetPart<platform::Text> m_description;
    WidgetPart<platform::GameObject> m_acceptButton;
    WidgetPart<platform::GameObject> m_lockedButton;
    std::vector<platform::Ref<platform::Image>> m_difficultySkulls;
    std::vector<platform::Ref<platform::Image>> m_commonItems;
    WidgetPart<platform::RawImage> m_rawImage;
    WidgetPart<DragCamera> m_dragBackground;
    std::vector<platform::Ref<TestWorldMapMission>> m_missions;
    std::vector<std::string> m_skullPaths;
    std::vector<std::string> m_itemPaths;
    std::vector<std::string> m_missionPaths;
    float m_referenceDistance = 100.0f;
    float m_minScale = 0.25f;
    float m_maxScale = 4.0f;
    WidgetPart<platform::GameObject> m_tooltip;
    WidgetPart<platform::Text> m_tooltipTitle;
    WidgetPart<platform::Text> m_tooltipDesc;

    float m_nextCheck = 0.0f;
    float m_tooltipCloseTime = 0.0f;
    bool m_isTraveling = false;
    bool m_windowIsOpen = false;
    bool m_hasCamera = false;
    bool m_tooltipOpen = false;
    std::string m_targetSceneName;
    std::string m_lastResourceName;
    platform::Color m_skullColor = platform::Color::white();
    std::shared_ptr<platform::Texture2D> m_lastTexture;
    platform::Ref<platform::Canvas> m_canvas;
    platform::Ref<platform::Camera> m_camera;
    platform::Ref<platform::RectTransform> m_canvasRect;
    std::vector<const InventoryItemSO*> m_items;
};

}  // namespace game
