#include "presentation/AudioCue.h"

#include <string>

#include "camera_hud/MiniMap.h"
#include "creatures/HearingController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {
constexpr std::pair<std::string_view, HearingIntensities> kHearingIntensitiesNames[] = {
    {"None", HearingIntensities::None},
    {"Low", HearingIntensities::Low},
    {"Normal", HearingIntensities::Normal},
    {"Loud", HearingIntensities::Loud},
};
}  // namespace

REGISTER_ASSET(AudioCueSO);

void AudioCueSO::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_hearingIntensity", m_hearingIntensity, kHearingIntensitiesNames);
    reader.Optional("m_hearingTimeEnabled", m_hearingTimeEnabled);
    reader.Optional("m_loop", m_loop);
}

AudioCue* AudioCue::PlaySound(const platform::Vector3& position, DamageGroups sideTag,
                              HearingIntensities intensityOverride) {
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr || m_audioCueSO == nullptr)
        return nullptr;
    m_myAudioSource = manager->Play(*m_audioCueSO, position);
    const HearingIntensities intensity = intensityOverride != HearingIntensities::None
                                             ? intensityOverride
                                             : m_audioCueSO->HearingIntensity();
    if (intensity != HearingIntensities::None && manager->UseHearingSystem()) {
        HearingController* hearing = HearingController::Instance();
        if (hearing != nullptr && m_myAudioSource)
            hearing->RegisterSound(*this, sideTag, intensity);
        // Only the player's own noise, or noise heard by every side, pulses
        // on the player's map; a zombie's groan does not.
        if (sideTag == DamageGroups::Player || sideTag == DamageGroups::All) {
            if (MiniMap* map = MiniMap::Instance())
                map->PlayNoise(intensity);
        }
    }
    return this;
}

platform::AudioSource* AudioCue::MyAudioSource() const {
    return m_myAudioSource.Get();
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
    if (source != nullptr)
        source->Stop();
    if (manager->UseHearingSystem() &&
        m_audioCueSO->HearingIntensity() != HearingIntensities::None) {
        if (HearingController* hearing = HearingController::Instance())
            hearing->UnRegisterSound(source);
    }
    m_myAudioSource.Reset();
}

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
