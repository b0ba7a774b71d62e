// A stand-alone emitter in the world: weighted one-shots at random points
// around it, at random intervals, some drifting in a straight line while
// they play. It runs by itself for its object's lifetime.
#pragma once

#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/audio/AmbientSound.h"

namespace platform {
class Transform;
}

namespace game {

class AmbientSoundController : public platform::Component {
public:
    // One drifting sound: its source moves from where it started towards a
    // point within the sound's drift radius, and stays there.
    class DisplacementData {
    public:
        // Takes the sound's cue source; false (unused) when it holds none.
        bool Initialize(AmbientSound& ambientSound);
        // Moves the source to its share of the way, then advances the timer.
        void Step(float deltaTime);
        bool HasFinished() const { return m_timer.HasFinished(); }
        void Recycle() { m_used = false; }
        bool Used() const { return m_used; }
        const platform::Vector3& TargetPosition() const { return m_targetPosition; }
        const platform::Vector3& Origin() const { return m_origin; }
        float Duration() const { return m_timer.Duration(); }

    private:
        platform::Ref<platform::Transform> m_transformToMove;
        platform::Vector3 m_targetPosition;
        platform::Vector3 m_origin;
        Timer m_timer;
        bool m_used = false;
    };

    std::vector<AmbientSound>& AmbientSounds() { return m_ambientSounds; }
    const std::vector<DisplacementData>& DisplacementsData() const { return m_displacementsData; }
    void SetRadius(float radius, float height) {
        m_radius = radius;
        m_height = height;
    }
    void SetTimeToPlaySound(float min, float max) {
        m_minTimeToPlaySound = min;
        m_maxTimeToPlaySound = max;
    }

    // Fields "m_ambientSounds" (sounds), "m_radius", "m_minTimeToPlaySound",
    // "m_maxTimeToPlaySound", "m_height", all optional.
    void Deserialize(platform::JsonReader& reader) override;

    void Awake() override;
    void Update() override;
    // Steps the drifting sounds after every other component's frame.
    void LateUpdate() override;

private:
    void PlayOneShot();
    void StartDisplacement(AmbientSound& sound);
    float RandomInterval() const;

    std::vector<AmbientSound> m_ambientSounds;
    float m_radius = 5.0f;
    float m_minTimeToPlaySound = 2.0f;
    float m_maxTimeToPlaySound = 5.0f;
    float m_height = 1.0f;
    AmbientSound* m_currentAmbientSound = nullptr;  // one of m_ambientSounds
    // A pick found every sound avoided: the next one clears the flags, so
    // that a single sound that cannot repeat does not silence the emitter
    // for good.
    bool m_unlockAllSoundsNextCycle = false;
    Timer m_timer;
    Timer m_timerClip;
    std::vector<DisplacementData> m_displacementsData;
    WeightedRandomGenerator<AmbientSound> m_weightedRandomGenerator;
};

}  // namespace game
