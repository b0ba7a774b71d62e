// Plays one animator state until it ends: the state's length, or until the
// animator leaves it; a looping state plays until the action's owner stops it.
#pragma once

#include <string>
#include <string_view>

#include "actors/actions/GenericActionController.h"
#include "core/timing/Timer.h"

namespace game {

class AnimatorHelper;
class EquipmentHelper;

class PlaySimpleAnimationActionParameters : public ActionControllerParameter {
public:
    const std::string& AnimatorState() const { return m_animatorState; }
    int AnimatorStateHash() const { return m_animatorStateHash; }
    // Also stores the state's animator hash.
    void SetAnimatorState(std::string_view state);

    int Layer = 0;
    bool IsLoop = false;
    // Set as a trigger when the action stops; empty for none.
    std::string StopTriggerParameter;

    // No state, hash 0, no loop, no trigger; the layer stays.
    void Recycle(bool recycleAll) override;

private:
    std::string m_animatorState;
    int m_animatorStateHash = 0;
};

class PlaySimpleAnimationActionController
    : public GenericActionController<PlaySimpleAnimationActionParameters> {
public:
    static inline const ErrorEntry NO_ANIMATOR_HELPER_ERROR{
        0, "The executer needs to have a AnimatorHelper attached"};
    static inline const ErrorEntry NO_STATE_FOUND_IN_THE_ANIMATOR{
        0, "Can't find state in the animator"};
    static constexpr float CROSS_FADE_TIME = 0.2f;

    PlaySimpleAnimationActionController();

    // The executer needs an AnimatorHelper whose animator has the state on
    // the layer.
    game::ErrorRegistry& GetDependenciesAndCheckErrors(
        const PlaySimpleAnimationActionParameters& parameter) override;
    void Play(ActionControllerPlayer* player,
              const PlaySimpleAnimationActionParameters& parameter) override;
    // Sets the stop trigger and gives an equipped human its equipment layer
    // back, then the generic stop.
    void Stop(bool cancelled) override;
    void Update() override;

private:
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    Timer m_timer;
    bool m_stateEntered = false;
};

}  // namespace game
