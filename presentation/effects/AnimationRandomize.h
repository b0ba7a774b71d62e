// Animator behaviours that give idle and ambient animations variety: leave a
// state for one of several exits after a random time (AnimationRandomize),
// pick one of several animations when a sub-state machine is entered
// (AnimatorRandomAnimSelector), or leave a state after a random time
// (RandomExitTime). The first two draw from a seed that, for a networked
// creature, is the same on every device of the match within one server
// minute, so every player sees the same idle variant; their draws leave the
// game's random stream as it was.
#pragma once

#include <optional>
#include <string>

#include "core/math/MinMax.h"
#include "core/timing/Timer.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace platform {
class Animator;
}

namespace game {

// The seed a creature's idle draws share across the devices of a match:
// the current server minute plus the creature's server id, when the
// animator's root-motion forwarder leads to a networked entity. False
// otherwise. The entity's id is -1 while unbound.
bool TryGetNetworkedIdleSeed(const platform::Animator& animator, int& seed);

class AnimationRandomize : public platform::StateMachineBehaviour {
public:
    static constexpr const char* DO_RANDOM_CHANGE = "DoRandomChange";
    static constexpr const char* RANDOM_CHANGE_SELECTOR = "RandomChangeSelector";

    AnimationRandomize();

    const MinMax& InStateTime() const { return inStateTime; }
    int NumberOfExits() const { return numberOfExits; }
    void Set(float minSeconds, float maxSeconds, int exits) {
        inStateTime = MinMax(minSeconds, 0.0f, maxSeconds, 1.0f);
        numberOfExits = exits;
    }
    // The moment of this entry's change, in seconds after it; 0 before the
    // first entry.
    float ChangeTime() const { return m_changeTime; }

    // Fields "inStateTime" ({ "min", "max" }) and "numberOfExits", optional.
    void Deserialize(platform::JsonReader& reader) override;
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;

private:
    // The seed: the networked one, else a draw from the game's stream, which
    // the caller's restore undoes.
    static int Seed(const platform::Animator& animator);

    MinMax inStateTime{0.0f, 0.0f, 1.0f, 1.0f};
    int numberOfExits = 1;
    std::optional<Timer> m_timer;
    float m_changeTime = 0.0f;
    int m_doRandomChangeId = 0;
    int m_randomChangeSelectorId = 0;
};

class AnimatorRandomAnimSelector : public platform::StateMachineBehaviour {
public:
    void Set(int numberOfAnimations, std::string animatorParameter) {
        m_numberOfAnimations = numberOfAnimations;
        m_animatorParameter = std::move(animatorParameter);
    }

    // Fields "m_numberOfAnimations" and "m_animatorParameter" (an Int
    // parameter's name), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void OnStateMachineEnter(platform::Animator& animator, int stateMachinePathHash) override;

private:
    int m_numberOfAnimations = 1;
    std::string m_animatorParameter;
};

class RandomExitTime : public platform::StateMachineBehaviour {
public:
    float CurrentTime() const { return m_currenTime; }

    // Fields "m_exitParameterTrigger" (a trigger's name), "m_minTime" and
    // "m_maxTime", optional.
    void Deserialize(platform::JsonReader& reader) override;
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    // Fires the trigger on every update once the time is up.
    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;

private:
    std::string m_exitParameterTrigger;
    float m_minTime = 0.0f;
    float m_maxTime = 2.0f;
    float m_currenTime = 0.0f;
};

}  // namespace game
