/*
 * Runs the timed actions between shots for three kinds of weapon: a bow release, a shotgun pump
 * and a sniper bolt. Paths and timings read by Deserialize are resolved in Awake, which leaves the
 * component disabled. StartPostShootAction then sets the timers and flags and enables it, Update
 * advances by frame time, and a shared cleanup method ends the action, whether it ran out or
 * ForceStop cut it short. The bow and the bolt borrow the holder's animator helper and aim lock,
 * so their End must release what the start took. The pump needs no holder and moves an anchor on
 * the weapon itself.
 */
#include "combat/PostShootControllers.h"

#include <algorithm>

#include "combat/IDamageDoer.h"
#include "combat/WeaponReloadControllers.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "items/definitions/WeaponSO.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanAnimatorHelper.h"
#include "player/ToggleAimIK.h"
#include "player/ToggleGrabWeaponIK.h"

namespace game {

REGISTER_COMPONENT(BowShootReleaseController);
REGISTER_COMPONENT(PumpShotgunController);
REGISTER_COMPONENT(SniperBoltController);

namespace {

// Yields null both for a missing holder and for a missing component, so callers need just one
// check.
template <class T>
T* OnHolder(platform::GameObject* holder) {
    return holder != nullptr ? holder->GetComponentInChildren<T>() : nullptr;
}

// The upper-body ranged-weapon layers for the weapon's family, when its
// item is a ranged-weapon definition.
void UpperBodyOn(HumanAnimatorHelper& helper, const RangedWeapon* weapon) {
    // A null weapon, a null item or an item of another class all end as a null definition, and the
    // helper is then left as it was.
    const auto* definition =
        weapon != nullptr ? dynamic_cast<const RangeWeaponSO*>(weapon->InventoryItemSo()) : nullptr;
    if (definition != nullptr)
        helper.ToggleUpperBodyForRangeWeapons(true, definition->SubType());
}

// Does nothing when the name is empty, the prefab is not found or there is no particle manager, so
// effects stay optional for a weapon.
void EmitAt(const std::string& particles, const platform::Transform& at) {
    if (particles.empty())
        return;
    platform::GameObject* prefab = Prefabs::Get(particles);
    ParticleSystemManager* manager = ParticleSystemManager::Instance();
    if (prefab != nullptr && manager != nullptr)
        manager->Emit(prefab, at.position(), at.forward(), true);
}

// Hands the effect to the particle manager at Awake, ahead of the first emission, with the same
// silent exits as EmitAt.
void CacheParticles(const std::string& particles) {
    if (particles.empty())
        return;
    if (platform::GameObject* prefab = Prefabs::Get(particles))
        if (ParticleSystemManager* manager = ParticleSystemManager::Instance())
            manager->CacheParticleSystem(prefab);
}

}  // namespace

// --- BowShootReleaseController ------------------------------------------------------

void BowShootReleaseController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_postShootStateName", m_postShootStateName);
    reader.Optional("m_normalizedAnimationEndOffset", m_normalizedAnimationEndOffset);
}

void BowShootReleaseController::Awake() {
    // IsRunning reads the enabled flag, so a release that has not been started must be disabled.
    SetEnabled(false);
}

float BowShootReleaseController::StartPostShootAction(bool /*useDelay*/, RangedWeapon* rangeWeapon,
                                                      bool /*cameFromReload*/) {
    platform::GameObject* holder = WeaponHolderObject(rangeWeapon);
    HumanAnimatorHelper* helper = OnHolder<HumanAnimatorHelper>(holder);
    ToggleAimIK* aimIk = OnHolder<ToggleAimIK>(holder);
    // Checked before anything on the holder is changed, so a failed start leaves nothing to undo.
    if (helper == nullptr || aimIk == nullptr) {
        platform::Debug::LogError(
            "[ERROR] The BowShootReleaseController needs the holder's HumanAnimatorHelper and "
            "ToggleAimIK");
        return 0.0f;
    }
    m_humanAnimatorHelper = helper;
    m_aimIk = aimIk;
    UpperBodyOn(*helper, rangeWeapon);
    // A provisional limit: the real length is unknown until the animator has entered the shoot
    // state, and this ends the action even if it never does.
    m_shootingTimer.SetTime(MAX_TIME_SHOOTING);
    m_stateTimeSet = false;
    helper->PostShootAnimation(m_postShootStateName);
    // End unlocks with the same owner and text; keep the two calls in step.
    aimIk->Lock(this, "BowShootReleaseController");
    SetEnabled(true);
    // A fixed figure, not the length of the state; IsRunning tells when the release is really
    // over.
    return 1.0f;
}

