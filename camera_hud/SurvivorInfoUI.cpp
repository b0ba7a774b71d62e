/*
 * Keeps a survivor panel in step with its survivor by polling: Initialize binds the handles and
 * fills the panel once, then Update compares health, experience and level with the last values
 * shown and writes what changed. A change in health or experience also starts a coroutine that
 * fades a delta bar over the slider, at most one for each slider. The level-up flash is pushed in
 * through the listener call instead and advanced by the same update. Parts are held by handle and
 * may be missing, so they are fetched again at each use.
 */
#include "camera_hud/SurvivorInfoUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/boosters/BoosterBarUI.h"
#include "actors/progress/ExperienceGainUI.h"
#include "camera_hud/HudWrites.h"
#include "combat/DamageTarget.h"
#include "needs/ConditionsUI.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "needs/VitalStatesUI.h"
#include "platform/core/Format.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(SurvivorInfoUI);

void SurvivorInfoUI::SetParts(const Parts& parts) {
    m_survivorName.Set(parts.survivorName);
    m_lifeText.Set(parts.lifeText);
    m_levelText.Set(parts.levelText);
    m_lifeSlider.Set(parts.lifeSlider);
    m_deltaLife.Set(parts.deltaLife);
    m_expSlider.Set(parts.expSlider);
    m_deltaExp.Set(parts.deltaExp);
    m_levelUpExpBar.Set(parts.levelUpExpBar);
    m_experienceGainUI.Set(parts.experienceGainUI);
    m_boosterBarUI.Set(parts.boosterBarUI);
    m_stamina.Set(parts.stamina);
    m_vitalState.Set(parts.vitalState);
    m_conditions.Set(parts.conditions);
    // Parts set in code may arrive after Awake has run, so the delta bars are hidden here as well.
    hud::SetActive(m_deltaLife.Get(), false);
    hud::SetActive(m_deltaExp.Get(), false);
}

VitalStatesUI* SurvivorInfoUI::VitalStates() const {
    return m_vitalState.Get();
}

ConditionsUI* SurvivorInfoUI::Conditions() const {
    return m_conditions.Get();
}

void SurvivorInfoUI::Awake() {
    ForEachPart(PartResolver(*this));
    hud::SetActive(m_deltaLife.Get(), false);
    hud::SetActive(m_deltaExp.Get(), false);
}

void SurvivorInfoUI::Initialize(Survivor* survivor) {
    StopLifeDelta();
    // These flags swallow the next change of each value. Without them, going from the last values
    // shown to those of the new survivor would play as a large gain or loss.
    m_firstDeltaLife = true;
    m_firstDeltaExp = true;
    hud::SetActive(m_deltaLife.Get(), false);
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    m_survivor = survivor;
    m_survivorPlayer = player;
    // Reads m_survivorPlayer, so it has to follow the assignment above.
    RefreshName();
    m_damageTarget =
        survivor != nullptr ? survivor->gameObject()->GetComponent<DamageTarget>() : nullptr;
    TakeDeltaRects();
    if (BoosterBarUI* boosters = m_boosterBarUI.Get(); boosters != nullptr && survivor != nullptr)
        boosters->Initialize(*survivor->gameObject());
    // The stamina setting is applied only here, so a change to it shows at the next Initialize.
    hud::SetActive(m_stamina.Get(), m_visualizeStamina);
    m_vitalStatesController = survivor != nullptr
                                  ? survivor->gameObject()->GetComponent<VitalStatesController>()
                                  : nullptr;
    m_staminaVitalState = m_vitalStatesController
                              ? m_vitalStatesController->GetVitalState(VitalStateTypes::Stamina)
                              : nullptr;
    if (!m_initialized && player != nullptr) {
        SurvivorPlayer* previous = m_listeningTo.Get();
        if (previous != nullptr && previous != player)
            previous->RemoveLevelUpListener(this);
        player->AddLevelUpListener(this);
        m_listeningTo = player;
    }
    if (VitalStatesUI* needs = m_vitalState.Get(); needs != nullptr && survivor != nullptr)
        needs->Initialize(survivor);
    m_initialized = true;
    hud::SetActive(m_levelUpExpBar.Get(), false);
    // Fills the panel at once instead of on the next frame. On a fresh panel this first pass
    // normally uses up both first-change flags, as the stored values start at 0 for health and -1
    // for experience.
    UpdateSurvivorInfo();
}

