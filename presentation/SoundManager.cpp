/*
 * Plays 2D and 3D sounds from pools of reusable audio sources, fades music in and out on sources
 * of its own, and keeps the volume levels in an audio mixer. While no manager is registered,
 * levels go to a standby mixer; a manager with its own mixer takes them over as it wakes and hands
 * them back as it goes. Awake needs the content already read: it resolves the routing table and
 * builds the sources. Start then applies the stored volumes, and Update moves running fades on. A
 * play call resolves its mixer group, takes a pooled source, sets it up again and starts it.
 */
#include "presentation/SoundManager.h"

#include <cmath>
#include <limits>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Time.h"
#include "presentation/AudioCue.h"

namespace game {

REGISTER_COMPONENT(SoundManager);
REGISTER_COMPONENT(AudioNotifyOnDestroy);

REGISTER_RUN_STATE_RESET(SoundManager::ResetMixer);

// ---- the mixer and its levels ----

namespace {
// Rows of m_groups are parsed with this name table, so a mixer value without a name stops the
// build instead of being impossible to route.
static_assert(std::size(kSoundMangerAudiomixersNames) == SoundManager::MIXER_VALUES);

// The parameters the volume setters name.
constexpr std::string_view kSoundExposedParameters[] = {"MasterVolume", "FXVolume", "MusicVolume",
                                                        "Ambience", "MasterPitch"};
}  // namespace

// Built on first use with the parameters the setters write, so a volume can be set with no manager
// alive. The mixer is const, but its levels still change, as SetFloat and ClearFloats are called
// through const references.
const platform::AudioMixer& SoundManager::StandbyMixer() {
    static const platform::AudioMixer mixer(
        {}, std::vector<std::string>(std::begin(kSoundExposedParameters),
                                     std::end(kSoundExposedParameters)));
    return mixer;
}

// Looked up again on each call, so the setters follow the registered manager as it comes and goes.
// A manager without a mixer falls back to the standby one too.
const platform::AudioMixer& SoundManager::Mixer() {
    const SoundManager* manager = Instance();
    if (manager != nullptr && manager->masterAudioMixer != nullptr)
        return *manager->masterAudioMixer;
    return StandbyMixer();
}

// When GetFloat reports false, the target keeps its own level instead of taking the 0 that value
// starts with.
void SoundManager::CopyLevels(const platform::AudioMixer& from, const platform::AudioMixer& to) {
    for (std::string_view parameter : kSoundExposedParameters) {
        float value = 0.0f;
        if (from.GetFloat(parameter, value))
            to.SetFloat(parameter, value);
    }
}

// Answers whether a sound may play, not whether a group was found: without a mixer it is true with
// a null group, so sounds play unrouted. With a mixer, a value out of range or not routed by
// m_groups gives false, and MainPlaySound then drops the sound.
bool SoundManager::TryGetGroup(SoundMangerAudiomixers mixer,
                               const platform::AudioMixerGroup*& group) const {
    group = nullptr;
    if (masterAudioMixer == nullptr)
        return true;
    const auto index = static_cast<size_t>(mixer);
    if (index >= m_groupsDictionary.size())
        return false;
    group = m_groupsDictionary[index];
    return group != nullptr;
}

// Gives the mixer's raw value: for the volume parameters that is decibels, not the linear volume
// the setters took.
float SoundManager::MixerLevel(std::string_view parameter) {
    float value = 0.0f;
    Mixer().GetFloat(parameter, value);
    return value;
}

// Both are static and outlive a manager, so without this a new run would begin with the levels and
// the destroyed flag of the last one.
void SoundManager::ResetMixer() {
    StandbyMixer().ClearFloats();
    s_hasBeenDestroyed = false;
}

// Turns a linear volume into decibels: 1 gives 0, 0.5 about -6 and 0.1 gives -20. Nothing caps it
// here, so 2 gives about +6.
void SoundManager::SetVolumeInAudioMixer(float volume, std::string_view parameter) {
    // A volume of 0 is silence; below 0 has no level and is silence too.
    const float level =
        volume > 0.0f ? 20.0f * std::log10(volume) : -std::numeric_limits<float>::infinity();
    Mixer().SetFloat(parameter, level);
}

// Applies the volume and stores it for later runs. SetMusicMixerVolume changes the level alone, so
// a change made through it is not remembered.
void SoundManager::SetMusicVolume(float volume) {
    SetMusicMixerVolume(volume);
    platform::PlayerPrefs::SetFloat("MUSIC_VOLUME_KEY", volume);
}

void SoundManager::SetFXVolume(float volume) {
    SetFXMixerVolume(volume);
    platform::PlayerPrefs::SetFloat("FX_VOLUME_KEY", volume);
}

void SoundManager::SetMusicMixerVolume(float volume) {
    SetVolumeInAudioMixer(volume, "MusicVolume");
}

void SoundManager::SetFXMixerVolume(float volume) {
    SetVolumeInAudioMixer(volume, "FXVolume");
}

void SoundManager::SetAmbienceVolume(float volume) {
    SetVolumeInAudioMixer(volume, "Ambience");
}

// Writes the field too, so that it and the mixer agree when Update compares the field with its
// previous value. Unlike the music and FX setters, this one stores nothing; SaveMasterVolume does
// that.
void SoundManager::SetVolume(float volume) {
    masterVolume = volume;
    SetVolumeInAudioMixer(volume, "MasterVolume");
}

void SoundManager::SetPitch(float value) {
    pitch = value;
    Mixer().SetFloat("MasterPitch", value);
}

void SoundManager::SaveMasterVolume() const {
    platform::PlayerPrefs::SetFloat("SoundManagerVolume", masterVolume);
}

// ---- the pools ----

void SoundManager::AudioSourcePool::Create(int count, std::string_view prefix,
                                           platform::Transform* parentTransform,
                                           const platform::AudioSource* reference) {
    // These are kept because the replacement for a lost source is built from the same prefix,
    // parent and reference.
    namePrefix = prefix;
    parent = parentTransform;
    firstReferenceAudioSource = reference;
    audioSources.clear();
    // One spare slot, so a lost source's replacement never grows the list.
    audioSources.reserve(static_cast<size_t>(count) + 1);
    for (int number = 0; number < count; ++number)
        CreateAudioSource(number);
}

// Each source gets an object of its own, named by prefix and number, such as AudioSource0. The
// object stays inactive until getAudioSource hands it out. The notifier keeps the number, so that
// a replacement can carry the lost object's name.
platform::AudioSource* SoundManager::AudioSourcePool::CreateAudioSource(int number) {
    platform::GameObject* holder =
        platform::GameObject::Create(namePrefix + std::to_string(number));
    holder->transform()->SetParent(parent, false);
    auto* source = holder->AddComponent<platform::AudioSource>();
    if (firstReferenceAudioSource != nullptr)
        source->CopySettingsFrom(*firstReferenceAudioSource);
    auto* notify = holder->AddComponent<AudioNotifyOnDestroy>();
    notify->number = number;
    notify->audioSource = source;
    holder->SetActive(false);
    audioSources.emplace_back(source);
    return source;
}

// Searches in three passes, from the least to the most disruptive choice: an idle source, then one
// playing a sound that doesn't loop, then the first that still exists. Null is left for a pool
// whose sources are all gone.
platform::AudioSource* SoundManager::AudioSourcePool::getAudioSource() {
    platform::AudioSource* found = nullptr;
    for (const auto& ref : audioSources) {
        if (ref && !ref->isPlaying()) {
            found = ref.Get();
            break;
        }
    }
    // With the first source looping, the second playing a single shot and the third looping, the
    // second is taken. The choice goes by list order, not by how long a sound has played.
    if (found == nullptr) {
        for (const auto& ref : audioSources) {
            if (ref && !ref->loop()) {
                found = ref.Get();
                break;
            }
        }
    }
    if (found == nullptr) {
        for (const auto& ref : audioSources) {
            if (ref) {
                found = ref.Get();
                break;
            }
        }
    }
    if (found == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Something wrong occured. No AudioSources available to play a new sound.");
        return nullptr;
    }
    // The source may still be playing its old sound, so the caller has to stop it before setting
    // it up.
    found->gameObject()->SetActive(true);
    return found;
}

void SoundManager::AudioSourcePool::RenewLostAudioSource(const platform::AudioSource* source,
                                                         int number) {
    for (auto it = audioSources.begin(); it != audioSources.end(); ++it) {
        if (it->Get() == source) {
            // The erase invalidates the iterator and CreateAudioSource appends to the same list,
            // so the search must end here. The replacement goes to the back, so list order no
            // longer follows the numbers.
            audioSources.erase(it);
            CreateAudioSource(number);
            return;
        }
    }
}

// Runs as a pooled holder is destroyed, for instance with an object it was attached to. Without
// the checks, a manager being torn down would create new holders under itself while its children
// go.
void AudioNotifyOnDestroy::OnDestroy() {
    SoundManager* manager = SoundManager::Instance();
    // Not while the manager itself goes (its children go with it).
    if (manager == nullptr || SoundManager::HasBeenDestroyed() || manager->IsPendingDestroy() ||
        manager->gameObject()->IsPendingDestroy())
        return;
    manager->RemoveAudioPool(audioSource.Get(), *this);
}

void SoundManager::RemoveAudioPool(const platform::AudioSource* source,
                                   const AudioNotifyOnDestroy& notify) {
    m_generalPool.RenewLostAudioSource(source, notify.number);
}

// ---- creation and frames ----

SoundManager* SoundManager::Instance() {
    return s_instance.Get();
}

void SoundManager::Awake() {
    // The first manager to wake is the registered one. Another that wakes while it lives still
    // builds its own pools and music sources, but Instance() doesn't return it.
    if (s_instance.Get() == nullptr) {
        s_instance = this;
        // Volumes set before this manager (by the options) carry over.
        if (masterAudioMixer != nullptr)
            CopyLevels(StandbyMixer(), *masterAudioMixer);
    }
    if (!m_referenceAudioSourcePath.empty()) {
        platform::Transform* found = transform()->Find(m_referenceAudioSourcePath);
        m_referenceAudioSource =
            found != nullptr ? found->gameObject()->GetComponent<platform::AudioSource>() : nullptr;
        if (!m_referenceAudioSource)
            platform::Debug::LogError("[ERROR] SoundManager " + gameObject()->name() +
                                      ": no reference audio source at '" +
                                      m_referenceAudioSourcePath + "'; using a plain 3D one");
    }
    // The template every pooled source copies; its distance settings are
    // the defaults for 3D sounds.
    if (!m_referenceAudioSource) {
        platform::GameObject* holder = platform::GameObject::Create("Reference AudioSource");
        holder->transform()->SetParent(transform(), false);
        auto* reference = holder->AddComponent<platform::AudioSource>();
        reference->SetLoop(false);
        reference->SetSpatialBlend(1.0f);
        holder->SetActive(false);
        m_referenceAudioSource = reference;
    }
    // A 2D sound clears the curve on the source it uses, so this copy is what MainPlaySound puts
    // back for the next 3D one.
    m_spatialBlend = m_referenceAudioSource->customSpatialBlendCurve();
    m_generalPool.Create(MAX_GENERAL_AUDIO_SOURCES, "AudioSource", transform(),
                         m_referenceAudioSource.Get());
    m_persistentPool.Create(MAX_PERSISTANT_AUDIO_SOURCES, "AudioSource Persistent ", transform(),
                            m_referenceAudioSource.Get());

    // Runs before the music sources below exist, so they aren't listed as scene sources. Object
    // names alone decide: MusicManager marks the current music, the last one found winning; a name
    // containing Persistent goes to the cached list.
    m_seceneAudioSources.clear();
    m_cachedPersistentAudioSources.clear();
    for (platform::GameObject* root :
         platform::SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (platform::AudioSource* source :
             root->GetComponentsInChildren<platform::AudioSource>()) {
            const std::string& name = source->gameObject()->name();
            if (name == "MusicManager")
                m_currentMusicAudioSource = source;
            else if (name.find("Persistent") != std::string::npos)
                m_cachedPersistentAudioSources.emplace_back(source);
            else
                m_seceneAudioSources.emplace_back(source);
        }
    }

    // Turns the rows into a table indexed by mixer value, null where nothing is routed. It must be
    // filled before TryGetGroup is asked for the music group below.
    m_groupsDictionary.fill(nullptr);
    for (const AudioToEnum& row : m_groups) {
        const auto index = static_cast<size_t>(row.audioGroupSoundManger);
        if (index < m_groupsDictionary.size())
            m_groupsDictionary[index] = row.audioGroup;
    }

    const platform::AudioMixerGroup* musicGroup = nullptr;
    // The result can be ignored: on failure the group is null, and the music sources are then left
    // unrouted.
    TryGetGroup(SoundMangerAudiomixers::MUSIC, musicGroup);
    // Root objects kept across scene loads, so music plays on through a
    // loading; they are this manager's and go when it goes.
    for (int index = 0; index < MUSIC_AUDIO_SOURCES; ++index) {
        platform::GameObject* holder =
            platform::GameObject::Create("Music_" + std::to_string(index));
        platform::GameObject::DontDestroyOnLoad(holder);
        auto* source = holder->AddComponent<platform::AudioSource>();
        source->SetOutputAudioMixerGroup(musicGroup);
        source->SetPitch(1.0f);
        source->SetLoop(true);
        // Silent until FadeIn raises it, and with a spatial blend of 0 the music doesn't depend on
        // where the holder stands.
        source->SetVolume(0.0f);
        source->SetSpatialBlend(0.0f);
        source->Stop();
        m_musicPoolSystem[static_cast<size_t>(index)] = source;
    }
    // FadeIn and FadeOut drop a source's earlier fade first, so it has at most one at a time. The
    // reserve is no limit; it spares reallocations.
    m_fades.reserve(MUSIC_AUDIO_SOURCES * 2);
}

void SoundManager::Start() {
    SetInitialAudioVolume();
    // After the stored volumes, so the mute holds for the run and the
    // player's stored master volume is left as it was.
    const std::string& user = platform::DeviceInfo::userName();
    // A name has to equal the user name exactly. The mute also sets masterVolume to 0, so Update
    // has no older value to bring back.
    for (const std::string& name : deviceNamesToStopSound) {
        if (name == user) {
            SetVolume(0.0f);
            break;
        }
    }
}

void SoundManager::SetInitialAudioVolume() {
    if (platform::PlayerPrefs::HasKey("SoundManagerVolume")) {
        // Read before SaveMasterVolume replaces it: with 0.5 stored and 0.8 on the component, this
        // run plays at 0.5 and the key then holds 0.8.
        const float stored = platform::PlayerPrefs::GetFloat("SoundManagerVolume");
        // The component's own value is what the next run starts from.
        if (masterVolume != stored)
            SaveMasterVolume();
        SetVolume(stored);
    } else {
        SetVolume(defaultMasterVolume);
    }
    // The FX and music setters store what they apply, so a default used once becomes the stored
    // value, and changing that default in content later has no effect for this player.
    SetFXVolume(platform::PlayerPrefs::HasKey("FX_VOLUME_KEY")
                    ? platform::PlayerPrefs::GetFloat("FX_VOLUME_KEY")
                    : defaultFXVolume);
    SetMusicVolume(platform::PlayerPrefs::HasKey("MUSIC_VOLUME_KEY")
                       ? platform::PlayerPrefs::GetFloat("MUSIC_VOLUME_KEY")
                       : defaultMusicVolume);
}

void SoundManager::Update() {
    // Picks up values written straight to the fields. After a SetVolume call the same level may be
    // applied once more here, which changes nothing.
    if (masterVolume != m_previousVolume)
        SetVolume(masterVolume);
    if (pitch != m_previousPitch)
        SetPitch(pitch);
    m_previousVolume = masterVolume;
    m_previousPitch = pitch;

    const float deltaTime = platform::Time::deltaTime();
    const int frame = platform::Time::frameCount();
    // StepFade marks a finished fade by clearing its source instead of erasing it, so the list
    // doesn't change while it is walked. The erase after the loop also drops fades whose source
    // was destroyed.
    for (Fade& fade : m_fades) {
        // A fade started this frame took its first step already.
        if (fade.startFrame != frame)
            StepFade(fade, deltaTime);
    }
    std::erase_if(m_fades, [](const Fade& fade) { return !fade.source; });
}

void SoundManager::OnDestroy() {
    m_fades.clear();
    // The music holders are root objects, not children, so destroying the manager would not take
    // them along.
    for (const auto& ref : m_musicPoolSystem) {
        if (ref)
            platform::Object::Destroy(ref->gameObject());
    }
    s_hasBeenDestroyed = true;
    // Another manager going away must not clear the registration or overwrite the standby levels.
    // The levels saved here are what the next registered manager's Awake copies into its mixer.
    if (s_instance.Get() == this) {
        if (masterAudioMixer != nullptr)
            CopyLevels(*masterAudioMixer, StandbyMixer());
        s_instance.Reset();
    }
}

// The mixer has to be loaded before m_groups is read, because each row looks up its group in it by
// name.
void SoundManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_useHearingSystem", m_useHearingSystem);
    reader.Optional("masterVolume", masterVolume);
    reader.Optional("pitch", pitch);
    reader.Optional("defaultMasterVolume", defaultMasterVolume);
    reader.Optional("defaultFXVolume", defaultFXVolume);
    reader.Optional("defaultMusicVolume", defaultMusicVolume);
    reader.Optional("deviceNamesToStopSound", deviceNamesToStopSound);
    reader.Optional("m_referenceAudioSource", m_referenceAudioSourcePath);