void BowShootReleaseController::Update() {
    // Asked again on each frame until the tagged state shows up, because before that the layer may
    // still report another state, whose length would be wrong here.
    if (!m_stateTimeSet) {
        HumanAnimatorHelper* helper = m_humanAnimatorHelper.Get();
        platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr;
        if (animator != nullptr) {
            const platform::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(
                HumanAnimatorHelper::GetUpperBodyRangeWeaponsLayerIndex());
            if (state.IsTag(SHOOTING_ANIMATION_TAG)) {
                m_shootingTimer.SetTime(state.length);
                m_stateTimeSet = true;
            }
        }
    }
    m_shootingTimer.Update(platform::Time::deltaTime());
    // The offset can cut the tail of the state: with a 1.5 s state and an offset of 0.8, the
    // release ends once the timer passes 1.2 s. It applies to the provisional limit as well.
    if (m_shootingTimer.HasFinished() ||
        m_shootingTimer.GetProgress() > m_normalizedAnimationEndOffset)
        End();
}

void BowShootReleaseController::End() {
    if (ToggleAimIK* aimIk = m_aimIk.Get())
        aimIk->Unlock(this, "BowShootReleaseController");
    m_stateTimeSet = false;
    SetEnabled(false);
}

void BowShootReleaseController::ForceStop() {
    // Guards against releasing an aim lock that this component does not hold.
    if (enabled())
        End();
}

// --- PumpShotgunController ----------------------------------------------------------

void PumpShotgunController::Deserialize(platform::JsonReader& reader) {
    // Kept as a path here and looked up in Awake, so the fields have to be read before Awake runs.
    reader.Optional("m_leftHandAnchor", m_leftHandAnchorPath);
    reader.Optional("m_localMovementAxis", m_localMovementAxis);
    reader.Optional("m_distance", m_distance);
    reader.Optional("m_totalPumpMovingTime", m_totalPumpMovingTime);
    m_pumpSound.Deserialize(reader, "m_pumpSound");
    reader.Optional("m_delayBeforePumpInSeconds", m_delayBeforePumpInSeconds);
    reader.Optional("m_particles", m_particles);
    reader.Optional("m_particleEmissionTransform", m_particleEmissionTransformPath);
    reader.Optional("m_normalizedTimeToEmitParticles", m_normalizedTimeToEmitParticles);
}

void PumpShotgunController::Awake() {
    m_leftHandAnchor = ChildTransformAt(*this, m_leftHandAnchorPath);
    m_particleEmissionTransform = ChildTransformAt(*this, m_particleEmissionTransformPath);
    // The rest position is read once, before any stroke has moved the anchor. Each pump starts
    // from it and returns to it, so repeated pumps cannot drift.
    if (!m_leftHandAnchor)
        platform::Debug::LogError("[ERROR] The PumpShotgunController has no left-hand anchor on " +
                                  name());
    else
        m_originalPosition = m_leftHandAnchor->localPosition();
    SetEnabled(false);
}

float PumpShotgunController::StartPostShootAction(bool useDelay, RangedWeapon* /*rangeWeapon*/,
                                                  bool cameFromReload) {
    m_cameFromReload = cameFromReload;
    m_hasEmittedParticles = false;
    m_delayTimer.SetTime(useDelay ? m_delayBeforePumpInSeconds : 0.0f);
    // Has to come before the return value is worked out, since it sets the stroke time. With the
    // default fields that is 0.25 + 2 * 0.15 = 0.55 s, or 0.3 s without the delay.
    StartPump();
    return m_delayTimer.Duration() + 2.0f * m_animationTimer.Duration();
}

