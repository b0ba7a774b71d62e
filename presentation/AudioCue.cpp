/*
 * Loads sound cue definitions and plays them for their owners. AudioCueSO holds the shared
 * settings read from JSON, while each AudioCue keeps its own playback state: the clip picked last,
 * the time of the last call and the source it was given. PlaySound picks a clip, passes the
 * cooldown and probability checks, asks SoundManager for a source and reports the noise to the
 * hearing system and the map. The later calls compare the source's clip with the stored one before
 * they act, since sources are pooled and may have passed to another sound.
 */
#include "presentation/AudioCue.h"

#include <string>

#include "camera_hud/MiniMap.h"
#include "core/pools/Prefabs.h"
#include "creatures/HearingController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "ui/floating/FloatingLabelUI.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIManager.h"

namespace game {
namespace {
constexpr std::pair<std::string_view, SoundSpaceTypes> kSoundSpaceTypesNames[] = {
    {"Sound_2D", SoundSpaceTypes::Sound_2D},
    {"Sound_3D", SoundSpaceTypes::Sound_3D},
};

constexpr float DEBUG_LABEL_SECONDS = 4.0f;
// Slightly longer than the label's 4 s, so the transform the label follows is still there when the
// label is recycled.
constexpr float DEBUG_DUMMY_SECONDS = 4.1f;

// Starts from the current bounds, so a missing key keeps its old value: a range of 1 to 1 with
// just m_max given as 1.2 becomes 1 to 1.2.
void ReadRange(platform::JsonReader& reader, std::string_view key, MinMaxRandom& range) {
    reader.Object(
        key,
        [&range](platform::JsonReader& node) {
            float min = range.Min();
            float max = range.Max();
            node.Optional("m_min", min);
            node.Optional("m_max", max);
            range = MinMaxRandom(min, max);
        },
        false);
}
}  // namespace

REGISTER_ASSET(AudioCueSO);

void ReadAudioFade(platform::JsonReader& reader, std::string_view key, AudioFade& fade) {
    reader.Object(
        key,
        [&fade](platform::JsonReader& node) {
            node.Optional("m_time", fade.m_time);
            platform::ReadAnimationCurve(node, "m_fadeCurve", fade.m_fadeCurve);
        },
        false);
}

// Fields missing from the JSON keep the values they already hold, so a definition needs to list
// just what differs from the defaults.
void AudioCueSO::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_hearingIntensity", m_hearingIntensity, kHearingIntensitiesNames);
    reader.Optional("m_hearingTimeEnabled", m_hearingTimeEnabled);
    reader.OptionalEnum("m_soundSpaceType", m_soundSpaceType, kSoundSpaceTypesNames);
    reader.OptionalEnum("m_mixer", m_mixer, kSoundMangerAudiomixersNames);
    reader.Optional("m_loop", m_loop);
    ReadAudioFade(reader, "m_fadeIn", m_fadeIn);
    ReadAudioFade(reader, "m_fadeOut", m_fadeOut);
    reader.Object(
        "m_playList",
        [this](platform::JsonReader& node) {
            node.Optional("m_randomWithoutRepetition", m_playList.m_randomWithoutRepetition);
            std::vector<std::string> keys;
            node.Optional("m_soundList", keys);
            // A clip that fails to load is reported and left out, so the list may end up shorter
            // than the keys, or empty. PlaySound checks for the empty case.
            for (const std::string& key : keys) {
                const auto* clip =
                    platform::AssetDatabase::Load<platform::AudioClip>(key, &node.Errors());
                if (clip == nullptr)
                    node.Error("m_soundList", "clip '" + key + "' couldn't be loaded");
                else
                    m_playList.m_soundList.push_back(clip);
            }
        },
        false);
    reader.Optional("m_cooldown", m_cooldown);
    reader.Optional("m_playProbability", m_playProbability);
    ReadRange(reader, "m_randomRangeVolume", m_randomRangeVolume);
    ReadRange(reader, "m_randomRangePitch", m_randomRangePitch);
    reader.Optional("m_override3DSettings", m_override3DSettings);
    reader.Object(
        "m_audioCue3DSettings",
        [this](platform::JsonReader& node) {
            game::AudioCue3DSettings& settings = m_audioCue3DSettings;
            node.Optional("m_dopplerLevel", settings.m_dopplerLevel);
            node.Optional("m_spread", settings.m_spread);
            node.OptionalEnum("m_rolloffMode", settings.m_rolloffMode,
                              platform::kAudioRolloffModeNames);
            node.Optional("m_minDistance", settings.m_minDistance);
            node.Optional("m_maxDistance", settings.m_maxDistance);
        },
        false);
}

