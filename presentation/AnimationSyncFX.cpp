#include "presentation/AnimationSyncFX.h"

#include "camera_hud/CameraShakeController.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"

namespace game {

void AnimationSyncFX::Initialize(float animationLength, DamageGroups damageGroups,
                                 bool isLocalPlayer) {
    m_length = animationLength;
    m_elapsed = 0.0f;
    m_damageGroups = damageGroups;
    m_isLocalPlayer = isLocalPlayer;
    m_played.assign(m_entries.size(), false);
    m_initialized = true;
}

void AnimationSyncFX::Update(const platform::Vector3& soundPosition,
                             const platform::Vector3& fxPosition, float deltaTime) {
    if (!m_initialized) {
        platform::Debug::LogError("[ERROR] Animation sounds should be initialized.");
        return;
    }
    // A zero length counts as played through.
    const float progress = m_length > 0.0f ? m_elapsed / m_length : 1.0f;
    for (size_t i = 0; i < m_entries.size() && i < m_played.size(); ++i) {
        Entry& entry = m_entries[i];
        if (m_played[i] || progress < entry.m_startNormalized)
            continue;
        m_played[i] = true;
        entry.m_audioCue.PlaySound(soundPosition, m_damageGroups, entry.m_hearingIntensity);
        if (!entry.m_effect.empty()) {
            ParticleSystemManager* particles = ParticleSystemManager::Instance();
            platform::GameObject* effect = Prefabs::Get(entry.m_effect);
            if (particles != nullptr && effect != nullptr)
                particles->Play(effect, fxPosition, true);
        }
        if (m_isLocalPlayer) {
            if (CameraShakeController* shake = CameraShakeController::Instance()) {
                if (entry.m_cameraShakeForce > 0.0f)
                    shake->DoImpulse(soundPosition, platform::Vector3(), CameraImpulseType::Hits,
                                     entry.m_cameraShakeForce);
                if (entry.m_closeUp)
                    shake->DoCloseUp();
            }
        }
    }
    m_elapsed += deltaTime;
}

}  // namespace game