    std::string mixerKey;
    if (reader.Optional("masterAudioMixer", mixerKey) && !mixerKey.empty()) {
        masterAudioMixer =
            platform::AssetDatabase::Load<platform::AudioMixer>(mixerKey, &reader.Errors());
        if (masterAudioMixer == nullptr)
            reader.Error("masterAudioMixer", "'" + mixerKey + "' couldn't be loaded");
    }
    for (std::string_view parameter : kSoundExposedParameters) {
        if (masterAudioMixer != nullptr && !masterAudioMixer->IsExposed(parameter))
            reader.Error("masterAudioMixer",
                         "'" + mixerKey + "' does not expose '" + std::string(parameter) + "'");
    }
    // A key that failed to load was reported above, so this covers only content that gives groups
    // but no mixer key.
    if (reader.Has("m_groups") && masterAudioMixer == nullptr && mixerKey.empty())
        reader.Error("m_groups", "needs the masterAudioMixer its groups belong to");
    reader.Array(
        "m_groups",
        [this](platform::JsonReader& row, size_t) {
            AudioToEnum entry;
            std::string groupName;
            // The single & runs both reads even when the first fails, so a row with two bad fields
            // reports both.
            const bool read = row.RequiredEnum("audioGroupSoundManger", entry.audioGroupSoundManger,
                                               kSoundMangerAudiomixersNames) &
                              row.Required("audioGroup", groupName);
            if (!read || masterAudioMixer == nullptr)
                return;
            entry.audioGroup = masterAudioMixer->FindGroup(groupName);
            if (entry.audioGroup == nullptr) {
                row.Error("audioGroup",
                          "'" + masterAudioMixer->key() + "' has no group '" + groupName + "'");
                return;
            }
            // Compares with the rows accepted so far: the first routing of a value stands, and a
            // later one is reported and dropped.
            for (const AudioToEnum& other : m_groups) {
                if (other.audioGroupSoundManger == entry.audioGroupSoundManger) {
                    row.Error("audioGroupSoundManger", "is routed twice");
                    return;
                }
            }
            m_groups.push_back(entry);
        },
        false);
}

