#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatedBones.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_COMPONENT(Animator);
// Registered here, where every program that animates links: only content
// names it, and a static library keeps no file that nothing names.
REGISTER_COMPONENT(AnimatedBones);

namespace {

// The enabled animators, stepped once per frame in the animation slot.
struct Stepper {
    std::vector<Ref<Animator>> active;
    bool subscribed = false;
    // While the animators are stepped, one that is disabled only leaves an
    // empty entry behind, swept out after the pass.
    bool stepping = false;
};
Stepper& S() {
    static Stepper s;
    return s;
}

void StepAll() {
    auto& s = S();
    const float dt = Time::deltaTime();
    // Animators enabled during the pass wait for the next frame.
    const size_t count = s.active.size();
    s.stepping = true;
    for (size_t i = 0; i < count; ++i) {
        // The next animators are fetched ahead: each lies elsewhere on the
        // heap, and reading them one after another would wait for each. Once
        // an animator is near, what it points to is fetched in turn.
        if (i + 3 < count) {
            if (const auto* later = reinterpret_cast<const char*>(s.active[i + 3].Get())) {
                __builtin_prefetch(later);
                __builtin_prefetch(later + 64);
                __builtin_prefetch(later + 128);
            }
        }
        if (i + 2 < count) {
            if (const Animator* soon = s.active[i + 2].Get())
                soon->FetchAhead();
        }
        // The pose an animator turns its root motion by is its parent's.
        if (i + 1 < count) {
            const Animator* next = s.active[i + 1].Get();
            const Transform* t = next != nullptr ? next->transform() : nullptr;
            if (t != nullptr && t->parent() != nullptr)
                __builtin_prefetch(t->parent());
        }
        if (Animator* a = s.active[i].Get(); a != nullptr && a->isActiveAndEnabled())
            a->Update(dt);
    }
    s.stepping = false;
    std::erase_if(s.active, [](const Ref<Animator>& r) { return !r; });
}

// What the update asks of a controller for every layer and state, worked
// out once per controller instead of walking each layer's transition list
// every frame: the transitions that may leave the state, in the order they
// are tried (those from any state to another first, then the state's own,
// each kind in file order), and whether a layer there only moves its clock
// (the state's clip has no events and nothing leaves it), with what that
// clock runs by, so that a resting layer reads nothing else.
struct StateRoutes {
    std::vector<const AnimatorStateTransition*> exits;
    bool resting = false;
    float speed = 1.0f;
    int speedParameter = -1;
    float length = 1.0f;
};
struct ControllerRoutes {
    // Held weakly: the entry must not keep a dropped controller alive, and
    // a new controller made at the same address has another owner.
    std::weak_ptr<const AnimatorController> owner;
    // Every layer's states, layer after layer.
    std::vector<StateRoutes> states;
    std::vector<size_t> firstState;  // of each layer, in `states`

    const StateRoutes& At(size_t layer, int state) const {
        return states[firstState[layer] + static_cast<size_t>(state)];
    }
};

std::unique_ptr<ControllerRoutes> BuildRoutes(
    const std::shared_ptr<const AnimatorController>& controller) {
    auto routes = std::make_unique<ControllerRoutes>();
    routes->owner = controller;
    for (const AnimatorControllerLayer& layer : controller->layers()) {
        routes->firstState.push_back(routes->states.size());
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const int state = static_cast<int>(s);
            const AnimatorState& def = layer.states[s];
            StateRoutes& r = routes->states.emplace_back();
            for (const AnimatorStateTransition& t : layer.transitions) {
                if (t.source < 0 && t.destination != state)
                    r.exits.push_back(&t);
            }
            for (const AnimatorStateTransition& t : layer.transitions) {
                if (t.source == state)
                    r.exits.push_back(&t);
            }
            r.resting = r.exits.empty() && def.clip.events.empty() && def.behaviours.empty();
            r.speed = def.speed;
            r.speedParameter = def.speedParameter;
            r.length = def.clip.length;
        }
    }
    return routes;
}

