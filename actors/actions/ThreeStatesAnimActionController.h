// Plays a start-loop-exit animation on a human: the start state at once,
// its loop until the owner's work is done, then the exit, ending when the
// animator leaves the states of the group's tag.
#pragma once

#include <string>
#include <string_view>

#include "actors/actions/GenericActionController.h"

namespace game {

class HumanAnimatorHelper;

class ThreeStatesAnimActionParameter : public ActionControllerParameter {
public:
    // Each setter also stores the name's animator hash.
    const std::string& StartStateName() const { return m_startStateName; }
    void SetStartStateName(std::string_view name);
    const std::string& ExitParameterName() const { return m_exitParameterName; }
    void SetExitParameterName(std::string_view name);
    const std::string& StatesTagName() const { return m_statesTagName; }
    void SetStatesTagName(std::string_view name);
    int StartStateHash() const { return m_startStateHash; }
    int ExitParameterHash() const { return m_exitParameterHash; }
    int StatesTagHash() const { return m_statesTagHash; }

    int AnimatorLayer = 0;

    // Every name empty, every hash 0, layer 0.
    void Recycle(bool recycleAll) override;

private:
    std::string m_startStateName;
    std::string m_exitParameterName;
    std::string m_statesTagName;
    int m_startStateHash = 0;
    int m_exitParameterHash = 0;
    int m_statesTagHash = 0;
};

class ThreeStatesAnimActionController
    : public GenericActionController<ThreeStatesAnimActionParameter> {
public:
    static inline const ErrorEntry NO_ANIMATOR_HELPER_ERROR{
        0, "The executer needs to have a AnimatorHelper attached"};

    // The executer needs a HumanAnimatorHelper.
    game::ErrorRegistry& GetDependenciesAndCheckErrors(
        const ThreeStatesAnimActionParameter& parameter) override;
    void Play(ActionControllerPlayer* player,
              const ThreeStatesAnimActionParameter& parameter) override;
    // Called by the owner when the looped work is done; raises the exit once.
    void StartExiting();
    // Cancelled: the exit is raised and the animator jumps to "Idle";
    // completed: the exit flag is cleared. Then the generic stop.
    void Stop(bool cancelled) override;
    // Forgets the helper and clears the ending flag.
    void Recycle(bool recycleAll) override;
    void Update() override;

private:
    platform::Ref<HumanAnimatorHelper> m_animatorHelper;
    bool m_ending = false;
};

}  // namespace game