void SurvivorInfoUI::UnregisterSurvivor(Survivor* survivor) {
    // A panel that has already been bound to someone else ignores a late call for its former
    // survivor.
    if (survivor == nullptr || survivor != m_survivor.Get())
        return;
    // This is what stops Update from refreshing; the sliders and texts keep the values they last
    // showed.
    m_initialized = false;
    m_survivor = nullptr;
    if (VitalStatesUI* needs = m_vitalState.Get())
        needs->UnregisterSurvivor(survivor);
}

void SurvivorInfoUI::OnLevelUp(int /*oldLevel*/, int /*newLevel*/, PointsData /*points*/) {
    // Only arms the flash. The bar itself is shown and faded by UpdateLevelUpFlash on the
    // following updates.
    m_timer.SetTime(LEVEL_UP_TIME);
    m_levelUp = true;
}

void SurvivorInfoUI::ExperienceAdded(float expAdded, float /*totalExp*/) {
    PlayExperienceAdd(expAdded);
}

void SurvivorInfoUI::PlayExperienceAdd(float expAdded) {
    if (ExperienceGainUI* popup = m_experienceGainUI.Get())
        popup->Play(platform::Format("{0}", expAdded));
}

bool SurvivorInfoUI::LifeDeltaRunning() const {
    return IsCoroutineRunning(m_lifeDeltaAnimation);
}

bool SurvivorInfoUI::ExpDeltaRunning() const {
    return IsCoroutineRunning(m_expDeltaAnimation);
}

void SurvivorInfoUI::OnEnable() {
    if (m_initialized && m_survivor)
        RefreshName();
}

void SurvivorInfoUI::OnDisable() {
    // Stopping also hides the bars, so a panel that is shown again does not come back with a
    // half-faded one.
    StopLifeDelta();
    StopExpDelta();
}

void SurvivorInfoUI::Update() {
    if (m_initialized)
        UpdateSurvivorInfo();
}

void SurvivorInfoUI::OnDestroy() {
    // The player holds a pointer to this panel as a listener, so it has to be taken back before
    // the panel is gone. The handle reads as null if the player went first.
    if (SurvivorPlayer* player = m_listeningTo.Get())
        player->RemoveLevelUpListener(this);
    m_listeningTo = nullptr;
}

void SurvivorInfoUI::RefreshName() {
    if (SurvivorPlayer* player = m_survivorPlayer.Get())
        hud::SetText(m_survivorName.Get(), player->PlayerName());
}

// Caches the rects that DeltaAnimation uses to place its bars. A missing image leaves both of its
// handles empty, and the animation then ends before it needs them.
void SurvivorInfoUI::TakeDeltaRects() {
    auto rectOf = [](platform::Image* image) {
        return image != nullptr ? image->rectTransform() : nullptr;
    };
    m_deltaLifeRect = rectOf(m_deltaLife.Get());
    m_deltaLifeParent = m_deltaLifeRect ? m_deltaLifeRect->parentRectTransform() : nullptr;
    m_deltaExpRect = rectOf(m_deltaExp.Get());
    m_deltaExpParent = m_deltaExpRect ? m_deltaExpRect->parentRectTransform() : nullptr;
}

