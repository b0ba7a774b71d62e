/*
 * Plays a gathering animation and lets the animation's own end close the action. Play subscribes
 * to the notifier and starts the cross-fade, the event calls Stop(false), and Stop unsubscribes
 * and puts the animator back. FinishGatheringAnimation only changes animator values, so the action
 * stays running until the event or a cancel arrives.
 */
#include "actors/actions/GatheringAnimationsAction.h"

#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {
namespace {
const int kGathering = platform::Animator::StringToHash("Gathering");
const int kFinishedContextualAction = platform::Animator::StringToHash("FinishedContextualAction");
const int kIdle = platform::Animator::StringToHash("Idle");
}  // namespace

REGISTER_COMPONENT(GatheringAnimationsAction);

void GatheringAnimationsAction::Play(ActionControllerPlayer* player,
                                     const GatherActionParameter& parameter) {
    GenericActionController::Play(player, parameter);
    // An executer without an AnimatorHelper must not leave the animator and notifier of an earlier
    // play in use.
    m_animator.Reset();
    m_notifier.Reset();
    if (auto* helper = parameter.Executer->GetComponent<AnimatorHelper>()) {
        m_notifier = helper->GetAnimationNotifier();
        if (AnimationNotifier* notifier = m_notifier.Get())
            notifier->OnAnimationFinished.Subscribe(
                this, &GatheringAnimationsAction::OnAnimationFinished);
        m_animator = helper->GetAnimator();
    }
    if (platform::Animator* animator = m_animator.Get()) {
        animator->SetBool(kFinishedContextualAction, false);
        animator->SetBool(kGathering, true);
        animator->SetSpeed(parameter.AnimationSpeed);
        animator->CrossFadeInFixedTime(parameter.AnimationStateName, CROSS_FADE_TIME,
                                       static_cast<int>(parameter.AnimationLayer),
                                       parameter.AttackAnimationTimeOffset);
    }
}

void GatheringAnimationsAction::OnAnimationFinished() {
    Stop(false);
}

void GatheringAnimationsAction::FinishGatheringAnimation() {
    if (platform::Animator* animator = m_animator.Get()) {
        // The rest of the animation plays at normal speed, whatever AnimationSpeed the play began
        // with.
        animator->SetSpeed(1.0f);
        animator->SetBool(kGathering, false);
        animator->SetBool(kFinishedContextualAction, true);
    }
}

void GatheringAnimationsAction::Stop(bool cancelled) {
    // The end event and a cancel can both lead here; the second call does nothing, so a finished
    // action is not thrown back to Idle.
    if (!IsRunning())
        return;
    GenericActionController::Stop(cancelled);
    if (AnimationNotifier* notifier = m_notifier.Get())
        notifier->OnAnimationFinished.Unsubscribe(this,
                                                  &GatheringAnimationsAction::OnAnimationFinished);
    m_notifier.Reset();
    platform::Animator* animator = m_animator.Get();
    // The action is already stopped and unsubscribed by now, so only the animator values are left
    // undone.
    if (animator == nullptr) {
        platform::Debug::LogError("[ERROR] Animator missing!");
        return;
    }
    animator->SetSpeed(1.0f);
    animator->SetBool(kGathering, false);
    if (cancelled) {
        animator->SetBool(kFinishedContextualAction, true);
        // A cancel jumps to Idle without a cross-fade, while a natural end leaves the next state
        // to the animator's flags.
        animator->Play(kIdle);
    } else {
        animator->SetBool(kFinishedContextualAction, false);
    }
}

}  // namespace game
