// The game's sound player: every sound cue, and the few callers that play
// raw clips, ask it for an audio source. It keeps reusable sources made when
// it is created (a general pool, a persistent pool and the music sources that
// cross-fade), so playing a sound never creates an object, and it owns the
// mixer's volume and pitch parameters.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/prefs/PlayerPrefs.h"

namespace platform {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
}  // namespace platform

namespace game {

class AudioCue;
class AudioCueSO;

// The mixer groups a sound can be routed to; stored in definition assets.
// A 2D cue on MUSIC plays through the music sources.
enum class SoundMangerAudiomixers : int32_t {
    NORMAL = 0,
    LOW = 1,
    FOOTSTEPS = 2,
    AMBIENCE = 3,
    JINGLE = 4,
    UI = 5,
    MUSIC = 6,
};
// The names content gives them by.
inline constexpr std::pair<std::string_view, SoundMangerAudiomixers>
    kSoundMangerAudiomixersNames[] = {
        {"NORMAL", SoundMangerAudiomixers::NORMAL},
        {"LOW", SoundMangerAudiomixers::LOW},
        {"FOOTSTEPS", SoundMangerAudiomixers::FOOTSTEPS},
        {"AMBIENCE", SoundMangerAudiomixers::AMBIENCE},
        {"JINGLE", SoundMangerAudiomixers::JINGLE},
        {"UI", SoundMangerAudiomixers::UI},
        {"MUSIC", SoundMangerAudiomixers::MUSIC},
};

// One row of the mixer-group table: the mixer group that sounds of a
// SoundMangerAudiomixers value go to.
struct AudioToEnum {
    SoundMangerAudiomixers audioGroupSoundManger = SoundMangerAudiomixers::NORMAL;
    const platform::AudioMixerGroup* audioGroup = nullptr;  // owned by its mixer
};

// A fade: how long it lasts and the volume factor over normalised time 0..1
// (a fade-in curve rises from 0 to 1, a fade-out curve falls from 1 to 0).
struct AudioFade {
    float m_time = 0.0f;
    platform::AnimationCurve m_fadeCurve;

    float Time() const { return m_time; }
    float GetFadeValue(float t) const { return m_fadeCurve.Evaluate(t); }
};

// Distance settings a cue may use instead of the reference source's.
struct AudioCue3DSettings {
    float m_dopplerLevel = 0.0f;
    float m_spread = 0.0f;  // degrees
    platform::AudioRolloffMode m_rolloffMode = platform::AudioRolloffMode::Linear;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;

    float DopplerLevel() const { return m_dopplerLevel; }
    float Spread() const { return m_spread; }
    platform::AudioRolloffMode RolloffMode() const { return m_rolloffMode; }
    float MinDistance() const { return m_minDistance; }
    float MaxDistance() const { return m_maxDistance; }
};

// Marks a pooled source with its number; when the source is destroyed while
// its manager lives, the manager makes a new one under the same number.
class AudioNotifyOnDestroy : public platform::Component {
public:
    int number = 0;
    // The pooled source on the same object.
    platform::Ref<platform::AudioSource> audioSource;
    void OnDestroy() override;
};

class SoundManager : public platform::Component {
public:
    static constexpr int MAX_GENERAL_AUDIO_SOURCES = 25;
    static constexpr int MAX_PERSISTANT_AUDIO_SOURCES = 2;
    static constexpr int MUSIC_AUDIO_SOURCES = 5;
    // How many SoundMangerAudiomixers values there are.
    static constexpr size_t MIXER_VALUES = 7;

    // A set of pooled sources, in creation order, made under `parent` as
    // copies of the template.
    class AudioSourcePool {
    public:
        void Create(int count, std::string_view namePrefix, platform::Transform* parent,
                    const platform::AudioSource* firstReferenceAudioSource);
        // The first source not playing, else the first not looping (a
        // one-shot is cut), else the first one (a loop is cut); its object is
        // activated. Null, with an error, when the pool has no live source.
        platform::AudioSource* getAudioSource();
        // Drops `source` from the pool (nothing when it is not there) and
        // appends a new source numbered `number`.
        void RenewLostAudioSource(const platform::AudioSource* source, int number);
        const std::vector<platform::Ref<platform::AudioSource>>& GetPool() const {
            return audioSources;
        }

    private:
        platform::AudioSource* CreateAudioSource(int number);

        std::vector<platform::Ref<platform::AudioSource>> audioSources;
        std::string namePrefix;
        platform::Transform* parent = nullptr;
        const platform::AudioSource* firstReferenceAudioSource = nullptr;
    };

    // The registered manager; null before one wakes and after it is destroyed.
    static SoundManager* Instance();
    // Set once a manager was destroyed; from then on no lost source is
    // replaced. Cleared only for a new run.
    static bool HasBeenDestroyed() { return s_hasBeenDestroyed; }

