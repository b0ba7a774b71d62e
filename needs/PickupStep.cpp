/*
 * Runs a pick-up as a timed animation with one hit moment in it. SetOwner gathers the survivor's
 * helpers, SetPickupSource has to come before Start because it also chooses the wall or floor
 * variant, and Update drives the timers. The hit comes from the animation notifier or, for wall
 * items, also from a timer; both lead to PickUp, which pays out once per run. End undoes what
 * Start changed on the equipment layer, the IK and the subscription.
 */
#include "needs/PickupStep.h"

#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "needs/PickupSource.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/ToggleGrabWeaponIK.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/ServerEntity.h"

namespace game {

void PickupStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_survivor = owner->GetComponent<Survivor>();
    m_animatorHelper = owner->GetComponent<AnimatorHelper>();
    if (AnimatorHelper* helper = m_animatorHelper.Get())
        m_animationNotifier = helper->GetAnimationNotifier();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_toggleGrabWeaponIK = owner->GetComponentInChildren<ToggleGrabWeaponIK>(true);
}

void PickupStep::SetPickupSource(PickupSource* source) {
    m_pickupSource = source;
    m_isWallMounted = source != nullptr && source->IsWallMounted();
}

void PickupStep::Start() {
    SequenceStep::Start();
    m_pickedUp = false;
    if (EquipmentHelper* equipment = m_equipmentHelper.Get())
        equipment->ToggleEquipmentAnimatorLayer(false);
    // -1 marks a hash not yet computed. It is kept across runs, so changing m_animatorStateName
    // after the first Start has no effect.
    if (m_animatorStateHash == -1)
        m_animatorStateHash = platform::Animator::StringToHash(m_animatorStateName);
    platform::Animator* animator = m_animatorHelper ? m_animatorHelper->GetAnimator() : nullptr;
    if (animator != nullptr)
        animator->CrossFadeInFixedTime(m_isWallMounted ? WALL_PLANT_ANIM() : m_animatorStateHash,
                                       CROSS_FADE_TIME, 0);
    m_waitingForTrigger = m_isWallMounted;
    m_animationTimer.SetTime(m_isWallMounted ? WALL_PLANT_TIME : m_animationTime);
    m_animationTimer.Rewind(false);
    if (ToggleGrabWeaponIK* ik = m_toggleGrabWeaponIK.Get()) {
        // Read before the toggle below switches the IK off; End turns it back on only if it was on
        // here.
        m_hasIK = ik->IsEnabled();
        ik->Toggle(false, true);
        ik->Lock(this, "PickupStep");
    }
    m_waitingForHit = m_isWallMounted;
    if (m_isWallMounted)
        m_hitTimer.Rewind(false);
    if (AnimationNotifier* notifier = m_animationNotifier.Get())
        m_subscribed = notifier->OnHit.Subscribe(this, &PickupStep::OnHit);
}

void PickupStep::Update() {
    const float dt = platform::Time::deltaTime();
    // The hit timer is checked before the animation timer. In one long frame of 0.8 s both the 0.5
    // s hit and the 0.75 s wall animation run out, and End would already have dropped the source
    // that PickUp needs.
    if (m_waitingForHit && m_hitTimer.Update(dt)) {
        m_waitingForHit = false;
        PickUp();
    }
    if (m_animationTimer.Update(dt))
        End(SequenceEndModes::Success);
}

void PickupStep::OnHit() {
    PickUp();
}

void PickupStep::PickUp() {
    Survivor* survivor = m_survivor.Get();
    PickupSource* source = m_pickupSource.Get();
    // A replica stops here: only the local player's device grants experience and completes the
    // interaction.
    if (m_pickedUp || survivor == nullptr || source == nullptr || !survivor->IsLocalPlayer())
        return;
    // Set before the calls below, so a notifier hit and the hit timer in the same run pay out
    // once.
    m_pickedUp = true;
    if (SurvivorPlayer* player = survivor->Player())
        player->AddExperience(source->ExperienceToAdd(), PICK_UP);
    if (InteractiveEntity* entity = source->GetInteractiveEntity())
        entity->SetClientInteraction(InteractionStates::InteractionCompleted,
                                     survivor->GetComponent<ServerEntity>());
}

void PickupStep::End(SequenceEndModes endMode) {
    if (m_subscribed) {
        if (AnimationNotifier* notifier = m_animationNotifier.Get())
            notifier->OnHit.Unsubscribe(this, &PickupStep::OnHit);
        m_subscribed = false;
    }
    if (EquipmentHelper* equipment = m_equipmentHelper.Get())
        equipment->ToggleEquipmentAnimatorLayer(true);
    platform::Animator* animator = m_animatorHelper ? m_animatorHelper->GetAnimator() : nullptr;
    // After Success the clip has had its time; any other end cuts it short, so it blends back to
    // Idle.
    if (endMode != SequenceEndModes::Success && animator != nullptr)
        animator->CrossFadeInFixedTime("Idle", CROSS_FADE_TIME, 0);
    if (ToggleGrabWeaponIK* ik = m_toggleGrabWeaponIK.Get()) {
        // Released with the same owner and name it was locked with, and before the IK is toggled
        // on again.
        ik->Unlock(this, "PickupStep");
        if (m_hasIK)
            ik->Toggle(true, false);
    }
    if (m_waitingForTrigger && animator != nullptr)
        animator->SetTrigger(FINISHED_TRIGGER());
    m_waitingForTrigger = false;
    m_waitingForHit = false;
    m_pickupSource.Reset();
    m_animationTimer.Rewind(false);
    SequenceStep::End(endMode);
}

}  // namespace game
