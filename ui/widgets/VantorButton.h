// The game's button: sits beside a toolkit button and replaces its click. It
// raises its own click, pointer-down, pointer-up, press and cancel events
// with the button's object as the source, plays the click sound, locks world
// selection for a moment so the tap does not also select something behind
// the UI, and shows a disabled or require-something look by swapping the
// materials of its graphics.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "presentation/AudioCue.h"
#include "ui/widgets/ObjectUI.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace game {

class UIMaterial;

// How a button shows its states. The toolkit button does not carry its
// transition, so the game's button keeps the part it needs beside it.
enum class ButtonTransition : int { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

class VantorButton : public ObjectUI,
                     public platform::IPointerDownHandler,
                     public platform::IPointerUpHandler {
public:
    // The source is the button's scene object.
    using SourceEvent = platform::Event<platform::GameObject*>;
    // `press`: true when the pointer goes down, false when it goes up.
    using PressEvent = platform::Event<platform::GameObject*, bool>;

    static constexpr std::string_view DISABLED_MATERIAL_KEY = "DisabledButtonMaterial";
    static constexpr std::string_view REQUIRE_SOMETHING_MATERIAL_KEY =
        "RequireSomethingButtonMaterial";

    SourceEvent OnCancelEvent;
    SourceEvent OnClickEvent;
    SourceEvent OnPointerDownEvent;
    SourceEvent OnPointerUpEvent;
    PressEvent OnPointerPressEvent;

    // The toolkit button on the same object, looked up on first use; null
    // when there is none.
    platform::Button* Button();

    // The toolkit button's own interactable flag (false without a button).
    bool interactable();
    // Sets the toolkit button's flag (nothing when there is none), then shows
    // the normal or the disabled look.
    void SetInteractable(bool value);

    // Loads the shared materials if needed; the normal look when `active`,
    // else the disabled one.
    void SetToStateActiveOrDisabled(bool active);
    // The require-something look, or the normal one.
    void SetToStateRequireSomething(bool requireSomething);
    // The disabled look without touching interactability; false gives the
    // normal look back.
    void SoftDisable(bool disable);
    // While blocked the button ignores all input and keeps its look.
    void ToggleBlock(bool toggle) { m_blockButton = toggle; }
    bool IsBlocked() const { return m_blockButton; }

    void SetNameToSendAnalytics(std::string_view name);
    const std::string& NameToSendAnalytics() const { return m_nameToSendAnalytics; }

    // The shared materials, loaded from the built-in resources when not yet
    // loaded; null while their resource is missing.
    static void LoadMaterials();
    static const UIMaterial* DisabledMaterial() { return s_disabledMat; }
    static const UIMaterial* RequireSomethingMaterial() { return s_requireSomethingMat; }
    // The shared default click cue (without a definition when its resource
    // is missing).
    static const AudioCue& DefaultSound() { return s_defaultSound; }

    // Puts `material` (none when `interactable`) on the own graphic and every
    // graphic below, except plain toolkit texts and the graphics to avoid;
    // only with colorTintGreyOnDisable and the colour-tint transition.
    void SwitchMaterial(bool interactable, const UIMaterial* material);
    // The material this button put on a graphic; null for the default one.
    const UIMaterial* MaterialOf(const platform::Graphic* graphic) const;

    // The tap itself: locks world selection, plays the click sound and raises
    // OnClickEvent; nothing when not interactable or blocked.
    virtual void OnClick();

    // Sounds; a cue without a definition counts as no sound.
    AudioCue& OnClickSound() { return m_onClickSound; }
    AudioCue& OnPointerUpSound() { return m_onPointerUpSound; }
    bool UseDefaultAudioClipIfNull() const { return m_useDefaultAudioClipIfNull; }
    void SetUseDefaultAudioClipIfNull(bool value) { m_useDefaultAudioClipIfNull = value; }
    bool ColorTintGreyOnDisable() const { return m_colorTintGreyOnDisable; }
    void SetColorTintGreyOnDisable(bool value) { m_colorTintGreyOnDisable = value; }

    // Stand-in for the toolkit button's transition settings.
    ButtonTransition Transition() const { return m_transition; }
    void SetTransition(ButtonTransition transition) { m_transition = transition; }
    platform::Color DisabledColor() const { return m_disabledColor; }
    void SetDisabledColor(platform::Color color) { m_disabledColor = color; }

    // Pointer handlers. Only the release of a press that went down on this
    // button clicks it; the toolkit button's own click event is not used.
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    virtual void OnCancel();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Fields, all optional: "m_onClickSound", "m_onPointerUpSound" (sound
    // definition keys), "m_graphicsToAvoidSetMaterials" (paths below the
    // button), "useDefaultAudioClipIfNull", "colorTintGreyOnDisable",
    // "m_nameToSendAnalytics", "transition" (a ButtonTransition name),
    // "disabledColor".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Lifecycle steps; derived buttons extend them and call the base.
    virtual void PrepareButton();
    virtual void EnableRaycastTarget();
    virtual void ReleaseListeners();

    // True when the button may act on input now.
    bool CanAct();

private:
    void ApplyMaterial(platform::Graphic* graphic, const UIMaterial* material);
    void CollectGraphicsInChildren();
    bool IsAvoided(const platform::Graphic* graphic) const;

    AudioCue m_onClickSound;
    AudioCue m_onPointerUpSound;
    std::vector<platform::Ref<platform::Graphic>> m_graphicsToAvoidSetMaterials;
    std::vector<std::string> m_graphicsToAvoidPaths;
    bool m_useDefaultAudioClipIfNull = true;
    bool m_colorTintGreyOnDisable = true;
    platform::Ref<platform::Button> m_btnReference;
    platform::Ref<platform::Graphic> m_myGraphic;
    std::vector<platform::Ref<platform::Graphic>> m_graphicsInChildren;
    bool m_graphicsInChildrenSet = false;
    bool m_blockButton = false;
    std::string m_nameToSendAnalytics;
    bool m_nameToSendSet = false;
    ButtonTransition m_transition = ButtonTransition::ColorTint;
    platform::Color m_disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5f};
    // What this button last put on each graphic; a graphic absent here
    // draws with its default material.
    std::vector<std::pair<platform::Ref<platform::Graphic>, const UIMaterial*>> m_appliedMaterials;

    static inline const UIMaterial* s_disabledMat = nullptr;
    static inline const UIMaterial* s_requireSomethingMat = nullptr;
    static inline AudioCue s_defaultSound;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;
};

}  // namespace game
