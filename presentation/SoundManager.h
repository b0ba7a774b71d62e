// The game's sound player, one per running game: every sound cue plays
// through it, as a sound at a world position.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/prefs/PlayerPrefs.h"

namespace platform {
class AudioSource;
}

namespace game {

class AudioCueSO;

class SoundManager : public platform::Component {
public:
    // The registered manager; null before one wakes and after it is destroyed.
    static SoundManager* Instance();

    // Starts one play of the definition at `position` on a pooled source of
    // this manager, looping as the definition says, and returns that source.
    // Headless sources have no clip length: a one-shot source is handed out
    // again from the next play on, a looping one only once it was stopped.
    // TODO: clip choice, mixer groups and the 2D/3D space, with the audio
    // engine.
    platform::AudioSource* Play(const AudioCueSO& cue, const platform::Vector3& position);

    // The music and effects volumes the sound system keeps in its own stored
    // preferences; 0 when never stored.
    static float GetMusicVolume() { return platform::PlayerPrefs::GetFloat("SoundMusicVolume"); }
    static float GetFXVolume() { return platform::PlayerPrefs::GetFloat("SoundFXVolume"); }
    // Set the mixer's music or effects level to 20·log10(volume) decibels
    // and store the volume under "MUSIC_VOLUME_KEY" or "FX_VOLUME_KEY". A
    // volume at or below 0.0001 is the mixer's floor, -80 dB.
    static void SetMusicVolume(float volume);
    static void SetFXVolume(float volume);
    // The same mixer levels without touching the stored volume: a mute turns
    // the sound down but leaves the player's volume to come back to.
    static void SetMusicMixerVolume(float volume);
    static void SetFXMixerVolume(float volume);
    // The mixer levels in decibels; 0 until set.
    static float MusicMixerLevel() { return s_musicMixerLevel; }
    static float FXMixerLevel() { return s_fxMixerLevel; }
    // Mixer levels back to 0 dB; Engine::Reset runs it for each new run.
    static void ResetMixer() {
        s_musicMixerLevel = 0.0f;
        s_fxMixerLevel = 0.0f;
    }

    // While off, no cue raises hearing events: the creatures hear nothing
    // and the minimap shows no noise waves.
    bool UseHearingSystem() const { return m_useHearingSystem; }
    void SetUseHearingSystem(bool use) { m_useHearingSystem = use; }

    // Field "m_useHearingSystem", optional.
    void Deserialize(platform::JsonReader& reader) override;

    // Raised for every play started, with its definition and position; the
    // headless engine has no audio output, so this is where a play shows.
    platform::Event<const AudioCueSO*, platform::Vector3> OnSoundPlayed;

    // Registers this manager; a second one stays unregistered.
    void Awake() override;
    // Clears the registration when this is the registered manager.
    void OnDestroy() override;

private:
    platform::AudioSource* FreeSource();

    bool m_useHearingSystem = false;
    std::vector<platform::Ref<platform::AudioSource>> m_sources;

    static inline platform::Ref<SoundManager> s_instance;
    static inline float s_musicMixerLevel = 0.0f;
    static inline float s_fxMixerLevel = 0.0f;
};

}  // namespace game
