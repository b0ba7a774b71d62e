// The creatures' own behaviour-tree tasks. Every task reaches its creature
// through a shared brain variable ("m_brain": { "shared": "Brain" }; without
// the field, the tree's "Brain" variable) and acts only through the brain's
// operations and the creature's sensing and movement components. A tree is
// ticked once per think of its brain.
#pragma once

#include <string>
#include <vector>

#include "creatures/SharedNPCBrain.h"
#include "platform/behavior/BehaviorTree.h"
#include "platform/behavior/SharedVariable.h"
#include "platform/behavior/Task.h"
#include "platform/behavior/TaskRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {
class Seeker;
struct Path;
}  // namespace platform

namespace game {

class BaseSequence;
class HearingListener;
class NPCBrain;
class SurvivorNPCBrain;
class VitalCharger;
class VisualTarget;

// The brain field every task of this system carries.
template <class Base>
class NPCBrainTask : public Base {
public:
    void Deserialize(platform::TaskReader& reader) override { reader.Shared("m_brain", m_brain); }
    // A task that names no brain uses the tree's "Brain" variable.
    void OnAwake() override {
        if (m_brain.IsShared() || this->Owner() == nullptr)
            return;
        if (auto storage =
                this->Owner()->Variables().template Find<platform::Ref<NPCBrain>>("Brain"))
            m_brain.Bind("Brain", std::move(storage));
    }
    NPCBrain* Brain() const { return m_brain.Brain(); }

protected:
    SharedNPCBrain m_brain;
};

using NPCBrainAction = NPCBrainTask<platform::Action>;
using NPCBrainConditional = NPCBrainTask<platform::Conditional>;

// The brain field of the city survivors' tasks: a SurvivorNPCBrain
// ("m_brain": { "shared": "SurvivorBrain" }; without the field, the tree's
// "SurvivorBrain" variable).
template <class Base>
class NPCSurvivorBrainTask : public Base {
public:
    static constexpr const char* SURVIVOR_BRAIN_VARIABLE = "SurvivorBrain";

