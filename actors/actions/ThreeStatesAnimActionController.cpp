/*
 * Runs an animation made of a start, a loop and an exit state that share one tag. Play jumps to
 * the start state, and the animator's own transitions lead on to the loop. StartExiting raises the
 * exit parameter, and from then on Update watches for a state without the tag and completes the
 * action. Stop either jumps to idle, when cancelled, or just clears the exit parameter.
 */
#include "actors/actions/ThreeStatesAnimActionController.h"

#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/HumanAnimatorHelper.h"

namespace game {
namespace {
// The state a cancelled action jumps to, so the controller needs a state of this name.
const int kIdleHash = platform::Animator::StringToHash("Idle");
}

REGISTER_COMPONENT(ThreeStatesAnimActionController);

// Name and hash are set together so they cannot disagree: the hash goes to the animator, the name
// into the error context.
void ThreeStatesAnimActionParameter::SetStartStateName(std::string_view name) {
    m_startStateName = name;
    m_startStateHash = platform::Animator::StringToHash(name);
}

void ThreeStatesAnimActionParameter::SetExitParameterName(std::string_view name) {
    m_exitParameterName = name;
    m_exitParameterHash = platform::Animator::StringToHash(name);
}

void ThreeStatesAnimActionParameter::SetStatesTagName(std::string_view name) {
    m_statesTagName = name;
    m_statesTagHash = platform::Animator::StringToHash(name);
}

void ThreeStatesAnimActionParameter::Recycle(bool /*recycleAll*/) {
    m_startStateName.clear();
    m_exitParameterName.clear();
    m_statesTagName.clear();
    m_startStateHash = 0;
    m_exitParameterHash = 0;
    m_statesTagHash = 0;
    AnimatorLayer = 0;
}

game::ErrorRegistry& ThreeStatesAnimActionController::GetDependenciesAndCheckErrors(
    const ThreeStatesAnimActionParameter& parameter) {
    game::ErrorRegistry& registry =
        GenericActionController::GetDependenciesAndCheckErrors(parameter);
    if (!registry.HasErrors()) {
        // Looked up anew at each check, so the helper belongs to the executer of this run.
        m_animatorHelper = parameter.Executer->GetComponent<HumanAnimatorHelper>();
        if (!m_animatorHelper)
            registry.AddError(NO_ANIMATOR_HELPER_ERROR, true);
    }
    if (registry.HasErrors()) {
        registry.SetupContext("Can't execute ThreeStatesAnimActionController with StartState: " +
                              parameter.StartStateName());
    }
    return registry;
}

void ThreeStatesAnimActionController::Play(ActionControllerPlayer* player,
                                           const ThreeStatesAnimActionParameter& parameter) {
    GenericActionController::Play(player, parameter);
    if (platform::Animator* animator = m_animatorHelper->GetAnimator()) {
        // A cancelled run leaves the exit parameter raised; still set, it would send the new run
        // out of its loop at once.
        animator->SetBool(parameter.ExitParameterHash(), false);
        animator->Play(parameter.StartStateHash(), parameter.AnimatorLayer);
        animator->SetBool(parameter.ExitParameterHash(), false);
    }
}

void ThreeStatesAnimActionController::StartExiting() {
    // Raises the exit once per run; a second trigger could stay set after the transition had used
    // the first.
    if (m_ending || !IsRunning())
        return;
    m_ending = true;
    HumanAnimatorHelper* helper = m_animatorHelper.Get();
    if (platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr) {
        // Raised both as a bool and as a trigger, so the controller may declare the parameter as
        // either.
        animator->SetBool(Parameter()->ExitParameterHash(), true);
        animator->SetTrigger(Parameter()->ExitParameterHash());
    }
}

void ThreeStatesAnimActionController::Update() {
    // Until an exit is asked for, the action keeps running whatever state the animator is in.
    if (!m_ending)
        return;
    HumanAnimatorHelper* helper = m_animatorHelper.Get();
    platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr;
    // The exit state still has the tag, so the action outlasts it and ends on the state after it.
    // A lost animator ends it too, also as completed.
    if (animator == nullptr ||
        animator->GetCurrentAnimatorStateInfo(Parameter()->AnimatorLayer).tagHash !=
            Parameter()->StatesTagHash())
        Stop(false);
}

void ThreeStatesAnimActionController::Stop(bool cancelled) {
    if (!IsRunning())
        return;
    HumanAnimatorHelper* helper = m_animatorHelper.Get();
    if (platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr) {
        const int exit = Parameter()->ExitParameterHash();
        if (cancelled) {
            animator->SetBool(exit, true);
            animator->SetTrigger(exit);
            animator->Play(kIdleHash);
        } else {
            animator->SetBool(exit, false);
        }
    }
    // Empties the parameter, hash included, which is why the exit hash is read before this point.
    Parameter()->Recycle(false);
    GenericActionController::Stop(cancelled);
}

void ThreeStatesAnimActionController::Recycle(bool recycleAll) {
    GenericActionController::Recycle(recycleAll);
    m_animatorHelper.Reset();
    // Lets StartExiting work again on the next run.
    m_ending = false;
}

}  // namespace game
