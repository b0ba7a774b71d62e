// Test-scene components for animation mechanisms one at a time: hand and
// look-at goals, aim IK blending for a bow, root motion along a path, a run
// cycle with footsteps, NPC animations and looks, and an NPC whose AI is
// switched off for a scene.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"

namespace platform {
class AimIK;
class AudioClip;
class AudioSource;
class RichAI;
}  // namespace platform

namespace game {

class BlobShadowFoot;
class InitBootstrap;
class NPCBrain;
class PostProcessingSettings;
class ZombieVisualPresetSO;

// Hand and look-at goals of one side of the rig, recorded each frame after
// the animation.
class IKControlSide : public platform::Component {
public:
    void Start() override;
    void LateUpdate() override;
    // The IK pass: full weights toward the set objects, or none at all.
    void OnAnimatorIK();

    void SetIkActive(bool active) { m_ikActive = active; }
    bool IkActive() const { return m_ikActive; }
    void SetHandObject(platform::Transform* hand) { m_handObj = hand; }
    void SetLookObject(platform::Transform* look) { m_lookObj = look; }

protected:
    explicit IKControlSide(platform::AvatarIKGoal goal) : m_goal(goal) {}

private:
    platform::AvatarIKGoal m_goal;
    platform::Ref<platform::Animator> m_animator;
    bool m_ikActive = false;
    platform::Ref<platform::Transform> m_handObj;
    platform::Ref<platform::Transform> m_lookObj;
};

class IKControlLeft : public IKControlSide {
public:
    IKControlLeft() : IKControlSide(platform::AvatarIKGoal::LeftHand) {}
};

class IKControlRight : public IKControlSide {
public:
    IKControlRight() : IKControlSide(platform::AvatarIKGoal::RightHand) {}
};

// Plays NPC animations and the fur effect from buttons.
class NPCAnimTest : public platform::Component {
public:
    void Start() override;
    void PlayAnim(const std::string& str);
    void Stop(bool state);
    void Walk(bool state);
    void Run(bool state);
    void FurOff(bool state);
    void FurClip(bool state);
    void FurAlpha(bool state);
    void OnBackButton();

    void SetBrain(NPCBrain* brain);
    void SetSettings(PostProcessingSettings* settings);
    platform::Animator* Anim() const { return m_anim.Get(); }

private:
    // The set brain when active, else the scene's first; the set settings,
    // else the scene's first; the brain's animator.
    void FindTargets();
    void SetMotion(bool moving, float velocity);
    void SetFur(bool on, bool alphaNoDepth);

    int MOVING = platform::Animator::StringToHash("Moving");
    int VELOCITY = platform::Animator::StringToHash("ZVelocity");
    platform::Ref<NPCBrain> m_brain;
    platform::Ref<platform::Animator> m_anim;
    platform::Ref<PostProcessingSettings> m_settings;
};

// Draws the aim solver's axes in the editor; nothing to draw headless.
class DebugDrawIK : public platform::Component {
public:
    void Update() override {}
};

// Walks by root motion along a path to where the pointer clicks: the agent
// proposes each step, the animation's forward motion caps it.
class RootMotionTest : public platform::Component, public platform::IAnimatorMoveReceiver {
public:
    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;
    void FixedUpdate() override;

    float AccumulatedSpeed() const { return m_accumulatedSpeed; }

private:
    platform::Ref<platform::RichAI> m_richAi;
    platform::Ref<platform::Animator> m_animator;
    float m_accumulatedSpeed = 0.0f;
};

// Blends a bow's aim IK in and out with an animator layer.
class TestIK : public platform::Component {
public:
    void Start() override;
    void Update() override;
    // After animation: the solver's aim and pole axes.
    void LateUpdate() override;

    void Reload();
    void ToggleAim();
    void ToggleAimCrossfade();
    void ToggleLayer(bool option) { m_layerEnabled = option; }

