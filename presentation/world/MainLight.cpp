/*
 * Drives the Light on its own object. Values come in through Refresh, called by Start for a light
 * with custom settings and by SetTerrainData for one that follows the skin. Refresh also remembers
 * the plain intensity, which Fade takes as the full level when SetIsInside dims or restores the
 * light. Shadows are set from the quality level on every refresh, so anything that overrides them
 * has to run afterwards.
 */
#include "presentation/world/MainLight.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/render/Light.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "presentation/QualityController.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {

REGISTER_COMPONENT(MainLight);

// A living instance is not replaced. A second light does not step in by itself when the first is
// destroyed; it registers only if it is enabled again.
void MainLight::OnEnable() {
    if (!s_instance)
        s_instance = this;
}

void MainLight::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

// The animator is looked up before Refresh, which switches it. A light that follows the skin gets
// just its shadow mode here and waits for SetTerrainData for the rest.
void MainLight::Start() {
    m_animator = GetComponent<platform::Animator>();
    FindLight();
    ApplyQualityShadows(QualityController::QualityLevel());
    if (m_source == ConfigurationSource::Custom)
        Refresh(m_intensity, m_shadows, m_color, TerrainSkinSO::CustomShadowsOn());
}

void MainLight::FindLight() {
    if (!m_light)
        m_light = GetComponent<platform::Light>();
}

void MainLight::ApplyQualityShadows(QualityEnum level) {
    FindLight();
    if (platform::Light* light = m_light.Get())
        light->SetShadows(level == QualityEnum::VeryLow ? platform::LightShadows::None
                                                        : platform::LightShadows::Soft);
}

void MainLight::Refresh(float intensity, float shadowStrength, const platform::Color& color,
                        bool customShadowsOn) {
    // Kept without the canopy factor: intensity 2 with factor 3 puts 6 on the light but stores 2.
    m_lastIntensity = intensity;
    m_lastShadowStrength = shadowStrength;
    FindLight();
    if (platform::Light* light = m_light.Get()) {
        light->SetColor(color);
        light->SetIntensity(intensity * (customShadowsOn ? m_customShadowFac : 1.0f));
        light->SetShadowStrength(shadowStrength);
    }
    m_customShadowsOn = customShadowsOn;
    if (platform::Animator* animator = m_animator.Get())
        animator->SetEnabled(TerrainSkinSO::StormControllerOn());
    const QualityEnum level = QualityController::QualityLevel();
    platform::Debug::Log(std::string(QualityName(level)));
    ApplyQualityShadows(level);
}

void MainLight::SetTerrainData(float intensity, float shadowStrength, const platform::Color& color,
                               bool customShadowsOn, bool mainLightShadows) {
    if (m_source != ConfigurationSource::TerrainSkin)
        return;
    Refresh(intensity, shadowStrength, color, customShadowsOn);
    platform::Light* light = m_light.Get();
    if (light != nullptr && light->shadows() != platform::LightShadows::None && !mainLightShadows)
        light->SetShadows(platform::LightShadows::None);
}

// Both routines are stopped before a new one starts, since two running fades would write the same
// intensity each frame. The flag is recorded even when there is no light to fade.
void MainLight::SetIsInside(bool isInside) {
    if (isInside == m_isInside)
        return;
    m_isInside = isInside;
    StopCoroutine(m_fadeInCoroutine);
    StopCoroutine(m_fadeOutCoroutine);
    m_fadeInCoroutine = {};
    m_fadeOutCoroutine = {};
    FindLight();
    if (!m_light)
        return;
    if (isInside)
        m_fadeOutCoroutine = StartCoroutine(Fade(true));
    else
        m_fadeInCoroutine = StartCoroutine(Fade(false));
}

platform::Light* MainLight::GetLight() const {
    return m_light.Get();
}

bool MainLight::IsFading() const {
    return IsCoroutineRunning(m_fadeInCoroutine) || IsCoroutineRunning(m_fadeOutCoroutine);
}

platform::Routine MainLight::Fade(bool toInside) {
    // With no usable refreshed intensity, the light's present one becomes the full level, so there
    // is something to dim and to return to.
    if (toInside && m_lastIntensity <= 0.1f) {
        if (const platform::Light* light = m_light.Get())
            m_lastIntensity = light->intensity();
    }
    float timer = FADE_TIME;
    while (timer > 0.0f) {
        timer -= platform::Time::unscaledDeltaTime();
        platform::Light* light = m_light.Get();
        if (light == nullptr)
            co_return;
        // Worked out anew each frame, so a Refresh during the fade moves the target. The lerp
        // starts from the current intensity, not the initial one: from 2 towards 0.8 in
        // half-second frames the fractions 0.25, 0.5, 0.75 and 1 give 1.7, 1.25, 0.9125 and 0.8.
        const float target =
            toInside ? m_lastIntensity * INTERIOR_INTENSITY_MULTIPLIER : m_lastIntensity;
        light->SetIntensity(platform::Mathf::Lerp(
            light->intensity(), target, platform::Mathf::Clamp01(1.0f - timer / FADE_TIME)));
        co_await platform::NextFrame();
    }
    if (platform::Light* light = m_light.Get())
        light->SetIntensity(toInside ? m_lastIntensity * INTERIOR_INTENSITY_MULTIPLIER
                                     : m_lastIntensity);
    (toInside ? m_fadeOutCoroutine : m_fadeInCoroutine) = {};
}

void MainLight::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_source", m_source, kConfigurationSourceNames);
    reader.Optional("m_color", m_color);
    reader.Optional("m_intensity", m_intensity);
    reader.Optional("m_shadows", m_shadows);
    reader.Optional("m_customShadowFac", m_customShadowFac);
}

}  // namespace game