// ---- playing ----

platform::AudioSource* SoundManager::MainPlaySound(const platform::AudioClip* clip,
                                                   const platform::Vector3& location, bool loop,
                                                   float pitchValue, float volume, bool is2D,
                                                   SoundMangerAudiomixers mixer, bool persistent,
                                                   const AudioCue3DSettings* settings) {
    // The clip and the group are checked before a source is taken, so a refused sound leaves the
    // pool as it was. The source returned still belongs to the pool: it can go to another sound
    // once it stops, or sooner when none is idle, so a caller must not count on keeping it.
    if (clip == nullptr)
        return nullptr;
    const platform::AudioMixerGroup* group = nullptr;
    if (!TryGetGroup(mixer, group))
        return nullptr;
    platform::AudioSource* source =
        persistent ? m_persistentPool.getAudioSource() : m_generalPool.getAudioSource();
    if (source == nullptr) {
        platform::Debug::LogError("[ERROR] You have run out of audiosources pool");
        return nullptr;
    }
    // A source may have been moved under another object since its last use; bringing it back ties
    // its life to the manager again.
    if (source->transform()->parent() != transform())
        source->transform()->SetParent(transform(), false);
    // A pooled source keeps the distance, rolloff, spread and Doppler values of its last sound, so
    // they are written for each play, from the given settings or else from the reference.
    if (const platform::AudioSource* reference = m_referenceAudioSource.Get()) {
        if (settings != nullptr) {
            source->SetMaxDistance(settings->MaxDistance());
            source->SetMinDistance(settings->MinDistance());
            source->SetRolloffMode(settings->RolloffMode());
            source->SetSpread(settings->Spread());
            source->SetDopplerLevel(settings->DopplerLevel());
        } else {
            source->SetMaxDistance(reference->maxDistance());
            source->SetMinDistance(reference->minDistance());
            source->SetRolloffMode(reference->rolloffMode());
            source->SetSpread(reference->spread());
            source->SetDopplerLevel(reference->dopplerLevel());
        }
    }
    source->SetEnabled(true);
    if (source->isPlaying())
        source->Stop();
    source->SetOutputAudioMixerGroup(group);
    source->SetClip(clip);
    source->SetPitch(pitchValue);
    source->SetLoop(loop);
    source->SetVolume(volume);
    // A 3D sound leaves its custom blend curve on the source, so a 2D one has to clear that as
    // well as set the blend to 0.
    if (is2D) {
        source->SetSpatialBlend(0.0f);
        source->SetCustomSpatialBlendCurve(platform::AnimationCurve());
    } else {
        source->SetSpatialBlend(1.0f);
        source->SetCustomSpatialBlendCurve(m_spatialBlend);
    }
    // Has to follow the reparenting and come before Play, or the sound would start from the wrong
    // place.
    source->transform()->SetPosition(location);
    source->Play();
    return source;
}

