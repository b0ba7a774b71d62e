/*
 * Turns the distance a walk or run animation covers into the body's own step. A row of the gait
 * table is selected by a seeded draw, a fixed gait or a direct request, and its type and playback
 * factor go to the animator. While the creature moves, Update adds the frame's root motion to a
 * world vector or to a forward distance, as the active row asks. ModifyNextPosition spends that
 * sum as a displacement and zeroes it, so the number of frames between two physics steps does not
 * matter.
 */
#include "creatures/AIWithRootMotionMovementHelper.h"

#include <array>
#include <string>
#include <utility>

#include "actors/actions/AnimatorHelper.h"
#include "core/util/PeltoExtensionMethods.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/navigation/RichAI.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/RootMotionBypass.h"
#include "player/StoppingPowerController.h"

namespace game {
namespace {
// One table serves both the readers below and ZombieMovementSpeedNames. It has static storage, so
// the span handed out stays valid for the whole run. A new gait needs an entry here as well as in
// the enum, or content cannot name it.
constexpr std::array<std::pair<std::string_view, ZombieMovementSpeeds>, 6> kSpeedNames{{
    {"WalkVerySlow", ZombieMovementSpeeds::WalkVerySlow},
    {"WalkSlow", ZombieMovementSpeeds::WalkSlow},
    {"WalkNormal", ZombieMovementSpeeds::WalkNormal},
    {"WalkFast", ZombieMovementSpeeds::WalkFast},
    {"Run", ZombieMovementSpeeds::Run},
    {"Sprint", ZombieMovementSpeeds::Sprint},
}};
// Shorter steps toward the agent's next position give no direction.
constexpr float kMinDirectionLength = 1e-5f;
// Within this remaining path distance (m) the root-motion step fades out.
constexpr float kArrivalDampingDistance = 1.0f;
}  // namespace

std::span<const std::pair<std::string_view, ZombieMovementSpeeds>> ZombieMovementSpeedNames() {
    return kSpeedNames;
}

REGISTER_COMPONENT(AIWithRootMotionMovementHelper);

bool AIWithRootMotionMovementHelper::ZombieMovementSpeedDefinition::Deserialize(
    platform::JsonReader& reader) {
    reader.OptionalEnum("m_speedType", m_speedType, kSpeedNames);
    reader.Optional("m_rootMotionSpeedMutliplier", m_rootMotionSpeedMutliplier);
    reader.Optional("m_animationSpeedMultiplier", m_animationSpeedMultiplier);
    reader.Optional("m_allowRootMotionLateralMovement", m_allowRootMotionLateralMovement);
    reader.Optional("m_allowInRandomSelection", m_allowInRandomSelection);
    return reader.Ok();
}

// The hash is computed on the first call and kept, so selecting a gait costs no string work.
int AIWithRootMotionMovementHelper::WalkAnimationSelectorId() {
    static const int id = platform::Animator::StringToHash("WalkAnimationSelector");
    return id;
}

std::string_view AIWithRootMotionMovementHelper::SpeedToString(ZombieMovementSpeeds speed) {
    switch (speed) {
        case ZombieMovementSpeeds::WalkVerySlow:
            return "Walk 0";
        case ZombieMovementSpeeds::WalkSlow:
            return "Walk 1";
        case ZombieMovementSpeeds::WalkNormal:
            return "Walk 2";
        case ZombieMovementSpeeds::WalkFast:
            return "Walk 3";
        // Run and Sprint share one animator state. They differ by the selector integer, 4 against
        // 5, and by their row's playback factor.
        default:
            return "Run";
    }
}

AIWithRootMotionMovementHelper::AIWithRootMotionMovementHelper() = default;
AIWithRootMotionMovementHelper::~AIWithRootMotionMovementHelper() = default;

void AIWithRootMotionMovementHelper::Deserialize(platform::JsonReader& reader) {
    AIMovementHelper::Deserialize(reader);
    if (reader.Has("m_speedDefinitions")) {
        // Rows are read into a local list first, so an empty list is reported and the table
        // already held stays in place. Without the field, the single default row remains.
        std::vector<ZombieMovementSpeedDefinition> rows;
        reader.Records("m_speedDefinitions", rows, false);
        if (rows.empty())
            reader.Error("m_speedDefinitions", "needs at least one row");
        else
            m_speedDefinitions = std::move(rows);
    }
    reader.Optional("m_useFixedSpeed", m_useFixedSpeed);
    reader.OptionalEnum("m_fixedSpeed", m_fixedSpeed, kSpeedNames);
}

void AIWithRootMotionMovementHelper::SetSpeedDefinitions(
    std::vector<ZombieMovementSpeedDefinition> definitions) {
    // The table is never empty: every selection reads a row.
    if (definitions.empty())
        definitions.emplace_back();
    m_speedDefinitions = std::move(definitions);
    // Both indexes go back to row 0 because an old one could lie past the end of a shorter table.
    // The animator is not told here; it keeps its values until the next selection.
    m_currentMovementSpeedSelected = 0;
    m_originalMovementSpeedIndex = 0;
}

const AIWithRootMotionMovementHelper::ZombieMovementSpeedDefinition*
AIWithRootMotionMovementHelper::ActiveRow() const {
    // Guards callers against an index with no row; they must handle null. The pointer refers into
    // the table and is valid only until the table is replaced.
    if (m_currentMovementSpeedSelected < 0 ||
        m_currentMovementSpeedSelected >= static_cast<int>(m_speedDefinitions.size()))
        return nullptr;
    return &m_speedDefinitions[static_cast<size_t>(m_currentMovementSpeedSelected)];
}

void AIWithRootMotionMovementHelper::Awake() {
    PeltoExtensionMethods::GetRequiredComponentInChildren(this, m_rootMotionBypass);
}

void AIWithRootMotionMovementHelper::Initialize(platform::RichAI* agent,
                                                BaseMovementController* movementController) {
    AIMovementHelper::Initialize(agent, movementController);
}

void AIWithRootMotionMovementHelper::SetSelectedAnimatorSpeed(int index) {
    const int length = static_cast<int>(m_speedDefinitions.size());
    // With no rows, the correction below would give index -1 for a high index, so nothing is
    // selected.
    if (length == 0)
        return;
    // A bad index is corrected, not refused: with 3 rows, 7 becomes 2 and -1 becomes 0, and the
    // selection then goes on as usual.
    if (index >= length || index < 0) {
        platform::Debug::LogError("[ERROR] SetSelectedAnimatorSpeed Index out of range: " +
                                  std::to_string(index) + " max: " + std::to_string(length));
        // A negative index has no row either; the first is the safe one.
        index = index < 0 ? 0 : length - 1;
    }
    m_currentMovementSpeedSelected = index;
    const ZombieMovementSpeedDefinition& row = m_speedDefinitions[static_cast<size_t>(index)];
    if (platform::Animator* animator =
            GetAnimatorHelper() != nullptr ? GetAnimatorHelper()->GetAnimator() : nullptr) {
        // The animator gets the gait's enum value, not the row index, so rows may stand in any
        // order in the table.
        animator->SetInteger(WalkAnimationSelectorId(), static_cast<int>(row.SpeedType()));
        animator->SetFloat(MovementSpeedMultiplierId(), row.AnimationSpeedMultiplier());
    }
}

void AIWithRootMotionMovementHelper::ChooseRandomMovementAnimation(int32_t seed) {
    if (m_useFixedSpeed) {
        SetSelectedAnimatorSpeed(static_cast<int>(m_fixedSpeed));
        return;
    }
    const int length = static_cast<int>(m_speedDefinitions.size());
    int chosen = 0;
    {
        platform::Random::ScopedSeed seeded(seed);
        // Draws again until an allowed row comes up: with rows 0 and 1 barred, draws of 1, 0, 2
        // choose row 2 on the third try. The limit ends the loop when no row is allowed; row 0 is
        // then taken even if it is barred itself. The same seed gives the same row only for the
        // same table, including its order and flags.
        for (int draw = 0; draw < MAX_RANDOM_DRAWS; ++draw) {
            const int candidate = platform::Random::Range(0, length);
            if (candidate < length &&
                m_speedDefinitions[static_cast<size_t>(candidate)].AllowInRandomSelection()) {
                chosen = candidate;
                break;
            }
        }
    }
    // Remembered apart from the current selection, so that SetOriginalMovementSpeedIndex can bring
    // the drawn gait back after SetFastestSpeedAnimation has replaced it.
    m_originalMovementSpeedIndex = chosen;
    SetSelectedAnimatorSpeed(chosen);
}

void AIWithRootMotionMovementHelper::SetFastestSpeedAnimation() {
    int fastest = 0;
    ZombieMovementSpeeds best = ZombieMovementSpeeds::WalkVerySlow;
    for (size_t i = 0; i < m_speedDefinitions.size(); ++i) {
        // The strict comparison keeps the first of equal rows: Run, WalkSlow, Run gives row 0. If
        // every row is WalkVerySlow, nothing beats the starting value and row 0 stands.
        if (m_speedDefinitions[i].SpeedType() > best) {
            best = m_speedDefinitions[i].SpeedType();
            fastest = static_cast<int>(i);
        }
    }
    SetSelectedAnimatorSpeed(fastest);
}

void AIWithRootMotionMovementHelper::SetOriginalMovementSpeedIndex() {
    SetSelectedAnimatorSpeed(m_originalMovementSpeedIndex);
}

void AIWithRootMotionMovementHelper::ForceSpeed(ZombieMovementSpeeds speed) {
    for (size_t i = 0; i < m_speedDefinitions.size(); ++i) {
        if (m_speedDefinitions[i].SpeedType() == speed) {
            SetSelectedAnimatorSpeed(static_cast<int>(i));
            break;
        }
    }
    // Set even when no row matched above, so the animator still enters the requested state while
    // the multipliers come from the row selected before.
    m_fixedSpeed = speed;
    m_useFixedSpeed = true;
    if (platform::Animator* animator =
            GetAnimatorHelper() != nullptr ? GetAnimatorHelper()->GetAnimator() : nullptr) {
        animator->SetBool(MovingId(), true);
        // A fade time of zero switches the state at once, without waiting for the animator's own
        // transitions.
        animator->CrossFadeInFixedTime(SpeedToString(speed), 0.0f);
    }
}

void AIWithRootMotionMovementHelper::StartMoving() {
    // The base goes first, so the row's playback factor is the last one written when movement
    // starts.
    AIMovementHelper::StartMoving();
    const ZombieMovementSpeedDefinition* row = ActiveRow();
    platform::Animator* animator =
        GetAnimatorHelper() != nullptr ? GetAnimatorHelper()->GetAnimator() : nullptr;
    if (row != nullptr && animator != nullptr)
        animator->SetFloat(MovementSpeedMultiplierId(), row->AnimationSpeedMultiplier());
}

void AIWithRootMotionMovementHelper::StopMovement() {
    AIMovementHelper::StopMovement();
    m_accumulatedDirection = platform::Vector3::zero();
}

void AIWithRootMotionMovementHelper::Update() {
    AIMovementHelper::Update();
    // Travel made while locked or standing is dropped, not saved up, so the body does not jump
    // when movement resumes.
    if (IsMovementLocked() || !m_isMoving)
        return;
    platform::Animator* animator =
        GetAnimatorHelper() != nullptr ? GetAnimatorHelper()->GetAnimator() : nullptr;
    if (animator != nullptr)
        AccumulateRootMotion(animator->deltaPosition());
}

void AIWithRootMotionMovementHelper::AccumulateRootMotion(const platform::Vector3& deltaPosition) {
    const ZombieMovementSpeedDefinition* row = ActiveRow();
    // The lateral case keeps the whole world displacement. Otherwise it is turned into local space
    // and only z, the forward part, is summed: for a body facing world +X, a delta of (0.05, 0,
    // 0.01) adds 0.05 and loses the sideways 0.01. Backward travel lowers the sum.
    if (row != nullptr && row->AllowRootMotionLateralMovement())
        m_accumulatedDirection = m_accumulatedDirection + deltaPosition;
    else
        m_accumulatedVelocity += transform()->InverseTransformDirection(deltaPosition).z;
}

void AIWithRootMotionMovementHelper::FixedUpdate() {
    MoveRigidBody();
}

platform::Vector3 AIWithRootMotionMovementHelper::ModifyNextPosition(
    const platform::Vector3& /*rigidbodyPosition*/, const platform::Vector3& nextPosition) {
    const platform::Vector3 position = transform()->position();
    const StoppingPowerController* stopping = GetStoppingPowerController();
    const float stoppingForce = stopping != nullptr ? stopping->CurrentStoppingForce() : 1.0f;
    const float speedMultiplier = stopping != nullptr ? stopping->SpeedMultiplier() : 1.0f;
    const ZombieMovementSpeedDefinition* row = ActiveRow();
    // The factors multiply, and a missing row or stopping controller counts as 1. With a row
    // factor of 1.5, a stopping force of 0.5 and a speed multiplier of 1, the scale is 0.75, so
    // 0.04 m of animation moves the body 0.03 m.
    const float scale = (row != nullptr ? row->RootMotionSpeedMutliplier() : 1.0f) * stoppingForce *
                        speedMultiplier;

    platform::Vector3 displacement;
    if (row == nullptr || row->AllowRootMotionLateralMovement()) {
        displacement = m_accumulatedDirection * (scale * m_movementSpeedModifier);
        // Spent travel must be cleared, or the next step would apply it again.
        m_accumulatedDirection = platform::Vector3::zero();
    } else {
        // Here the path agent supplies only the direction, while the animation supplies the length
        // of the step.
        const platform::Vector3 toNext = nextPosition - position;
        const float length = toNext.magnitude();
        const platform::Vector3 direction =
            length < kMinDirectionLength ? platform::Vector3::zero() : toNext / length;
        displacement = direction * (m_accumulatedVelocity * scale);
        m_accumulatedVelocity = 0.0f;
    }
    platform::Vector3 result = position + displacement;

    const platform::RichAI* agent = Agent();
    const float remaining = agent != nullptr ? agent->RemainingDistance() : 0.0f;
    // Blends the step out near the goal so the body does not overshoot it. With f at 1 the anchor
    // is the current position, so 0.25 m before the end a quarter of the displacement remains, and
    // at 1 m all of it. A missing agent counts as zero distance left, which leaves just the
    // anchor.
    if (remaining < kArrivalDampingDistance) {
        const float f = platform::Mathf::Clamp01(stoppingForce * speedMultiplier);
        const platform::Vector3 anchor = platform::Vector3::Lerp(nextPosition, position, f);
        result = platform::Vector3::Lerp(anchor, result, platform::Mathf::Clamp01(remaining));
    }
    return result;
}

void AIWithRootMotionMovementHelper::Recycle(bool recycleAll) {
    AIMovementHelper::Recycle(recycleAll);
    // A gait fixed by ForceSpeed must not carry over into the next use of a recycled creature,
    // which can then draw its own.
    m_useFixedSpeed = false;
    m_currentMovementSpeedSelected = 0;
    m_accumulatedDirection = platform::Vector3::zero();
    m_accumulatedVelocity = 0.0f;
    if (RootMotionBypass* bypass = m_rootMotionBypass.Get())
        bypass->SetAutoApplyRootMotionMovement(false);
}

}  // namespace game
