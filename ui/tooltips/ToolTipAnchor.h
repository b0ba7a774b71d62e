// What a UI element carries to show a tooltip: the template, the offset and
// the side; and its press-and-hold variant, which opens the tooltip once the
// finger has stayed down for a moment and closes it on release.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/VantorButton.h"

namespace platform {
class AudioClip;
class GameObject;
}  // namespace platform

namespace game {

class ToolTipAnchor : public platform::Component {
public:
    using TOOLTIP_POSITION = ToolTipManager::TOOLTIP_POSITION;

    // Shows the template at this element's own rect; null without a manager.
    Tooltip* ShowToolTip();

    TOOLTIP_POSITION TooltipAnchor() const { return tooltipAnchor; }
    void SetTooltipAnchor(TOOLTIP_POSITION position) { tooltipAnchor = position; }
    // A prefab (core/pools/Prefabs.h).
    const platform::GameObject* TooltipTemplate() const { return tooltip; }
    void SetTooltipTemplate(const platform::GameObject* tmpl) { tooltip = tmpl; }
    platform::Vector2 Offset() const { return offset; }
    void SetOffset(platform::Vector2 value) { offset = value; }
    Tooltip* InstancedTooltip() const { return m_instancedTooltip.Get(); }

    // "tooltipAnchor" (position name), "tooltip" (template id), "offset"
    // ([x, y]), all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void DeserializeAnchor(platform::JsonReader& reader);

    TOOLTIP_POSITION tooltipAnchor = TOOLTIP_POSITION::BottomCenter;
    const platform::GameObject* tooltip = nullptr;
    platform::Vector2 offset;
    platform::Ref<Tooltip> m_instancedTooltip;
};

class JQWTooltipButton : public ToolTipAnchor {
public:
    // Hears the button's presses (isPressed) and releases.
    virtual void OnPressButton(platform::GameObject* source, bool isPressed);
    // Hides the instance when it is shown.
    void Hide();

    bool TooltipEnabled() const { return tooltipEnabled; }
    void SetTooltipEnabled(bool value) { tooltipEnabled = value; }
    float SecondsToEnable() const { return secondsToEnable; }
    void SetSecondsToEnable(float seconds) { secondsToEnable = seconds; }
    bool HideOnRelease() const { return hideOnRelease; }
    void SetHideOnRelease(bool value) { hideOnRelease = value; }
    VantorButton* Button() const { return btn.Get(); }
    // Before the button wakes; afterwards the press event is already bound.
    void SetButton(VantorButton* button) { btn = button; }

    // Finds the button on the same object when none is set and subscribes
    // to its presses; without one logs "[ERROR] Tooltips need a button
    // component" and stays inert.
    void Awake() override;
    void OnDestroy() override;
    // The anchor's fields and "tooltipSound" (a clip key), "tooltipEnabled",
    // "secondsToEnable", "hideOnRelease", all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Enabled and with a template; a missing template is logged.
    bool ReadyToShow() const;
    // Waits the hold time in game time, then shows the tooltip.
    platform::Routine ShowWithDelay();
    // The tooltip's sound, 2D on the UI mixer group; nothing without one.
    void PlayTooltipSound() const;

    const platform::AudioClip* tooltipSound = nullptr;  // an asset, not owned
    platform::Ref<VantorButton> btn;
    bool tooltipEnabled = true;
    float secondsToEnable = 0.15f;
    bool hideOnRelease = true;
    // The button subscribed to, so the subscription goes even if `btn` is
    // replaced later.
    platform::Ref<VantorButton> m_subscribedButton;
};

// The press-and-hold button on a widget that holds what its tooltip
// describes, such as an inventory slot or a shop icon.
class HolderTooltipButton : public JQWTooltipButton {
public:
    // Cancels the pending show first. While the holder may not show a
    // tooltip (nothing held, or its item being dragged) a press or release
    // hides every tooltip instead. Otherwise a press begins the delayed show
    // and a release hides this button's tooltip when it hides on release.
    void OnPressButton(platform::GameObject* source, bool isPressed) override;

protected:
    // The holder has an item it may describe now.
    virtual bool HolderMayShow() const = 0;
    // Runs just before the delayed show shows the tooltip.
    virtual void BeforeDelayedShow() {}

private:
    // Waits the hold time in game time; shows the tooltip when the holder
    // still may, else hides every tooltip.
    platform::Routine ShowForHolderWithDelay();

    platform::Coroutine m_pendingShow{};
};

}  // namespace game