    // The single play path: `clip` at `location` on a source of the general
    // (or persistent) pool routed to `mixer`; 2D sounds are fully
    // non-spatial, 3D ones follow the spatial blend by distance. The source,
    // or null when nothing played (no clip, a mixer value the group table
    // does not route, no source). An unrouted value takes no source.
    platform::AudioSource* MainPlaySound(const platform::AudioClip* clip,
                                         const platform::Vector3& location, bool loop, float pitch,
                                         float volume, bool is2D, SoundMangerAudiomixers mixer,
                                         bool persistent, const AudioCue3DSettings* settings);
    platform::AudioSource* Play2DSound(const platform::AudioClip* clip,
                                       SoundMangerAudiomixers mixer);
    platform::AudioSource* Play2DSound(const platform::AudioClip* clip, float pitch,
                                       SoundMangerAudiomixers mixer);
    platform::AudioSource* Play2DSound(const platform::AudioClip* clip, bool loop, float volume,
                                       float pitch, SoundMangerAudiomixers mixer, bool persistent);
    platform::AudioSource* Play3DSound(const platform::AudioClip* clip,
                                       const platform::Vector3& position,
                                       SoundMangerAudiomixers mixer);
    platform::AudioSource* Play3DSound(const platform::AudioClip* clip,
                                       const platform::Vector3& position, float pitch,
                                       SoundMangerAudiomixers mixer);
    platform::AudioSource* Play3DSound(const platform::AudioClip* clip,
                                       const platform::Vector3& position, bool loop, float pitch,
                                       float volume, SoundMangerAudiomixers mixer,
                                       const AudioCue3DSettings* settings);
    // Cross-fades to `clip`: every playing music source fades out, the first
    // idle one fades in to `volume` and is returned; null when all are busy
    // (fading out counts as busy). The scene's "MusicManager" source already
    // playing the clip is returned unchanged.
    platform::AudioSource* PlayMusic(const platform::AudioClip* clip, float volume,
                                     const AudioFade& fadeIn, const AudioFade& fadeOut);

    void Stop(platform::AudioSource* source);
    // Stops general sources playing `clip`: the first one, or all of them.
    void Stop(const platform::AudioClip* clip, bool stopAll);
    void StopMusic(platform::AudioSource* source, const AudioFade& fadeOut);
    // Frame-stepped in scaled time (fades stand still while paused).
    void FadeIn(platform::AudioSource* source, const AudioFade& fade, float targetVolume);
    void FadeOut(platform::AudioSource* source, const AudioFade& fade);
    // Stops every live general source and clears its clip.
    void FreeResources();
    void ClearGeneralAudioSources() { FreeResources(); }

    // masterVolume = v, mixer "MasterVolume" set.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SaveMasterVolume() const;
    float masterVolume = 1.0f;
    float pitch = 1.0f;
    float defaultMasterVolume = 1.0f;
    float defaultFXVolume = 1.0f;
    float defaultMusicVolume = 1.0f;

    // The music and effects volumes the sound system keeps in its own stored
    // preferences; 0 when never stored.
    static float GetMusicVolume() { return platform::PlayerPrefs::GetFloat("SoundMusicVolume"); }
    static float GetFXVolume() { return platform::PlayerPrefs::GetFloat("SoundFXVolume"); }
    // Set the mixer's music or effects level and store the volume under
    // "MUSIC_VOLUME_KEY" or "FX_VOLUME_KEY".
    static void SetMusicVolume(float volume);
    static void SetFXVolume(float volume);
    // The same mixer levels without touching the stored volume: a mute turns
    // the sound down but leaves the player's volume to come back to.
    static void SetMusicMixerVolume(float volume);
    static void SetFXMixerVolume(float volume);
    static void SetAmbienceVolume(float volume);
    // Sets the exposed parameter to 20·log10(volume) decibels; a volume of 0
    // (or below) is silence, minus infinity.
    static void SetVolumeInAudioMixer(float volume, std::string_view parameter);
    // The mixer the sounds go through and whose exposed parameters
    // "MasterVolume", "FXVolume", "MusicVolume", "Ambience" and "MasterPitch"
    // the volumes set: the registered manager's masterAudioMixer. Before a
    // manager with a mixer is registered (the options may set volumes
    // first), a stand-by mixer with just those parameters and no group keeps
    // the levels; the manager's mixer takes them over when it registers and
    // hands them back when it goes.
    static const platform::AudioMixer& Mixer();
    // An exposed parameter's value; 0 until set.
    static float MixerLevel(std::string_view parameter);
    static float MusicMixerLevel() { return MixerLevel("MusicVolume"); }
    static float FXMixerLevel() { return MixerLevel("FXVolume"); }
    // Mixer parameters back to 0 and the destroyed mark cleared; Engine::Reset
    // runs it for each new run.
    static void ResetMixer();

    // While off, no cue raises hearing events: the creatures hear nothing
    // and the minimap shows no noise waves.
    bool UseHearingSystem() const { return m_useHearingSystem; }
    void SetUseHearingSystem(bool use) { m_useHearingSystem = use; }