    void Deserialize(platform::TaskReader& reader) override { reader.Shared("m_brain", m_brain); }
    void OnAwake() override {
        if (m_brain.IsShared() || this->Owner() == nullptr)
            return;
        if (auto storage =
                this->Owner()->Variables().template Find<platform::Ref<SurvivorNPCBrain>>(
                    SURVIVOR_BRAIN_VARIABLE))
            m_brain.Bind(SURVIVOR_BRAIN_VARIABLE, std::move(storage));
    }
    SurvivorNPCBrain* Brain() const { return m_brain.Brain(); }

protected:
    SharedNPCSurvivorBrain m_brain;
};

using NPCSurvivorBrainAction = NPCSurvivorBrainTask<platform::Action>;
using NPCSurvivorBrainConditional = NPCSurvivorBrainTask<platform::Conditional>;

// ----- conditionals -----

// Sees a target: the nearest one becomes the selected visual target.
class BehaviorConditionView : public NPCBrainConditional {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnAwake() override;
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

private:
    bool forceToggleViewOn = true;
    platform::Ref<VisualTarget> m_visualSense;
};

// Hears a sound: the nearest one becomes the selected heard sound.
class BehaviorConditionHear : public NPCBrainConditional {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnAwake() override;
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

private:
    bool forceToggleHearing = true;
    platform::Ref<HearingListener> m_hearingListener;
};

class BehaviorConfitionHasTarget : public NPCBrainConditional {
public:
    platform::TaskStatus OnUpdate() override;
};

class BehaviorConfitionHasReceivedDamage : public NPCBrainConditional {
public:
    platform::TaskStatus OnUpdate() override;
};

// Success once per death of the damage target: the flag is consumed.
class BehaviorConditionTargetDiedRecently : public NPCBrainConditional {
public:
    platform::TaskStatus OnUpdate() override;
};

// The damage target is within the weapon's reach and visible from the
// creature's damage origin.
class BehaviorConditionInAttackRange : public NPCBrainConditional {
public:
    static constexpr float ATTACK_RANGE_MULTIPLIER = 0.7f;

    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;
    // A squared distance.
    float AttackDistance() const { return m_attackDistance; }

private:
    float m_attackDistance = 1.0f;
};

// Engaged and at least sqrt(m_maxDistanceToReturn) metres from where it left
// its normal path (the setting is compared with squared distances).
class BehaviorConditionFarFromOrigin : public NPCBrainConditional {
public:
    void Deserialize(platform::TaskReader& reader) override;
    platform::TaskStatus OnUpdate() override;

private:
    float m_maxDistanceToReturn = 10.0f;
};

class BehaviorConditionForceCondition : public NPCBrainConditional {
public:
    void Deserialize(platform::TaskReader& reader) override;
    platform::TaskStatus OnUpdate() override;

private:
    platform::SharedBool m_conditionToForce{false};
};

// Makes the nearest enemy the damage target.
class BehaviorActionGetEnemyTargets : public NPCBrainConditional {
public:
    platform::TaskStatus OnUpdate() override;
};

// ----- actions -----

class BehaviorActionHasFoundTarget : public NPCBrainAction {
public:
    void OnStart() override;
};

// DesiredPosition := the damage target's position, when there is one at start.
class BehaviorActionUpdateTargetPosition : public NPCBrainAction {
public:
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

private:
    bool m_hasTarget = false;
};

// Running while the melee attack it started plays.
class BehaviorActionMeleeAttack : public NPCBrainAction {
public:
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;
};

// Walks or runs to DesiredPosition, following it while it moves. Standing
// still for MAX_IDLE_TIME counts as done, as does staying within 0.25 m of
// the point for as long.
class BehaviorActionNPCMove : public NPCBrainAction {
public:
    static constexpr float MAX_IDLE_TIME = 0.35f;
    static constexpr float MIN_MOVED_DISTANCE = 0.00175f;
    static constexpr float ARRIVED_DISTANCE = 0.25f;

    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

private:
    bool m_snapToPosition = false;
    bool m_walking = false;
    bool m_stopMovement = false;
    bool m_canUsePathfinding = false;
    bool m_firstUpdate = false;
    platform::Vector3 m_lastPosition;
    float m_idleTimer = 0.0f;
    float m_arrivedTimer = 0.0f;
    // Scaled time of the last tick: the timers count the time between the
    // tree's ticks, which run at the brain's think interval.
    double m_lastTickTime = 0.0;
};

class BehaviorActionChooseWanderPosition : public NPCBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;

private:
    float m_maxWanderingDistance = 5.0f;
    float m_arcSize = 45.0f;
    int m_arcAttempts = 5;
    bool m_raycast = true;
};

// Stops, starts the return to the normal path and leaves the engage mode.
class BehaviorActionSetReturnState : public NPCBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;

private:
    platform::SharedBool m_engageMode{false};
};

class BehaviorActionReachedOriginalPosition : public NPCBrainAction {
public:
    void OnStart() override;
};

// Turns towards the brain's DesiredRotation; within 1 degree it snaps.
class BehaviorActionRotateTowards : public NPCBrainAction {
public:
    static constexpr float SNAP_ANGLE = 1.0f;

    void Deserialize(platform::TaskReader& reader) override;
    platform::TaskStatus OnUpdate() override;

private:
    float m_rotationSpeed = 10.0f;
};

class BehaviorActionRotationToBeforeEngage : public NPCBrainAction {
public:
    void OnStart() override;
};

class BehaviorActionClearSensesAndTargets : public NPCBrainAction {
public:
    void OnStart() override;
};

// The engage mode on or off; hearing and vision are on outside it.
class BehaviorActionToggleEngageMode : public NPCBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    platform::TaskStatus OnUpdate() override;

private:
    platform::SharedBool m_engageMode{false};
    bool m_engageModeState = false;
};

class BehaviorActionToggleHearing : public NPCBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;

private:
    bool toggleOption = false;
};

class BehaviorActionToggleVision : public NPCBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;

private:
    bool toggleOption = false;
};

