/*
 * Modulates a light's intensity, and optionally its range, with noise scaled by a fade level.
 * Awake records the authored values, Play and Stop only choose the direction of the fade, and
 * Update moves the level and writes the light.
 */
#include "presentation/effects/FlickerEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(FlickerEffect);

void FlickerEffect::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_amplitude", m_amplitude);
    reader.Optional("m_frequency", m_frequency);
    reader.Optional("m_playOnAwake", m_playOnAwake);
    reader.Optional("m_fadeInTime", m_fadeInTime);
    reader.Optional("m_fadeOutTime", m_fadeOutTime);
    reader.Optional("m_affectRange", m_affectRange);
}

void FlickerEffect::Awake() {
    m_light = GetComponent<platform::Light>();
    platform::Light* light = m_light.Get();
    if (light == nullptr)
        return;
    m_intensity = m_originalIntensity = light->intensity();
    m_range = m_originalRange = light->range();
    if (m_playOnAwake)
        light->SetEnabled(true);
    m_fade = m_playOnAwake ? 1.0f : 0.0f;
    m_isPlaying = m_playOnAwake;
    light->SetIntensity(m_playOnAwake ? m_intensity : 0.0f);
}

float FlickerEffect::Noise(float t, float amplitude, float frequency) {
    // The slow sine shifts the phase back and forth, so the flicker does not keep an even beat.
    const float u = t * frequency + 0.25f * std::sin(0.35f * t * frequency);
    // The weights add up to 1.39, so an amplitude of 0.175 keeps the result within about 0.243 of
    // zero.
    return amplitude * (0.59f * std::sin(u + 0.52f) + 0.35f * std::sin(1.67f * u + 0.15f) +
                        0.28f * std::sin(3.24f * u - 0.11f) + 0.17f * std::sin(7.02f * u - 0.42f));
}

void FlickerEffect::Update() {
    platform::Light* light = m_light.Get();
    if (light == nullptr || !light->enabled())
        return;
    const float dt = platform::Time::deltaTime();
    // With a time of 5 s, a frame of 0.1 s moves the level by 0.02.
    m_fade += m_isPlaying ? dt / m_fadeInTime : -dt / m_fadeOutTime;
    m_fade = std::clamp(m_fade, 0.0f, 1.0f);
    // At full fade the factor 0.75 / 0.75 cancels, leaving (n + 1) times the authored intensity.
    const float n = Noise(platform::Time::time(), m_amplitude, m_frequency);
    // Below a quarter of the fade the formula goes negative: a light that
    // dark is simply off.
    light->SetIntensity(std::max(0.0f, (m_fade - 0.25f) * (n + 1.0f) * m_intensity / 0.75f));
    // The range is unchanged at n equal to the amplitude; at n = 0 and 0.175 it is 0.9475 of the
    // authored range.
    if (m_affectRange)
        light->SetRange(((n - m_amplitude) * 0.3f + 1.0f) * m_range);
    // Once the light is off, Update returns early until Play enables it again.
    if (m_fade <= 0.0f)
        light->SetEnabled(false);
}

void FlickerEffect::Play() {
    if (platform::Light* light = m_light.Get())
        light->SetEnabled(true);
    m_isPlaying = true;
}

void FlickerEffect::Prewarm() {
    Play();
    m_fade = 1.0f;
}

void FlickerEffect::Stop() {
    // The light stays on here; Update fades it and switches it off at zero.
    m_isPlaying = false;
}

}  // namespace game
