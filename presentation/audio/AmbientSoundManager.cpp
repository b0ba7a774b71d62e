/*
 * Plays the background of one area at a time from copies of its sounds. A trigger entered by the
 * main local player's survivor hands its data to AddNewAmbientSounds, which swaps the loops,
 * refills the one-shot generator and lets Update run. Update then draws one-shots on an interval
 * timer and a clip timer, until Stop puts the manager back in its idle starting state.
 */
#include "presentation/audio/AmbientSoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(AmbientSoundManager);
REGISTER_COMPONENT(AmbientSoundTrigger);

void AmbientSoundManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_minTimeToPlaySound", m_minTimeToPlaySound);
    reader.Optional("m_maxTimeToPlaySound", m_maxTimeToPlaySound);
    ReadAudioFade(reader, "m_loopSoundFadeIn", m_loopSoundFadeIn);
    ReadAudioFade(reader, "m_loopSoundFadeOut", m_loopSoundFadeOut);
}

void AmbientSoundManager::Awake() {
    if (s_instance) {
        // Removes this component alone and leaves its game object in place.
        platform::Object::Destroy(this);
        return;
    }
    s_instance = this;
    m_loopAmbientSounds.reserve(5);
}

void AmbientSoundManager::OnDestroy() {
    // The duplicate that Awake turned away also ends up here and must not unregister the first
    // manager.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

float AmbientSoundManager::RandomInterval() const {
    return platform::Random::Range(m_minTimeToPlaySound, m_maxTimeToPlaySound);
}

void AmbientSoundManager::Update() {
    if (m_soundsStopped)
        return;
    if (m_timer.HasFinished())
        PlayOneShot();
    const float delta = platform::Time::deltaTime();
    m_timer.Update(delta);
    m_timerClip.Update(delta);
}

void AmbientSoundManager::PlayOneShot() {
    if (AmbientSound* picked =
            PickAmbientOneShot(m_weightedRandomGenerator, m_currentAmbientSound,
                               !m_timerClip.HasFinished(), m_unlockAllSoundsNextCycle)) {
        picked->Play(transform()->position());
        TakeAmbientOneShot(m_weightedRandomGenerator, m_currentAmbientSound, *picked);
        m_timerClip.SetTime(picked->GetSoundLength());
    }
    // Outside the condition, so a draw that yields nothing also waits a full interval before the
    // next one.
    m_timer.SetTime(RandomInterval());
}

void AmbientSoundManager::FadeOutLoops() {
    SoundManager* sounds = SoundManager::Instance();
    for (AmbientSound& loop : m_loopAmbientSounds) {
        // A pooled source that went to another sound is that sound's.
        if (sounds != nullptr && loop.GetAudioCue().IsPlaying())
            sounds->FadeOut(loop.GetAudioCue().MyAudioSource(), m_loopSoundFadeOut);
    }
}

void AmbientSoundManager::AddNewAmbientSounds(const AmbientSoundData& ambientSoundData) {
    // Areas are told apart by address: two triggers with equal sounds still count as different
    // areas and restart the loops.
    if (m_currentAmbientSoundTrigger == &ambientSoundData)
        return;
    m_currentAmbientSoundTrigger = &ambientSoundData;

    // Must come before the assignment below, because the old sources are reached through the cues
    // in m_loopAmbientSounds.
    FadeOutLoops();
    m_loopAmbientSounds = ambientSoundData.m_loopAmbientSounds;
    SoundManager* sounds = SoundManager::Instance();
    for (AmbientSound& loop : m_loopAmbientSounds) {
        AudioCue* played = loop.Play(transform()->position());
        platform::AudioSource* source = played != nullptr ? played->MyAudioSource() : nullptr;
        // The volume is read after Play and before the fade begins, so it is the level the play
        // left on the source.
        if (sounds != nullptr && source != nullptr)
            sounds->FadeIn(source, m_loopSoundFadeIn, source->volume());
    }

    m_ambientSounds = ambientSoundData.m_ambientSounds;
    // The assignment above replaced the elements this pointer and the generator referred to, so
    // both are renewed before Update can pick again.
    m_currentAmbientSound = nullptr;
    m_unlockAllSoundsNextCycle = false;
    m_weightedRandomGenerator.Initialize(std::span<AmbientSound>(m_ambientSounds), false);
    m_timer.SetTime(RandomInterval());
    m_timerClip.SetTime(0.0f);
    m_soundsStopped = false;
}

void AmbientSoundManager::Stop() {
    FadeOutLoops();
    m_loopAmbientSounds.clear();
    // Without this, walking back into the same area would hit the early return in
    // AddNewAmbientSounds and stay silent.
    m_currentAmbientSoundTrigger = nullptr;
    m_soundsStopped = true;
}

void AmbientSoundTrigger::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_ambientSoundData",
        [this](platform::JsonReader& node) { m_ambientSoundData.Deserialize(node); }, false);
}

void AmbientSoundTrigger::OnTriggerEnter(platform::Collider* other) {
    if (other == nullptr)
        return;
    const platform::GameObject* body = other->gameObject();
    if (body->layer() != platform::LayerMask::NameToLayer("Survivor"))
        return;
    const Survivor* survivor = body->GetComponent<Survivor>();
    // The null test on the survivor's player is needed: with no main local player either, two null
    // pointers would compare equal and let any such survivor change the area.
    if (survivor == nullptr || survivor->Player() == nullptr ||
        survivor->Player() != SurvivorPlayer::MainLocalPlayer())
        return;
    if (AmbientSoundManager* manager = AmbientSoundManager::Instance())
        manager->AddNewAmbientSounds(m_ambientSoundData);
}

}  // namespace game
