// How game code plays a sound: a cue slot (in a component, a step or a
// definition asset) holding its definition and its own play state. Playing a
// cue is also how sounds reach the creatures' hearing, with the side of
// whoever made the noise.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/DamageGroups.h"
#include "core/math/ArrayRandomIndex.h"
#include "core/math/MinMax.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "presentation/SoundManager.h"

namespace platform {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace platform

namespace game {

// How loud a sound is to the creatures; None is not heard.
enum class HearingIntensities : int32_t { None = 0, Low = 1, Normal = 2, Loud = 3 };
// The names content gives them by.
inline constexpr std::pair<std::string_view, HearingIntensities> kHearingIntensitiesNames[] = {
    {"None", HearingIntensities::None},
    {"Low", HearingIntensities::Low},
    {"Normal", HearingIntensities::Normal},
    {"Loud", HearingIntensities::Loud},
};

enum class SoundSpaceTypes : int32_t { Sound_2D = 0, Sound_3D = 1 };

// The clips of a cue, played in order or shuffled so none repeats within a
// cycle.
struct PlayListSound {
    bool m_randomWithoutRepetition = false;
    std::vector<const platform::AudioClip*> m_soundList;  // assets, not owned

    bool RandomWithoutRepetition() const { return m_randomWithoutRepetition; }
    const std::vector<const platform::AudioClip*>& SoundList() const { return m_soundList; }
};

// The definition of a sound cue: which clips, how loud, how often, in 2D or
// 3D, on which mixer group, and how loud it is to the creatures.
// Reads an optional fade object { "m_time", "m_fadeCurve": curve keys } under `key`.
void ReadAudioFade(platform::JsonReader& reader, std::string_view key, AudioFade& fade);

class AudioCueSO : public platform::ScriptableObject {
public:
    HearingIntensities HearingIntensity() const { return m_hearingIntensity; }
    // Seconds handed to the creatures' hearing with every play.
    float HearingTimeEnabled() const { return m_hearingTimeEnabled; }
    SoundSpaceTypes SoundSpaceType() const { return m_soundSpaceType; }
    SoundMangerAudiomixers Mixer() const { return m_mixer; }
    // A looping sound holds its own hearing slot until it is stopped.
    bool Loop() const { return m_loop; }
    // Used by MUSIC cues only.
    const AudioFade& FadeIn() const { return m_fadeIn; }
    const AudioFade& FadeOut() const { return m_fadeOut; }
    const PlayListSound& PlayList() const { return m_playList; }
    // For definitions built in code rather than read from content.
    void SetPlayList(PlayListSound playList) { m_playList = std::move(playList); }
    // Unscaled seconds between two accepted plays of one cue slot.
    float Cooldown() const { return m_cooldown; }
    float PlayProbability() const { return m_playProbability; }
    const MinMaxRandom& RandomRangeVolume() const { return m_randomRangeVolume; }
    const MinMaxRandom& RandomRangePitch() const { return m_randomRangePitch; }
    bool Override3DSettings() const { return m_override3DSettings; }
    const game::AudioCue3DSettings& AudioCue3DSettings() const { return m_audioCue3DSettings; }