platform::AudioSource* SoundManager::Play2DSound(const platform::AudioClip* clip,
                                                 SoundMangerAudiomixers mixer) {
    return MainPlaySound(clip, {}, false, 1.0f, 1.0f, true, mixer, false, nullptr);
}

platform::AudioSource* SoundManager::Play2DSound(const platform::AudioClip* clip, float pitchValue,
                                                 SoundMangerAudiomixers mixer) {
    return MainPlaySound(clip, {}, false, pitchValue, 1.0f, true, mixer, false, nullptr);
}

// This overload alone can draw on the persistent pool. It takes volume before pitch, while the
// longest Play3DSound takes pitch before volume; both are floats, so swapped arguments still
// compile.
platform::AudioSource* SoundManager::Play2DSound(const platform::AudioClip* clip, bool loop,
                                                 float volume, float pitchValue,
                                                 SoundMangerAudiomixers mixer, bool persistent) {
    return MainPlaySound(clip, {}, loop, pitchValue, volume, true, mixer, persistent, nullptr);
}

platform::AudioSource* SoundManager::Play3DSound(const platform::AudioClip* clip,
                                                 const platform::Vector3& position,
                                                 SoundMangerAudiomixers mixer) {
    return MainPlaySound(clip, position, false, 1.0f, 1.0f, false, mixer, false, nullptr);
}

