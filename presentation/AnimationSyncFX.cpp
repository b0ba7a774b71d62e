/*
 * Plays timed sound, particle and camera entries against one animation's progress. Initialize
 * starts the timer and clears the marks, then each Update fires the entries that are due through
 * Play and advances the timer. The count of fired entries lets Update stop early once it matches
 * the list size.
 */
#include "presentation/AnimationSyncFX.h"

#include "camera_hud/CameraShakeController.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace game {

void AnimationSyncFX::SyncFxData::Play(const platform::Vector3& position, DamageGroups damageGroups,
                                       const platform::Vector3& fxPosition, bool isLocalPlayer) {
    // Passing None as the intensity means no override, so PlaySound falls back on the cue's own
    // hearing intensity, with no side attached.
    if (m_doPhysicsSound)
        m_audioCue.PlaySound(position, damageGroups, m_soundIntensity);
    else
        m_audioCue.PlaySound(position, DamageGroups::None, HearingIntensities::None);
    if (!m_particlesFX.empty()) {
        platform::GameObject* effect = Prefabs::Get(m_particlesFX);
        ParticleSystemManager* particles =
            effect != nullptr ? ParticleSystemManager::Instance() : nullptr;
        if (particles != nullptr)
            particles->Emit(effect, fxPosition, effect->transform()->rotation().eulerAngles(),
                            true);
    }
    if (m_cameraShakeForce > 0.0f || (isLocalPlayer && m_doCameraCloseUp)) {
        if (CameraShakeController* shake = CameraShakeController::Instance()) {
            if (m_cameraShakeForce > 0.0f)
                shake->DoImpulse(position, platform::Vector3::up(), CameraImpulseType::Hits,
                                 m_cameraShakeForce);
            if (isLocalPlayer && m_doCameraCloseUp)
                shake->DoCloseUp();
        }
    }
}

void AnimationSyncFX::Initialize(float animationLength, DamageGroups damageGroups,
                                 bool isLocalPlayer) {
    m_timer.SetTime(animationLength);
    // The count and the marks must be cleared together: a stale count would make Update return
    // before it looks at the entries.
    m_soundPlayedCount = 0;
    for (SyncFxData& entry : m_syncFxData)
        entry.SoundPlayed = false;
    m_damageGroups = damageGroups;
    m_isLocalPlayer = isLocalPlayer;
    m_initialized = true;
}

void AnimationSyncFX::Update(const platform::Vector3& soundPosition,
                             const platform::Vector3& fxPosition, float deltaTime) {
    if (!m_initialized) {
        platform::Debug::LogError("[ERROR] Animation sounds should be initialized.");
        return;
    }
    if (m_soundPlayedCount >= static_cast<int>(m_syncFxData.size()))
        return;
    // A zero length would make the progress NaN and fire nothing.
    const float progress = m_timer.Duration() > 0.0f ? m_timer.GetProgress() : 1.0f;
    for (SyncFxData& entry : m_syncFxData) {
        if (entry.SoundPlayed || progress < entry.m_normalizedStart)
            continue;
        entry.Play(soundPosition, m_damageGroups, fxPosition, m_isLocalPlayer);
        entry.SoundPlayed = true;
        ++m_soundPlayedCount;
    }
    // Advancing last lets an entry at 0 fire on the first call. For a 1 s animation updated by 0.5
    // s, progress is seen as 0, 0.5 and 1, so an entry at 1 needs the third call.
    m_timer.Update(deltaTime);
}

}  // namespace game