    // Fields, all optional: "m_hearingIntensity" (None, Low, Normal, Loud),
    // "m_hearingTimeEnabled", "m_soundSpaceType" (Sound_2D, Sound_3D),
    // "m_mixer" (NORMAL .. MUSIC), "m_loop", "m_fadeIn" and "m_fadeOut"
    // ({ "m_time", "m_fadeCurve": curve keys }), "m_playList"
    // ({ "m_randomWithoutRepetition", "m_soundList": clip keys }),
    // "m_cooldown", "m_playProbability", "m_randomRangeVolume" and
    // "m_randomRangePitch" ({ "m_min", "m_max" }), "m_override3DSettings",
    // "m_audioCue3DSettings" ({ "m_dopplerLevel", "m_spread", "m_rolloffMode",
    // "m_minDistance", "m_maxDistance" }). A clip that does not load is an
    // error of the cue.
    void Deserialize(platform::JsonReader& reader) override;

private:
    HearingIntensities m_hearingIntensity = HearingIntensities::None;
    float m_hearingTimeEnabled = 0.0f;
    SoundSpaceTypes m_soundSpaceType = SoundSpaceTypes::Sound_3D;
    SoundMangerAudiomixers m_mixer = SoundMangerAudiomixers::NORMAL;
    bool m_loop = false;
    AudioFade m_fadeIn;
    AudioFade m_fadeOut;
    PlayListSound m_playList;
    float m_cooldown = 0.0f;
    float m_playProbability = 1.0f;
    // A new definition plays silent at pitch 0 until its ranges are authored.
    MinMaxRandom m_randomRangeVolume{0.0f, 0.0f};
    MinMaxRandom m_randomRangePitch{0.0f, 0.0f};
    bool m_override3DSettings = false;
    game::AudioCue3DSettings m_audioCue3DSettings;
};

class AudioCue {
public:
    // Logs every play and floats its name over the spot while on; off unless
    // a developer switches it on.
    static inline bool DebugAudioCues = false;

    AudioCue() = default;
    explicit AudioCue(const AudioCueSO* audioCueSO) : m_audioCueSO(audioCueSO) {}

    const AudioCueSO* GetAudioCueSO() const { return m_audioCueSO; }
    void SetAudioCueSO(const AudioCueSO* audioCueSO) { m_audioCueSO = audioCueSO; }

    // Plays the next clip at `position` (3D cues); `sideTag` is the noise
    // maker's side for the creatures' hearing, `intensityOverride` replaces
    // the definition's intensity unless None. The clip is chosen first, so a
    // refused play still moves the play list on; then the cooldown (in
    // unscaled time, so it runs on while the game is paused) and the play
    // probability may refuse it. The cue when the play was attempted; null
    // when refused, without a sound manager or a definition, or with an
    // empty play list (logged).
    // With a hearing intensity and the sound manager's hearing on, a play
    // that got a source is a sound for the creatures' hearing (side None is
    // heard by none), and noise made by the Player side or All sends a wave
    // across the minimap.
    AudioCue* PlaySound(const platform::Vector3& position, DamageGroups sideTag,
                        HearingIntensities intensityOverride);
    // Stops the cue's sound: a MUSIC cue fades out. The pooled source may
    // have been handed to another sound since this cue played; that sound is
    // left playing and heard.
    void StopSound();
    // The cue holds a source that still plays its clip.
    bool IsPlaying() const;
    // Moves the sound while its source still plays the cue's clip; callers
    // call it every frame to make a sound follow a moving actor.
    void UpdatePositionSound(const platform::Vector3& position);
    // Starts afresh: no cooldown, the play list from its first clip, no
    // source held.
    void Reset();

    // The source of the last play; null before one, when it got none, or
    // once it is gone.
    platform::AudioSource* MyAudioSource() const;
    // The clip chosen by the last play attempt, played or not.
    const platform::AudioClip* PlayingAudioClip() const { return m_playingAudioClip; }

    // A definition key read from content ("m_attackVoice": "audio/Swing").
    bool Deserialize(platform::JsonReader& reader, std::string_view key);

private:
    const platform::AudioClip* NextClip();
    void ShowDebug(const platform::Vector3& position) const;

    const AudioCueSO* m_audioCueSO = nullptr;  // shared definition, not owned
    float m_lastCallTime = 0.0f;
    int m_index = 0;
    std::optional<ArrayRandomIndex> m_arrayRandomIndex;
    platform::Ref<platform::AudioSource> m_myAudioSource;
    const platform::AudioClip* m_playingAudioClip = nullptr;  // an asset, not owned

    // The debug label's template, loaded on the first debug play.
    static inline platform::Ref<platform::GameObject> s_debugAudioCueLabel;
};

}  // namespace game