platform::AudioSource* SoundManager::Play3DSound(const platform::AudioClip* clip,
                                                 const platform::Vector3& position,
                                                 float pitchValue, SoundMangerAudiomixers mixer) {
    return MainPlaySound(clip, position, false, pitchValue, 1.0f, false, mixer, false, nullptr);
}

// With null settings the distances and rolloff come from the reference source.
platform::AudioSource* SoundManager::Play3DSound(const platform::AudioClip* clip,
                                                 const platform::Vector3& position, bool loop,
                                                 float pitchValue, float volume,
                                                 SoundMangerAudiomixers mixer,
                                                 const AudioCue3DSettings* settings) {
    return MainPlaySound(clip, position, loop, pitchValue, volume, false, mixer, false, settings);
}

// ---- music and fades ----

platform::AudioSource* SoundManager::PlayMusic(const platform::AudioClip* clip, float volume,
                                               const AudioFade& fadeIn, const AudioFade& fadeOut) {
    // Asking for the clip that the current music source already holds returns that source and
    // leaves its playback and volume alone.
    if (m_currentMusicAudioSource && m_currentMusicAudioSource->clip() == clip)
        return m_currentMusicAudioSource.Get();
    // Fades out each pool source that plays and takes the first silent one for the new clip, so
    // old and new music overlap. A source still fading out counts as playing; with no silent one
    // the result is null and no new music starts.
    platform::AudioSource* idle = nullptr;
    for (const auto& ref : m_musicPoolSystem) {
        if (!ref)
            continue;
        if (ref->isPlaying())
            FadeOut(ref.Get(), fadeOut);
        else if (idle == nullptr)
            idle = ref.Get();
    }
    if (idle == nullptr)
        return nullptr;
    idle->SetClip(clip);
    FadeIn(idle, fadeIn, volume);
    return idle;
}

