// Tooltips: small panels that explain a UI element while the player holds a
// finger on it. The manager keeps one instance per tooltip template under the
// UI root's Tooltips layer, places the shown one next to its target inside
// the safe area (pushing it off the target, then pushing or flipping it back
// inside), and puts one shared arrow between tooltip and target.
#pragma once

#include <array>
#include <functional>
#include <map>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class GameObject;
}

namespace game {

class Tooltip;

class ToolTipManager : public platform::Component {
public:
    // Which point of the tooltip sits on the anchor point, so on which side
    // of its target it ends up.
    enum class TOOLTIP_POSITION : int {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleRight = 3,
        MiddleCenter = 4,
        MiddleLeft = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
    };

    // The tooltip pivot of a position, from (0, 0) bottom-left to (1, 1)
    // top-right; (0, 0) for a value outside the enumeration.
    static platform::Vector2 PivotOf(TOOLTIP_POSITION position);
    // Left and right swapped; the centre column stays.
    static TOOLTIP_POSITION FlipHorizontal(TOOLTIP_POSITION position);
    // Toward the bottom row (the bottom row stays) or the top row (the top
    // row stays).
    static TOOLTIP_POSITION FlipVerticalToBottom(TOOLTIP_POSITION position);
    static TOOLTIP_POSITION FlipVerticalToTop(TOOLTIP_POSITION position);

    // The active manager, or null.
    static ToolTipManager* Instance() { return m_instance.Get(); }

    // Shows the one instance of the template (a prefab, core/pools/Prefabs.h)
    // at the target, making it on first use. An instance already shown is
    // returned as it is, not moved to the new target. Null when the template
    // gives no tooltip.
    Tooltip* ShowToolTip(const platform::GameObject* tooltip, platform::RectTransform* target,
                         platform::Vector2 offset, TOOLTIP_POSITION toolTipPosition);
    // Hide(false) on every instance.
    void HideAllTooltips();
    void TintArrow(platform::Color color);
    // Places and shows the arrow for a shown tooltip.
    void PlaceArrow(Tooltip& tooltip);

    // The arrow template (a prefab); at start its hidden copy under the
    // Tooltips layer replaces it.
    void SetArrow(const platform::GameObject* arrowTemplate) { m_arrowTemplate = arrowTemplate; }
    platform::GameObject* Arrow() const { return m_arrow.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    // "m_arrow": the arrow's template id, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void Register();
    void Unregister();

    const platform::GameObject* m_arrowTemplate = nullptr;
    platform::Ref<platform::GameObject> m_arrow;
    std::map<const platform::GameObject*, platform::Ref<Tooltip>> pool;

    static inline platform::Ref<ToolTipManager> m_instance;
};

// The base of every tooltip: placement against its target and the safe area,
// showing and hiding.
class Tooltip : public platform::Component {
public:
    using TOOLTIP_POSITION = ToolTipManager::TOOLTIP_POSITION;

    // Margins between the safe area and the usable area.
    static constexpr float LeftMargin = 0.0f;
    static constexpr float RigthMargin = 0.0f;
    static constexpr float TopMargin = 0.0f;
    static constexpr float BottomhMargin = 0.0f;

    // Raised each time the tooltip hides.
    platform::Event<Tooltip*> OnHide;

    // Set-up of a new instance: parented under `parent` keeping its world
    // position, scale one, and the usable area measured once from the UI
    // root's safe area (without a root: "No hud camera found for this
    // tooltip!" and an area of zero size).
    void Initialize(platform::Canvas* parent);
    // Places and shows the tooltip; `doAnimation` runs during placement.
    virtual Tooltip* Show(platform::RectTransform* target, platform::Vector2 offset,
                          TOOLTIP_POSITION toolTipPosition,
                          const std::function<void()>& doAnimation = {});
    // False: hides at once. True: an animated tooltip hides at once and then
    // ends its hide animation; one that is not animated stays shown.
    virtual void Hide(bool withAnimation);
    virtual void ScaleAnimationEnded() {}
    virtual void HideAnimationEnded() {}

    bool ShowArrow() const { return m_showArrow; }
    void SetShowArrow(bool value) { m_showArrow = value; }
    bool Animated() const { return m_animated; }
    void SetAnimated(bool value) { m_animated = value; }
    bool HideOnRelease() const { return m_hideOnRelease; }
    void SetHideOnRelease(bool value) { m_hideOnRelease = value; }
    bool IsAlreadyOpened() const { return m_isAlreadyOpened; }
    // The push applied at the last placement.
    platform::Vector3 Offset() const { return m_offset; }
    platform::Vector2 CameraBottomLeftCorner() const { return m_cameraBottomLeftCorner; }
    platform::Vector2 CameraTopRightCorner() const { return m_cameraTopRightCorner; }
    platform::RectTransform* MyRectTransform() const { return m_myRectTransform.Get(); }
    platform::CanvasGroup* CanvasGroup() const { return m_canvasGroup.Get(); }

    // Without `initialized` from the template the tooltip deactivates itself
    // the moment it is created.
    void Awake() override;
    // "m_showArrow", "m_animated", "m_hideOnRelease", "initialized", all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void HideNow();
    void DeserializeTooltip(platform::JsonReader& reader);

private:
    void Place(platform::RectTransform& target, platform::Vector2 offset,
               TOOLTIP_POSITION toolTipPosition, const std::function<void()>& doAnimation);

    bool m_showArrow = true;
    bool m_animated = true;
    bool m_hideOnRelease = true;
    std::array<platform::Vector3, 4> m_corners{};
    platform::Vector2 m_cameraBottomLeftCorner;
    platform::Vector2 m_cameraTopRightCorner;
    platform::Ref<platform::RectTransform> m_myRectTransform;
    bool initialized = false;
    platform::Ref<platform::CanvasGroup> m_canvasGroup;
    platform::Vector3 m_offset;
    bool m_isAlreadyOpened = false;
};

// A tooltip of which only one shows at a time: showing one hides the last.
class JQWTooltip : public Tooltip {
public:
    Tooltip* Show(platform::RectTransform* target, platform::Vector2 offset,
                  TOOLTIP_POSITION toolTipPosition,
                  const std::function<void()>& doAnimation = {}) override;

    static JQWTooltip* LastOpenedTooltip() { return m_lastOpenedTooltip.Get(); }

private:
    static inline platform::Ref<JQWTooltip> m_lastOpenedTooltip;
};

}  // namespace game
