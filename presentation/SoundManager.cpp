#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/AudioCue.h"

namespace game {

namespace {

// log10 of 0 has no level; the mixer's floor is -80 dB.
float MixerLevel(float volume) {
    return 20.0f * std::log10(std::max(volume, 0.0001f));
}

}  // namespace

REGISTER_COMPONENT(SoundManager);

REGISTER_RUN_STATE_RESET(SoundManager::ResetMixer);

void SoundManager::SetMusicVolume(float volume) {
    SetMusicMixerVolume(volume);
    platform::PlayerPrefs::SetFloat("MUSIC_VOLUME_KEY", volume);
}

void SoundManager::SetFXVolume(float volume) {
    SetFXMixerVolume(volume);
    platform::PlayerPrefs::SetFloat("FX_VOLUME_KEY", volume);
}

void SoundManager::SetMusicMixerVolume(float volume) {
    s_musicMixerLevel = MixerLevel(volume);
}

void SoundManager::SetFXMixerVolume(float volume) {
    s_fxMixerLevel = MixerLevel(volume);
}

SoundManager* SoundManager::Instance() {
    return s_instance.Get();
}

platform::AudioSource* SoundManager::Play(const AudioCueSO& cue,
                                          const platform::Vector3& position) {
    OnSoundPlayed.Invoke(&cue, position);
    platform::AudioSource* source = FreeSource();
    source->SetLoop(cue.Loop());
    source->transform()->SetPosition(position);
    source->Play();
    return source;
}

platform::AudioSource* SoundManager::FreeSource() {
    std::erase_if(m_sources, [](const auto& ref) { return !ref; });
    for (const auto& ref : m_sources) {
        platform::AudioSource* source = ref.Get();
        if (!source->isPlaying() || !source->loop())
            return source;
    }
    platform::GameObject* holder = platform::GameObject::Create("Pooled Audio Source");
    holder->transform()->SetParent(transform(), false);
    auto* source = holder->AddComponent<platform::AudioSource>();
    m_sources.emplace_back(source);
    return source;
}

void SoundManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_useHearingSystem", m_useHearingSystem);
}

void SoundManager::Awake() {
    if (s_instance.Get() == nullptr)
        s_instance = this;
}

void SoundManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
