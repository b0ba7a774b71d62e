/*
 * Starts one cross-faded animation on the executer's animator and ends the action by a timer, not
 * by the animation: Play sets the timer, and Update counts it down and calls Stop once it has run
 * out.
 */
#include "actors/actions/BreakEquipableAction.h"

#include "actors/actions/AnimatorHelper.h"
#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {
namespace {
constexpr float kBreakDuration = 1.0f;
}

REGISTER_COMPONENT(BreakEquipableAction);

BreakEquipableAction::BreakEquipableAction() : m_timer(kBreakDuration) {}

void BreakEquipableAction::Play(ActionControllerPlayer* player,
                                const EquipableActionParameter& parameter) {
    GenericActionController::Play(player, parameter);
    if (auto* helper = parameter.Executer->GetComponent<AnimatorHelper>()) {
        helper->ResetAnimatorLayers(0.0f);
        if (platform::Animator* animator = helper->GetAnimator()) {
            // The speed is left as set when the action stops.
            animator->SetSpeed(parameter.AnimationSpeed);
            animator->CrossFadeInFixedTime(parameter.AnimationStateName, CROSS_FADE_TIME,
                                           static_cast<int>(parameter.AnimationLayer),
                                           parameter.AttackAnimationTimeOffset);
        }
    }
    // Set even when no helper or animator was found, so the action still ends by itself. Setting
    // it on each play also gives a replayed action its full second again.
    m_timer.SetTime(kBreakDuration);
}

void BreakEquipableAction::Update() {
    if (m_timer.Update(platform::Time::deltaTime()))
        Stop(false);
}

}  // namespace game
