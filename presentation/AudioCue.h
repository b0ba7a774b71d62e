// How game code plays a sound: a cue slot (in a component, a step or a
// definition asset) holding its definition and its own play state. Playing a
// cue is also how sounds reach the creatures' hearing, with the side of
// whoever made the noise.
#pragma once

#include <cstdint>
#include <string_view>

#include "combat/DamageGroups.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class AudioSource;
}

namespace game {

// How loud a sound is to the creatures; None is not heard.
enum class HearingIntensities : int32_t { None = 0, Low = 1, Normal = 2, Loud = 3 };

// The definition of a sound cue: which clips, how loud, how often.
class AudioCueSO : public platform::ScriptableObject {
public:
    HearingIntensities HearingIntensity() const { return m_hearingIntensity; }
    // Seconds handed to the creatures' hearing with every play.
    float HearingTimeEnabled() const { return m_hearingTimeEnabled; }
    // A looping sound holds its own hearing slot until it is stopped.
    bool Loop() const { return m_loop; }

    // Fields: "m_hearingIntensity", "m_hearingTimeEnabled", "m_loop".
    // TODO: the play list, mixer, space, cooldown, probability and the
    // volume and pitch ranges, once SoundManager plays clips on pooled audio
    // sources (presentation/, platform/audio).
    void Deserialize(platform::JsonReader& reader) override;

private:
    HearingIntensities m_hearingIntensity = HearingIntensities::None;
    float m_hearingTimeEnabled = 0.0f;
    bool m_loop = false;
};

class AudioCue {
public:
    AudioCue() = default;
    explicit AudioCue(const AudioCueSO* audioCueSO) : m_audioCueSO(audioCueSO) {}

    const AudioCueSO* GetAudioCueSO() const { return m_audioCueSO; }
    void SetAudioCueSO(const AudioCueSO* audioCueSO) { m_audioCueSO = audioCueSO; }

    // Plays the next clip at `position` (3D cues); `sideTag` is the noise
    // maker's side for the creatures' hearing, `intensityOverride` replaces
    // the definition's intensity unless None. The cue when the play was
    // attempted; none without a sound manager or a definition.
    // With a hearing intensity (the override, else the definition's) and the
    // sound manager's hearing on, noise made by the Player side or All sends
    // a wave across the minimap.
    // With that intensity, a play that got a source is also a sound for the
    // creatures' hearing (side None is heard by no creature).
    // TODO: the empty-list error, cooldown and play probability come with
    // the play list above.
    AudioCue* PlaySound(const platform::Vector3& position, DamageGroups sideTag,
                        HearingIntensities intensityOverride);
    // Stops the source of the last play, whatever it plays now; with the
    // hearing on and a hearing intensity in the definition, every looping
    // hearing sound that follows that source stops being heard.
    void StopSound();
    // The source of the last play; null before one or once it is gone.
    platform::AudioSource* MyAudioSource() const;

    // A definition key read from content ("m_attackVoice": "audio/Swing").
    bool Deserialize(platform::JsonReader& reader, std::string_view key);

private:
    const AudioCueSO* m_audioCueSO = nullptr;  // shared definition, not owned
    platform::Ref<platform::AudioSource> m_myAudioSource;
};

}  // namespace game
