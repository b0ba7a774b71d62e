// The scene's background sound: the current area's loops, cross-faded when
// the player walks into another area, and its one-shots, picked by weight at
// random intervals and played at the manager's own position. Trigger volumes
// make their area current.
#pragma once

#include <vector>

#include "core/math/WeightedRandomGenerator.h"
#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/SoundManager.h"
#include "presentation/audio/AmbientSound.h"

namespace game {

class AmbientSoundManager : public platform::Component {
public:
    // The registered manager; null when none is.
    static AmbientSoundManager* Instance() { return s_instance.Get(); }

    // Makes an area current: its loops fade in over the old ones, which
    // fade out, and its one-shots start. The area that is current already
    // changes nothing. The manager plays copies of the area's sounds.
    void AddNewAmbientSounds(const AmbientSoundData& ambientSoundData);
    // Silences everything and forgets the area, so the same area may start
    // again later.
    void Stop();
    void Recycle(bool /*recycleAll*/) { Stop(); }

    bool SoundsStopped() const { return m_soundsStopped; }
    // The area last made current; null while stopped. For comparison only.
    const AmbientSoundData* CurrentAmbientSoundTrigger() const {
        return m_currentAmbientSoundTrigger;
    }
    const std::vector<AmbientSound>& LoopAmbientSounds() const { return m_loopAmbientSounds; }
    // The one-shot picked last; null before one.
    const AmbientSound* CurrentAmbientSound() const { return m_currentAmbientSound; }

    float MinTimeToPlaySound() const { return m_minTimeToPlaySound; }
    float MaxTimeToPlaySound() const { return m_maxTimeToPlaySound; }
    void SetTimeToPlaySound(float min, float max) {
        m_minTimeToPlaySound = min;
        m_maxTimeToPlaySound = max;
    }
    AudioFade& LoopSoundFadeIn() { return m_loopSoundFadeIn; }
    AudioFade& LoopSoundFadeOut() { return m_loopSoundFadeOut; }

    // Fields "m_minTimeToPlaySound", "m_maxTimeToPlaySound",
    // "m_loopSoundFadeIn" and "m_loopSoundFadeOut" ({ "m_time",
    // "m_fadeCurve" }), all optional.
    void Deserialize(platform::JsonReader& reader) override;

    // Registers this manager; a second one destroys itself.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayOneShot();
    void FadeOutLoops();
    float RandomInterval() const;

    float m_minTimeToPlaySound = 2.0f;
    float m_maxTimeToPlaySound = 5.0f;
    AudioFade m_loopSoundFadeIn;
    AudioFade m_loopSoundFadeOut;
    const AmbientSoundData* m_currentAmbientSoundTrigger = nullptr;  // identity only
    // The current area's one-shots, owned here: the picker holds them by
    // address.
    std::vector<AmbientSound> m_ambientSounds;
    AmbientSound* m_currentAmbientSound = nullptr;  // one of m_ambientSounds
    bool m_unlockAllSoundsNextCycle = false;
    bool m_soundsStopped = true;
    std::vector<AmbientSound> m_loopAmbientSounds;
    Timer m_timer;
    Timer m_timerClip;
    WeightedRandomGenerator<AmbientSound> m_weightedRandomGenerator;

    static inline platform::Ref<AmbientSoundManager> s_instance;
};

// A volume that makes its area current when the main local player's
// survivor walks in; walking out changes nothing.
class AmbientSoundTrigger : public platform::Component {
public:
    AmbientSoundData& GetAmbientSoundData() { return m_ambientSoundData; }

    // Field "m_ambientSoundData" ({ "m_ambientSounds", "m_loopAmbientSounds" }).
    void Deserialize(platform::JsonReader& reader) override;
    void OnTriggerEnter(platform::Collider* other) override;

private:
    AmbientSoundData m_ambientSoundData;
};

}  // namespace game