// Needs a definition with at least one clip, which PlaySound checks before calling. Clips come
// either from a random picker that avoids repeats or in list order, wrapping at the end: three
// clips give 0, 1, 2, 0.
const platform::AudioClip* AudioCue::NextClip() {
    const std::vector<const platform::AudioClip*>& clips = m_audioCueSO->PlayList().SoundList();
    const int count = static_cast<int>(clips.size());
    if (m_audioCueSO->PlayList().RandomWithoutRepetition()) {
        // The picker is built for a fixed number of clips. It is made anew when the count differs,
        // or it could return an index outside the list.
        if (!m_arrayRandomIndex || m_arrayRandomIndex->Lenght() != count)
            m_arrayRandomIndex.emplace(count, -1);
        return clips[static_cast<size_t>(m_arrayRandomIndex->GetRandomNoDuplicate())];
    }
    // The definition may have been swapped for one with fewer clips.
    if (m_index >= count || m_index < 0)
        m_index = 0;
    const platform::AudioClip* clip = clips[static_cast<size_t>(m_index)];
    m_index = m_index + 1 < count ? m_index + 1 : 0;
    return clip;
}

// Returns this cue when the sound was let through, and null when there is no manager, no
// definition or no clip, or when the cooldown or the draw refuses it. A returned cue may still
// lack a source if the manager gave none.
AudioCue* AudioCue::PlaySound(const platform::Vector3& position, DamageGroups sideTag,
                              HearingIntensities intensityOverride) {
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr || m_audioCueSO == nullptr)
        return nullptr;
    const AudioCueSO& cue = *m_audioCueSO;
    if (cue.PlayList().SoundList().empty()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Audio cue {0} has an empty sound list!", cue.name()));
        return nullptr;
    }
    // The pick comes before the cooldown and the draw, so a refused call still moves the sequence
    // on.
    m_playingAudioClip = NextClip();

    // Unscaled time keeps the cooldown in real seconds when the game is slowed or paused.
    const float now = platform::Time::unscaledTime();
    if (now - m_lastCallTime < cue.Cooldown())
        return nullptr;
    // Stamped before the draw, so a call that loses the draw also starts the cooldown. With a
    // cooldown of 2 s and a call at 10, one at 11.5 is refused and does not move the stamp, and
    // one at 12 passes.
    m_lastCallTime = now;
    // The draw includes 1, which a sure cue must not lose to.
    const float draw = platform::Random::value();
    // With a probability of 0.3, a draw of 0.25 plays and a draw of 0.3 does not; a probability of
    // 0 refuses every draw.
    if (!(draw < cue.PlayProbability()) && cue.PlayProbability() < 1.0f)
        return nullptr;

    const float volume = cue.RandomRangeVolume().GetRandom();
    const float pitch = cue.RandomRangePitch().GetRandom();
    // Listeners are told before a source is requested, so they cannot rely on MyAudioSource
    // belonging to this play yet.
    manager->OnSoundPlayed.Invoke(m_audioCueSO, position);
    // The space type is tested before the mixer, so a 3D cue on the music mixer is still placed in
    // the world. The music route passes the fades but neither loop nor pitch.
    if (cue.SoundSpaceType() == SoundSpaceTypes::Sound_3D) {
        m_myAudioSource = manager->MainPlaySound(
            m_playingAudioClip, position, cue.Loop(), pitch, volume, false, cue.Mixer(), false,
            cue.Override3DSettings() ? &cue.AudioCue3DSettings() : nullptr);
    } else if (cue.Mixer() == SoundMangerAudiomixers::MUSIC) {
        m_myAudioSource =
            manager->PlayMusic(m_playingAudioClip, volume, cue.FadeIn(), cue.FadeOut());
    } else {
        m_myAudioSource =
            manager->Play2DSound(m_playingAudioClip, cue.Loop(), volume, pitch, cue.Mixer(), false);
    }

    // An override of None means the cue's own intensity counts: None over Loud stays Loud, while
    // Low over Loud gives Low.
    const HearingIntensities intensity =
        intensityOverride != HearingIntensities::None ? intensityOverride : cue.HearingIntensity();
    if (intensity != HearingIntensities::None && manager->UseHearingSystem()) {
        HearingController* hearing = HearingController::Instance();
        // Registration needs a live source, as the cue itself is handed over. The map pulse below
        // does not depend on one.
        if (hearing != nullptr && m_myAudioSource)
            hearing->RegisterSound(*this, sideTag, intensity);
        // Only the player's own noise, or noise heard by every side, pulses
        // on the player's map; a zombie's groan does not.
        if (sideTag == DamageGroups::Player || sideTag == DamageGroups::All) {
            if (MiniMap* map = MiniMap::Instance())
                map->PlayNoise(intensity);
        }
    }
    if (DebugAudioCues)
        ShowDebug(position);
    return this;
}

