/*
 * Runs a short tint animation on a renderer's material, started by a damage event or by a direct
 * call to DoFlash. The first successful OnEnable captures the resting tint and disables the
 * component, so no updates run while it is idle. DoFlash enables it, Update blends in, holds and
 * turns to FadeOutFlash, and the end of the total time restores the captured tint and disables it
 * again. Both blends share one start, target and blend counter, which each phase resets.
 */
#include "combat/MaterialFlash.h"

#include <algorithm>

#include "combat/BasicDamageTarget.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(MaterialFlash);

void MaterialFlash::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_flashColor", m_flashColor);
    reader.Optional("m_flashFadeInTime", m_flashFadeInTime);
    reader.Optional("m_flashRestTime", m_flashRestTime);
    reader.Optional("m_flashFadeOut", m_flashFadeOut);
    reader.Optional("m_shaderTintPropertyName", m_shaderTintPropertyName);
    reader.Optional("m_registerToDamage", m_registerToDamage);
}

platform::Renderer* MaterialFlash::Renderer() const {
    if (!m_renderer)
        m_renderer = GetComponent<platform::Renderer>();
    return m_renderer.Get();
}

void MaterialFlash::SetRenderer(platform::Renderer* renderer) {
    m_renderer = renderer;
}

platform::Color MaterialFlash::CurrentTint() const {
    platform::Renderer* renderer = Renderer();
    return renderer != nullptr ? renderer->material().GetColor(m_flashShaderProperty)
                               : platform::Color::white();
}

void MaterialFlash::SetTint(const platform::Color& color) {
    // material() is the object's own copy, so others drawn with the shared material keep their
    // tint.
    if (platform::Renderer* renderer = Renderer())
        renderer->material().SetColor(m_flashShaderProperty, color);
}

void MaterialFlash::Awake() {
    if (m_registerToDamage)
        m_myDamageTarget = GetComponent<BasicDamageTarget>();
}

void MaterialFlash::OnEnable() {
    if (m_registerToDamage) {
        // Looked up again in case the target was not there yet in Awake.
        if (!m_myDamageTarget)
            m_myDamageTarget = GetComponent<BasicDamageTarget>();
        BasicDamageTarget* target = m_myDamageTarget.Get();
        // Returning before the capture leaves m_firstEnableDone false, so a later enable that
        // finds both can still do it.
        if (Renderer() == nullptr || target == nullptr)
            return;
        m_doDamageColorFlash = true;
        target->DamageApplied.Subscribe(this, [this](BasicDamageTarget& t, const Damage& d,
                                                     bool dead) { DoFlash(t, d, dead); });
    } else {
        m_doDamageColorFlash = true;
    }
    // DoFlash enables the component too. Going on here then could take a half-flashed colour for
    // the resting tint and would switch the flash off at once.
    if (m_firstEnableDone)
        return;
    m_firstEnableDone = true;
    // Must come before CurrentTint, which reads the material through this id.
    m_flashShaderProperty = platform::Shader::PropertyToID(m_shaderTintPropertyName);
    m_originalFlashColor = CurrentTint();
    SetEnabled(false);
}

void MaterialFlash::DoFlash() {
    if (!m_doDamageColorFlash)
        return;
    // Starting from the current tint lets a second hit in mid-flash go on without a jump in
    // colour.
    m_startColor = CurrentTint();
    m_targetFlashColor = m_flashColor;
    m_currentFlashBlendTime = 0.0f;
    m_timeToReachTargetFlash = m_flashFadeInTime;
    SetEnabled(true);
    m_currentAnimationTime = 0.0f;
    m_fadingOut = false;
    m_flashAnimationWholeTime = m_flashFadeInTime + m_flashRestTime + m_flashFadeOut;
}

void MaterialFlash::DoFlash(BasicDamageTarget& /*damagetarget*/, const Damage& /*damage*/,
                            bool /*isdead*/) {
    DoFlash();
}

// Leaves m_currentAnimationTime alone: called early, the tint returns sooner but the component
// still runs until the whole time is over.
void MaterialFlash::FadeOutFlash() {
    m_startColor = CurrentTint();
    m_targetFlashColor = m_originalFlashColor;
    m_currentFlashBlendTime = 0.0f;
    m_timeToReachTargetFlash = m_flashFadeOut;
    m_fadingOut = true;
}

void MaterialFlash::Update() {
    const float dt = platform::Time::deltaTime();
    if (!m_fadingOut && m_currentAnimationTime > m_flashFadeInTime + m_flashRestTime)
        FadeOutFlash();
    // The step is a share of the phase: 0.02 s of a 0.1 s fade adds 0.2, taking a red of 0.5
    // towards 4 to 1.2. A phase of zero length finishes in one update instead of dividing by zero.
    m_currentFlashBlendTime +=
        m_timeToReachTargetFlash > 0.0f ? dt / m_timeToReachTargetFlash : 1.0f;
    // The counter grows on during the hold; the clamp is what keeps the tint at the flash colour.
    const float blend = std::clamp(m_currentFlashBlendTime, 0.0f, 1.0f);
    SetTint(m_startColor + (m_targetFlashColor - m_startColor) * blend);
    m_currentAnimationTime += dt;
    if (m_currentAnimationTime >= m_flashAnimationWholeTime) {
        // The fade out starts on the first update after the hold has passed, so its blend may end
        // just short of 1; this sets the exact tint.
        SetTint(m_originalFlashColor);
        SetEnabled(false);
    }
}

// The damage subscription stays, but DoFlash ignores hits until OnEnable allows them.
// m_firstEnableDone stays as well, so the captured tint is kept. With the whole time at zero, the
// first update after a new enable restores that tint and disables the component again.
void MaterialFlash::Recycle(bool /*recycleAll*/) {
    SetTint(m_originalFlashColor);
    SetEnabled(false);
    m_currentAnimationTime = 0.0f;
    m_fadingOut = false;
    m_currentFlashBlendTime = 0.0f;
    m_timeToReachTargetFlash = 0.0f;
    m_targetFlashColor = platform::Color::white();
    m_startColor = platform::Color::white();
    m_flashAnimationWholeTime = 0.0f;
    m_doDamageColorFlash = false;
}

// The handler captures this, so the subscription must end with the component; the key is the one
// given to Subscribe.
void MaterialFlash::OnDestroy() {
    if (BasicDamageTarget* target = m_myDamageTarget.Get())
        target->DamageApplied.Unsubscribe(this);
}

}  // namespace game
