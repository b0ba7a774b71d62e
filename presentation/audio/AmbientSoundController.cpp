/*
 * Runs an emitter on two timers: one spaces the one-shots, the other tells the picker whether the
 * last clip still sounds. A played sound that can move gets an entry in a reused list of
 * displacements, which LateUpdate steps until its time is up. The generator and
 * m_currentAmbientSound refer to elements of m_ambientSounds, so that vector must not be resized
 * after Awake.
 */
#include "presentation/audio/AmbientSoundController.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(AmbientSoundController);

namespace {
// A starting size, not a limit: a sixth drift at the same time makes StartDisplacement grow the
// list.
constexpr int kInitialDisplacements = 5;
}

// Has to follow Play, since the source's present position becomes the start of the drift.
bool AmbientSoundController::DisplacementData::Initialize(AmbientSound& ambientSound) {
    platform::AudioSource* source = ambientSound.GetAudioCue().MyAudioSource();
    if (source == nullptr)
        return false;
    m_transformToMove = source->transform();
    m_origin = source->transform()->position();
    m_targetPosition =
        m_origin + platform::Random::insideUnitSphere() * ambientSound.DisplacementRadius();
    m_timer.SetTime(platform::Random::Range(ambientSound.DisplacementMinTime(),
                                            ambientSound.DisplacementMaxTime()));
    m_used = true;
    return true;
}

// The position is set before the timer advances. With a duration of 1 and frames of 0.4 the source
// stands at shares 0, 0.4 and 0.8, and LateUpdate's closing step puts it at 1.
void AmbientSoundController::DisplacementData::Step(float deltaTime) {
    // When the transform is gone the timer still runs, so the entry finishes and can be reused.
    if (platform::Transform* moving = m_transformToMove.Get()) {
        const float duration = m_timer.Duration();
        // A duration of zero goes straight to the target instead of dividing by zero.
        const float share =
            duration > 0.0f ? std::clamp(m_timer.GetTime() / duration, 0.0f, 1.0f) : 1.0f;
        moving->SetPosition(m_origin + (m_targetPosition - m_origin) * share);
    }
    m_timer.Update(deltaTime);
}

void AmbientSoundController::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_ambientSounds", m_ambientSounds, false);
    reader.Optional("m_radius", m_radius);
    reader.Optional("m_minTimeToPlaySound", m_minTimeToPlaySound);
    reader.Optional("m_maxTimeToPlaySound", m_maxTimeToPlaySound);
    reader.Optional("m_height", m_height);
}

float AmbientSoundController::RandomInterval() const {
    return platform::Random::Range(m_minTimeToPlaySound, m_maxTimeToPlaySound);
}

void AmbientSoundController::Awake() {
    m_displacementsData.resize(kInitialDisplacements);
    m_weightedRandomGenerator.Initialize(std::span<AmbientSound>(m_ambientSounds), false);
    m_timer.SetTime(RandomInterval());
    m_timerClip.SetTime(0.0f);
}

void AmbientSoundController::Update() {
    if (m_timer.HasFinished())
        PlayOneShot();
    const float delta = platform::Time::deltaTime();
    m_timer.Update(delta);
    m_timerClip.Update(delta);
}

void AmbientSoundController::LateUpdate() {
    const float delta = platform::Time::deltaTime();
    for (size_t i = m_displacementsData.size(); i-- > 0;) {
        DisplacementData& displacement = m_displacementsData[i];
        if (!displacement.Used())
            continue;
        if (displacement.HasFinished()) {
            // The last step fell short of the end: leave the source at the target.
            displacement.Step(0.0f);
            displacement.Recycle();
        } else
            displacement.Step(delta);
    }
}

void AmbientSoundController::PlayOneShot() {
    if (AmbientSound* picked =
            PickAmbientOneShot(m_weightedRandomGenerator, m_currentAmbientSound,
                               !m_timerClip.HasFinished(), m_unlockAllSoundsNextCycle)) {
        // The disc lies flat, its y used as the world's z, and the height is centred on the
        // emitter: a height of 1 gives offsets from -0.5 to 0.5.
        const platform::Vector2 disc = platform::Random::insideUnitCircle();
        const float h = platform::Random::Range(-m_height / 2.0f, m_height / 2.0f);
        const AudioCue* played = picked->Play(
            transform()->position() + platform::Vector3(disc.x * m_radius, h, disc.y * m_radius));
        // A refused play leaves the cue's old source to whoever has it now.
        if (played != nullptr && picked->CanMove())
            StartDisplacement(*picked);
        TakeAmbientOneShot(m_weightedRandomGenerator, m_currentAmbientSound, *picked);
        m_timerClip.SetTime(picked->GetSoundLength());
    }
    // Set even when nothing was picked; otherwise the finished timer would cause a new attempt in
    // every frame.
    m_timer.SetTime(RandomInterval());
}

void AmbientSoundController::StartDisplacement(AmbientSound& sound) {
    for (DisplacementData& displacement : m_displacementsData) {
        if (!displacement.Used()) {
            displacement.Initialize(sound);
            return;
        }
    }
    DisplacementData& added = m_displacementsData.emplace_back();
    added.Initialize(sound);
}

}  // namespace game
