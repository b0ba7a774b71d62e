// Small components that start, stop, pause, cull and clean up particle
// effects on their own: random bursts near the player, the level-up camera
// shake, effects that remove their object once dead, scenery particles that
// freeze after a moment or sleep while the camera looks away.
#pragma once

#include <string>
#include <vector>

#include "camera_hud/CameraShakeController.h"
#include "core/errors/IRecyclable.h"
#include "core/grid/GridEntity.h"
#include "core/timing/Timer.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/CullingGroup.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticle.h"
#include "presentation/AudioCue.h"

namespace platform {
class Routine;
}

namespace game {

// Random bursts of particles and sound while the local player is near: the
// first 1 to 5 s after it comes, each 0.5 to 1 s long; leaving stops it.
class BurstParticlesAndSound : public GridEntity {
public:
    void OnEnterNearZone(IGridEntity* owner) override;
    void OnExitNearZone(IGridEntity* owner) override;
    void Play();
    void Stop();
    // Draws the time of the next burst.
    void GetNextBurst();

    bool IsNear() const { return m_isNear; }
    bool IsPlaying() const { return m_isPlaying; }
    float NextBurst() const { return m_nextBurst; }
    float StopAt() const { return m_stopAt; }
    // Call before it starts.
    void SetParts(platform::ParticleSystem* particles, const AudioCueSO* cue,
                  platform::AudioSource* extraSource);

    // Its grid fields, "m_particleSystem" (a path below this object; this
    // object's system when empty), "m_audioCue" (a cue definition),
    // "m_audioSource" (a path), "m_minTimeBetweenBursts",
    // "m_maxTimeBetweenBursts", "m_minDuration", "m_maxDuration".
    void Deserialize(platform::JsonReader& reader) override;
    void Update() override;

protected:
    void CacheComponents() override;

private:
    bool IsLocalPlayer(IGridEntity* owner) const;

    platform::Ref<platform::ParticleSystem> m_particleSystem;
    std::string m_particleSystemPath;
    AudioCue m_audioCue;
    platform::Ref<platform::AudioSource> m_audioSource;
    std::string m_audioSourcePath;
    float m_minTimeBetweenBursts = 1.0f;
    float m_maxTimeBetweenBursts = 5.0f;
    float m_minDuration = 0.5f;
    float m_maxDuration = 1.0f;
    bool m_isNear = false;
    bool m_isPlaying = false;
    float m_nextBurst = 0.0f;
    float m_stopAt = 0.0f;
};

// A particle effect that shakes the camera once, a moment after it plays
// (the survivor's level-up).
class ParticleShakeCamera : public platform::Component, public IRecyclable {
public:
    void Play(const platform::Vector3& position, const platform::Vector3& direction,
              CameraImpulseType cameraImpulseType, float force);
    void Recycle(bool recycleAll) override;
    bool ShakeApplied() const { return m_shakeApplied; }
    void SetDelay(float delay) { m_delay = delay; }

    // "m_particleSystem" (a path; this object's system when empty),
    // "m_delay", "m_cameraImpulseType", "m_shakeForce".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;

private:
    platform::Ref<platform::ParticleSystem> m_particleSystem;
    std::string m_particleSystemPath;
    float m_delay = 0.0f;
    CameraImpulseType m_cameraImpulseType = CameraImpulseType::Explosion;
    platform::Vector3 m_position;
    platform::Vector3 m_direction = platform::Vector3::up();
    float m_shakeForce = 1.0f;
    bool m_shakeApplied = true;
    Timer m_timer;
};

// Removes its object once its particle system is dead, checking every second.
class ParticleDestroySentinel : public platform::Component {
public:
    static constexpr float CHECK_STATUS_EACH_SECONDS = 1.0f;
    void Start() override;

private:
    platform::Routine CheckStatus();
    platform::Ref<platform::ParticleSystem> m_particleSystem;
};

// Removes its object in the first frame its particle system is dead.
class AutoDestroyParticleSystem : public platform::Component {
public:
    void Awake() override;
    void Update() override;

private:
    platform::Ref<platform::ParticleSystem> m_particleSystem;
};

// Freezes a scenery effect a moment after it is enabled.
class ScenarioParticlePauser : public platform::Component {
public:
    void SetTimeToPause(float seconds) { m_timeToPause = seconds; }

    // "m_particleSystem" (a path; this object's system when empty),
    // "m_timeToPause".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    platform::Ref<platform::ParticleSystem> m_particleSystem;
    std::string m_particleSystemPath;
    float m_timeToPause = 1.0f;
    float m_currentTime = 0.0f;
};

// Sizes a particle effect drawn in the interface to the rectangle it
// decorates, once, when it is made: its scale grows with the rectangle's
// height over the height the effect was authored at.
class AutoScaleParticleUI : public platform::Component {
public:
    // Call before the object wakes.
    void SetBase(platform::RectTransform* baseRectTransform, float heightBase) {
        m_baseRectTransform = baseRectTransform;
        m_heightBase = heightBase;
    }

    // "m_baseRectTransform" (a path below the root of this object's
    // hierarchy), "m_heightBase" (default 1).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    platform::Ref<platform::RectTransform> m_baseRectTransform;
    std::string m_baseRectTransformPath;
    float m_heightBase = 1.0f;
};

// Pauses an effect and hides its renderers while the main camera cannot see
// a sphere around where it was set up (the sphere does not follow it).
class CustomParticleCulling : public platform::Component {
public:
    bool IsVisible() const { return m_isVisible; }

    // "m_cullingRadius", "m_offset", "m_particleSystem" (a path; this
    // object's system when empty).
    void Deserialize(platform::JsonReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Setup();
    void OnStateChanged(const platform::CullingGroupEvent& event);

    float m_cullingRadius = 2.0f;
    platform::Vector3 m_offset;
    platform::Ref<platform::ParticleSystem> m_particleSystem;
    std::string m_particleSystemPath;
    bool m_isSetup = false;
    bool m_isVisible = false;
    platform::CullingGroup m_cullingGroup;
    std::vector<platform::Ref<platform::Renderer>> m_particleRenderers;
};

}  // namespace game