class BehaviorActionForceThink : public NPCBrainAction {
public:
    platform::TaskStatus OnUpdate() override;
};

class BehaviorActionForceTaskResult : public NPCBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    platform::TaskStatus OnUpdate() override;

private:
    bool m_forceSuccess = true;
};

// Plays a simple animation state, by default until it ends.
class BehaviorActionSimpleAnimation : public NPCBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;
    void OnReset() override;

private:
    platform::SharedString m_animationState;
    bool m_waitForFinish = true;
    bool m_playSimpleAnimSucceeded = false;
    platform::Ref<BaseSequence> m_simpleAnimSequence;
};

// Flees from the damage target: asks for paths to points about
// m_distanceToFlee away from it, widening the search from +-MIN_FLEE_ANGLE to
// the full circle over MAX_ATTEMPTS + 1 requests, and takes the first path
// that leads away without a long detour (nor through water, for a brain that
// may not flee through it). Success once DesiredPosition is the flee point.
class BehaviorActionFleeFromTarget : public NPCBrainConditional {
public:
    static constexpr int MAX_ATTEMPTS = 10;
    static constexpr float MIN_FLEE_DIST = 3.5f;
    static constexpr float MIN_FLEE_ANGLE = 20.0f;
    static constexpr float MAX_FLEE_ANGLE = 180.0f;
    // Water shallower than this does not stop a flight.
    static constexpr float MAX_WATER_DEPTH = 0.025f;

    ~BehaviorActionFleeFromTarget() override;

    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

    // The point tried at `attempt`: `distance` away from `threat` beyond
    // `position`, turned about the up axis by a uniform angle within the
    // attempt's half angle (a zero direction when threat and position meet).
    static platform::Vector3 FleePoint(const platform::Vector3& position,
                                       const platform::Vector3& threat, float distance,
                                       int attempt);
    // The half angle (degrees) searched at `attempt`.
    static float HalfAngle(int attempt);
    // Whether a path of `length` ending at `end` is taken for a request to
    // `requested` whose squared horizontal distance was `heuristic`.
    static bool AcceptsPathLength(float length, const platform::Vector3& end,
                                  const platform::Vector3& requested, float heuristic);

    int Attempts() const { return m_attempts; }
    const platform::Vector3& FleePointFound() const { return m_fleePoint; }

protected:
    virtual bool HasFleeTarget() const;
    // Where the threat stands; without one, 0.1 m ahead of the creature.
    virtual platform::Vector3 ThreatPosition() const;

private:
    void OnPathComplete(const platform::Path& path);

    float m_distanceToFlee = 5.0f;
    int m_attempts = 0;
    bool m_pathPending = false;
    bool m_isPathValid = false;
    platform::Vector3 m_startPoint;
    platform::Vector3 m_fleePoint;
    platform::Vector3 m_tryToFleeTo;
    float m_heuristic = 0.0f;
    platform::Ref<platform::Seeker> m_seeker;
};

// The same flight, away from the selected heard sound.
class BehaviorActionFleeFromNoise : public BehaviorActionFleeFromTarget {
protected:
    bool HasFleeTarget() const override;
    platform::Vector3 ThreatPosition() const override;
};

// A point near a building of the main local player's city (near the creature
// when the city has none), on the path-finding graph, into DesiredPosition.
class BehaviorActionChooseWanderPositionInGrid : public NPCBrainAction {
public:
    // How far (metres) the point strays from its cell's centre at most.
    static constexpr float MAX_CELL_OFFSET = 2.2f;

    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;

private:
    int m_minWanderingDistance = 2;
    int m_maxWanderingDistance = 3;
};

// One choice of BehaviorActionRandomPlayAnimation.
struct BehaviorAnimationRandomState {
    std::string animationStateName;
    float timeInAction = 0.0f;
    std::string stopTrigger;
    bool isLoop = true;
    float additionalFinishTime = 0.0f;
    // Kept for the assets; the choice is uniform.
    float currentWeight = 1.0f;
};

