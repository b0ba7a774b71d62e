// Animator controllers: the state machines animators run, read from
// "<folder>/<name>.json" through the content loader and shared read-only by
// every animator that names them:
//
//   { "parameters": [ { "name": "Speed", "type": "Float", "default": 0 },
//                     { "name": "Attack", "type": "Trigger" } ],
//     "layers": [ { "name": "Base", "defaultState": "Idle",
//       "states": [ { "name": "Idle", "length": 2, "loop": true },
//                   { "name": "Swing", "tag": "Attack", "length": 0.8,
//                     "speedParameter": "SwingSpeed", "rootMotionSpeed": [0, 0, 1],
//                     "events": [ { "time": 0.4, "functionName": "Hit" } ] } ],
//       "transitions": [ { "from": "Any", "to": "Swing", "duration": 0.1,
//                          "conditions": [ { "parameter": "Attack", "mode": "If" } ] },
//                        { "from": "Swing", "to": "Idle", "hasExitTime": true,
//                          "exitTime": 0.9, "duration": 0.2 } ] } ] }
//
// Layers above the first also take "weight" (default 0; the base layer is
// always at 1) and "blending": "Override" (default: the layer's pose replaces
// that much of the layers below) or "Additive" (it is added on top of them). States take "clip"
// (the clip's name, default the state's), "speed" (default 1, not negative) and "loop" (default
// false). Events take "stringParameter", "floatParameter", "intParameter" and
// "objectReferenceParameter" (the key of a definition asset). Conditions are
// "If"/"IfNot" on Bool and Trigger parameters, "Greater"/"Less" on Float and
// Int ones, "Equals"/"NotEqual" on Int ones, with a "threshold". A
// transition needs a condition or an exit time; "duration" is in seconds.
//
// States and a layer's sub-state machines take "behaviours" (see
// StateMachineBehaviour.h). A layer's "stateMachines" are named entry points:
//   { "name": "Idles", "defaultState": "Idle A",
//     "entries": [ { "to": "Idle B", "conditions": [ ... ] } ],
//     "behaviours": [ { "type": "AnimatorRandomAnimSelector", ... } ] }
// A transition "to" a machine starts the state of its first entry whose
// conditions hold (consuming their triggers), else its default state, once
// the machine's behaviours have heard OnStateMachineEnter. Machine names are
// not state names.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/AnimationTypes.h"
#include "platform/math/Vector3.h"

namespace platform {

class ContentErrors;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // Bool and Trigger
};

enum class AnimatorConditionMode {
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0.0f;
};

// A behaviour as the controller file gives it; each animator makes its own
// instance from it.
struct AnimatorBehaviourDefinition {
    std::string type;
    std::shared_ptr<const nlohmann::json> fields;  // the whole entry, "type" included
};

struct AnimatorStateTransition {
    int source = -1;  // state index in the layer; -1 for "Any"
    // A state index in the layer; for a transition into a sub-state machine,
    // that machine's default state.
    int destination = -1;
    int destinationStateMachine = -1;  // index in the layer's machines, -1 for a state
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
    float duration = 0.0f;  // seconds
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    std::string tag;
    int tagHash = 0;
    AnimationClip clip;
    float speed = 1.0f;
    int speedParameter = -1;  // index of a Float parameter, -1 for none
    bool loop = false;
    Vector3 rootMotionSpeed;  // local units per second of clip time
    std::vector<AnimatorBehaviourDefinition> behaviours;
};

struct AnimatorStateMachine {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // hash of "<layer name>.<machine name>"
    int defaultState = -1;
    // Conditions only; each destination a state of the layer.
    std::vector<AnimatorStateTransition> entries;
    std::vector<AnimatorBehaviourDefinition> behaviours;
};

enum class AnimatorLayerBlendingMode { Override = 0, Additive = 1 };

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 0.0f;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;  // in the order they are tried
    std::vector<AnimatorStateMachine> stateMachines;
};

class AnimatorController {
public:
    // Default "assets/controllers". Setting it drops the cache.
    static void SetFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();

    // The parsed controller, read once and cached; null when it is missing or
    // broken, the errors (naming the file and the field) added to `errors`,
    // or logged when none is given.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name,
                                                          ContentErrors* errors = nullptr);
    static void ClearCache();

    const std::string& name() const { return m_name; }
    const std::filesystem::path& path() const { return m_path; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimatorControllerLayer>& layers() const { return m_layers; }

    // Index of the parameter with that name hash, or -1.
    int FindParameter(int nameHash) const;
    // Index in the layer of the state whose name or full path hashes so, or -1.
    int FindState(int layer, int stateHash) const;

    AnimatorController(std::string name, std::filesystem::path path);

private:
    friend class AnimatorControllerReader;
    std::string m_name;
    std::filesystem::path m_path;
    std::vector<AnimatorControllerParameter> m_parameters;
    std::vector<AnimatorControllerLayer> m_layers;
};

}  // namespace platform