// Doesn't reserve the source: until it starts playing, another call returns the same one.
platform::AudioSource* SoundManager::GetMusicAudioSourceFromPool() const {
    for (const auto& ref : m_musicPoolSystem) {
        if (ref && !ref->isPlaying())
            return ref.Get();
    }
    return nullptr;
}

void SoundManager::FadeIn(platform::AudioSource* source, const AudioFade& fade,
                          float targetVolume) {
    if (source == nullptr)
        return;
    // A new fade of a source replaces the one it had.
    std::erase_if(m_fades, [source](const Fade& f) { return f.source == source; });
    // The volume goes to 0 before Play, so the source's last volume isn't heard at the start.
    source->SetVolume(0.0f);
    source->Play();
    Fade& added = m_fades.emplace_back(
        Fade{source, fade, targetVolume, 0.0f, true, platform::Time::frameCount()});
    // The first step runs at once, in this frame.
    StepFade(added, platform::Time::deltaTime());
}

void SoundManager::FadeOut(platform::AudioSource* source, const AudioFade& fade) {
    if (source == nullptr)
        return;
    std::erase_if(m_fades, [source](const Fade& f) { return f.source == source; });
    // Starts from the volume of the moment, so a fade-in broken off at 0.3 fades out from 0.3 and
    // not from its target.
    Fade& added = m_fades.emplace_back(
        Fade{source, fade, source->volume(), 0.0f, false, platform::Time::frameCount()});
    StepFade(added, platform::Time::deltaTime());
}

