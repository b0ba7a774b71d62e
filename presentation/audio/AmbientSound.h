// The sounds of an area's background: one-shots picked by weight at random
// intervals, without an immediate repeat where the designer asks, and loops
// that cross-fade when the player walks into another area.
#pragma once

#include <vector>

#include "combat/DamageGroups.h"
#include "core/math/WeightedRandomGenerator.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"

namespace platform {
class JsonReader;
}

namespace game {

class AmbientSound : public WeightedRandomData {
public:
    AmbientSound() = default;
    AmbientSound(const AmbientSound&) = default;
    AmbientSound& operator=(const AmbientSound&) = default;

    AudioCue& GetAudioCue() { return m_audioCue; }
    const AudioCue& GetAudioCue() const { return m_audioCue; }
    // False: not picked again while its previous play still sounds.
    bool CanRepeatInCycle() const { return m_canRepeatInCycle; }
    // Drifts while it plays (stand-alone emitters only).
    bool CanMove() const { return m_canMove; }
    float DisplacementRadius() const { return m_displacementRadius; }
    float DisplacementMinTime() const { return m_displacementMinTime; }
    float DisplacementMaxTime() const { return m_displacementMaxTime; }

    // The cue at `position` with the sound's side; its own hearing
    // intensity. The cue when the play was attempted, null when refused.
    AudioCue* Play(const platform::Vector3& position);
    // Seconds of the clip the cue chose last; 0 without one.
    float GetSoundLength() const;
    // Moves the cue's held source, when it has one.
    void UpdatePosition(const platform::Vector3& position);
    // Both cues use one definition.
    bool IsSameCueSO(const AmbientSound& other) const;

    // Fields "m_audioCue" (a cue key), "m_weight", "m_reductionPerRoll",
    // "m_canRepeatInCycle", "m_canMove", "m_sideTag" (a DamageGroups name),
    // "m_displacementRadius", "m_displacementMinTime",
    // "m_displacementMaxTime", all optional.
    bool Deserialize(platform::JsonReader& reader);

    // For sounds set up in code.
    void Set(const AudioCue& cue, float weight, bool canRepeatInCycle, bool canMove = false) {
        m_audioCue = cue;
        m_weight = weight;
        m_canRepeatInCycle = canRepeatInCycle;
        m_canMove = canMove;
    }

private:
    AudioCue m_audioCue;
    bool m_canRepeatInCycle = false;
    bool m_canMove = false;
    DamageGroups m_sideTag = DamageGroups::None;
    float m_displacementRadius = 10.0f;
    float m_displacementMinTime = 1.0f;
    float m_displacementMaxTime = 2.0f;
};

// The one-shot picking the area manager and the stand-alone emitters share.
// A sound that may not follow itself is avoided while `current` still
// sounds; once every sound is avoided nothing is picked now and the next pick
// starts clean (`unlockNextPick`). Null when nothing is picked (a failed
// weighted draw is logged).
AmbientSound* PickAmbientOneShot(WeightedRandomGenerator<AmbientSound>& generator,
                                 AmbientSound* current, bool currentStillSounds,
                                 bool& unlockNextPick);
// After `picked` was played: the sound before it may be picked again, and
// `picked` becomes the current one.
void TakeAmbientOneShot(WeightedRandomGenerator<AmbientSound>& generator, AmbientSound*& current,
                        AmbientSound& picked);

// An area's sounds, held by each ambient trigger and by the world map.
struct AmbientSoundData {
    std::vector<AmbientSound> m_ambientSounds;      // one-shots
    std::vector<AmbientSound> m_loopAmbientSounds;  // loops

    std::vector<AmbientSound>& AmbientSounds() { return m_ambientSounds; }
    std::vector<AmbientSound>& LoopAmbientSounds() { return m_loopAmbientSounds; }

    // Arrays "m_ambientSounds" and "m_loopAmbientSounds" of sounds, optional.
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game
