// The survivor's feet: footsteps become sounds (which creatures hear),
// particles and, by ground type, water or wood variants; deep water slows the
// survivor down; the feet's blob shadows fade with the water depth; rain
// brings splashes around the feet and wets the body. A forced sneak keeps the
// steps quiet during a sneak-attack approach.
#pragma once

#include <string>
#include <vector>

#include "combat/DamageGroups.h"
#include "core/errors/IRecyclable.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "presentation/AudioCue.h"
#include "presentation/world/GroundTypeComponent.h"

namespace platform {
class GameObject;
class ParticleSystem;
}  // namespace platform

namespace game {

class BlobShadowFoot;
class GroundRaycaster;
class HumanControllerMovementSpeed;
class InstantiatePlayerHelper;
class Survivor;

class FeetController : public platform::Component, public IRecyclable {
public:
    static constexpr const char* ACTOR_STAT_MODIFIER_ID = "FeetController";
    static constexpr int INVENTORY_LAYER = 20;
    static constexpr float MIN_WATER_DEPTH_FOR_SLOW = 0.075f;
    static constexpr float MIN_STEP_DT = 0.15f;
    static constexpr const char* WETNESS = "_Blend";

    // Floor flags set by the scene's water and wood trigger volumes.
    bool IsOverWater() const { return m_isOverWater; }
    bool IsOverWood() const { return m_isOverWood; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    void SetIsLocalPlayer(bool isLocalPlayer) { m_isLocalPlayer = isLocalPlayer; }
    const std::vector<platform::Ref<BlobShadowFoot>>& Feet() const { return m_feet; }
    // The water depth at the feet: the raycaster's, or minus the object's
    // height without one.
    float SubMerged() const;
    // The ground as last checked and as last applied.
    GroundType State() const { return m_state; }
    bool IsDeepWater() const { return m_isDeepWater; }
    float RainDensity() const { return m_rainDensity; }
    float PlayerWetness() const { return m_playerWetness; }

    // Shows or hides the walk grass particles (hidden during a damage with
    // movement).
    void ToggleWalkMoveParticles(bool toggle);
    // While set, every step is a sneaking one.
    void ToggleForceSneakMode(bool toggle) { m_forceSneakMode = toggle; }
    bool ForceSneakMode() const { return m_forceSneakMode; }

    // Ground states, floor flags, rain and wetness, the force check and the
    // forced sneak cleared; the shadow alpha back to 0.75; the water
    // slow-down removed.
    void Recycle(bool recycleAll) override;

    // A foot's step: plays it, then emits the step dust at the foot unless in
    // water.
    void FootstepCallback(float stepHeight, BlobShadowFoot* foot);
    // "Footstep" or "Step" clip events play a step, unless a foot reported
    // one less than 0.15 s before.
    void OnAnimationEvent(const std::string& type);

    // Fields: "m_feet" (paths of the feet below this object), the cues
    // "m_overWaterAudioCue", "m_overWoodAudioCue", "m_regularAudioCue",
    // "m_sneakAudioCue", "m_sneakWaterAudioCue", "m_defaultStepParticlesPrefab"
    // (a template id), the effect paths "m_walkMoveGrassParticlesInstance",
    // "m_defaultMovementParticles", "m_waterMovementParticles", "m_waterSplash",
    // "m_rainSplashes" (a list), "m_rainFadeIn", "m_rainFadeOut",
    // "m_wetnessFac", "m_wetFadeIn", "m_wetFadeOut", "m_waterSpeedModifier".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Floor flags, written by the level's water and wood trigger volumes.
    bool m_isOverWater = false;
    bool m_isOverWood = false;

private:
    void GroundCheck();
    void ApplyState(GroundType state);
    void DeepWaterCheck();
    void RainUpdate(float dt);
    void PlayStep();
    platform::ParticleSystem* Effect(const std::string& path) const;

    // Settings.
    std::vector<platform::Ref<BlobShadowFoot>> m_feet;
    AudioCue m_overWaterAudioCue;
    AudioCue m_overWoodAudioCue;
    AudioCue m_regularAudioCue;
    AudioCue m_sneakAudioCue;
    AudioCue m_sneakWaterAudioCue;
    platform::Ref<platform::GameObject> m_defaultStepParticlesPrefab;
    platform::Ref<platform::GameObject> m_walkMoveGrassParticlesInstance;
    platform::Ref<platform::ParticleSystem> m_defaultMovementParticles;
    platform::Ref<platform::ParticleSystem> m_waterMovementParticles;
    platform::Ref<platform::ParticleSystem> m_waterSplash;
    std::vector<platform::Ref<platform::ParticleSystem>> m_rainSplashes;
    float m_rainFadeIn = 0.75f;
    float m_rainFadeOut = 1.5f;
    float m_wetnessFac = 0.25f;
    float m_wetFadeIn = 4.0f;
    float m_wetFadeOut = 10.0f;
    platform::Ref<GroundRaycaster> m_raycaster;
    platform::Ref<HumanControllerMovementSpeed> m_humanControllerMovementSpeed;
    float m_waterSpeedModifier = 0.75f;

    // Serialized paths, resolved on Awake.
    std::vector<std::string> m_feetPaths;
    std::string m_stepPrefabId;
    std::string m_walkGrassPath, m_defaultMovementPath, m_waterMovementPath, m_waterSplashPath;
    std::vector<std::string> m_rainSplashPaths;

    // State.
    bool m_isLocalPlayer = false;
    bool m_forceSneakMode = false;
    GroundType m_state = GroundType::Default;
    GroundType m_lastState = GroundType::Default;
    bool m_rainSplashesPlaying = false;
    bool m_hasRaycaster = false;
    // The model builder whose merged mesh gets wet; none for a survivor
    // that is its own model.
    platform::Ref<InstantiatePlayerHelper> m_playerHelper;
    bool m_hasPlayerHelper = false;
    float m_rainDensity = 0.0f;
    float m_blobShadowAlpha = 0.75f;
    float m_playerWetness = 0.0f;
    float m_lastWetnessSet = 0.0f;
    float m_lastRateSet = 0.0f;
    double m_nextForceCheck = 0.0;
    double m_lastStep = -1.0e9;
    DamageGroups m_damageGroup = DamageGroups::None;
    bool m_stopForceParticles = false;
    std::vector<float> m_emissionRates;  // base rate of each rain splash
    platform::Ref<Survivor> m_survivor;
    bool m_isDeepWater = false;
    std::vector<platform::ScopedConnection> m_connections;
};

}  // namespace game