// Sets the volume for the current t and only then moves t on, so the end comes one step after t
// reaches 1. With m_time 2 and frames of 0.5 seconds, four steps use t = 0, 0.25, 0.5 and 0.75,
// and the fifth finishes. The field from holds the target volume of a fade-in and the starting
// volume of a fade-out.
void SoundManager::StepFade(Fade& fade, float deltaTime) {
    platform::AudioSource* source = fade.source.Get();
    if (source == nullptr)
        return;
    if (fade.t < 1.0f) {
        source->SetVolume(fade.from * fade.fade.GetFadeValue(fade.t));
        // A time of 0 or less jumps straight to 1, which avoids dividing by zero; the fade then
        // finishes on its next step.
        fade.t += fade.fade.m_time > 0.0f ? deltaTime / fade.fade.m_time : 1.0f;
        return;
    }
    // The end volume is written directly, so it doesn't depend on what GetFadeValue gives close to
    // 1.
    if (fade.in) {
        source->SetVolume(fade.from);
    } else {
        source->SetVolume(0.0f);
        source->Stop();
    }
    fade.source.Reset();
}

// Returns at once; the source plays on until the fade's last step stops it.
void SoundManager::StopMusic(platform::AudioSource* source, const AudioFade& fadeOut) {
    FadeOut(source, fadeOut);
}