    // "animationTime", "timeToToggleLayer", "ikOnWhileReloading",
    // "manualSetPoleWeight", "timePoleWeightOn", "timePoleWeightOff",
    // "angleToFix", "axisToFix", "forceUseCustomAxis", "forceUseCustomPole",
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetBoneReference(platform::Transform* bone) { m_boneReference = bone; }
    void SetIkOnWhileReloading(bool on) { m_ikOnWhileReloading = on; }
    void SetManualSetPoleWeight(bool manual) { m_manualSetPoleWeight = manual; }
    void SetForceCustom(bool axis, bool pole) {
        m_forceUseCustomAxis = axis;
        m_forceUseCustomPole = pole;
    }
    void SetFix(float angle, const platform::Vector3& axis) {
        m_angleToFix = angle;
        m_axisToFix = axis;
    }
    float CurrentLayerWeight() const { return m_currentLayerWeight; }
    float CurrentPoleWeight() const { return m_currentPoleWeight; }
    float AimAxisSelector() const { return m_aimAxisSelector; }
    bool Aiming() const { return m_aiming; }
    bool LayerEnabled() const { return m_layerEnabled; }

private:
    platform::Ref<platform::Transform> m_boneReference;
    float m_animationTime = 1.0f;
    float m_timeToToggleLayer = 0.25f;
    bool m_ikOnWhileReloading = true;
    bool m_manualSetPoleWeight = false;
    float m_timePoleWeightOn = 0.5f;
    float m_timePoleWeightOff = 0.1f;
    float m_angleToFix = 0.0f;
    platform::Vector3 m_axisToFix{-1.0f, 0.0f, 0.0f};
    bool m_forceUseCustomAxis = false;
    bool m_forceUseCustomPole = false;
    float m_time = 0.0f;
    bool m_onAnimation = false;
    bool m_layerEnabled = false;
    platform::Ref<platform::AimIK> m_aimIk;
    platform::Ref<platform::Animator> m_animator;
    float m_aimAxisSelector = 1.0f;
    bool m_aiming = false;
    float m_currentLayerWeight = 0.0f;
    float m_currentPoleWeight = 0.0f;
};

// Dresses test zombies in random looks from a preset table and starts their
// idles at random points.
class ZombieVariationTestecr : public platform::Component {
public:
    static constexpr int MAX_SEED = 9998;

    void Start() override;

    // "preset" (a definition key), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetZombies(const std::vector<platform::GameObject*>& zombies);
    void SetPreset(const ZombieVisualPresetSO* preset) { m_preset = preset; }

private:
    std::vector<platform::Ref<platform::GameObject>> m_zombies;
    const ZombieVisualPresetSO* m_preset = nullptr;  // shared definition, not owned
};

// A run cycle that eases in and out, with footsteps from the blob-shadow feet.
class AnimRunTest : public platform::Component {
public:
    static constexpr float RUN_RATE = 3.0f;
    static constexpr float STOP_RATE = 8.0f;
    static constexpr float STOPPED_SPEED = 0.05f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ToggleRun();
    void Reset();
    // Plays the footstep louder for higher steps.
    void OnFootstep(float stepHeight, BlobShadowFoot* foot);

    // "m_footstepSound" (a clip key), "m_playOnAwake", optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetFootstepSound(const platform::AudioClip* clip) { m_footstepSound = clip; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    bool IsRunning() const { return m_isRunning; }
    float Speed() const { return m_speed; }

private:
    const platform::AudioClip* m_footstepSound = nullptr;  // shared asset, not owned
    bool m_playOnAwake = false;
    platform::Ref<platform::AudioSource> m_audioSource;
    platform::Ref<platform::Animator> m_anim;
    platform::Vector3 m_startPos;
    bool m_isRunning = false;
    float m_speed = 0.0f;
    std::vector<platform::Ref<BlobShadowFoot>> m_feet;
};

// Switches an NPC's AI off (or on) for a test scene once it is set up, and
// keeps it so.
class TontificadorNPC : public platform::Component {
public:
    void Start() override;

    // "m_tontificar", optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetTontificar(bool value) { m_tontificar = value; }

private:
    platform::Routine Apply();

    bool m_tontificar = true;
    platform::Ref<NPCBrain> m_npcBrain;
    platform::Ref<InitBootstrap> m_initBootstrap;
};

}  // namespace game
