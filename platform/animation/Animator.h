// The animator component: runs an animator controller's layers on its game
// object, keeps the parameters the game sets, plays and cross-fades states,
// fires the clips' events at the object's receivers, produces root motion
// and records inverse-kinematics goals.
//
// Where in the frame: every enabled animator on an active object advances
// once per frame by the scaled frame time, after every Update and the
// routines and before LateUpdate (Engine::asyncPhase, the engine's animation
// slot), so gameplay code sees in Update the state of the previous frame and
// what it sets there takes effect in the same frame. Update(deltaTime) steps
// an animator by hand, enabled or not.
//
// One update of a layer, in this order: its weight fade advances; the current state (and, during a
// transition, the next one) advances by deltaTime x speed() x the state's
// speed x its multiplier parameter; the events its clip time passed are
// collected; a running transition progresses by deltaTime x speed() and, once
// its duration is over, the next state becomes the current one; otherwise the
// layer's transitions are tried (those from Any first, each in file order:
// the first whose conditions hold and whose exit time has come starts and
// consumes its triggers; an Any transition never leads to the state the layer
// is in). A running transition is not interrupted by another one; Play and
// the cross-fades interrupt it, the state it was heading for becoming the
// current one. After every layer: root motion, then the collected events.
//
// Clip events: an event fires when the state's clip time passes it during an
// update, once per pass, so a looping state fires it again on every loop, a
// state that does not loop fires it once. The first update after a state was
// entered (by Play, a cross-fade or a transition) includes its entry time, so
// an event at 0 fires on the state's first frame; events before the entry
// time are skipped. Events fire on every layer whatever its weight (layers
// are evaluated at weight 0 too, and a faded layer must still report its
// ends) and from both states of a transition. Every component of the object
// implementing IAnimationEventReceiver gets each event, after the update.
//
// A state that does not loop stays on its last frame once its normalized time
// reaches 1 (the time keeps counting, root motion stops) until a transition
// leaves it. A negative speed holds the states still.
//
// Names and their StringToHash values are interchangeable in every call. A
// call naming a missing parameter or state, or setting a missing layer, logs a
// warning and changes nothing; reads of missing ones answer 0 (or false).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Serialized fields: "controller" (a controller name) and "applyRootMotion".
    void Deserialize(JsonReader& reader) override;

    // Binds the controller and rebinds; false (logged) when it does not load.
    bool SetController(std::string_view controllerName);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* runtimeAnimatorController() const { return m_controller.get(); }

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // Bool and Trigger parameters answer both the flag and the trigger calls;
    // a trigger stays set until a transition consumes it or it is reset.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // At once: the state becomes the layer's current one at normalizedTime,
    // any transition is dropped. layer -1: the first layer that has the state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    // A transition to the state; the normalized duration is in passes of the
    // current state. A duration of 0 or less jumps at once.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    // The same in seconds; the offset is seconds into the state's clip.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int stateHash, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    bool HasState(int layer, int stateHash) const;
    bool HasState(int layer, std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // All zero while the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    // The clip of the layer's current state, with the state's share of the
    // layer (1 outside a transition).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // The base layer's weight is always 1; others are kept within 0..1.
    // Setting a weight stops a fade of that layer.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    // Moves the layer's weight linearly from where it is to `targetWeight`
    // (kept within 0..1) over `duration` seconds of the animator's time
    // (deltaTime x speed(), so a hit stop holds the fade too); a duration of
    // 0 or less sets it at once. A new fade replaces a running one, starting
    // from the weight reached. The base layer does not fade.
    void FadeLayerWeight(int layer, float targetWeight, float duration);
    bool IsLayerWeightFading(int layer) const;
    // Override (the default) or Additive, as the controller says.
    AnimatorLayerBlendingMode GetLayerBlendingMode(int layer) const;
    bool IsLayerAdditive(int layer) const {
        return GetLayerBlendingMode(layer) == AnimatorLayerBlendingMode::Additive;
    }
    // How much of the final pose the layer's states show: its weight, less
    // what the override layers above it hide (each covers its weight of what
    // lies below); additive layers add on top and hide nothing. 0 for a
    // missing layer.
    float GetLayerInfluence(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when none
    int layerCount() const { return static_cast<int>(m_layers.size()); }

    // Scales every layer; 0 freezes them (the hit stop).
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    // Root motion of the last update, in world space: the root motion speed
    // of the base layer's states (blended across a transition) times the clip
    // time each advanced. With applyRootMotion, and no IAnimatorMoveReceiver
    // on the object, the animator moves its own transform by it.
    bool applyRootMotion() const { return m_applyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }
    const Vector3& deltaPosition() const { return m_deltaPosition; }
    const Quaternion& deltaRotation() const { return m_deltaRotation; }

    void Update(float deltaTime);
    // Asks the memory for what Update reads first and that lies apart from
    // the animator: its layers, parameters, root-motion receivers and
    // transform. The pass over a crowd's animators calls it a few animators
    // ahead, so that those reads overlap the updates before. Changes nothing.
    void FetchAhead() const;
    // Parameters back to their defaults, every layer in its default state at
    // time 0 with its default weight, and fresh instances of the controller's
    // state and state-machine behaviours.
    void Rebind();

    // This animator's behaviour instances, states' and machines', layer by
    // layer in file order.
    std::vector<StateMachineBehaviour*> GetBehaviours() const;
    // The first of type T, or null.
    template <class T>
    T* GetBehaviour() const {
        for (StateMachineBehaviour* behaviour : GetBehaviours()) {
            if (auto* found = dynamic_cast<T*>(behaviour))
                return found;
        }
        return nullptr;
    }

    // Inverse kinematics goals, recorded for the rig; weights are kept within 0..1.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vector3& position) { m_lookAtPosition = position; }
    void SetLookAtWeight(float weight);
    const Vector3& GetLookAtPosition() const { return m_lookAtPosition; }
    float GetLookAtWeight() const { return m_lookAtWeight; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct StatePlay {
        int state = -1;
        double time = 0.0;   // normalized, not wrapped
        bool fresh = false;  // entered since the last update
    };
    struct LayerPlay {
        float weight = 0.0f;
        StatePlay current;
        StatePlay next;
        bool inTransition = false;
        float transitionDuration = 0.0f;
        float transitionElapsed = 0.0f;
        bool fading = false;
        float fadeFrom = 0.0f;
        float fadeTo = 0.0f;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
    };
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct IKGoal {
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    const std::string& ObjectName() const;
    // The parameter's index when it exists and has a fitting type, else -1
    // after a warning naming it by `label`.
    int Parameter(int hash, std::string_view label, bool flag, bool integer, bool real) const;
    // The layer to play a state on (the given one, or the first that has the
    // state) and the state's index there; false after a warning.
    bool Resolve(int stateHash, std::string_view label, int& layer, int& state) const;
    bool ValidLayer(int layer) const;
    const AnimatorState& StateOf(int layer, const StatePlay& play) const;
    float Multiplier(const AnimatorState& state) const;
    AnimatorStateInfo InfoOf(int layer, const StatePlay& play) const;
    float TransitionWeight(const LayerPlay& play) const;

    void SetFloatAt(int hash, std::string_view label, float value);
    float GetFloatAt(int hash, std::string_view label) const;
    void SetIntegerAt(int hash, std::string_view label, int value);
    int GetIntegerAt(int hash, std::string_view label) const;
    void SetBoolAt(int hash, std::string_view label, bool value);
    bool GetBoolAt(int hash, std::string_view label) const;
    void PlayAt(int hash, std::string_view label, int layer, float normalizedTime);
    void CrossFadeAt(int hash, std::string_view label, bool fixed, float duration, int layer,
                     float offset);
    void StartTransition(int layer, int state, double normalizedOffset, float duration);

    // Advances one state, collecting its events; returns the clip seconds it
    // moved through (0 past the end of a state that does not loop).
    float Advance(int layer, StatePlay& play, float scaledDelta, float weight,
                  std::vector<AnimationEvent>& fired);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void TryTransitions(int layer, double previousTime);
    void MakeBehaviours();
    void ConsumeTriggers(const AnimatorStateTransition& t);
    // The machine's behaviours hear its entry; then the state it starts in.
    int EnterStateMachine(int layer, int machine);
    // OnStateEnter in the state's first update, OnStateUpdate afterwards.
    void CallStateBehaviours(int layer, const StatePlay& play);
    void ApplyRootMotion();
    void Dispatch(const std::vector<AnimationEvent>& fired);

    std::shared_ptr<const AnimatorController> m_controller;
    // Behaviour instances by layer, then by state or machine index; empty
    // while the controller has none.
    using BehaviourList = std::vector<std::unique_ptr<StateMachineBehaviour>>;
    std::vector<std::vector<BehaviourList>> m_stateBehaviours;
    std::vector<std::vector<BehaviourList>> m_machineBehaviours;
    bool m_hasBehaviours = false;
    std::vector<ParameterValue> m_parameters;
    std::vector<LayerPlay> m_layers;
    float m_speed = 1.0f;
    bool m_applyRootMotion = false;
    // The object's root-motion receivers, as of its component count then,
    // each with its receiver interface (read only while the Ref resolves).
    struct Mover {
        Ref<Component> component;
        IAnimatorMoveReceiver* receiver = nullptr;
        // Where the component lay when found: only ever prefetched
        // (FetchAhead), never read through.
        const void* fetchAt = nullptr;
    };
    std::vector<Mover> m_movers;
    std::vector<Mover> m_moversScratch;
    size_t m_moverComponentCount = static_cast<size_t>(-1);
    Vector3 m_deltaPosition;
    Quaternion m_deltaRotation = Quaternion::identity();
    std::array<IKGoal, 4> m_ik{};
    Vector3 m_lookAtPosition;
    float m_lookAtWeight = 0.0f;
};

}  // namespace platform
