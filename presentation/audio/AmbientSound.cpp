/*
 * Plays and reads single ambient sounds, and draws one-shots in two steps for their emitters.
 * PickAmbientOneShot chooses a sound; the caller plays it and then calls TakeAmbientOneShot, which
 * records it as the current one. The generator's avoid flags, the current pointer and
 * unlockNextPick belong to the caller and carry over from one pick to the next.
 */
#include "presentation/audio/AmbientSound.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"

namespace game {

AudioCue* AmbientSound::Play(const platform::Vector3& position) {
    return m_audioCue.PlaySound(position, m_sideTag, HearingIntensities::None);
}

float AmbientSound::GetSoundLength() const {
    const platform::AudioClip* clip = m_audioCue.PlayingAudioClip();
    return clip != nullptr ? clip->length() : 0.0f;
}

void AmbientSound::UpdatePosition(const platform::Vector3& position) {
    if (platform::AudioSource* source = m_audioCue.MyAudioSource())
        source->transform()->SetPosition(position);
}

bool AmbientSound::IsSameCueSO(const AmbientSound& other) const {
    return m_audioCue.GetAudioCueSO() == other.m_audioCue.GetAudioCueSO();
}

bool AmbientSound::Deserialize(platform::JsonReader& reader) {
    m_audioCue.Deserialize(reader, "m_audioCue");
    reader.Optional("m_weight", m_weight);
    reader.Optional("m_reductionPerRoll", m_reductionPerRoll);
    reader.Optional("m_canRepeatInCycle", m_canRepeatInCycle);
    reader.Optional("m_canMove", m_canMove);
    reader.OptionalEnum("m_sideTag", m_sideTag, kDamageGroupsNames);
    reader.Optional("m_displacementRadius", m_displacementRadius);
    reader.Optional("m_displacementMinTime", m_displacementMinTime);
    reader.Optional("m_displacementMaxTime", m_displacementMaxTime);
    return reader.Ok();
}

bool AmbientSoundData::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_ambientSounds", m_ambientSounds, false);
    reader.Records("m_loopAmbientSounds", m_loopAmbientSounds, false);
    return reader.Ok();
}

AmbientSound* PickAmbientOneShot(WeightedRandomGenerator<AmbientSound>& generator,
                                 AmbientSound* current, bool currentStillSounds,
                                 bool& unlockNextPick) {
    // Runs before the avoid step below, so a sound that is still playing is barred again in the
    // same call. A lone sound that cannot repeat thus yields null at each pick until it has ended,
    // and then plays again.
    if (unlockNextPick) {
        generator.ResetAvoidElements();
        unlockNextPick = false;
    }
    if (currentStillSounds && current != nullptr && !current->CanRepeatInCycle())
        generator.AvoidElement(current, true);
    if (generator.AllElementsAvoided()) {
        unlockNextPick = true;
        return nullptr;
    }
    AmbientSound* picked = nullptr;
    if (!generator.WeightedRandomElement(platform::Random::value(), picked)) {
        platform::Debug::LogError("[ERROR] Sound not found.");
        return nullptr;
    }
    return picked;
}

void TakeAmbientOneShot(WeightedRandomGenerator<AmbientSound>& generator, AmbientSound*& current,
                        AmbientSound& picked) {
    // The bar lasts for one change of sound: with A and B, A is avoided while B is drawn, then
    // released here so that it can follow B. It must run before current is overwritten.
    if (current != nullptr && generator.IsAvoided(current))
        generator.SetAvoid(current, false);
    current = &picked;
}

}  // namespace game