void SurvivorInfoUI::UpdateSurvivorInfo() {
    UpdateLife();
    UpdateExperience();
    if (SurvivorPlayer* player = m_survivorPlayer.Get(); player != nullptr) {
        const int level = player->Level();
        // The stored level starts at -1, so the first real level is written; after that the text
        // is rebuilt only on a change.
        if (level != m_lastLevel) {
            hud::SetText(m_levelText.Get(), std::to_string(level));
            m_lastLevel = level;
        }
    }
    UpdateLevelUpFlash();
    // The state is a raw pointer that is valid only while its controller lives, so the
    // controller's handle is tested before the pointer is used.
    if (m_staminaVitalState != nullptr && m_vitalStatesController)
        hud::SetValue(m_stamina.Get(), m_staminaVitalState->ActualValueNormalized());
}

void SurvivorInfoUI::UpdateLife() {
    DamageTarget* target = m_damageTarget.Get();
    if (target == nullptr)
        return;
    const float health = target->GetHealth();
    const float maxHealth = target->GetMaxHealth();
    const float delta = health - m_lastValue;
    // A change of the maximum alone must pass too: 100 of 100 becoming 100 of 120 has no delta,
    // yet moves the slider to about 0.83.
    if (std::fabs(delta) <= 0.001f && std::fabs(m_lastMaxHealth - maxHealth) <= 0.001f)
        return;
    const float fraction = maxHealth > 0.0f ? health / maxHealth : 0.0f;
    hud::SetValue(m_lifeSlider.Get(), fraction);
    int whole = static_cast<int>(health);
    // The cast drops the fraction, so 0.4 health would read "0" while the survivor still has some
    // left; it is shown as 1.
    if (whole == 0 && fraction > 0.0f)
        whole = 1;
    hud::SetText(m_lifeText.Get(), std::to_string(whole));
    // The old pair is saved for the start of a gain bar, then overwritten before the early returns
    // below, so that a change seen while the panel is hidden is not played later.
    const float previousHealth = m_lastValue;
    const float previousMax = m_lastMaxHealth;
    m_lastValue = health;
    m_lastMaxHealth = maxHealth;
    if (m_firstDeltaLife) {
        m_firstDeltaLife = false;
        return;
    }
    StopLifeDelta();
    // The slider and the text are already up to date here; only the animation is skipped on an
    // inactive or disabled panel.
    if (!gameObject()->activeInHierarchy() || !enabled())
        return;
    // The bar covers the stretch between the old and the new value. A loss from 80 to 50 of 100
    // starts at the present health and is 0.3 wide; a gain from 50 to 80 starts at the old 0.5
    // with the same width.
    const float start = delta < 0.0f ? target->GetHealthProgress()
                                     : (previousMax > 0.0f ? previousHealth / previousMax : 0.0f);
    const float width = maxHealth > 0.0f ? std::fabs(delta) / maxHealth : 0.0f;
    const platform::Color color = delta < 0.0f ? m_deltaLifeRemoveColor : m_deltaLifeHealthColor;
    m_lifeDeltaAnimation = StartCoroutine(DeltaAnimation(true, color, width, start));
}

void SurvivorInfoUI::UpdateExperience() {
    SurvivorPlayer* player = m_survivorPlayer.Get();
    if (player == nullptr)
        return;
    const float progress = player->GetExperienceProgress();
    // An exact comparison is enough, because the stored value is a plain copy of an earlier
    // reading.
    if (progress == m_lastProgressXP)
        return;
    const float previous = m_lastProgressXP;
    if (m_firstDeltaExp) {
        m_firstDeltaExp = false;
    } else {
        StopExpDelta();
        if (gameObject()->activeInHierarchy() && enabled()) {
            // A fall means a level was gained: the bar shows the new level's
            // progress from its start.
            const bool rose = progress > previous;
            // A rise from 0.2 to 0.5 gives a bar at 0.2 that is 0.3 wide; a fall from 0.9 to 0.1
            // gives one at 0 that is 0.1 wide.
            const float width = rose ? progress - previous : progress;
            const float start = rose ? previous : 0.0f;
            m_expDeltaAnimation =
                StartCoroutine(DeltaAnimation(false, m_deltaExpColor, width, start));
        }
    }
    // Done on both paths, so the slider is right even when no bar is played.
    hud::SetValue(m_expSlider.Get(), progress);
    m_lastProgressXP = progress;
}

