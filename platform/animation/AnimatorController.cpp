/*
 * Turns a controller's JSON file into an AnimatorController whose cross-references are plain
 * indexes, and keeps one parsed copy per name. Load looks in the cache, parses the file, lets
 * AnimatorControllerReader fill a new controller, and stores it only when reading finished without
 * errors. The reader works in dependency order: parameters before layers, and within a layer
 * states, then state machines, then transitions, because each step resolves names against lists
 * filled earlier. Problems are gathered and reading goes on, so one load can report several of
 * them; half-built entries may exist meanwhile, but such a controller is never handed out.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"

namespace platform {

// 32-bit FNV-1a: each byte is xored in, then the hash is multiplied, wrapping in uint32_t. "a"
// gives 0xE40C292C, which comes back as the int -468965076, so negative hashes are normal and must
// not be read as "not found".
int AnimatorHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // Through unsigned char, so that a byte above 127 is not sign-extended into the upper bits
        // where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

namespace {

struct Cache {
    std::filesystem::path folder = "assets/controllers";
    // Keyed by the name given to Load, without the folder. std::less<> lets a string_view be
    // looked up without building a string.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded;
};
Cache& C() {
    // Built on first use, so a call made during another file's static initialization still finds
    // it constructed.
    static Cache c;
    return c;
}

constexpr std::pair<std::string_view, AnimatorControllerParameterType> kParameterTypes[] = {
    {"Float", AnimatorControllerParameterType::Float},
    {"Int", AnimatorControllerParameterType::Int},
    {"Bool", AnimatorControllerParameterType::Bool},
    {"Trigger", AnimatorControllerParameterType::Trigger},
};

constexpr std::pair<std::string_view, AnimatorConditionMode> kConditionModes[] = {
    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
};

// Reserved as the "from" of transitions; states and state machines may not take it as a name.
constexpr std::string_view kAnyState = "Any";

bool IsFlag(AnimatorControllerParameterType t) {
    return t == AnimatorControllerParameterType::Bool ||
           t == AnimatorControllerParameterType::Trigger;
}

// Whether a condition of that mode can test a parameter of that type.
bool Compatible(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    // For example, Greater fits Float and Int, while Equals fits Int alone, so Equals on a Float
    // parameter is refused.
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return IsFlag(type);
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return !IsFlag(type);
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorControllerParameterType::Int;
    }
    // Reached only by a mode value outside the enumerators.
    return false;
}

}  // namespace

// Reads a controller file into its controller; every problem is reported
// through the reader, with the field's path.
class AnimatorControllerReader {
public:
    explicit AnimatorControllerReader(AnimatorController& c) : m_c(c) {}

    void Read(JsonReader& r) {
        // Parameters come first: speedParameter and conditions in the layers are turned into
        // indexes into this list while they are read.
        r.Array(
            "parameters", [&](JsonReader& p, size_t) { ReadParameter(p); }, false);
        r.Array(
            "layers", [&](JsonReader& l, size_t index) { ReadLayer(l, index); }, true);
        // Asked only while no other error is known, so a "layers" field that already failed to
        // read is not reported a second time as empty.
        if (r.Has("layers") && m_c.m_layers.empty() && r.Ok())
            r.Error("layers", "a controller needs at least one layer");
    }

private:
    int ParameterByName(std::string_view name) const {
        return m_c.FindParameter(AnimatorHash(name));
    }

    // Adds the parameter only if its name, type and default were all accepted. A dropped parameter
    // is unknown to later conditions, which then report it as well.
    void ReadParameter(JsonReader& r) {
        AnimatorControllerParameter p;
        bool ok = r.Required("name", p.name);
        if (ok && p.name.empty()) {
            r.Error("name", "a parameter needs a name");
            ok = false;
        }
        p.nameHash = AnimatorHash(p.name);
        if (ok) {
            // The lookup is by hash, so it finds both a repeated name and a different name with
            // the same hash. Both are refused, since FindParameter could never reach the second
            // one; comparing the names picks the message.
            if (const int other = m_c.FindParameter(p.nameHash); other >= 0) {
                r.Error("name", m_c.m_parameters[static_cast<size_t>(other)].name == p.name
                                    ? "duplicate parameter '" + p.name + "'"
                                    : "the hash of '" + p.name + "' collides with parameter '" +
                                          m_c.m_parameters[static_cast<size_t>(other)].name + "'");
                ok = false;
            }
        }
        if (!r.RequiredEnum("type", p.type, kParameterTypes)) {
            // Without a valid type there is no telling which default member the value belongs to,
            // so it is fetched untyped and the parameter is dropped.
            r.Raw("default");
            return;
        }
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                // The read stands left of && so that it runs even when ok is already false, and a
                // bad default is reported along with a bad name.
                ok = r.Optional("default", p.defaultFloat) && ok;
                break;
            case AnimatorControllerParameterType::Int:
                ok = r.Optional("default", p.defaultInt) && ok;
                break;
            case AnimatorControllerParameterType::Bool:
            case AnimatorControllerParameterType::Trigger:
                ok = r.Optional("default", p.defaultBool) && ok;
                break;
        }
        if (ok)
            m_c.m_parameters.push_back(std::move(p));
    }

    // Needs the state's clip length to be set already, which is why ReadState reads "length"
    // before "events".
    void ReadEvent(JsonReader& r, const AnimatorState& state, AnimationEvent& e) {
        // Both ends are allowed: with a length of 0.8, times 0, 0.4 and 0.8 pass and 0.9 is an
        // error.
        if (r.Required("time", e.time) && (e.time < 0.0f || e.time > state.clip.length)) {
            r.Error("time", "expected a time from 0 to the clip length");
        }
        if (r.Required("functionName", e.functionName) && e.functionName.empty())
            r.Error("functionName", "an event needs a function name");
        r.Optional("stringParameter", e.stringParameter);
        r.Optional("floatParameter", e.floatParameter);
        r.Optional("intParameter", e.intParameter);
        std::string assetKey;
        // The asset is loaded while the controller is read, so a bad key fails the controller's
        // load instead of showing up when the event fires. An empty key leaves the reference
        // unset.
        if (r.Optional("objectReferenceParameter", assetKey) && !assetKey.empty()) {
            e.objectReferenceParameter = AssetDatabase::LoadAny(assetKey, &r.Errors());
            if (e.objectReferenceParameter == nullptr)
                r.Error("objectReferenceParameter", "cannot load asset '" + assetKey + "'");
        }
    }

    void ReadState(JsonReader& r, AnimatorControllerLayer& layer) {
        AnimatorState s;
        bool ok = r.Required("name", s.name);
        if (ok && (s.name.empty() || s.name == kAnyState)) {
            r.Error("name", s.name.empty() ? "a state needs a name"
                                           : "'Any' names the any-state of transitions");
            ok = false;
        }
        s.nameHash = AnimatorHash(s.name);
        // State "Idle" in layer "Base" hashes "Base.Idle" here, so the layer's name must be read
        // before its states.
        s.fullPathHash = AnimatorHash(layer.name + "." + s.name);
        for (const AnimatorState& other : layer.states) {
            // Hashes must be unique within a layer because FindState returns the first match. Once
            // ok is false, further matches are not reported.
            if (ok && other.nameHash == s.nameHash) {
                r.Error("name", other.name == s.name
                                    ? "duplicate state '" + s.name + "'"
                                    : "the hash of '" + s.name + "' collides with state '" +
                                          other.name + "'");
                ok = false;
            }
        }
        r.Optional("tag", s.tag);
        s.tagHash = AnimatorHash(s.tag);
        // Set before the optional read, so the state's own name remains when "clip" is absent.
        s.clip.name = s.name;
        r.Optional("clip", s.clip.name);
        // Written as a negated comparison so that NaN is refused too.
        if (r.Required("length", s.clip.length) && !(s.clip.length > 0.0f))
            r.Error("length", "expected a length above 0 seconds");
        if (r.Optional("speed", s.speed) && s.speed < 0.0f)
            r.Error("speed", "expected a speed of 0 or more");
        std::string speedParameter;
        // Optional also succeeds when the field is absent, so Has is needed to avoid looking up an
        // empty name. Absent leaves speedParameter at -1.
        if (r.Optional("speedParameter", speedParameter) && r.Has("speedParameter")) {
            s.speedParameter = ParameterByName(speedParameter);
            if (s.speedParameter < 0) {
                r.Error("speedParameter", "unknown parameter '" + speedParameter + "'");
            } else if (m_c.m_parameters[static_cast<size_t>(s.speedParameter)].type !=
                       AnimatorControllerParameterType::Float) {
                r.Error("speedParameter", "'" + speedParameter + "' is not a Float parameter");
            }
        }
        r.Optional("loop", s.loop);
        r.Optional("rootMotionSpeed", s.rootMotionSpeed);
        r.Array(
            "events",
            [&](JsonReader& er, size_t) {
                AnimationEvent e;
                ReadEvent(er, s, e);
                s.clip.events.push_back(std::move(e));
            },
            false);
        ReadBehaviours(r, s.behaviours);
        // Runs after all events are in and leaves them in ascending time. Being stable, it keeps
        // file order for equal times: events at 0.4, 0.1, 0.4 become 0.1, then the first 0.4, then
        // the second.
        std::stable_sort(
            s.clip.events.begin(), s.clip.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        // Only a bad name keeps the state out. With any other error it is still added, so
        // transitions naming it do not report it as unknown too.
        if (ok)
            layer.states.push_back(std::move(s));
    }

    // Each entry names a registered type and holds the fields that type reads;
    // an instance is made here to read them, so a wrong field is reported now.
    static void ReadBehaviours(JsonReader& r, std::vector<AnimatorBehaviourDefinition>& out) {
        r.Array(
            "behaviours",
            [&out](JsonReader& br, size_t) {
                AnimatorBehaviourDefinition definition;
                if (!br.Required("type", definition.type))
                    return;
                // The probe lives only for this entry; what is kept is the definition, from which
                // instances are made later.
                std::unique_ptr<StateMachineBehaviour> probe =
                    StateMachineBehaviourRegistry::Create(definition.type);
                if (probe == nullptr) {
                    br.Error("type", "unknown behaviour '" + definition.type + "'");
                    return;
                }
                probe->Deserialize(br);
                // A copy of the entry, because the parsed document is a local of Load and is gone
                // once Load returns.
                definition.fields = std::make_shared<const nlohmann::json>(br.Node());
                out.push_back(std::move(definition));
            },
            false);
    }

    static int MachineByName(const AnimatorControllerLayer& layer, std::string_view name) {
        for (size_t i = 0; i < layer.stateMachines.size(); ++i) {
            if (layer.stateMachines[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Runs after the layer's states are read, since the default state and the entries are looked
    // up among them.
    void ReadStateMachine(JsonReader& r, AnimatorControllerLayer& layer) {
        AnimatorStateMachine m;
        bool ok = r.Required("name", m.name);
        // State and machine names share one namespace within a layer: a transition's "to" tries
        // states first, so a machine named like a state could never be reached.
        if (ok && (m.name.empty() || m.name == kAnyState || StateByName(layer, m.name) >= 0 ||
                   MachineByName(layer, m.name) >= 0)) {
            r.Error("name", m.name.empty() ? "a state machine needs a name"
                                           : "'" + m.name + "' already names a state or machine");
            ok = false;
        }
        m.nameHash = AnimatorHash(m.name);
        m.fullPathHash = AnimatorHash(layer.name + "." + m.name);
        std::string defaultState;
        if (r.Required("defaultState", defaultState)) {
            m.defaultState = StateByName(layer, defaultState);
            if (m.defaultState < 0) {
                r.Error("defaultState", "unknown state '" + defaultState + "'");
                ok = false;
            }
        }
        r.Array(
            "entries",
            [&](JsonReader& er, size_t) {
                // The source stays -1, as an entry has no state it starts from. Its target is
                // searched among states only, so an entry cannot lead to another machine.
                AnimatorStateTransition entry;
                std::string to;
                if (er.Required("to", to)) {
                    entry.destination = StateByName(layer, to);
                    if (entry.destination < 0)
                        er.Error("to", "unknown state '" + to + "'");
                }
                er.Array(
                    "conditions", [&](JsonReader& cr, size_t) { ReadCondition(cr, entry); }, true);
                m.entries.push_back(std::move(entry));
            },
            false);
        ReadBehaviours(r, m.behaviours);
        // A machine with a bad name or an unknown default state is left out, so a transition to it
        // is reported as unknown as well.
        if (ok)
            layer.stateMachines.push_back(std::move(m));
    }

    // Compares names, not hashes, and sees only the states accepted so far; the index stays valid
    // because states are only appended.
    int StateByName(const AnimatorControllerLayer& layer, std::string_view name) const {
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    void ReadCondition(JsonReader& r, AnimatorStateTransition& t) {
        AnimatorCondition c;
        std::string parameter;
        bool ok = r.Required("parameter", parameter);
        if (ok) {
            c.parameter = ParameterByName(parameter);
            if (c.parameter < 0) {
                r.Error("parameter", "unknown parameter '" + parameter + "'");
                ok = false;
            }
        }
        // The mode is read even when the parameter is unknown, so both errors show up. Testing ok
        // before Compatible keeps an index of -1 from reaching m_parameters.
        if (r.RequiredEnum("mode", c.mode, kConditionModes) && ok &&
            !Compatible(c.mode, m_c.m_parameters[static_cast<size_t>(c.parameter)].type)) {
            r.Error("mode", "a condition of this mode cannot test parameter '" + parameter + "'");
        }
        r.Optional("threshold", c.threshold);
        // Added even after an error, so that ReadTransition does not also complain about a
        // transition without conditions.
        t.conditions.push_back(c);
    }

    void ReadTransition(JsonReader& r, const AnimatorControllerLayer& layer,
                        std::vector<AnimatorStateTransition>& out) {
        AnimatorStateTransition t;
        std::string from;
        std::string to;
        bool fromAny = false;
        if (r.Required("from", from)) {
            fromAny = from == kAnyState;
            // -1 stands both for Any and for a state that was not found, so fromAny is kept to
            // tell them apart.
            t.source = fromAny ? -1 : StateByName(layer, from);
            if (!fromAny && t.source < 0)
                r.Error("from", "unknown state '" + from + "'");
        }
        if (r.Required("to", to)) {
            // States are tried before machines. If "Idles" is machine 0 with default state 2, the
            // transition gets destinationStateMachine 0 and destination 2; for a plain state the
            // machine index stays -1.
            t.destination = StateByName(layer, to);
            if (t.destination < 0) {
                t.destinationStateMachine = MachineByName(layer, to);
                if (t.destinationStateMachine >= 0) {
                    t.destination =
                        layer.stateMachines[static_cast<size_t>(t.destinationStateMachine)]
                            .defaultState;
                } else {
                    r.Error("to", "unknown state '" + to + "'");
                }
            }
        }
        r.Array(
            "conditions", [&](JsonReader& cr, size_t) { ReadCondition(cr, t); }, false);
        r.Optional("hasExitTime", t.hasExitTime);
        if (r.Optional("exitTime", t.exitTime) && t.exitTime < 0.0f)
            r.Error("exitTime", "expected an exit time of 0 or more");
        if (r.Optional("duration", t.duration) && t.duration < 0.0f)
            r.Error("duration", "expected a duration of 0 or more seconds");
        // Exit time is measured in the source state's normalized time, and a transition from Any
        // has no single source state.
        if (fromAny && t.hasExitTime)
            r.Error("hasExitTime", "a transition from Any has no exit time");
        // With neither, nothing would say when the transition is due. The error is put on the
        // transition as a whole, hence the empty field name.
        if (!t.hasExitTime && t.conditions.empty())
            r.Error("", "a transition needs a condition or an exit time");
        // May still hold -1 for a state that was not found; that error has been reported by then,
        // so Load discards the controller.
        out.push_back(std::move(t));
    }

    // The order of the reads matters: the name goes into the full path hashes, states must precede
    // the default state and the machines, and transitions come last because they may name either.
    void ReadLayer(JsonReader& r, size_t index) {
        AnimatorControllerLayer layer;
        if (r.Required("name", layer.name)) {
            for (const AnimatorControllerLayer& other : m_c.m_layers) {
                if (other.name == layer.name)
                    r.Error("name", "duplicate layer '" + layer.name + "'");
            }
        }
        // The default depends on position: layer 0 starts at 1, later ones at 0. An explicit
        // weight on layer 0 is accepted only if it is exactly 1.
        layer.defaultWeight = index == 0 ? 1.0f : 0.0f;
        if (r.Optional("weight", layer.defaultWeight)) {
            if (index == 0 && layer.defaultWeight != 1.0f)
                r.Error("weight", "the base layer's weight is always 1");
            else if (layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f)
                r.Error("weight", "expected a weight from 0 to 1");
        }
        static constexpr std::pair<std::string_view, AnimatorLayerBlendingMode> kBlending[] = {
            {"Override", AnimatorLayerBlendingMode::Override},
            {"Additive", AnimatorLayerBlendingMode::Additive}};
        if (r.OptionalEnum("blending", layer.blendingMode, kBlending) && index == 0 &&
            layer.blendingMode == AnimatorLayerBlendingMode::Additive)
            r.Error("blending", "the base layer cannot be additive");
        r.Array(
            "states", [&](JsonReader& s, size_t) { ReadState(s, layer); }, true);
        if (r.Has("states") && layer.states.empty() && r.Ok())
            r.Error("states", "a layer needs at least one state");
        std::string defaultState;
        // When the field is absent, defaultState keeps its 0, the first state in the file.
        if (r.Optional("defaultState", defaultState) && r.Has("defaultState")) {
            layer.defaultState = StateByName(layer, defaultState);
            if (layer.defaultState < 0) {
                r.Error("defaultState", "unknown state '" + defaultState + "'");
                // Back to a valid-looking index after the failed lookup; the reported error still
                // makes the load fail.
                layer.defaultState = 0;
            }
        }
        r.Array(
            "stateMachines", [&](JsonReader& m, size_t) { ReadStateMachine(m, layer); }, false);
        // Gathered apart from the layer, which ReadTransition takes as const and only searches.
        // File order is kept, as that is the order in which transitions are tried.
        std::vector<AnimatorStateTransition> transitions;
        r.Array(
            "transitions", [&](JsonReader& t, size_t) { ReadTransition(t, layer, transitions); },
            false);
        layer.transitions = std::move(transitions);
        m_c.m_layers.push_back(std::move(layer));
    }

    // Not owned: the controller must outlive the reader. The reader fills its private lists
    // directly, as a friend.
    AnimatorController& m_c;
};

// Leaves parameters and layers empty; the reader fills them afterwards.
AnimatorController::AnimatorController(std::string name, std::filesystem::path path)
    : m_name(std::move(name)), m_path(std::move(path)) {}

void AnimatorController::SetFolder(const std::filesystem::path& folder) {
    C().folder = folder;
    // Cached entries are keyed by name alone, so without this a name loaded from the old folder
    // would still be answered from there.
    C().loaded.clear();
}

const std::filesystem::path& AnimatorController::Folder() {
    // Refers to the live setting, so a kept reference shows the new folder after SetFolder; copy
    // it to remember the old one.
    return C().folder;
}

void AnimatorController::ClearCache() {
    // Drops only the cache's share: animators holding a controller keep it, while the next Load
    // reads the file again and gives a different object.
    C().loaded.clear();
}

// Also used while the file is being read, when it sees only the parameters accepted so far.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].nameHash == nameHash)
            return static_cast<int>(i);
    }
    return -1;
}

// In layer "Base", the state "Idle" is found by the hash of "Idle" or of "Base.Idle". A layer
// index out of range gives -1, just like an unknown state.
int AnimatorController::FindState(int layer, int stateHash) const {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size()))
        return -1;
    const auto& states = m_layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == stateHash || states[i].fullPathHash == stateHash)
            return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name,
                                                                   ContentErrors* errors) {
    auto& c = C();
    // Only successful loads are stored, so a hit is a complete controller, and a name that failed
    // is read from disk again on the next call.
    if (auto it = c.loaded.find(name); it != c.loaded.end())
        return it->second;
    ContentErrors local;
    // Errors go to the caller's list if there is one, otherwise to the local one, which report
    // then logs. Each failing return below must call report first, or a caller without a list
    // learns nothing but null.
    ContentErrors& errs = errors != nullptr ? *errors : local;
    auto report = [&] {
        if (errors == nullptr)
            Debug::LogError("[ERROR] Animator controller couldn't be loaded: " + local.ToString());
    };
    // Any ".." is refused, even inside a word such as "a..b". A slash is allowed: "enemies/Wolf"
    // becomes "enemies/Wolf.json" under the folder.
    if (name.empty() || name.find("..") != std::string_view::npos) {
        errs.Add({std::string(name), "", "invalid animator controller name"});
        report();
        return nullptr;
    }
    std::filesystem::path path = c.folder / (std::string(name) + ".json");
    nlohmann::json root;
    if (!ParseJsonFile(path, root, errs)) {
        report();
        return nullptr;
    }
    // Created non-const so the reader can fill it; callers and the cache only get it as const.
    auto controller = std::make_shared<AnimatorController>(std::string(name), path);
    JsonReader reader(root, path.string(), "", errs);
    AnimatorControllerReader(*controller).Read(reader);
    // Has to come after all reading, as its result decides whether the controller is kept or
    // dropped.
    if (!reader.Finish()) {
        report();
        return nullptr;
    }
    c.loaded.emplace(std::string(name), controller);
    return controller;
}

}  // namespace platform