// Plays one of its animations, chosen uniformly: a single play to its end,
// or a loop for timeInAction seconds, stopped, and additionalFinishTime more.
class BehaviorActionRandomPlayAnimation : public NPCBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

    const BehaviorAnimationRandomState* SelectedAnimationState() const {
        return m_selected < m_randomAnimations.size() ? &m_randomAnimations[m_selected] : nullptr;
    }

private:
    std::vector<BehaviorAnimationRandomState> m_randomAnimations;
    size_t m_selected = static_cast<size_t>(-1);
    float m_timeToFinish = 0.0f;
    bool m_alreadyStopped = false;
    float m_additionalTimeToFinish = 0.0f;
    platform::Ref<BaseSequence> m_runningSequence;
};

// The vital charger manager has marked work places nobody took yet.
class BehaviorConditionHighlightedVitalCharger : public NPCBrainConditional {
public:
    platform::TaskStatus OnUpdate() override;
};

// ----- city survivors -----

class BehaviorConditionCityUnderAttack : public NPCSurvivorBrainConditional {
public:
    platform::TaskStatus OnUpdate() override;
};

// Chooses and locks a station for the survivor's worst need (or a marked
// work place): Success when one is held.
class BehaviorConditionGetWorstVital : public NPCSurvivorBrainConditional {
public:
    platform::TaskStatus OnUpdate() override;
};

class BehaviorConditionHasVitalCharger : public NPCSurvivorBrainConditional {
public:
    platform::TaskStatus OnUpdate() override;
};

// The survivor stands on its station (squared distance below IN_RANGE).
class BehaviorConditionVitalChargerInRange : public NPCSurvivorBrainConditional {
public:
    static constexpr float IN_RANGE = 0.1f;

    platform::TaskStatus OnUpdate() override;
};

// DesiredPosition := the held station's position; Failure without one.
class BehaviorActionSetTargetPositionToVitalCharger : public NPCSurvivorBrainAction {
public:
    platform::TaskStatus OnUpdate() override;
};

// Turns the survivor the way its station faces.
class BehaviorActionRotationTargetToVitalCharger : public NPCSurvivorBrainAction {
public:
    void Deserialize(platform::TaskReader& reader) override;
    void OnStart() override;

private:
    float m_speed = 10.0f;
};

// Uses the held station: for its action time, or at a marked work place
// until the mark is cleared; then the use is finished (completed) and the
// station's additional animation time waited.
class BehaviorActionUseVitalCharger : public NPCSurvivorBrainAction {
public:
    void OnStart() override;
    platform::TaskStatus OnUpdate() override;

private:
    bool m_use = false;
    float m_finishTime = 0.0f;
    float m_additionalWaitingTime = 0.0f;
    bool m_hasAlreadyStoppedAnimation = false;
    bool m_wasHighLighted = false;
    bool m_finishing = false;
    platform::Ref<VitalCharger> m_charger;
};

// ----- gate -----

// Runs its child to one result while open: open when `toggle` differs from
// `negateCondition`. A closed gate fails without running its child.
class BehaviorDecoratorGate : public platform::Decorator {
public:
    void Deserialize(platform::TaskReader& reader) override;
    bool CanExecute() const override;
    void OnChildExecuted(platform::TaskStatus status) override;
    platform::TaskStatus OverrideStatus(platform::TaskStatus status) const override;
    void OnEnd() override;

    bool IsOpen() const { return toggle.Value() != negateCondition; }
    void Toggle(bool option) { toggle.SetValue(option); }
    platform::TaskStatus ExecutionStatus() const { return executionStatus; }

private:
    platform::SharedBool toggle{false};
    bool negateCondition = false;
    platform::TaskStatus executionStatus = platform::TaskStatus::Inactive;
};

// Sets every listed gate (by task name) open or closed.
class BehaviorActionToggleGate : public platform::Action {
public:
    void Deserialize(platform::TaskReader& reader) override;
    platform::TaskStatus OnUpdate() override;

private:
    std::vector<BehaviorDecoratorGate*> m_toggleGate;
    bool m_toggleOption = false;
};

}  // namespace game