    // The mixer this manager's sounds are routed through; null for a manager
    // made without one, whose sounds all go to the default output.
    const platform::AudioMixer* MasterAudioMixer() const { return masterAudioMixer; }
    // The group sounds of `mixer` go to; false when the group table does not
    // route the value (such sounds are not played). Without a mixer every
    // value goes to the default output (null).
    bool TryGetGroup(SoundMangerAudiomixers mixer, const platform::AudioMixerGroup*& group) const;
    // Operating-system user names whose runs start muted.
    std::vector<std::string> deviceNamesToStopSound;

    const AudioSourcePool& GeneralPool() const { return m_generalPool; }
    const AudioSourcePool& PersistentPool() const { return m_persistentPool; }
    const std::array<platform::Ref<platform::AudioSource>, MUSIC_AUDIO_SOURCES>& MusicSources()
        const {
        return m_musicPoolSystem;
    }
    // The first music source not playing, or null.
    platform::AudioSource* GetMusicAudioSourceFromPool() const;
    // The scene's sources found at creation, with the persistent ones after
    // them when asked.
    std::vector<platform::AudioSource*> GetSceneAudioSources(bool includePersistent) const;
    // Drops a destroyed general source and makes a new one with its number.
    void RemoveAudioPool(const platform::AudioSource* source, const AudioNotifyOnDestroy& notify);

    // Fields "m_useHearingSystem", "masterVolume", "pitch",
    // "defaultMasterVolume", "defaultFXVolume", "defaultMusicVolume",
    // "deviceNamesToStopSound", "masterAudioMixer" (an AudioMixer key),
    // "m_groups" (rows of "audioGroupSoundManger", a SoundMangerAudiomixers
    // name, and "audioGroup", a group of masterAudioMixer) and
    // "m_referenceAudioSource" (the path below the manager of the template
    // source), all optional. Without a reference source the manager makes a
    // plain 3D one.
    void Deserialize(platform::JsonReader& reader) override;

    // Raised for every cue play started, with its definition and position;
    // the headless engine has no audio output, so this is where a play shows.
    platform::Event<const AudioCueSO*, platform::Vector3> OnSoundPlayed;

    // Registers this manager (a second one stays unregistered) and makes
    // every pooled source.
    void Awake() override;
    // The stored volumes; a run on a listed user's device is then muted.
    void Start() override;
    // Applies masterVolume and pitch when changed, and steps the fades.
    void Update() override;
    // Ends the fades, marks a manager destroyed and clears the registration.
    void OnDestroy() override;

private:
    struct Fade {
        platform::Ref<platform::AudioSource> source;
        AudioFade fade;
        float from = 0.0f;  // the target of a fade-in, the start of a fade-out
        float t = 0.0f;
        bool in = false;
        int startFrame = 0;
    };
    void StepFade(Fade& fade, float deltaTime);
    void SetInitialAudioVolume();
    static const platform::AudioMixer& StandbyMixer();
    // Copies the levels of the parameters both mixers expose.
    static void CopyLevels(const platform::AudioMixer& from, const platform::AudioMixer& to);

    bool m_useHearingSystem = false;
    const platform::AudioMixer* masterAudioMixer = nullptr;  // an asset, not owned
    std::vector<AudioToEnum> m_groups;
    std::array<const platform::AudioMixerGroup*, MIXER_VALUES> m_groupsDictionary{};
    std::string m_referenceAudioSourcePath;
    float m_previousVolume = 0.0f;
    float m_previousPitch = 0.0f;
    platform::Ref<platform::AudioSource> m_referenceAudioSource;
    platform::AnimationCurve m_spatialBlend;
    AudioSourcePool m_generalPool;
    AudioSourcePool m_persistentPool;
    std::array<platform::Ref<platform::AudioSource>, MUSIC_AUDIO_SOURCES> m_musicPoolSystem;
    platform::Ref<platform::AudioSource> m_currentMusicAudioSource;
    std::vector<platform::Ref<platform::AudioSource>> m_seceneAudioSources;
    std::vector<platform::Ref<platform::AudioSource>> m_cachedPersistentAudioSources;
    std::vector<Fade> m_fades;

    static inline platform::Ref<SoundManager> s_instance;
    static inline bool s_hasBeenDestroyed = false;
};

// Plays over the registered manager; none of these raises hearing events
// except through a cue. Each answers null when nothing was played or picked
// (no manager, an empty list).
class SoundManagerExtensions {
public:
    // One of `clips`, picked uniformly, like Play3DSound(clip, position, mixer).
    static platform::AudioSource* PlaySound(std::span<const platform::AudioClip* const> clips,
                                            const platform::Vector3& position,
                                            SoundMangerAudiomixers mixer);
    // One of `cues`, picked uniformly, played through the cue at `position`
    // with no side and no hearing intensity; `mixer` is not used (the cue
    // has its own). The picked cue.
    static AudioCue* PlaySound(std::span<AudioCue> cues, const platform::Vector3& position,
                               SoundMangerAudiomixers mixer);
    // Like Play3DSound(clip, position, mixer).
    static platform::AudioSource* PlaySound(const platform::AudioClip* clip,
                                            const platform::Vector3& position,
                                            SoundMangerAudiomixers mixer);
};

}  // namespace game