// ---- stopping ----

void SoundManager::Stop(platform::AudioSource* source) {
    if (source != nullptr)
        source->Stop();
}

// Searches the general pool only, so music and persistent sounds of the same clip play on. Without
// stopAll the first match in list order stops, which need not be the oldest.
void SoundManager::Stop(const platform::AudioClip* clip, bool stopAll) {
    for (const auto& ref : m_generalPool.GetPool()) {
        if (ref && ref->isPlaying() && ref->clip() == clip) {
            ref->Stop();
            if (!stopAll)
                return;
        }
    }
}

// Lets go of the clips held by the general pool; persistent and music sources keep theirs. The
// emptied sources stay usable, as MainPlaySound sets a clip for each play.
void SoundManager::FreeResources() {
    for (const auto& ref : m_generalPool.GetPool()) {
        if (ref) {
            ref->Stop();
            ref->SetClip(nullptr);
        }
    }
}

// Lists what Awake found, less the sources destroyed since. Sources created later are not in it,
// nor is the one named MusicManager.
std::vector<platform::AudioSource*> SoundManager::GetSceneAudioSources(
    bool includePersistent) const {
    std::vector<platform::AudioSource*> sources;
    for (const auto& ref : m_seceneAudioSources) {
        if (ref)
            sources.push_back(ref.Get());
    }
    if (includePersistent) {
        for (const auto& ref : m_cachedPersistentAudioSources) {
            if (ref)
                sources.push_back(ref.Get());
        }
    }
    return sources;
}

// ---- over the registered manager ----

platform::AudioSource* SoundManagerExtensions::PlaySound(
    std::span<const platform::AudioClip* const> clips, const platform::Vector3& position,
    SoundMangerAudiomixers mixer) {
    if (clips.empty())
        return nullptr;
    // Relies on the upper bound being exclusive: with 3 clips the index must be 0, 1 or 2. An
    // empty span has to return earlier, as there is no valid index to draw.
    const int index = platform::Random::Range(0, static_cast<int>(clips.size()));
    return PlaySound(clips[static_cast<size_t>(index)], position, mixer);
}

AudioCue* SoundManagerExtensions::PlaySound(std::span<AudioCue> cues,
                                            const platform::Vector3& position,
                                            SoundMangerAudiomixers /*mixer*/) {
    if (cues.empty())
        return nullptr;
    // The cue stays in the caller's span, so the pointer returned lasts no longer than that
    // storage. The mixer argument has no effect here.
    AudioCue& cue =
        cues[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(cues.size())))];
    cue.PlaySound(position, DamageGroups::None, HearingIntensities::None);
    return &cue;
}

platform::AudioSource* SoundManagerExtensions::PlaySound(const platform::AudioClip* clip,
                                                         const platform::Vector3& position,
                                                         SoundMangerAudiomixers mixer) {
    // With no registered manager the sound is dropped and the result is null, so callers need no
    // check of their own before playing.
    SoundManager* manager = SoundManager::Instance();
    return manager != nullptr ? manager->Play3DSound(clip, position, mixer) : nullptr;
}

}  // namespace game
