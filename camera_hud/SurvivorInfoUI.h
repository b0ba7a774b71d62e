// The survivor panel: a survivor's name, level, life and experience as
// sliders with short-lived delta bars over them, a flash after a level-up,
// the stamina slider, and the booster bar. The HUD holds one for the main
// survivor; the inventory, world-map and player-configuration windows reuse
// it.
#pragma once

#include "core/timing/Timer.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "player/ILevelUpListener.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BoosterBarUI;
class ConditionsUI;
class DamageTarget;
class ExperienceGainUI;
class Survivor;
class SurvivorPlayer;
class VitalState;
class VitalStatesController;
class VitalStatesUI;

class SurvivorInfoUI : public platform::Component, public ILevelUpListener {
public:
    // How long a delta bar shows and the level-up flash lasts at full
    // strength, in seconds.
    static constexpr float DELTA_TIME = 1.0f;
    static constexpr float LEVEL_UP_TIME = 1.0f;

    // Binds the panel to the survivor (and its player): the next life and
    // experience changes move the sliders without a delta bar.
    void Initialize(Survivor* survivor);
    // Only for the bound survivor: the panel stops following it.
    void UnregisterSurvivor(Survivor* survivor);
    bool Initialized() const { return m_initialized; }
    Survivor* BoundSurvivor() const { return m_survivor.Get(); }
    // The need bars, bound and unbound with the panel's survivor, and the
    // local player's condition list; null when the panel has none.
    VitalStatesUI* VitalStates() const;
    ConditionsUI* Conditions() const;

    // ILevelUpListener: the flash starts; each gain pops the "+N XP" label.
    void OnLevelUp(int oldLevel, int newLevel, PointsData points) override;
    void ExperienceAdded(float expAdded, float totalExp) override;
    // Pops the experience label with the amount in the invariant culture.
    void PlayExperienceAdd(float expAdded);

    // The level-up flash is running.
    bool LevelUpFlashRunning() const { return m_levelUp; }
    bool LifeDeltaRunning() const;
    bool ExpDeltaRunning() const;

    // Parts set in code (a template names them by path instead).
    struct Parts {
        VantorText* survivorName = nullptr;
        VantorText* lifeText = nullptr;
        VantorText* levelText = nullptr;
        platform::Slider* lifeSlider = nullptr;
        platform::Image* deltaLife = nullptr;
        platform::Slider* expSlider = nullptr;
        platform::Image* deltaExp = nullptr;
        platform::Image* levelUpExpBar = nullptr;
        ExperienceGainUI* experienceGainUI = nullptr;
        BoosterBarUI* boosterBarUI = nullptr;
        platform::Slider* stamina = nullptr;
        VitalStatesUI* vitalState = nullptr;
        ConditionsUI* conditions = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetVisualizeStamina(bool value) { m_visualizeStamina = value; }
    platform::Color DeltaLifeRemoveColor() const { return m_deltaLifeRemoveColor; }
    platform::Color DeltaLifeHealthColor() const { return m_deltaLifeHealthColor; }
    platform::Color DeltaExpColor() const { return m_deltaExpColor; }

    // Resolves the parts and hides both delta bars.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    // Part paths below the panel: "m_survivorName", "m_lifeText",
    // "m_levelText", "m_lifeSlider", "m_deltaLife", "m_expSlider",
    // "m_deltaExp", "m_levelUpExpBar", "m_experienceGainUI",
    // "m_boosterBarUI", "m_stamina", "m_vitalState", "m_conditions"; colours
    // "m_deltaLifeRemoveColor", "m_deltaLifeHealthColor", "m_deltaExpColor"; "m_visualizeStamina".
    // All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_survivorName, "m_survivorName");
        f(m_lifeText, "m_lifeText");
        f(m_levelText, "m_levelText");
        f(m_lifeSlider, "m_lifeSlider");
        f(m_deltaLife, "m_deltaLife");
        f(m_expSlider, "m_expSlider");
        f(m_deltaExp, "m_deltaExp");
        f(m_levelUpExpBar, "m_levelUpExpBar");
        f(m_experienceGainUI, "m_experienceGainUI");
        f(m_boosterBarUI, "m_boosterBarUI");
        f(m_stamina, "m_stamina");
        f(m_vitalState, "m_vitalState");
        f(m_conditions, "m_conditions");
    }

    void UpdateSurvivorInfo();
    void UpdateLife();
    void UpdateExperience();
    void UpdateLevelUpFlash();
    void RefreshName();
    void StopLifeDelta();
    void StopExpDelta();
    void TakeDeltaRects();
    // One delta bar: shown in its colour over [start, start + width] of the
    // parent's width, fading out over DELTA_TIME.
    platform::Routine DeltaAnimation(bool life, platform::Color color, float widthFraction,
                                     float start);

    WidgetPart<VantorText> m_survivorName;
    WidgetPart<VantorText> m_lifeText;
    WidgetPart<VantorText> m_levelText;
    WidgetPart<platform::Slider> m_lifeSlider;
    WidgetPart<platform::Image> m_deltaLife;
    platform::Color m_deltaLifeRemoveColor = platform::Color::red();
    platform::Color m_deltaLifeHealthColor = platform::Color::white();
    WidgetPart<platform::Slider> m_expSlider;
    WidgetPart<platform::Image> m_deltaExp;
    platform::Color m_deltaExpColor = platform::Color::blue();
    WidgetPart<platform::Image> m_levelUpExpBar;
    WidgetPart<ExperienceGainUI> m_experienceGainUI;
    WidgetPart<BoosterBarUI> m_boosterBarUI;
    bool m_visualizeStamina = false;
    WidgetPart<platform::Slider> m_stamina;
    WidgetPart<VitalStatesUI> m_vitalState;
    WidgetPart<ConditionsUI> m_conditions;
    platform::Coroutine m_lifeDeltaAnimation;
    platform::Coroutine m_expDeltaAnimation;
    platform::Ref<platform::RectTransform> m_deltaLifeParent;
    platform::Ref<platform::RectTransform> m_deltaLifeRect;
    platform::Ref<platform::RectTransform> m_deltaExpParent;
    platform::Ref<platform::RectTransform> m_deltaExpRect;
    platform::Ref<DamageTarget> m_damageTarget;
    bool m_initialized = false;
    float m_lastValue = 0.0f;
    float m_lastMaxHealth = 0.0f;
    float m_lastProgressXP = -1.0f;
    int m_lastLevel = -1;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    // The Stamina state, valid while its controller lives.
    VitalState* m_staminaVitalState = nullptr;
    platform::Ref<VitalStatesController> m_vitalStatesController;
    bool m_firstDeltaLife = false;
    bool m_firstDeltaExp = false;
    bool m_levelUp = false;
    Timer m_timer;
    // The record this panel listens to, so it leaves that one (and not a
    // later player) when rebound or destroyed.
    platform::Ref<SurvivorPlayer> m_listeningTo;
};

}  // namespace game
