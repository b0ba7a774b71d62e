// The actions some ranged weapons run between shots: the bow's release, the
// shotgun's pump and the sniper rifle's bolt. Each is the weapon's post-shoot
// controller (a component on the weapon object); the player's post-shoot step
// starts it after a shot or a reload and waits while it runs.
#pragma once

#include <string>

#include "combat/RangedWeapon.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/AudioCue.h"

namespace platform {
class Transform;
}

namespace game {

class HumanAnimatorHelper;
class RangedWeaponReloadSoundController;
class ToggleAimIK;
class ToggleGrabWeaponIK;

// The bow's release: the holder's shoot state plays on the upper body with
// the aim held still until the state (or MAX_TIME_SHOOTING) has run.
class BowShootReleaseController : public platform::Component, public IPostShootStateController {
public:
    static constexpr const char* SHOOTING_ANIMATION_TAG = "Shoot";
    static constexpr float MAX_TIME_SHOOTING = 5.0f;

    void Awake() override;
    void Update() override;

    // Needs the holder's animator helper and aim toggle; returns 1 s, or 0
    // (and nothing runs) without them.
    float StartPostShootAction(bool useDelay, RangedWeapon* rangeWeapon,
                               bool cameFromReload) override;
    void ForceStop() override;
    bool IsRunning() const override { return enabled(); }
    bool AutoShootAfterPostShootStateIfTriggerIsPressed() const override { return false; }

    const Timer& ShootingTimer() const { return m_shootingTimer; }

    // Fields: "m_postShootStateName", "m_normalizedAnimationEndOffset".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void End();

    std::string m_postShootStateName;
    float m_normalizedAnimationEndOffset = 1.0f;
    Timer m_shootingTimer;
    platform::Ref<HumanAnimatorHelper> m_humanAnimatorHelper;
    platform::Ref<ToggleAimIK> m_aimIk;
    bool m_stateTimeSet = false;
};

// The pump-action shotgun: after an optional delay the left-hand anchor is
// pulled back along the pump and pushed home, with the pump sound, and the
// spent shell's particles after a shot.
class PumpShotgunController : public platform::Component, public IPostShootStateController {
public:
    enum class MovingState : int32_t { None = 0, PullMov = 1, PushMov = 2 };

    void Awake() override;
    void Update() override;

    // Returns the delay (when used) plus the pull and push time.
    float StartPostShootAction(bool useDelay, RangedWeapon* rangeWeapon,
                               bool cameFromReload) override;
    void ForceStop() override;
    bool IsRunning() const override { return m_movingState != MovingState::None; }
    bool AutoShootAfterPostShootStateIfTriggerIsPressed() const override { return true; }

    MovingState CurrentMovingState() const { return m_movingState; }
    platform::Transform* LeftHandAnchor() const { return m_leftHandAnchor.Get(); }
    platform::Vector3 OriginalPosition() const { return m_originalPosition; }
    bool HasEmittedParticles() const { return m_hasEmittedParticles; }

    // Fields: "m_leftHandAnchor" and "m_particleEmissionTransform" (paths
    // below this object, "." for itself), "m_localMovementAxis",
    // "m_distance", "m_totalPumpMovingTime", "m_pumpSound",
    // "m_delayBeforePumpInSeconds", "m_particles" (an effect template),
    // "m_normalizedTimeToEmitParticles".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void StartPump();
    void Finish();

    std::string m_leftHandAnchorPath;
    platform::Ref<platform::Transform> m_leftHandAnchor;
    platform::Vector3 m_localMovementAxis{1.0f, 0.0f, 0.0f};
    float m_distance = 0.2f;
    float m_totalPumpMovingTime = 0.3f;
    AudioCue m_pumpSound;
    float m_delayBeforePumpInSeconds = 0.25f;
    std::string m_particles;
    std::string m_particleEmissionTransformPath;
    platform::Ref<platform::Transform> m_particleEmissionTransform;
    float m_normalizedTimeToEmitParticles = 0.0f;
    Timer m_animationTimer;
    Timer m_delayTimer;
    platform::Vector3 m_originalPosition;
    MovingState m_movingState = MovingState::None;
    platform::Vector3 m_targetPosition;
    platform::Vector3 m_startPosition;
    bool m_soundPlayed = false;
    bool m_cameFromReload = false;
    bool m_hasEmittedParticles = false;
};

// The sniper rifle's bolt: the holder's bolt state plays at m_speed with
// the aim held still, the bolt sounds timed over it, the left hand
// optionally let go, and the spent case's particles after a shot.
class SniperBoltController : public platform::Component, public IPostShootStateController {
public:
    void Awake() override;
    void Update() override;

    // m_animationLengthInSeconds / m_speed; 0 (and nothing runs) without the
    // holder's animator helper, aim toggle and grab toggle.
    float StartPostShootAction(bool useDelay, RangedWeapon* rangeWeapon,
                               bool cameFromReload) override;
    void ForceStop() override;
    bool IsRunning() const override { return enabled(); }
    bool AutoShootAfterPostShootStateIfTriggerIsPressed() const override { return true; }

    bool HasEmittedParticles() const { return m_hasEmittedParticles; }
    RangedWeaponReloadSoundController* BoltSoundController() const {
        return m_boltSoundController.Get();
    }

    // Fields: "m_postShootStateName", "m_animationLengthInSeconds",
    // "m_speed", "m_boltSoundController" (path of the object carrying it,
    // "." or none for this one), "m_particles" (an effect template),
    // "m_particleEmissionTransform" (path), "m_normalizedTimeToEmitParticles",
    // "m_disableLeftArmIk".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void End();

    std::string m_postShootStateName;
    float m_animationLengthInSeconds = 1.0f;
    float m_speed = 1.0f;
    std::string m_boltSoundControllerPath;
    platform::Ref<RangedWeaponReloadSoundController> m_boltSoundController;
    std::string m_particles;
    std::string m_particleEmissionTransformPath;
    platform::Ref<platform::Transform> m_particleEmissionTransform;
    float m_normalizedTimeToEmitParticles = 0.0f;
    bool m_disableLeftArmIk = false;
    Timer m_animationTimer;
    platform::Ref<HumanAnimatorHelper> m_humanAnimatorHelper;
    platform::Ref<ToggleAimIK> m_aimIk;
    platform::Ref<ToggleGrabWeaponIK> m_grabWeaponIk;
    bool m_toggleGrabIksOnExit = false;
    bool m_hasEmittedParticles = false;
    bool m_cameFromReload = false;
};

}  // namespace game