void SurvivorInfoUI::UpdateLevelUpFlash() {
    if (!m_levelUp)
        return;
    m_timer.Update(platform::Time::deltaTime());
    const float p = m_timer.Elapsed() / LEVEL_UP_TIME;
    platform::Image* bar = m_levelUpExpBar.Get();
    // The alpha reaches 0 at p = 1 and the bar stays active but invisible until p = 2, when it is
    // switched off and the flash ends. At p = 0.25 the alpha is 0.75.
    if (p >= 2.0f) {
        hud::SetActive(bar, false);
        m_levelUp = false;
        return;
    }
    hud::SetActive(bar, true);
    hud::SetAlpha(bar, 1.0f - std::clamp(p, 0.0f, 1.0f));
}

void SurvivorInfoUI::StopLifeDelta() {
    // Can be called when nothing is running: the handle is cleared and the bar hidden either way.
    if (IsCoroutineRunning(m_lifeDeltaAnimation))
        StopCoroutine(m_lifeDeltaAnimation);
    m_lifeDeltaAnimation = {};
    hud::SetActive(m_deltaLife.Get(), false);
}

void SurvivorInfoUI::StopExpDelta() {
    if (IsCoroutineRunning(m_expDeltaAnimation))
        StopCoroutine(m_expDeltaAnimation);
    m_expDeltaAnimation = {};
    hud::SetActive(m_deltaExp.Get(), false);
}

// One coroutine body serves both bars, with life choosing the set of handles. The arguments are
// taken by value because they must survive the suspensions.
platform::Routine SurvivorInfoUI::DeltaAnimation(bool life, platform::Color color,
                                                 float widthFraction, float start) {
    // The parts are read through their handles on every step: a bar removed
    // while it fades ends the animation.
    auto bar = [this, life] { return life ? m_deltaLife.Get() : m_deltaExp.Get(); };
    auto rect = [this, life] { return life ? m_deltaLifeRect.Get() : m_deltaExpRect.Get(); };
    auto parent = [this, life] { return life ? m_deltaLifeParent.Get() : m_deltaExpParent.Get(); };
    if (bar() == nullptr)
        co_return;
    hud::SetActive(bar(), true);
    hud::SetColor(bar(), color);
    // Placed once, from the parent's width at the start: with a parent 200 wide, a width of 0.3
    // and a start of 0.5 give a bar 60 wide at x = 100.
    if (platform::RectTransform* p = parent()) {
        const float parentWidth = p->rect().width;
        hud::SetWidth(rect(), parentWidth * widthFraction);
        hud::SetX(rect(), parentWidth * start);
    }
    float remaining = DELTA_TIME;
    while (true) {
        co_await platform::NextFrame();
        // Checked again after each wait, since the bar may have been removed in between.
        if (bar() == nullptr)
            co_return;
        remaining -= platform::Time::deltaTime();
        if (remaining <= 0.0f) {
            hud::SetActive(bar(), false);
            co_return;
        }
        // The seconds left serve directly as the alpha, which runs from 1 to 0 only because
        // DELTA_TIME is 1. A different duration would need a division here.
        hud::SetAlpha(bar(), remaining);
    }
}

void SurvivorInfoUI::Deserialize(platform::JsonReader& reader) {
    // Walks the same part list as Awake: here the paths are read, there they are resolved. A new
    // part therefore belongs in ForEachPart, where both pick it up.
    ForEachPart(PartReader(reader));
    reader.Optional("m_deltaLifeRemoveColor", m_deltaLifeRemoveColor);
    reader.Optional("m_deltaLifeHealthColor", m_deltaLifeHealthColor);
    reader.Optional("m_deltaExpColor", m_deltaExpColor);
    reader.Optional("m_visualizeStamina", m_visualizeStamina);
}

}  // namespace game
