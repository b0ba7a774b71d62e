/*
 * Carries out the action tasks of the creature behavior trees, mostly by giving an order to the
 * creature's NPCBrain in OnStart and reporting in OnUpdate whether it is still going. Tasks hand
 * data to one another through the brain: target, wander and flee tasks write DesiredPosition, and
 * BehaviorActionNPCMove walks to it, so the choosing task has to run before the moving one.
 * Fleeing also waits for a path callback, whose verdict OnUpdate polls. Engage mode and gates work
 * differently: they are switched through a shared variable and through references to gate tasks.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "city/CityData.h"
#include "city/CityGrid.h"
#include "combat/BasicDamageTarget.h"
#include "core/grid/GridCell.h"
#include "core/grid/GridManager.h"
#include "core/math/GroundPlane.h"
#include "core/math/PhysicsExt.h"
#include "creatures/BehaviorTasks.h"
#include "creatures/NPCBrain.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"

namespace game {

using platform::Vector3;

REGISTER_TASK(BehaviorActionHasFoundTarget);
REGISTER_TASK(BehaviorActionUpdateTargetPosition);
REGISTER_TASK(BehaviorActionMeleeAttack);
REGISTER_TASK(BehaviorActionNPCMove);
REGISTER_TASK(BehaviorActionChooseWanderPosition);
REGISTER_TASK(BehaviorActionSetReturnState);
REGISTER_TASK(BehaviorActionReachedOriginalPosition);
REGISTER_TASK(BehaviorActionRotateTowards);
REGISTER_TASK(BehaviorActionRotationToBeforeEngage);
REGISTER_TASK(BehaviorActionClearSensesAndTargets);
REGISTER_TASK(BehaviorActionToggleEngageMode);
REGISTER_TASK(BehaviorActionToggleHearing);
REGISTER_TASK(BehaviorActionToggleVision);
REGISTER_TASK(BehaviorActionForceThink);
REGISTER_TASK(BehaviorActionForceTaskResult);
REGISTER_TASK(BehaviorActionSimpleAnimation);
REGISTER_TASK(BehaviorActionFleeFromTarget);
REGISTER_TASK(BehaviorActionFleeFromNoise);
REGISTER_TASK(BehaviorActionChooseWanderPositionInGrid);
REGISTER_TASK(BehaviorActionRandomPlayAnimation);
REGISTER_TASK(BehaviorDecoratorGate);
REGISTER_TASK(BehaviorActionToggleGate);

void BehaviorActionHasFoundTarget::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->TargetFound();
}

// The position is sampled once per start, so a moving target is followed only as often as the tree
// starts this task again. The result is fixed here too; OnUpdate merely reports it.
void BehaviorActionUpdateTargetPosition::OnStart() {
    // Cleared at every start: a target that is gone must not keep the
    // creature walking to where it last stood.
    m_hasTarget = false;
    NPCBrain* brain = Brain();
    const BasicDamageTarget* target = brain != nullptr ? brain->CurrentDamageTarget() : nullptr;
    if (target != nullptr) {
        brain->DesiredPosition = target->transform()->position();
        m_hasTarget = true;
    }
}

platform::TaskStatus BehaviorActionUpdateTargetPosition::OnUpdate() {
    return m_hasTarget ? platform::TaskStatus::Success : platform::TaskStatus::Failure;
}

void BehaviorActionMeleeAttack::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->Attack(brain->CurrentDamageTarget());
}

// Polls the actor's state instead of tracking the attack itself. Success therefore means only that
// no melee sequence is current: an attack that never began ends the same way as one that has
// finished.
platform::TaskStatus BehaviorActionMeleeAttack::OnUpdate() {
    const NPCBrain* brain = Brain();
    const ActorStateSwitcher* switcher = brain != nullptr ? brain->ActorStateSwitcher() : nullptr;
    return switcher != nullptr && switcher->GetCurrentStateType() == SequenceTypes::MeleeWeapon
               ? platform::TaskStatus::Running
               : platform::TaskStatus::Success;
}

void BehaviorActionNPCMove::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_snapToPosition", m_snapToPosition);
    reader.Json().Optional("m_walking", m_walking);
    reader.Json().Optional("m_stopMovement", m_stopMovement);
}

// With m_stopMovement set the task is a plain stop order: no move is given, no timers are
// prepared, and OnUpdate succeeds at once.
void BehaviorActionNPCMove::OnStart() {
    NPCBrain* brain = Brain();
    if (brain == nullptr)
        return;
    if (m_stopMovement) {
        brain->StopMovement();
        return;
    }
    // Checked once per start. When pathfinding cannot be used no move is ordered, and OnUpdate
    // fails on its first call.
    m_canUsePathfinding = NPCBrain::CheckCanUsePathfinding();
    if (!m_canUsePathfinding)
        return;
    brain->MoveToPoint(brain->DesiredPosition, m_walking);
    m_firstUpdate = true;
    m_lastPosition = brain->transform()->position();
    m_idleTimer = 0.0f;
    m_arrivedTimer = 0.0f;
    // Stamped here so that the first update measures from the start of this move and not from an
    // earlier run of the task.
    m_lastTickTime = platform::Time::timeAsDouble();
}

// The order of the tests matters. Standing still too long, reaching the destination and lingering
// near it all end in Success; only after them does a creature that is not moving count as Failure.
// With IsMoving tested first, a creature that stopped because it had arrived would be reported as
// a failed move.
platform::TaskStatus BehaviorActionNPCMove::OnUpdate() {
    if (m_stopMovement)
        return platform::TaskStatus::Success;
    NPCBrain* brain = Brain();
    if (!m_canUsePathfinding || brain == nullptr)
        return platform::TaskStatus::Failure;
    const double now = platform::Time::timeAsDouble();
    // Time is taken between this task's own updates, so the timers stay right however often the
    // tree ticks: two updates 0.25 s apart add 0.25 s.
    const float elapsed = static_cast<float>(now - m_lastTickTime);
    m_lastTickTime = now;
    const Vector3 position = brain->transform()->position();

    // Compared with the previous update, not with the place where idling began, so a very slow
    // creep counts as standing still, while one longer step resets the timer. Getting stuck ends
    // in Success, so Success is no proof that the creature arrived.
    if (HorizontalDistance(position, m_lastPosition) < MIN_MOVED_DISTANCE) {
        m_idleTimer += elapsed;
        if (m_idleTimer >= MAX_IDLE_TIME)
            return platform::TaskStatus::Success;
    } else {
        m_idleTimer = 0.0f;
    }
    m_lastPosition = position;

    // Only this exit snaps to the exact point; the two timer exits leave the creature where it
    // stands.
    if (brain->HasReachedDestination()) {
        if (m_snapToPosition)
            brain->transform()->SetPosition(brain->DesiredPosition);
        return platform::TaskStatus::Success;
    }
    // Ends the walk of a creature that stays close to the goal without the brain reporting
    // arrival. The time has to be unbroken, since leaving the radius sets the timer back to zero.
    if (HorizontalDistance(position, brain->DesiredPosition) < ARRIVED_DISTANCE) {
        m_arrivedTimer += elapsed;
        if (m_arrivedTimer >= MAX_IDLE_TIME)
            return platform::TaskStatus::Success;
    } else {
        m_arrivedTimer = 0.0f;
    }
    if (!brain->IsMoving())
        return platform::TaskStatus::Failure;
    // OnStart has just ordered this move, so the first update does not repeat it. Later updates
    // order it again with the current DesiredPosition, which lets the walk follow a goal that was
    // changed in the meantime.
    if (m_firstUpdate)
        m_firstUpdate = false;
    else
        brain->MoveToPoint(brain->DesiredPosition, m_walking);
    return platform::TaskStatus::Running;
}

void BehaviorActionChooseWanderPosition::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_maxWanderingDistance", m_maxWanderingDistance);
    reader.Json().Optional("m_arcSize", m_arcSize);
    reader.Json().Optional("m_arcAttempts", m_arcAttempts);
    reader.Json().Optional("m_raycast", m_raycast);
}

// Only picks the goal; the walk itself is left to a BehaviorActionNPCMove that reads the same
// DesiredPosition.
void BehaviorActionChooseWanderPosition::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->DesiredPosition = brain->GetWanderingPoint(m_maxWanderingDistance, m_arcSize,
                                                          m_arcAttempts, m_raycast, false);
}

void BehaviorActionSetReturnState::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Shared("m_engageMode", m_engageMode);
}

void BehaviorActionSetReturnState::OnStart() {
    if (NPCBrain* brain = Brain()) {
        brain->StopMovement();
        brain->ReturnToNormalPath();
    }
    // Cleared even without a brain, so tasks sharing the variable see engage mode off either way.
    m_engageMode.SetValue(false);
}

void BehaviorActionReachedOriginalPosition::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->ReachedNormalPathStartPoint();
}

void BehaviorActionRotateTowards::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_rotationSpeed", m_rotationSpeed);
}

// Turns a step per update until the remaining angle is within SNAP_ANGLE, then sets the rotation
// exactly, so Success leaves no small error behind. DesiredRotation is read anew each time, so a
// change halfway is followed. There is no time limit: the task runs until the angle is small
// enough.
platform::TaskStatus BehaviorActionRotateTowards::OnUpdate() {
    NPCBrain* brain = Brain();
    if (brain == nullptr)
        return platform::TaskStatus::Failure;
    platform::Transform* body = brain->transform();
    if (platform::Quaternion::Angle(body->rotation(), brain->DesiredRotation) <= SNAP_ANGLE) {
        body->SetRotation(brain->DesiredRotation);
        return platform::TaskStatus::Success;
    }
    brain->Rotate(brain->DesiredRotation, m_rotationSpeed, false);
    return platform::TaskStatus::Running;
}

void BehaviorActionRotationToBeforeEngage::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->SetDesiredRotationToPreEngage();
}

// The three are dropped together because each is tested separately: a leftover sound would still
// count as a threat for BehaviorActionFleeFromNoise, and a leftover visual target lets
// BehaviorConditionView succeed while IgnoreVision is set.
void BehaviorActionClearSensesAndTargets::OnStart() {
    if (NPCBrain* brain = Brain()) {
        brain->SetCurrentDamageTarget(nullptr);
        brain->SetSelectedHearedSound(nullptr);
        brain->SetSelectedVisualTarget(nullptr);
    }
}

void BehaviorActionToggleEngageMode::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Shared("m_engageMode", m_engageMode);
    reader.Json().Optional("m_engageModeState", m_engageModeState);
}

// The senses are set opposite to the mode: entering engage mode (true) switches hearing and vision
// off, leaving it (false) switches both on. The shared variable is written even when there is no
// brain.
platform::TaskStatus BehaviorActionToggleEngageMode::OnUpdate() {
    m_engageMode.SetValue(m_engageModeState);
    if (NPCBrain* brain = Brain()) {
        brain->ToggleHearing(!m_engageMode.Value());
        brain->ToggleVision(!m_engageMode.Value());
    }
    return platform::TaskStatus::Success;
}

void BehaviorActionToggleHearing::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("toggleOption", toggleOption);
}

void BehaviorActionToggleHearing::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->ToggleHearing(toggleOption);
}

void BehaviorActionToggleVision::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("toggleOption", toggleOption);
}

void BehaviorActionToggleVision::OnStart() {
    if (NPCBrain* brain = Brain())
        brain->ToggleVision(toggleOption);
}

platform::TaskStatus BehaviorActionForceThink::OnUpdate() {
    if (NPCBrain* brain = Brain())
        brain->ForceThink();
    return platform::TaskStatus::Success;
}

void BehaviorActionForceTaskResult::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_forceSuccess", m_forceSuccess);
}

platform::TaskStatus BehaviorActionForceTaskResult::OnUpdate() {
    return m_forceSuccess ? platform::TaskStatus::Success : platform::TaskStatus::Failure;
}

void BehaviorActionSimpleAnimation::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Shared("m_animationState", m_animationState);
    reader.Json().Optional("m_waitForFinish", m_waitForFinish);
}

// Success of the start is kept apart from the sequence reference, because the sequence may be gone
// by the next update. OnUpdate can then tell "never started" (Failure) from "started and already
// gone" (Success).
void BehaviorActionSimpleAnimation::OnStart() {
    NPCBrain* brain = Brain();
    BaseSequence* playing = nullptr;
    m_playSimpleAnimSucceeded =
        brain != nullptr &&
        brain->TryPlaySimpleAnimation(m_animationState.Value(), playing, false, std::string());
    m_simpleAnimSequence = m_playSimpleAnimSucceeded ? playing : nullptr;
}

platform::TaskStatus BehaviorActionSimpleAnimation::OnUpdate() {
    // Without waiting the task succeeds even if the animation could not be started.
    if (!m_waitForFinish)
        return platform::TaskStatus::Success;
    if (!m_playSimpleAnimSucceeded)
        return platform::TaskStatus::Failure;
    const BaseSequence* sequence = m_simpleAnimSequence.Get();
    return sequence != nullptr && sequence->RunningMode() == SequenceRunningModes::Running
               ? platform::TaskStatus::Running
               : platform::TaskStatus::Success;
}

void BehaviorActionSimpleAnimation::OnReset() {
    m_simpleAnimSequence = nullptr;
    m_playSimpleAnimSucceeded = false;
}

BehaviorActionFleeFromTarget::~BehaviorActionFleeFromTarget() {
    // The request's handler points at this task.
    if (m_pathPending)
        if (platform::Seeker* seeker = m_seeker.Get())
            seeker->CancelCurrentPathRequest();
}

void BehaviorActionFleeFromTarget::Deserialize(platform::TaskReader& reader) {
    NPCBrainConditional::Deserialize(reader);
    reader.Json().Optional("m_distanceToFlee", m_distanceToFlee);
}

bool BehaviorActionFleeFromTarget::HasFleeTarget() const {
    const NPCBrain* brain = Brain();
    return brain != nullptr && brain->HasTarget();
}

// Dereferences the brain unchecked, so HasFleeTarget must have been true first, as OnUpdate makes
// sure. Without a target object the threat is placed 0.1 units in front of the creature, which
// makes it flee backwards.
Vector3 BehaviorActionFleeFromTarget::ThreatPosition() const {
    const NPCBrain* brain = Brain();
    if (const BasicDamageTarget* target = brain->CurrentDamageTarget(); target && HasFleeTarget())
        return target->transform()->position();
    return brain->transform()->position() + brain->transform()->forward() * 0.1f;
}

// Here a selected heard sound is the threat, so no damage target is needed to flee.
bool BehaviorActionFleeFromNoise::HasFleeTarget() const {
    const NPCBrain* brain = Brain();
    return brain != nullptr && brain->SelectedHearedSound() != nullptr;
}

// Uses the sound's last position, with the same brain precondition and the same fallback just
// ahead of the creature as the target version.
Vector3 BehaviorActionFleeFromNoise::ThreatPosition() const {
    const NPCBrain* brain = Brain();
    if (const NPCBrain::HearingSound* sound = brain->SelectedHearedSound())
        return sound->LastPosition();
    return brain->transform()->position() + brain->transform()->forward() * 0.1f;
}

// Half of the cone, in degrees, from which the flee direction is drawn. It grows linearly with the
// attempt, so later tries may veer further from the straight escape line. If MAX_ATTEMPTS were 4,
// attempt 0 would give MIN_FLEE_ANGLE, attempt 2 the middle and attempt 4 MAX_FLEE_ANGLE; higher
// attempts stay there.
float BehaviorActionFleeFromTarget::HalfAngle(int attempt) {
    const float widening = std::min(static_cast<float>(attempt) / MAX_ATTEMPTS, 1.0f);
    return MIN_FLEE_ANGLE + widening * (MAX_FLEE_ANGLE - MIN_FLEE_ANGLE);
}

// Points straight away from the threat on the ground plane, then turns by a random angle within
// the cone. From (0, 0, 0) with the threat at (3, 0, 4) and distance 10 the unturned point is (-6,
// 0, -8). Height differences are ignored, and a threat directly above or below gives no direction,
// so the result is the position itself.
Vector3 BehaviorActionFleeFromTarget::FleePoint(const Vector3& position, const Vector3& threat,
                                                float distance, int attempt) {
    Vector3 direction(position.x - threat.x, 0.0f, position.z - threat.z);
    direction = direction.magnitude() < 1e-5f ? Vector3::zero() : direction.normalized();
    const float half = HalfAngle(attempt);
    const float angle = platform::Random::Range(-half, half);
    return position +
           platform::Quaternion::AngleAxis(angle, Vector3::up()) * (direction * distance);
}

// Both detour limits must hold, so the smaller one decides. They meet at a heuristic of 20:
// fleeing 4 units gives 16 and a limit of 20 (1.25 times), fleeing 10 units gives 100 and a limit
// of 105 (plus 5). The 0.25 is squared as well, half a unit between the path's end and the
// requested point.
bool BehaviorActionFleeFromTarget::AcceptsPathLength(float length, const Vector3& end,
                                                     const Vector3& requested, float heuristic) {
    // A short path that stops before the requested point leads nowhere.
    if (length < MIN_FLEE_DIST && SqrHorizontalDistance(end, requested) > 0.25f)
        return false;
    // The heuristic is a squared distance: the detour limits are loose on
    // purpose and grow with the flee distance.
    return !(length > 1.25f * heuristic || length > heuristic + 5.0f);
}

void BehaviorActionFleeFromTarget::OnStart() {
    NPCBrain* brain = Brain();
    m_seeker = brain != nullptr ? brain->Seeker() : nullptr;
    if (!HasFleeTarget())
        return;
    // A request from an earlier run would otherwise still call OnPathComplete and overwrite the
    // state reset below.
    if (m_pathPending)
        if (platform::Seeker* seeker = m_seeker.Get())
            seeker->CancelCurrentPathRequest();
    m_pathPending = false;
    m_isPathValid = false;
    m_attempts = 0;
}

// Runs one request at a time: start a path, stay Running until the callback clears m_pathPending,
// then either hand the accepted point to the brain or try again with a wider cone. The threat is
// checked before anything else, so losing it ends the task even while a path is pending.
platform::TaskStatus BehaviorActionFleeFromTarget::OnUpdate() {
    NPCBrain* brain = Brain();
    if (brain == nullptr || !HasFleeTarget())
        return platform::TaskStatus::Failure;
    if (m_pathPending)
        return platform::TaskStatus::Running;
    if (m_isPathValid) {
        brain->DesiredPosition = m_fleePoint;
        return platform::TaskStatus::Success;
    }
    // m_attempts counts the requests already made, so MAX_ATTEMPTS + 1 of them are allowed,
    // numbered from 0, and the last one uses the widest cone.
    if (m_attempts > MAX_ATTEMPTS)
        return platform::TaskStatus::Failure;
    platform::Seeker* seeker = m_seeker.Get();
    if (seeker == nullptr)
        return platform::TaskStatus::Failure;
    m_startPoint = brain->transform()->position();
    m_tryToFleeTo = FleePoint(m_startPoint, ThreatPosition(), m_distanceToFlee, m_attempts);
    m_heuristic = SqrHorizontalDistance(m_startPoint, m_tryToFleeTo);
    // Set before StartPath, so that a callback arriving within the call is not overwritten and the
    // task left waiting forever.
    m_pathPending = true;
    ++m_attempts;
    seeker->CancelCurrentPathRequest();
    seeker->StartPath(m_startPoint, m_tryToFleeTo,
                      [this](const platform::Path& path) { OnPathComplete(path); });
    return platform::TaskStatus::Running;
}

// Judges the path and leaves the verdict in m_isPathValid. An early return means rejected: the
// next OnUpdate sees neither a pending nor a valid path and makes another attempt.
void BehaviorActionFleeFromTarget::OnPathComplete(const platform::Path& path) {
    m_pathPending = false;
    m_isPathValid = false;
    if (path.error || !path.IsPointToPoint() || path.vectorPath.empty())
        return;
    std::vector<Vector3> points = path.vectorPath;
    if (points.size() == 1)
        points.push_back(points.front());
    // The creature is sent to where the path really ends, which may differ from the requested
    // point.
    m_fleePoint = points.back();
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        length += (points[i] - points[i - 1]).magnitude();
    if (!AcceptsPathLength(length, m_fleePoint, m_tryToFleeTo, m_heuristic))
        return;
    const NPCBrain* brain = Brain();
    // Creatures that cannot flee through water refuse an end point in water deeper than
    // MAX_WATER_DEPTH. Shallow water passes, and so does a point where the ray finds no ground.
    if (brain != nullptr && !brain->CanFleeThroughWater()) {
        RayHitData ground;
        if (PhysicsExt::GroundRaycast(m_fleePoint, ground, brain->gameObject()) &&
            ground.SurfaceType() == GroundType::Water && ground.Depth() > MAX_WATER_DEPTH)
            return;
    }
    m_isPathValid = true;
}

void BehaviorActionChooseWanderPositionInGrid::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Optional("m_minWanderingDistance", m_minWanderingDistance);
    reader.Json().Optional("m_maxWanderingDistance", m_maxWanderingDistance);
}

// Narrows the goal in steps: a centre, a random grid cell at a distance from it, a random spot
// around that cell's position, and finally the nearest walkable place. A step that is unavailable
// keeps the previous point, so some goal is set whenever there is a brain.
void BehaviorActionChooseWanderPositionInGrid::OnStart() {
    NPCBrain* brain = Brain();
    if (brain == nullptr)
        return;
    const Vector3 position = brain->transform()->position();
    // In the city survivors stroll around its buildings: the centre is the
    // node of one of the main local player's buildings, chosen uniformly.
    Vector3 centre = position;
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer()) {
        const auto& buildings = player->CityData().m_buildingData;
        if (!buildings.empty()) {
            // The upper bound of the integer Range is exclusive: with 3 buildings the pick is 0, 1
            // or 2. An empty entry keeps the creature's own position as the centre.
            const int pick = platform::Random::Range(0, static_cast<int>(buildings.size()));
            if (const BuildingData* building = buildings[static_cast<size_t>(pick)].get())
                centre = CityGrid::GetNodePosition(CityGrid::GetNode(*building));
        }
    }
    Vector3 point = centre;
    if (GridManager* grid = GridManager::Instance()) {
        const GridCell& cell =
            grid->GetRandomCellInRange(centre, m_minWanderingDistance, m_maxWanderingDistance);
        // Keeps creatures that draw the same cell from heading for one identical spot. Only x and
        // z are used; the height stays the creature's own.
        Vector3 offset = platform::Random::insideUnitSphere();
        const float scale = platform::Random::Range(0.0f, MAX_CELL_OFFSET);
        point = Vector3(cell.x() + offset.x * scale, position.y, cell.z() + offset.z * scale);
    }
    Vector3 nearest = point;
    // A built navigation mesh takes precedence, and the grid graph is used only without one. The
    // search radius is unlimited, so a point far off the walkable area is still pulled onto it.
    const platform::NavigationMesh* mesh = platform::NavigationMesh::Active();
    if (mesh != nullptr && mesh->IsBuilt()) {
        if (!mesh->GetNearest(point, std::numeric_limits<float>::max(), nearest))
            nearest = point;
    } else if (const platform::GridGraph* graph = platform::GridGraph::Active()) {
        // The city walks on its grid graph: the point moves off buildings
        // and blocked nodes.
        if (!graph->GetNearest(point, std::numeric_limits<float>::max(), nearest))
            nearest = point;
        // The graph corrects the point only horizontally; its own node height is discarded.
        nearest.y = point.y;
    }
    brain->DesiredPosition = nearest;
}

void BehaviorActionRandomPlayAnimation::Deserialize(platform::TaskReader& reader) {
    NPCBrainAction::Deserialize(reader);
    reader.Json().Array(
        "m_randomAnimations",
        [this](platform::JsonReader& entry, size_t) {
            BehaviorAnimationRandomState state;
            entry.Required("animationStateName", state.animationStateName);
            entry.Optional("timeInAction", state.timeInAction);
            entry.Optional("stopTrigger", state.stopTrigger);
            entry.Optional("isLoop", state.isLoop);
            entry.Optional("additionalFinishTime", state.additionalFinishTime);
            entry.Optional("currentWeight", state.currentWeight);
            m_randomAnimations.push_back(std::move(state));
        },
        false);
}

// Clears the previous run first, so that after an early return or a failed start OnUpdate finds no
// sequence and fails.
void BehaviorActionRandomPlayAnimation::OnStart() {
    m_runningSequence = nullptr;
    m_selected = static_cast<size_t>(-1);
    m_alreadyStopped = false;
    NPCBrain* brain = Brain();
    if (brain == nullptr || m_randomAnimations.empty())
        return;
    // Each entry is equally likely; the upper bound is exclusive, so the index stays within the
    // list.
    m_selected = static_cast<size_t>(
        platform::Random::Range(0, static_cast<int>(m_randomAnimations.size())));
    const BehaviorAnimationRandomState& state = m_randomAnimations[m_selected];
    BaseSequence* playing = nullptr;
    if (brain->TryPlaySimpleAnimation(state.animationStateName, playing, state.isLoop,
                                      state.stopTrigger))
        m_runningSequence = playing;
    // The two deadlines matter for looping entries only. Started at 100 s with timeInAction 5 and
    // additionalFinishTime 2, the loop is told to stop at 105 s and the task succeeds at 107 s,
    // which leaves 2 s for the animation to end.
    const float now = platform::Time::time();
    m_timeToFinish = now + state.timeInAction;
    m_additionalTimeToFinish = now + state.timeInAction + state.additionalFinishTime;
}

platform::TaskStatus BehaviorActionRandomPlayAnimation::OnUpdate() {
    const BaseSequence* sequence = m_runningSequence.Get();
    const BehaviorAnimationRandomState* state = SelectedAnimationState();
    if (sequence == nullptr || state == nullptr)
        return platform::TaskStatus::Failure;
    // An animation that does not loop ends by itself, so its sequence decides and the deadlines
    // are ignored.
    if (!state->isLoop)
        return sequence->RunningMode() == SequenceRunningModes::Running
                   ? platform::TaskStatus::Running
                   : platform::TaskStatus::Success;
    const float now = platform::Time::time();
    if (now < m_timeToFinish)
        return platform::TaskStatus::Running;
    // The stop is sent once, although updates continue until the second deadline.
    if (!m_alreadyStopped) {
        m_alreadyStopped = true;
        if (NPCBrain* brain = Brain())
            brain->StopSimpleAnimation(false);
    }
    return now >= m_additionalTimeToFinish ? platform::TaskStatus::Success
                                           : platform::TaskStatus::Running;
}

void BehaviorDecoratorGate::Deserialize(platform::TaskReader& reader) {
    reader.Shared("toggle", toggle);
    reader.Json().Optional("negateCondition", negateCondition);
}

// The child may start or go on only while the gate is open and it has not finished yet. Once it
// has reported Success or Failure, it is not run again until OnEnd resets the status.
bool BehaviorDecoratorGate::CanExecute() const {
    return IsOpen() && (executionStatus == platform::TaskStatus::Inactive ||
                        executionStatus == platform::TaskStatus::Running);
}

void BehaviorDecoratorGate::OnChildExecuted(platform::TaskStatus status) {
    executionStatus = status;
    Decorator::OnChildExecuted(status);
}

// A closed gate reports Failure whatever the child returned, so closing it during a run also
// discards the child's result.
platform::TaskStatus BehaviorDecoratorGate::OverrideStatus(platform::TaskStatus status) const {
    return IsOpen() ? status : platform::TaskStatus::Failure;
}

// Without this reset the finished status would remain, and CanExecute would refuse the child at
// the next run.
void BehaviorDecoratorGate::OnEnd() {
    executionStatus = platform::TaskStatus::Inactive;
    Decorator::OnEnd();
}

void BehaviorActionToggleGate::Deserialize(platform::TaskReader& reader) {
    reader.TaskReferences("m_toggleGate", m_toggleGate);
    reader.Json().Optional("m_toggleOption", m_toggleOption);
}

// Entries are used without a null check, so each reference has to resolve to a gate. An empty list
// still succeeds.
platform::TaskStatus BehaviorActionToggleGate::OnUpdate() {
    for (BehaviorDecoratorGate* gate : m_toggleGate)
        gate->Toggle(m_toggleOption);
    return platform::TaskStatus::Success;
}

}  // namespace game