bool SameOwner(const std::weak_ptr<const AnimatorController>& a,
               const std::shared_ptr<const AnimatorController>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// The routes of a bound controller. Animators of one kind follow each other
// in the stepping order, so the last answer is kept at hand.
const ControllerRoutes& RoutesOf(const std::shared_ptr<const AnimatorController>& controller) {
    static std::unordered_map<const AnimatorController*, std::unique_ptr<ControllerRoutes>> table;
    static const ControllerRoutes* last = nullptr;
    if (last != nullptr && SameOwner(last->owner, controller))
        return *last;
    std::unique_ptr<ControllerRoutes>& entry = table[controller.get()];
    if (entry == nullptr || !SameOwner(entry->owner, controller)) {
        // Entries of dropped controllers go when a new one is worked out.
        std::erase_if(table, [](const auto& e) { return e.second && e.second->owner.expired(); });
        table[controller.get()] = BuildRoutes(controller);
    }
    last = table[controller.get()].get();
    return *last;
}

std::string Label(std::string_view name) {
    return std::string("'").append(name).append("'");
}
std::string Label(int hash) {
    return std::to_string(hash);
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnEnable() {
    auto& s = S();
    if (!s.subscribed) {
        Engine::asyncPhase().Subscribe(&s, [] { StepAll(); });
        s.subscribed = true;
    }
    for (const Ref<Animator>& r : s.active) {
        if (r == this)
            return;
    }
    s.active.emplace_back(this);
}

void Animator::OnDisable() {
    auto& s = S();
    if (s.stepping) {
        for (Ref<Animator>& r : s.active) {
            if (r == this)
                r.Reset();
        }
        return;
    }
    std::erase_if(s.active, [this](const Ref<Animator>& r) { return !r || r == this; });
}

void Animator::Deserialize(JsonReader& reader) {
    std::string name;
    if (reader.Optional("controller", name) && !name.empty()) {
        auto controller = AnimatorController::Load(name, &reader.Errors());
        if (controller)
            SetController(std::move(controller));
        else
            reader.Error("controller", "cannot load animator controller '" + name + "'");
    }
    reader.Optional("applyRootMotion", m_applyRootMotion);
}

bool Animator::SetController(std::string_view controllerName) {
    auto controller = AnimatorController::Load(controllerName);
    if (!controller)
        return false;
    SetController(std::move(controller));
    return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    m_parameters.clear();
    m_layers.clear();
    m_deltaPosition = Vector3::zero();
    m_deltaRotation = Quaternion::identity();
    if (!m_controller)
        return;
    for (const AnimatorControllerParameter& p : m_controller->parameters())
        m_parameters.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const AnimatorControllerLayer& l : m_controller->layers()) {
        LayerPlay play;
        play.weight = l.defaultWeight;
        play.current = {l.defaultState, 0.0, true};
        m_layers.push_back(play);
    }
    MakeBehaviours();
}

namespace {
// The fields were checked when the controller loaded.
std::unique_ptr<StateMachineBehaviour> MakeBehaviour(const AnimatorBehaviourDefinition& definition,
                                                     const std::string& file) {
    std::unique_ptr<StateMachineBehaviour> behaviour =
        StateMachineBehaviourRegistry::Create(definition.type);
    if (behaviour == nullptr || definition.fields == nullptr)
        return behaviour;
    ContentErrors errors;
    JsonReader reader(*definition.fields, file, "", errors);
    std::string type;
    reader.Optional("type", type);
    behaviour->Deserialize(reader);
    return behaviour;
}
}  // namespace

void Animator::MakeBehaviours() {
    m_stateBehaviours.clear();
    m_machineBehaviours.clear();
    m_hasBehaviours = false;
    const std::string file = m_controller->path().string();
    for (const AnimatorControllerLayer& l : m_controller->layers()) {
        auto& states = m_stateBehaviours.emplace_back(l.states.size());
        for (size_t s = 0; s < l.states.size(); ++s) {
            for (const AnimatorBehaviourDefinition& d : l.states[s].behaviours) {
                if (auto made = MakeBehaviour(d, file))
                    states[s].push_back(std::move(made));
            }
            m_hasBehaviours = m_hasBehaviours || !states[s].empty();
        }
        auto& machines = m_machineBehaviours.emplace_back(l.stateMachines.size());
        for (size_t m = 0; m < l.stateMachines.size(); ++m) {
            for (const AnimatorBehaviourDefinition& d : l.stateMachines[m].behaviours) {
                if (auto made = MakeBehaviour(d, file))
                    machines[m].push_back(std::move(made));
            }
        }
    }
}

std::vector<StateMachineBehaviour*> Animator::GetBehaviours() const {
    std::vector<StateMachineBehaviour*> all;
    for (size_t l = 0; l < m_stateBehaviours.size(); ++l) {
        for (const BehaviourList& list : m_stateBehaviours[l]) {
            for (const auto& b : list)
                all.push_back(b.get());
        }
        for (const BehaviourList& list : m_machineBehaviours[l]) {
            for (const auto& b : list)
                all.push_back(b.get());
        }
    }
    return all;
}

void Animator::CallStateBehaviours(int layer, const StatePlay& play) {
    const BehaviourList& list =
        m_stateBehaviours[static_cast<size_t>(layer)][static_cast<size_t>(play.state)];
    if (list.empty())
        return;
    const AnimatorStateInfo info = InfoOf(layer, play);
    const bool entering = play.fresh;
    for (const auto& behaviour : list) {
        if (entering)
            behaviour->OnStateEnter(*this, info, layer);
        else
            behaviour->OnStateUpdate(*this, info, layer);
    }
}

int Animator::EnterStateMachine(int layer, int machine) {
    const AnimatorStateMachine& m = m_controller->layers()[static_cast<size_t>(layer)]
                                        .stateMachines[static_cast<size_t>(machine)];
    for (const auto& behaviour :
         m_machineBehaviours[static_cast<size_t>(layer)][static_cast<size_t>(machine)])
        behaviour->OnStateMachineEnter(*this, m.fullPathHash);
    for (const AnimatorStateTransition& entry : m.entries) {
        if (!ConditionsHold(entry))
            continue;
        ConsumeTriggers(entry);
        return entry.destination;
    }
    return m.defaultState;
}

const std::string& Animator::ObjectName() const {
    static const std::string kNone;
    return gameObject() != nullptr ? gameObject()->name() : kNone;
}

// ---- parameters ----

// `name` is empty when the parameter was asked for by its hash alone: the
// warning's label is made only when there is a warning.
int Animator::Parameter(int hash, std::string_view name, bool flag, bool integer, bool real) const {
    const int index = m_controller ? m_controller->FindParameter(hash) : -1;
    if (index < 0) {
        Debug::LogWarning("[WARNING] Animator '" + ObjectName() + "': parameter " +
                          (name.empty() ? Label(hash) : Label(name)) + " does not exist");
        return -1;
    }
    using T = AnimatorControllerParameterType;
    const T type = m_controller->parameters()[static_cast<size_t>(index)].type;
    const bool fits = (flag && (type == T::Bool || type == T::Trigger)) ||
                      (integer && type == T::Int) || (real && type == T::Float);
    if (!fits) {
        Debug::LogWarning("[WARNING] Animator '" + ObjectName() + "': parameter " +
                          (name.empty() ? Label(hash) : Label(name)) + " has another type");
        return -1;
    }
    return index;
}

void Animator::SetFloatAt(int hash, std::string_view label, float value) {
    if (const int i = Parameter(hash, label, false, false, true); i >= 0)
        m_parameters[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloatAt(int hash, std::string_view label) const {
    const int i = Parameter(hash, label, false, false, true);
    return i >= 0 ? m_parameters[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetIntegerAt(int hash, std::string_view label, int value) {
    if (const int i = Parameter(hash, label, false, true, false); i >= 0)
        m_parameters[static_cast<size_t>(i)].i = value;
}
int Animator::GetIntegerAt(int hash, std::string_view label) const {
    const int i = Parameter(hash, label, false, true, false);
    return i >= 0 ? m_parameters[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBoolAt(int hash, std::string_view label, bool value) {
    if (const int i = Parameter(hash, label, true, false, false); i >= 0)
        m_parameters[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBoolAt(int hash, std::string_view label) const {
    const int i = Parameter(hash, label, true, false, false);
    return i >= 0 && m_parameters[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(std::string_view name, float value) {
    SetFloatAt(StringToHash(name), name, value);
}
void Animator::SetFloat(int id, float value) {
    SetFloatAt(id, std::string_view{}, value);
}
float Animator::GetFloat(std::string_view name) const {
    return GetFloatAt(StringToHash(name), name);
}
float Animator::GetFloat(int id) const {
    return GetFloatAt(id, std::string_view{});
}
void Animator::SetInteger(std::string_view name, int value) {
    SetIntegerAt(StringToHash(name), name, value);
}
void Animator::SetInteger(int id, int value) {
    SetIntegerAt(id, std::string_view{}, value);
}
int Animator::GetInteger(std::string_view name) const {
    return GetIntegerAt(StringToHash(name), name);
}
int Animator::GetInteger(int id) const {
    return GetIntegerAt(id, std::string_view{});
}
void Animator::SetBool(std::string_view name, bool value) {
    SetBoolAt(StringToHash(name), name, value);
}
void Animator::SetBool(int id, bool value) {
    SetBoolAt(id, std::string_view{}, value);
}
bool Animator::GetBool(std::string_view name) const {
    return GetBoolAt(StringToHash(name), name);
}
bool Animator::GetBool(int id) const {
    return GetBoolAt(id, std::string_view{});
}
void Animator::SetTrigger(std::string_view name) {
    SetBoolAt(StringToHash(name), name, true);
}
void Animator::SetTrigger(int id) {
    SetBoolAt(id, std::string_view{}, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBoolAt(StringToHash(name), name, false);
}
void Animator::ResetTrigger(int id) {
    SetBoolAt(id, std::string_view{}, false);
}

// ---- states and layers ----

bool Animator::ValidLayer(int layer) const {
    return layer >= 0 && layer < static_cast<int>(m_layers.size());
}

bool Animator::Resolve(int stateHash, std::string_view label, int& layer, int& state) const {
    if (layer < 0) {
        for (int l = 0; l < layerCount(); ++l) {
            if ((state = m_controller->FindState(l, stateHash)) >= 0) {
                layer = l;
                return true;
            }
        }
    } else if (ValidLayer(layer)) {
        if ((state = m_controller->FindState(layer, stateHash)) >= 0)
            return true;
    }
    Debug::LogWarning("[WARNING] Animator '" + ObjectName() + "': state " + std::string(label) +
                      " could not be found" +
                      (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
    return false;
}

const AnimatorState& Animator::StateOf(int layer, const StatePlay& play) const {
    return m_controller->layers()[static_cast<size_t>(layer)]
        .states[static_cast<size_t>(play.state)];
}

float Animator::Multiplier(const AnimatorState& state) const {
    return state.speedParameter >= 0 ? m_parameters[static_cast<size_t>(state.speedParameter)].f
                                     : 1.0f;
}

AnimatorStateInfo Animator::InfoOf(int layer, const StatePlay& play) const {
    AnimatorStateInfo info;
    if (play.state < 0)
        return info;
    const AnimatorState& s = StateOf(layer, play);
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = static_cast<float>(play.time);
    info.loop = s.loop;
    info.speed = s.speed;
    info.speedMultiplier = Multiplier(s);
    const float rate = info.speed * info.speedMultiplier;
    info.length = rate > 0.0f ? s.clip.length / rate : s.clip.length;
    return info;
}

float Animator::TransitionWeight(const LayerPlay& play) const {
    if (!play.inTransition)
        return 0.0f;
    return play.transitionDuration > 0.0f
               ? Mathf::Clamp01(play.transitionElapsed / play.transitionDuration)
               : 1.0f;
}

void Animator::PlayAt(int hash, std::string_view label, int layer, float normalizedTime) {
    int state = -1;
    if (!Resolve(hash, label, layer, state))
        return;
    LayerPlay& l = m_layers[static_cast<size_t>(layer)];
    l.current = {state, std::max(0.0, static_cast<double>(normalizedTime)), true};
    l.next = {};
    l.inTransition = false;
}

void Animator::StartTransition(int layer, int state, double normalizedOffset, float duration) {
    LayerPlay& l = m_layers[static_cast<size_t>(layer)];
    if (l.inTransition)
        l.current = l.next;
    l.next = {};
    l.inTransition = false;
    const StatePlay target{state, std::max(0.0, normalizedOffset), true};
    if (!(duration > 0.0f)) {
        l.current = target;
        return;
    }
    l.next = target;
    l.inTransition = true;
    l.transitionDuration = duration;
    l.transitionElapsed = 0.0f;
}

void Animator::CrossFadeAt(int hash, std::string_view label, bool fixed, float duration, int layer,
                           float offset) {
    int state = -1;
    if (!Resolve(hash, label, layer, state))
        return;
    const LayerPlay& l = m_layers[static_cast<size_t>(layer)];
    const float length = m_controller->layers()[static_cast<size_t>(layer)]
                             .states[static_cast<size_t>(state)]
                             .clip.length;
    const double normalizedOffset = fixed ? offset / length : offset;
    // A normalized duration counts passes of the state the layer leaves.
    const StatePlay& from = l.inTransition ? l.next : l.current;
    const float seconds = fixed ? duration : duration * InfoOf(layer, from).length;
    StartTransition(layer, state, normalizedOffset, seconds);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayAt(StringToHash(stateName), Label(stateName), layer, normalizedTime);
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    PlayAt(stateHash, Label(stateHash), layer, normalizedTime);
}
void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    CrossFadeAt(StringToHash(stateName), Label(stateName), false, normalizedDuration, layer,
                normalizedTimeOffset);
}
void Animator::CrossFade(int stateHash, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    CrossFadeAt(stateHash, Label(stateHash), false, normalizedDuration, layer,
                normalizedTimeOffset);
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer,
                                    float fixedTimeOffset) {
    CrossFadeAt(StringToHash(stateName), Label(stateName), true, fixedDuration, layer,
                fixedTimeOffset);
}
void Animator::CrossFadeInFixedTime(int stateHash, float fixedDuration, int layer,
                                    float fixedTimeOffset) {
    CrossFadeAt(stateHash, Label(stateHash), true, fixedDuration, layer, fixedTimeOffset);
}

bool Animator::HasState(int layer, int stateHash) const {
    return ValidLayer(layer) && m_controller->FindState(layer, stateHash) >= 0;
}
bool Animator::HasState(int layer, std::string_view stateName) const {
    return HasState(layer, StringToHash(stateName));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer)) {
        Debug::LogWarning("[WARNING] Animator '" + ObjectName() + "': invalid layer index " +
                          std::to_string(layer));
        return {};
    }
    return InfoOf(layer, m_layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer)) {
        Debug::LogWarning("[WARNING] Animator '" + ObjectName() + "': invalid layer index " +
                          std::to_string(layer));
        return {};
    }
    const LayerPlay& l = m_layers[static_cast<size_t>(layer)];
    return l.inTransition ? InfoOf(layer, l.next) : AnimatorStateInfo{};
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (!ValidLayer(layer))
        return {};
    const LayerPlay& l = m_layers[static_cast<size_t>(layer)];
    return {{&StateOf(layer, l.current).clip, 1.0f - TransitionWeight(l)}};
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer) && m_layers[static_cast<size_t>(layer)].inTransition;
}

float Animator::GetLayerWeight(int layer) const {
    if (!ValidLayer(layer))
        return 0.0f;
    return layer == 0 ? 1.0f : m_layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!ValidLayer(layer)) {
        Debug::LogWarning("[WARNING] Animator '" + ObjectName() + "': invalid layer index " +
                          std::to_string(layer));
        return;
    }
    if (layer > 0) {
        LayerPlay& l = m_layers[static_cast<size_t>(layer)];
        l.weight = Mathf::Clamp01(weight);
        l.fading = false;
    }
}

void Animator::FadeLayerWeight(int layer, float targetWeight, float duration) {
    if (!ValidLayer(layer)) {
        Debug::LogWarning("[WARNING] Animator '" + ObjectName() + "': invalid layer index " +
                          std::to_string(layer));
        return;
    }
    if (layer == 0)
        return;
    if (!(duration > 0.0f)) {
        SetLayerWeight(layer, targetWeight);
        return;
    }
    LayerPlay& l = m_layers[static_cast<size_t>(layer)];
    l.fading = true;
    l.fadeFrom = l.weight;
    l.fadeTo = Mathf::Clamp01(targetWeight);
    l.fadeDuration = duration;
    l.fadeElapsed = 0.0f;
}

bool Animator::IsLayerWeightFading(int layer) const {
    return ValidLayer(layer) && m_layers[static_cast<size_t>(layer)].fading;
}

AnimatorLayerBlendingMode Animator::GetLayerBlendingMode(int layer) const {
    if (!ValidLayer(layer))
        return AnimatorLayerBlendingMode::Override;
    return m_controller->layers()[static_cast<size_t>(layer)].blendingMode;
}

float Animator::GetLayerInfluence(int layer) const {
    if (!ValidLayer(layer))
        return 0.0f;
    float influence = GetLayerWeight(layer);
    for (int above = layer + 1; above < layerCount(); ++above) {
        if (!IsLayerAdditive(above))
            influence *= 1.0f - GetLayerWeight(above);
    }
    return influence;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!m_controller)
        return -1;
    const auto& layers = m_controller->layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layerName)
            return static_cast<int>(i);
    }
    return -1;
}

// ---- the update ----

float Animator::Advance(int layer, StatePlay& play, float scaledDelta, float weight,
                        std::vector<AnimationEvent>& fired) {
    const AnimatorState& s = StateOf(layer, play);
    const float rate = std::max(0.0f, s.speed * Multiplier(s));
    const double previous = play.time;
    const double current = previous + static_cast<double>(scaledDelta) * rate / s.clip.length;
    const bool inclusive = play.fresh;
    play.time = current;
    play.fresh = false;

    if (!s.clip.events.empty()) {
        AnimatorStateInfo info;
        bool infoMade = false;
        // Loop k of the clip covers normalized times [k, k + 1]; a state that
        // does not loop has only its first pass.
        const double firstLoop = s.loop ? std::max(0.0, std::floor(previous) - 1.0) : 0.0;
        const double lastLoop = s.loop ? std::floor(current) : 0.0;
        for (double k = firstLoop; k <= lastLoop; k += 1.0) {
            for (const AnimationEvent& e : s.clip.events) {
                const double at = k + static_cast<double>(e.time) / s.clip.length;
                const bool passed = (inclusive ? at >= previous : at > previous) && at <= current;
                if (!passed)
                    continue;
                if (!infoMade) {
                    info = InfoOf(layer, play);
                    infoMade = true;
                }
                AnimationEvent copy = e;
                copy.animatorStateInfo = info;
                copy.animatorClipInfo = {&s.clip, weight};
                fired.push_back(std::move(copy));
            }
        }
    }

    if (s.loop)
        return static_cast<float>((current - previous) * s.clip.length);
    return static_cast<float>((std::min(current, 1.0) - std::min(previous, 1.0)) * s.clip.length);
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = m_parameters[static_cast<size_t>(c.parameter)];
        const bool integer = m_controller->parameters()[static_cast<size_t>(c.parameter)].type ==
                             AnimatorControllerParameterType::Int;
        const float value = integer ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::TryTransitions(int layer, double previousTime) {
    LayerPlay& l = m_layers[static_cast<size_t>(layer)];
    const AnimatorState& currentState = StateOf(layer, l.current);
    const double now = l.current.time;
    auto exitTimeCome = [&](const AnimatorStateTransition& t) {
        if (!t.hasExitTime)
            return true;
        const double exit = t.exitTime;
        if (!currentState.loop || exit >= 1.0)
            return now >= exit;
        // A looping state offers an exit time below 1 once per loop, at the
        // update that passes it.
        return std::floor(now - exit) > std::floor(previousTime - exit);
    };
    // Those from any state first, then the state's own (see StateRoutes):
    // the first open one is taken.
    const StateRoutes& routes =
        RoutesOf(m_controller).At(static_cast<size_t>(layer), l.current.state);
    const AnimatorStateTransition* taken = nullptr;
    for (const AnimatorStateTransition* t : routes.exits) {
        if (ConditionsHold(*t) && exitTimeCome(*t)) {
            taken = t;
            break;
        }
    }
    if (taken == nullptr)
        return;
    ConsumeTriggers(*taken);
    const int destination = taken->destinationStateMachine >= 0
                                ? EnterStateMachine(layer, taken->destinationStateMachine)
                                : taken->destination;
    StartTransition(layer, destination, 0.0, taken->duration);
}

void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        if (m_controller->parameters()[static_cast<size_t>(c.parameter)].type ==
            AnimatorControllerParameterType::Trigger)
            m_parameters[static_cast<size_t>(c.parameter)].b = false;
    }
}

void Animator::FetchAhead() const {
    // A prefetch never faults: a receiver that is gone costs nothing.
    constexpr size_t kLine = 64;
    constexpr size_t kMostLines = 4;
    const auto fetch = [](const void* at, size_t bytes) {
        const auto* first = static_cast<const char*>(at);
        for (size_t offset = 0; offset < bytes && offset < kMostLines * kLine; offset += kLine)
            __builtin_prefetch(first + offset);
    };
    fetch(m_layers.data(), m_layers.size() * sizeof(LayerPlay));
    fetch(m_parameters.data(), m_parameters.size() * sizeof(ParameterValue));
    if (!m_movers.empty()) {
        const Mover& first = m_movers.front();
        __builtin_prefetch(first.fetchAt);
        __builtin_prefetch(first.receiver);
    }
    __builtin_prefetch(gameObject());
    __builtin_prefetch(transform());
}

void Animator::Update(float deltaTime) {
    m_deltaPosition = Vector3::zero();
    m_deltaRotation = Quaternion::identity();
    if (!m_controller)
        return;
    const float scaled = std::max(0.0f, deltaTime) * std::max(0.0f, m_speed);
    std::vector<AnimationEvent> fired;
    Vector3 rootMotion;
    const ControllerRoutes& routes = RoutesOf(m_controller);
    // Nothing in the pass adds or drops a layer.
    const int layers = layerCount();
    for (int i = 0; i < layers; ++i) {
        LayerPlay& l = m_layers[static_cast<size_t>(i)];
        // An upper layer resting in a state with no events and no way out
        // only moves its clock: the short way, with nothing that waits on
        // the layers before it (a body's many such layers then overlap).
        // A weapon layer idles so while its creature carries no such weapon.
        if (i > 0 && !l.fading && !l.inTransition) {
            const StateRoutes& r = routes.At(static_cast<size_t>(i), l.current.state);
            if (r.resting) {
                const float multiplier = r.speedParameter >= 0
                                             ? m_parameters[static_cast<size_t>(r.speedParameter)].f
                                             : 1.0f;
                const float rate = std::max(0.0f, r.speed * multiplier);
                l.current.time += static_cast<double>(scaled) * rate / r.length;
                l.current.fresh = false;
                continue;
            }
        }
        if (l.fading) {
            l.fadeElapsed += scaled;
            const float t = Mathf::Clamp01(l.fadeElapsed / l.fadeDuration);
            l.weight = l.fadeFrom + (l.fadeTo - l.fadeFrom) * t;
            if (l.fadeElapsed >= l.fadeDuration) {
                l.weight = l.fadeTo;
                l.fading = false;
            }
        }
        const double previousTime = l.current.time;
        // The weight the transition reaches by the end of this update.
        const float w = !l.inTransition ? 0.0f
                        : l.transitionDuration > 0.0f
                            ? Mathf::Clamp01((l.transitionElapsed + scaled) / l.transitionDuration)
                            : 1.0f;
        if (m_hasBehaviours) {
            CallStateBehaviours(i, l.current);
            if (l.inTransition)
                CallStateBehaviours(i, l.next);
        }
        const float currentSeconds = Advance(i, l.current, scaled, 1.0f - w, fired);
        float nextSeconds = 0.0f;
        if (l.inTransition)
            nextSeconds = Advance(i, l.next, scaled, w, fired);
        if (i == 0) {
            const Vector3 fromCurrent = StateOf(i, l.current).rootMotionSpeed * currentSeconds;
            rootMotion = fromCurrent;
            if (l.inTransition) {
                const Vector3 fromNext = StateOf(i, l.next).rootMotionSpeed * nextSeconds;
                rootMotion = fromCurrent * (1.0f - w) + fromNext * w;
            }
        }
        if (l.inTransition) {
            l.transitionElapsed += scaled;
            if (l.transitionElapsed >= l.transitionDuration) {
                l.current = l.next;
                l.next = {};
                l.inTransition = false;
            }
        } else {
            TryTransitions(i, previousTime);
        }
    }
    if (transform() != nullptr)
        m_deltaPosition = transform()->rotation() * rootMotion;
    ApplyRootMotion();
    Dispatch(fired);
}

void Animator::ApplyRootMotion() {
    GameObject* go = gameObject();
    if (go == nullptr)
        return;
    // The receivers are looked up again only when the object's components
    // changed: asking every component every frame is what a crowd of
    // animated creatures would otherwise spend its time on.
    const auto& components = go->components();
    bool stale = components.size() != m_moverComponentCount;
    bool any = false;
    for (const Mover& m : m_movers) {
        const Component* c = m.component.Get();
        stale = stale || c == nullptr;
        any = any || (c != nullptr && !c->IsPendingDestroy());
    }
    if (stale) {
        m_movers.clear();
        any = false;
        for (const auto& c : components) {
            if (auto* receiver = dynamic_cast<IAnimatorMoveReceiver*>(c.get())) {
                m_movers.push_back({c.get(), receiver, c.get()});
                any = any || !c->IsPendingDestroy();
            }
        }
        m_moverComponentCount = components.size();
    }
    if (!any) {
        if (m_applyRootMotion) {
            transform()->SetPositionAndRotation(transform()->position() + m_deltaPosition,
                                                transform()->rotation() * m_deltaRotation);
        }
        return;
    }
    // A receiver may add or remove components: the list is walked by copy.
    m_moversScratch = m_movers;
    for (const Mover& m : m_moversScratch) {
        Component* c = m.component.Get();
        if (c != nullptr && !c->IsPendingDestroy())
            m.receiver->OnAnimatorMove();
    }
}

void Animator::Dispatch(const std::vector<AnimationEvent>& fired) {
    const Ref<Animator> self(this);
    std::vector<Ref<Component>> receivers;
    for (const AnimationEvent& e : fired) {
        // Looked up for each event: a handler may add or remove receivers.
        GameObject* go = self ? gameObject() : nullptr;
        if (go == nullptr)
            return;
        receivers.clear();
        for (const auto& c : go->components()) {
            if (!c->IsPendingDestroy() &&
                dynamic_cast<IAnimationEventReceiver*>(c.get()) != nullptr)
                receivers.emplace_back(c.get());
        }
        for (const Ref<Component>& r : receivers) {
            if (Component* c = r.Get())
                dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationClipEvent(e);
        }
    }
}

// ---- inverse kinematics ----

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    m_ik[static_cast<size_t>(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    m_ik[static_cast<size_t>(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    m_ik[static_cast<size_t>(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    m_ik[static_cast<size_t>(goal)].rotationWeight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return m_ik[static_cast<size_t>(goal)].position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return m_ik[static_cast<size_t>(goal)].rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return m_ik[static_cast<size_t>(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return m_ik[static_cast<size_t>(goal)].rotationWeight;
}
void Animator::SetLookAtWeight(float weight) {
    m_lookAtWeight = Mathf::Clamp01(weight);
}

}  // namespace platform
