// Sounds, effects and camera shakes tied to fixed fractions of one animation
// (a takedown, a finishing blow): its owner starts it with the animation's
// length and advances it each frame; each entry plays once when the
// animation's progress reaches it.
#pragma once

#include <string>
#include <vector>

#include "combat/DamageGroups.h"
#include "platform/math/Vector3.h"
#include "presentation/AudioCue.h"

namespace game {

class AnimationSyncFX {
public:
    struct Entry {
        AudioCue m_audioCue;
        // A template id of the effect object; none when empty.
        std::string m_effect;
        // The fraction of the animation at which the entry plays.
        float m_startNormalized = 0.0f;
        // Carried for the physics-material sound of the surface.
        bool m_physicsSound = false;
        // Replaces the cue's own hearing intensity unless None.
        HearingIntensities m_hearingIntensity = HearingIntensities::None;
        // A hit impulse of this force at the sound; none at 0. Only for the
        // local player.
        float m_cameraShakeForce = 0.0f;
        // The follow camera's close-up; only for the local player.
        bool m_closeUp = false;
    };

    std::vector<Entry>& Entries() { return m_entries; }
    bool Initialized() const { return m_initialized; }

    // Restarts with the animation's length and clears the played marks.
    void Initialize(float animationLength, DamageGroups damageGroups, bool isLocalPlayer);
    // Plays every entry whose fraction the progress has reached, once each,
    // then advances by deltaTime. Logs before Initialize.
    void Update(const platform::Vector3& soundPosition, const platform::Vector3& fxPosition,
                float deltaTime);

private:
    std::vector<Entry> m_entries;
    std::vector<bool> m_played;
    float m_length = 0.0f;
    float m_elapsed = 0.0f;
    DamageGroups m_damageGroups = DamageGroups::None;
    bool m_isLocalPlayer = false;
    bool m_initialized = false;
};

}  // namespace game
