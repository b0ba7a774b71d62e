/*
 * Cross-fades the executer's animator to one state and ends the action once that state has played
 * out or been left. GetDependenciesAndCheckErrors fetches the helpers that Play, Update and Stop
 * use, so it has to succeed before Play. Update waits until the fade has made the state current,
 * then counts down its length. Both ways of ending go through Stop, which tells a completed run
 * from a cancelled one.
 */
#include "actors/actions/PlaySimpleAnimationActionController.h"

#include "actors/actions/AnimatorHelper.h"
#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"

namespace game {
namespace {
// Only a starting value: Update sets the state's real length before it first asks whether the
// timer has finished.
constexpr float kInitialDuration = 10.0f;

// Matches either hash, so a state can be given by its short name or by its full path.
bool IsState(const platform::AnimatorStateInfo& info, int hash) {
    return info.shortNameHash == hash || info.fullPathHash == hash;
}
}  // namespace

REGISTER_COMPONENT(PlaySimpleAnimationActionController);

void PlaySimpleAnimationActionParameters::SetAnimatorState(std::string_view state) {
    m_animatorState = state;
    m_animatorStateHash = platform::Animator::StringToHash(state);
}

void PlaySimpleAnimationActionParameters::Recycle(bool /*recycleAll*/) {
    m_animatorState.clear();
    m_animatorStateHash = 0;
    IsLoop = false;
    StopTriggerParameter.clear();
}

PlaySimpleAnimationActionController::PlaySimpleAnimationActionController()
    : m_timer(kInitialDuration) {}

game::ErrorRegistry& PlaySimpleAnimationActionController::GetDependenciesAndCheckErrors(
    const PlaySimpleAnimationActionParameters& parameter) {
    game::ErrorRegistry& registry =
        GenericActionController::GetDependenciesAndCheckErrors(parameter);
    if (!registry.HasErrors()) {
        platform::GameObject* executer = parameter.Executer.Get();
        m_animatorHelper = executer->GetComponent<AnimatorHelper>();
        if (AnimatorHelper* helper = m_animatorHelper.Get()) {
            platform::Animator* animator = helper->GetAnimator();
            // A helper without an animator is reported as the same error as a missing state.
            if (animator == nullptr ||
                !animator->HasState(parameter.Layer, parameter.AnimatorStateHash()))
                registry.AddError(NO_STATE_FOUND_IN_THE_ANIMATOR, true);
        } else {
            registry.AddError(NO_ANIMATOR_HELPER_ERROR, true);
        }
        if (!m_equipmentHelper)
            m_equipmentHelper = executer->GetComponent<EquipmentHelper>();
    }
    if (registry.HasErrors()) {
        registry.SetupContext(
            "Can't execute PlaySimpleAnimationActionController with StartState: " +
            parameter.AnimatorState());
    }
    return registry;
}

void PlaySimpleAnimationActionController::Play(
    ActionControllerPlayer* player, const PlaySimpleAnimationActionParameters& parameter) {
    GenericActionController::Play(player, parameter);
    // Only an animation on layer 0 needs the equipment layer out of the way; Stop uses the same
    // test to give it back.
    if (EquipmentHelper* equipment = m_equipmentHelper.Get(); equipment && parameter.Layer == 0)
        equipment->ToggleEquipmentAnimatorLayer(false);
    if (platform::Animator* animator = m_animatorHelper->GetAnimator()) {
        animator->CrossFadeInFixedTime(parameter.AnimatorStateHash(), CROSS_FADE_TIME,
                                       parameter.Layer);
    }
    m_timer.Rewind(false);
    m_stateEntered = false;
}

void PlaySimpleAnimationActionController::Update() {
    const PlaySimpleAnimationActionParameters* parameter = Parameter();
    AnimatorHelper* helper = m_animatorHelper.Get();
    platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr;
    if (parameter == nullptr || animator == nullptr) {
        Stop(true);  // the executer lost its animator while the action ran
        return;
    }
    // A loop skips the end checks below, but the check above still stops it when its animator is
    // gone.
    if (parameter->IsLoop)
        return;
    const int hash = parameter->AnimatorStateHash();
    const platform::AnimatorStateInfo current =
        animator->GetCurrentAnimatorStateInfo(parameter->Layer);
    if (!m_stateEntered) {
        if (!IsState(current, hash)) {
            // During the cross-fade the wanted state is the next one, not the current one. If it
            // is neither, something else replaced it before it was entered, so the run counts as
            // cancelled.
            if (!IsState(animator->GetNextAnimatorStateInfo(parameter->Layer), hash))
                Stop(true);
            return;
        }
        // The countdown starts on entry, after the fade: a 0.8 s state ends about 0.2 + 0.8 = 1 s
        // after Play.
        m_timer.SetTime(current.length);
        m_stateEntered = true;
    }
    // Leaving the state early is a normal end too: a 2 s state with a transition at a quarter of
    // its length completes after about 0.5 s.
    if (!IsState(current, hash) || m_timer.HasFinished()) {
        Stop(false);
        return;
    }
    m_timer.Update(platform::Time::deltaTime());
}

void PlaySimpleAnimationActionController::Stop(bool cancelled) {
    // A repeated stop must not set the trigger or toggle the equipment layer again.
    if (!IsRunning())
        return;
    const PlaySimpleAnimationActionParameters* parameter = Parameter();
    AnimatorHelper* helper = m_animatorHelper.Get();
    platform::Animator* animator = helper != nullptr ? helper->GetAnimator() : nullptr;
    // The stop trigger ends the animation of every actor, equipped or not.
    if (parameter != nullptr && animator != nullptr && !parameter->StopTriggerParameter.empty())
        animator->SetTrigger(parameter->StopTriggerParameter);
    if (EquipmentHelper* equipment = m_equipmentHelper.Get();
        equipment && parameter != nullptr && parameter->Layer == 0)
        equipment->ToggleEquipmentAnimatorLayer(true);
    GenericActionController::Stop(cancelled);
}

}  // namespace game
