// Scripts an animator controller attaches to its states and sub-state
// machines: each animator bound to the controller gets instances of its own,
// made by type name through the registry, and calls them as its layers move:
//
//   { "name": "Idle", "length": 2, "loop": true,
//     "behaviours": [ { "type": "RandomExitTime", "m_maxTime": 4 } ] }
//
// A state's behaviours hear OnStateEnter in the first update of the state
// (entered by Play, a cross-fade, a transition or the layer's start) and
// OnStateUpdate in each later update while the state is the layer's current
// or next state. A sub-state machine's behaviours hear OnStateMachineEnter
// when a transition leads into the machine, before its entries choose the
// state it starts in. A behaviour may set parameters and play states, but
// never rebinds its animator or changes its controller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationTypes.h"

namespace platform {

class Animator;
class JsonReader;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // The fields beside "type" in the controller file; the default takes none.
    virtual void Deserialize(JsonReader& reader);

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    virtual void OnStateMachineEnter(Animator& /*animator*/, int /*stateMachinePathHash*/) {}
};

class StateMachineBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    // False (and an error log) when the name is taken.
    static bool Register(std::string_view name, Factory factory);
    // Null for a name nothing registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
    static bool Has(std::string_view name);
};

#define SURVIVOR_BEHAVIOUR_CONCAT_INNER(a, b) a##b
#define SURVIVOR_BEHAVIOUR_CONCAT(a, b) SURVIVOR_BEHAVIOUR_CONCAT_INNER(a, b)

// Registers a behaviour type under its own (unqualified) name, in its .cpp.
#define REGISTER_STATE_MACHINE_BEHAVIOUR(Type)                                                \
    [[maybe_unused]] static const bool SURVIVOR_BEHAVIOUR_CONCAT(s_behaviour_, __COUNTER__) = \
        ::platform::StateMachineBehaviourRegistry::Register(                                  \
            #Type, [] { return std::make_unique<Type>(); })

}  // namespace platform