// Relies on PlaySound having checked the definition and picked the clip. The log line is written
// even when no label can be shown.
void AudioCue::ShowDebug(const platform::Vector3& position) const {
    const AudioCueSO& cue = *m_audioCueSO;
    const std::string clipName =
        m_playingAudioClip != nullptr ? m_playingAudioClip->name() : "No AudioClip";
    platform::Debug::Log(platform::Format(
        "AudioCue - {0} [{1}] : {2}",
        cue.SoundSpaceType() == SoundSpaceTypes::Sound_3D ? "3D" : "2D", cue.name(), clipName));
    // Without a floating UI there is nowhere to show a label.
    if (!FloatingUIManager::IsAvailable())
        return;
    // The template is shared by all cues and looked up again whenever the reference is empty.
    if (!s_debugAudioCueLabel)
        s_debugAudioCueLabel = Prefabs::Get("Floating UI Debug Label");
    const platform::GameObject* labelTemplate = s_debugAudioCueLabel.Get();
    if (labelTemplate == nullptr)
        return;
    platform::GameObject* dummy = platform::GameObject::Create("dummy");
    dummy->transform()->SetPosition(position);
    auto* label =
        FloatingUIManager::Instance()->RegisterAndInstantiateFloatingObject<FloatingLabelUI>(
            labelTemplate, dummy->transform(), true);
    if (label != nullptr) {
        if (FloatingUI* floating = label->FloatingUI()) {
            // The random shift keeps labels of cues played at the same spot from covering each
            // other. The height ends up between 1.2 and 2.3 above the sound.
            floating->SetOffset(platform::Vector3(platform::Random::Range(-0.3f, 0.3f),
                                                  platform::Random::Range(-0.3f, 0.8f) + 1.5f,
                                                  platform::Random::Range(-0.1f, 0.1f)));
        }
        label->SetText("[" + cue.name() + "] : " + clipName, platform::Color::white(), "", false);
        label->Recycle(DEBUG_LABEL_SECONDS);
    }
    // Outside the label check, so the dummy is removed even when no label was made.
    platform::Object::Destroy(dummy, DEBUG_DUMMY_SECONDS);
}

platform::AudioSource* AudioCue::MyAudioSource() const {
    return m_myAudioSource.Get();
}

bool AudioCue::IsPlaying() const {
    const platform::AudioSource* source = m_myAudioSource.Get();
    // A playing source is not enough: if it now holds a different clip, it is playing someone
    // else's sound.
    return source != nullptr && source->clip() == m_playingAudioClip && source->isPlaying();
}

void AudioCue::UpdatePositionSound(const platform::Vector3& position) {
    platform::AudioSource* source = m_myAudioSource.Get();
    // Without the clip check, a cue that lost its source would drag another sound around the
    // world.
    if (source != nullptr && source->clip() == m_playingAudioClip)
        source->transform()->SetPosition(position);
}

// Forgets the source without stopping it, so a sound still running plays on and a later StopSound
// no longer reaches it.
void AudioCue::Reset() {
    m_lastCallTime = 0.0f;
    m_index = 0;
    m_myAudioSource.Reset();
    m_playingAudioClip = nullptr;
}

void AudioCue::StopSound() {
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr) {
        platform::Debug::Log("SoundManager not found.");
        return;
    }
    if (m_audioCueSO == nullptr) {
        platform::Debug::Log("Audio Cue SO can not be null.");
        return;
    }
    platform::AudioSource* source = m_myAudioSource.Get();
    // A pooled source goes to whichever sound asks next: once it holds
    // another clip it is that sound's, to play on and to be heard.
    const bool stillOurs =
        source != nullptr && m_playingAudioClip != nullptr && source->clip() == m_playingAudioClip;
    if (stillOurs && m_audioCueSO->Mixer() == SoundMangerAudiomixers::MUSIC) {
        // Music is handed to the manager to fade out over the cue's own setting, instead of being
        // cut off. The cue lets go of the source at once, so IsPlaying is false during the fade.
        manager->FadeOut(source, m_audioCueSO->FadeOut());
        m_myAudioSource.Reset();
        return;
    }
    if (stillOurs) {
        source->Stop();
        if (manager->UseHearingSystem() &&
            m_audioCueSO->HearingIntensity() != HearingIntensities::None) {
            if (HearingController* hearing = HearingController::Instance())
                hearing->UnRegisterSound(source);
        }
    }
    // Dropped even when the source already belonged to another sound, so this cue makes no further
    // claim on it.
    m_myAudioSource.Reset();
}

// A missing or empty key is not an error by itself: the current definition stays, and the result
// is whatever state the reader is in. A key that fails to load leaves the definition null, and
// PlaySound then returns null.
bool AudioCue::Deserialize(platform::JsonReader& reader, std::string_view key) {
    std::string assetKey;
    if (!reader.Optional(key, assetKey) || assetKey.empty())
        return reader.Ok();
    m_audioCueSO = platform::AssetDatabase::Load<AudioCueSO>(assetKey, &reader.Errors());
    if (m_audioCueSO == nullptr) {
        reader.Error(key, "'" + assetKey + "' couldn't be loaded");
        return false;
    }
    return true;
}

}  // namespace game