void PumpShotgunController::StartPump() {
    // Half the total for each stroke; the same timer is rewound for the push.
    m_animationTimer.SetTime(m_totalPumpMovingTime * 0.5f);
    // Puts the anchor home first, so a start in the middle of a stroke does not begin from a
    // displaced position.
    if (platform::Transform* anchor = m_leftHandAnchor.Get())
        anchor->SetLocalPosition(m_originalPosition);
    m_movingState = MovingState::PullMov;
    m_startPosition = m_originalPosition;
    m_targetPosition = m_originalPosition + m_localMovementAxis * m_distance;
    m_soundPlayed = false;
    SetEnabled(true);
}

void PumpShotgunController::Update() {
    if (m_movingState == MovingState::None)
        return;
    const float dt = platform::Time::deltaTime();
    // Holds back the sound, the movement and the particles alike until the delay is over.
    if (!m_delayTimer.Update(dt))
        return;
    if (!m_soundPlayed) {
        m_soundPlayed = true;
        m_pumpSound.PlaySound(transform()->position(), DamageGroups::None,
                              HearingIntensities::None);
    }
    m_animationTimer.Update(dt);
    // Clamped so that a long frame cannot carry the anchor beyond the end of its stroke.
    const float progress = std::clamp(m_animationTimer.GetProgress(), 0.0f, 1.0f);
    platform::Transform* anchor = m_leftHandAnchor.Get();
    if (anchor != nullptr)
        anchor->SetLocalPosition(m_startPosition + (m_targetPosition - m_startPosition) * progress);
    // Progress is that of the current stroke, not of the whole pump: at 0.5 with 0.15 s strokes,
    // the shell leaves 0.075 s into the pull. The flag survives the change of stroke, so the push
    // does not emit again. A threshold above 1 is never reached.
    if (!m_cameFromReload && !m_hasEmittedParticles &&
        progress >= m_normalizedTimeToEmitParticles) {
        m_hasEmittedParticles = true;
        if (platform::Transform* at = m_particleEmissionTransform.Get())
            EmitAt(m_particles, *at);
    }
    if (!m_animationTimer.HasFinished())
        return;
    if (m_movingState == MovingState::PullMov) {
        m_animationTimer.Rewind(true);
        // Without an anchor the pull's target stands in, so the timing, sound and particles still
        // run. With the default axis and distance, the pull goes from x to x + 0.2 and the push
        // back to x.
        m_startPosition = anchor != nullptr ? anchor->localPosition() : m_targetPosition;
        m_targetPosition = m_startPosition - m_localMovementAxis * m_distance;
        m_movingState = MovingState::PushMov;
    } else {
        Finish();
    }
}

void PumpShotgunController::Finish() {
    // Sets the exact rest position, removing rounding error or a stroke cut short by ForceStop.
    if (platform::Transform* anchor = m_leftHandAnchor.Get())
        anchor->SetLocalPosition(m_originalPosition);
    m_movingState = MovingState::None;
    SetEnabled(false);
}

void PumpShotgunController::ForceStop() {
    if (m_movingState != MovingState::None)
        Finish();
}

// --- SniperBoltController -------------------------------------------------------------

void SniperBoltController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_postShootStateName", m_postShootStateName);
    reader.Optional("m_animationLengthInSeconds", m_animationLengthInSeconds);
    reader.Optional("m_speed", m_speed);
    reader.Optional("m_boltSoundController", m_boltSoundControllerPath);
    reader.Optional("m_particles", m_particles);
    reader.Optional("m_particleEmissionTransform", m_particleEmissionTransformPath);
    reader.Optional("m_normalizedTimeToEmitParticles", m_normalizedTimeToEmitParticles);
    reader.Optional("m_disableLeftArmIk", m_disableLeftArmIk);
    // The speed divides the animation length in StartPostShootAction, so zero or a negative value
    // is reported and replaced by 1.
    if (m_speed <= 0.0f) {
        reader.Error("m_speed", "must be above 0");
        m_speed = 1.0f;
    }
}

