// A sound source on an object: the clip it plays, its play position, pitch,
// volume, loop, how spatial it is and where its output goes. Headless, it
// keeps the play state that game code drives and advances it every frame in
// real time (pitch times the unscaled frame time): a one-shot stops at the
// clip's end, a looping one wraps. A source without a clip has no end and
// plays until stopped. Scenes and templates author its settings:
//   { "type": "AudioSource", "loop": false, "spatialBlend": 1, "maxDistance": 40,
//     "rolloffMode": "Linear", "customSpatialBlendCurve": [[0, 0], [5, 1]] }
#pragma once

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/math/AnimationCurve.h"
#include "platform/object/Component.h"

namespace platform {

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };
// The names content gives them by.
inline constexpr std::pair<std::string_view, AudioRolloffMode> kAudioRolloffModeNames[] = {
    {"Logarithmic", AudioRolloffMode::Logarithmic},
    {"Linear", AudioRolloffMode::Linear},
    {"Custom", AudioRolloffMode::Custom},
};

class AudioSource : public Component {
public:
    const AudioClip* clip() const { return m_clip; }
    // A new clip rewinds the play position.
    void SetClip(const AudioClip* clip);
    // Seconds into the clip.
    float time() const { return m_time; }
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch) { m_pitch = pitch; }
    // Kept within [0, 1].
    float volume() const { return m_volume; }
    void SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // 0 is fully non-spatial, 1 fully 3-D; kept within [0, 1].
    float spatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float blend) { m_spatialBlend = std::clamp(blend, 0.0f, 1.0f); }
    // The spatial blend by distance to the listener; empty when none is set.
    const AnimationCurve& customSpatialBlendCurve() const { return m_spatialBlendCurve; }
    void SetCustomSpatialBlendCurve(const AnimationCurve& curve) { m_spatialBlendCurve = curve; }
    float minDistance() const { return m_minDistance; }
    void SetMinDistance(float distance) { m_minDistance = distance; }
    float maxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float distance) { m_maxDistance = distance; }
    AudioRolloffMode rolloffMode() const { return m_rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { m_rolloffMode = mode; }
    // Degrees.
    float spread() const { return m_spread; }
    void SetSpread(float spread) { m_spread = spread; }
    float dopplerLevel() const { return m_dopplerLevel; }
    void SetDopplerLevel(float level) { m_dopplerLevel = level; }
    // The mixer group the output goes to; null for the default output.
    const AudioMixerGroup* outputAudioMixerGroup() const { return m_outputGroup; }
    void SetOutputAudioMixerGroup(const AudioMixerGroup* group) { m_outputGroup = group; }

    bool isPlaying() const { return m_playing; }
    // Plays from the clip's start.
    void Play();
    void Stop();
    // How many times Play was called: what tests read to see a sound start.
    int playCount() const { return m_playCount; }

    // The settings of `other` (not its clip or play state), as a copy of a
    // template source has them.
    void CopySettingsFrom(const AudioSource& other);

    // Fields "clip" (an AudioClip key), "volume", "pitch", "loop",
    // "spatialBlend", "minDistance", "maxDistance", "rolloffMode"
    // ("Logarithmic", "Linear", "Custom"), "spread", "dopplerLevel" and
    // "customSpatialBlendCurve", all optional.
    void Deserialize(JsonReader& reader) override;
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    const AudioClip* m_clip = nullptr;               // an asset, not owned
    const AudioMixerGroup* m_outputGroup = nullptr;  // owned by its mixer
    AnimationCurve m_spatialBlendCurve;
    float m_time = 0.0f;
    float m_pitch = 1.0f;
    float m_volume = 1.0f;
    float m_spatialBlend = 0.0f;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    float m_spread = 0.0f;
    float m_dopplerLevel = 1.0f;
    AudioRolloffMode m_rolloffMode = AudioRolloffMode::Logarithmic;
    int m_playCount = 0;
    bool m_loop = true;
    bool m_playing = false;
};

}  // namespace platform
