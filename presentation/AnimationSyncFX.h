// Sounds, particle bursts, camera shakes and close-ups tied to fixed
// fractions of one animation (a takedown, a critical need): the sequence step
// that plays the animation starts it with the animation's length and
// advances it every frame with its own delta time; each entry plays once,
// in array order, when the animation's progress reaches it.
#pragma once

#include <string>
#include <vector>

#include "combat/DamageGroups.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"

namespace game {

class AnimationSyncFX {
public:
    struct SyncFxData {
        AudioCue m_audioCue;
        // A template id of the particle effect; none when empty.
        std::string m_particlesFX;
        // The fraction of the animation (0 to 1) at which the entry fires.
        float m_normalizedStart = 0.0f;
        // The sound is a noise the creatures hear, at m_soundIntensity.
        bool m_doPhysicsSound = false;
        HearingIntensities m_soundIntensity = HearingIntensities::None;
        // A hit impulse of this magnitude at the sound; none at 0.
        float m_cameraShakeForce = 0.0f;
        // The hit close-up, for the local player only.
        bool m_doCameraCloseUp = false;
        // Fired in the current run.
        bool SoundPlayed = false;

        float NormalizedStart() const { return m_normalizedStart; }
        void Play(const platform::Vector3& position, DamageGroups damageGroups,
                  const platform::Vector3& fxPosition, bool isLocalPlayer);
    };

    std::vector<SyncFxData>& SyncFxDataList() { return m_syncFxData; }
    bool Initialized() const { return m_initialized; }
    int SoundPlayedCount() const { return m_soundPlayedCount; }

    // Restarts with the animation's length and clears the fired marks.
    void Initialize(float animationLength, DamageGroups damageGroups, bool isLocalPlayer);
    // Fires every entry whose start the progress has reached, once each,
    // then advances by deltaTime; once all have fired it does nothing. Logs
    // before Initialize. A zero length counts as played through.
    void Update(const platform::Vector3& soundPosition, const platform::Vector3& fxPosition,
                float deltaTime);

private:
    std::vector<SyncFxData> m_syncFxData;
    Timer m_timer;
    int m_soundPlayedCount = 0;
    bool m_isLocalPlayer = false;
    DamageGroups m_damageGroups = DamageGroups::None;
    bool m_initialized = false;
};

}  // namespace game