void SniperBoltController::Awake() {
    // A path that leads nowhere leaves the sound controller unset, and the bolt then runs without
    // sound.
    platform::Transform* soundObject = m_boltSoundControllerPath.empty()
                                           ? transform()
                                           : ChildTransformAt(*this, m_boltSoundControllerPath);
    if (soundObject != nullptr)
        m_boltSoundController =
            soundObject->gameObject()->GetComponent<RangedWeaponReloadSoundController>();
    m_particleEmissionTransform = ChildTransformAt(*this, m_particleEmissionTransformPath);
    CacheParticles(m_particles);
    SetEnabled(false);
}

float SniperBoltController::StartPostShootAction(bool /*useDelay*/, RangedWeapon* rangeWeapon,
                                                 bool cameFromReload) {
    m_cameFromReload = cameFromReload;
    platform::GameObject* holder = WeaponHolderObject(rangeWeapon);
    HumanAnimatorHelper* helper = OnHolder<HumanAnimatorHelper>(holder);
    ToggleAimIK* aimIk = OnHolder<ToggleAimIK>(holder);
    ToggleGrabWeaponIK* grab = OnHolder<ToggleGrabWeaponIK>(holder);
    if (helper == nullptr || aimIk == nullptr || grab == nullptr) {
        platform::Debug::LogError(
            "[ERROR] The SniperBoltController needs the holder's HumanAnimatorHelper, ToggleAimIK "
            "and ToggleGrabWeaponIK");
        return 0.0f;
    }
    m_humanAnimatorHelper = helper;
    m_aimIk = aimIk;
    m_grabWeaponIk = grab;
    UpperBodyOn(*helper, rangeWeapon);
    // A 1.2 s animation at speed 1.5 takes 0.8 s. The timer, the sounds and the return value share
    // this figure, and the helper gets the same speed below.
    const float time = m_animationLengthInSeconds / m_speed;
    m_animationTimer.SetTime(time);
    helper->PostShootAnimation(m_postShootStateName);
    helper->SetReloadSpeedMultiplier(m_speed);
    if (RangedWeaponReloadSoundController* sounds = m_boltSoundController.Get())
        sounds->PlayReloadSounds(true, time);
    m_toggleGrabIksOnExit = false;
    // The grip is switched off only if it was on, and the flag records that, so End does not turn
    // on a grip that was already off.
    if (m_disableLeftArmIk && grab->CurrentState()) {
        grab->Toggle(false, true);
        m_toggleGrabIksOnExit = true;
    }
    aimIk->Lock(this, "SniperBoltController");
    SetEnabled(true);
    m_hasEmittedParticles = false;
    return time;
}

void SniperBoltController::Update() {
    m_animationTimer.Update(platform::Time::deltaTime());
    // Tested ahead of the finish check, so a last frame that crosses the threshold still emits.
    // The flag is set before the transform is looked up, which keeps a missing one from logging on
    // each frame.
    if (!m_cameFromReload && !m_hasEmittedParticles &&
        m_animationTimer.GetProgress() >= m_normalizedTimeToEmitParticles) {
        m_hasEmittedParticles = true;
        if (platform::Transform* at = m_particleEmissionTransform.Get())
            EmitAt(m_particles, *at);
        else
            platform::Debug::LogError(
                "[ERROR] The particle emission transform is missing from the "
                "SniperBoltController!");
    }
    if (m_animationTimer.HasFinished())
        End();
}

// Undoes the start's changes to the holder: aim lock, speed multiplier and grip. Each reference is
// checked on its own, so losing one does not stop the others from being restored.
void SniperBoltController::End() {
    if (ToggleAimIK* aimIk = m_aimIk.Get())
        aimIk->Unlock(this, "SniperBoltController");
    if (HumanAnimatorHelper* helper = m_humanAnimatorHelper.Get())
        helper->SetReloadSpeedMultiplier(1.0f);
    if (RangedWeaponReloadSoundController* sounds = m_boltSoundController.Get())
        sounds->PlayReloadSounds(false, 0.0f);
    if (m_toggleGrabIksOnExit)
        if (ToggleGrabWeaponIK* grab = m_grabWeaponIk.Get())
            grab->Toggle(true, false);
    m_toggleGrabIksOnExit = false;
    SetEnabled(false);
}

void SniperBoltController::ForceStop() {
    if (enabled())
        End();
}

}  // namespace game
