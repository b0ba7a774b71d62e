// A flickering light (a campfire's, a torch's): a sum of sines around the
// light's authored intensity, faded in and out; a stopped light fades out
// and then switches off.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Light.h"

namespace game {

class FlickerEffect : public platform::Component {
public:
    void Play();
    // Plays at full brightness at once, skipping the fade-in.
    void Prewarm();
    void Stop();

    bool IsPlaying() const { return m_isPlaying; }
    float Fade() const { return m_fade; }
    // The flicker at game time `t` for an amplitude and frequency: the
    // relative change of intensity around 1.
    static float Noise(float t, float amplitude, float frequency);

    // "m_amplitude", "m_frequency", "m_playOnAwake", "m_fadeInTime",
    // "m_fadeOutTime", "m_affectRange".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;

private:
    float m_amplitude = 0.175f;
    float m_frequency = 2.5f;
    bool m_playOnAwake = true;
    float m_fadeInTime = 5.0f;
    float m_fadeOutTime = 5.0f;
    bool m_affectRange = true;
    platform::Ref<platform::Light> m_light;
    float m_intensity = 0.0f;
    float m_range = 0.0f;
    float m_originalIntensity = 0.0f;
    float m_originalRange = 0.0f;
    float m_fade = 0.0f;
    bool m_isPlaying = false;
};

}  // namespace game
