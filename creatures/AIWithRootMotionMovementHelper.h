// The zombies' movement helper: the walk and run animations carry the body.
// Each creature picks one gait from its own table, seeded so that every
// device of a match agrees; the distance the animation travels (its root
// motion) replaces the path agent's own step, along the path or freely.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "creatures/AIMovementHelper.h"
#include "platform/math/Vector3.h"

namespace game {

class RootMotionBypass;

enum class ZombieMovementSpeeds : int32_t {
    WalkVerySlow = 0,
    WalkSlow = 1,
    WalkNormal = 2,
    WalkFast = 3,
    Run = 4,
    Sprint = 5,
};

// The gaits by their names in content, "WalkVerySlow" to "Sprint".
std::span<const std::pair<std::string_view, ZombieMovementSpeeds>> ZombieMovementSpeedNames();

class AIWithRootMotionMovementHelper : public AIMovementHelper {
public:
    // One row of the gait table.
    class ZombieMovementSpeedDefinition {
    public:
        ZombieMovementSpeedDefinition() = default;
        ZombieMovementSpeedDefinition(ZombieMovementSpeeds speedType, float rootMotionMultiplier,
                                      float animationSpeedMultiplier, bool allowLateral,
                                      bool allowInRandomSelection)
            : m_speedType(speedType),
              m_rootMotionSpeedMutliplier(rootMotionMultiplier),
              m_animationSpeedMultiplier(animationSpeedMultiplier),
              m_allowRootMotionLateralMovement(allowLateral),
              m_allowInRandomSelection(allowInRandomSelection) {}

        ZombieMovementSpeeds SpeedType() const { return m_speedType; }
        // Scale of the animation's travelled distance.
        float RootMotionSpeedMutliplier() const { return m_rootMotionSpeedMutliplier; }
        // Playback speed factor given to the animator.
        float AnimationSpeedMultiplier() const { return m_animationSpeedMultiplier; }
        // True: the body follows the animation's travel in any direction;
        // false: only its forward part, along the path.
        bool AllowRootMotionLateralMovement() const { return m_allowRootMotionLateralMovement; }
        bool AllowInRandomSelection() const { return m_allowInRandomSelection; }

        // Fields: "m_speedType" (a speed name), "m_rootMotionSpeedMutliplier",
        // "m_animationSpeedMultiplier", "m_allowRootMotionLateralMovement",
        // "m_allowInRandomSelection", all optional.
        bool Deserialize(platform::JsonReader& reader);

    private:
        ZombieMovementSpeeds m_speedType = ZombieMovementSpeeds::WalkNormal;
        float m_rootMotionSpeedMutliplier = 1.0f;
        float m_animationSpeedMultiplier = 1.0f;
        bool m_allowRootMotionLateralMovement = true;
        bool m_allowInRandomSelection = true;
    };

    // Draws made by the seeded choice before falling back to row 0.
    static constexpr int MAX_RANDOM_DRAWS = 100;

    static int WalkAnimationSelectorId();
    // The animator state of a gait: "Walk 0" to "Walk 3", else "Run".
    static std::string_view SpeedToString(ZombieMovementSpeeds speed);

    AIWithRootMotionMovementHelper();
    ~AIWithRootMotionMovementHelper() override;

    // Looks the root-motion forwarding up in the children (required).
    void Awake() override;
    // The base's frame, then the animation's travel of the frame gathered.
    void Update() override;
    void FixedUpdate() override;

    void Initialize(platform::RichAI* agent, BaseMovementController* movementController) override;
    // A fixed gait selects the row at its numeric value; otherwise a seeded
    // draw among the rows allowed in random selection, leaving the game's
    // random stream as it was.
    void ChooseRandomMovementAnimation(int32_t seed) override;
    // The row of the highest speed type (the first of equals).
    void SetFastestSpeedAnimation() override;
    // Clears the gathered direction too.
    void StopMovement() override;
    // The gait, not a walk flag, sets the pace.
    void SetWalk(bool /*option*/) override {}
    void StartMoving() override;
    platform::Vector3 ModifyNextPosition(const platform::Vector3& rigidbodyPosition,
                                         const platform::Vector3& nextPosition) override;
    void SetOriginalMovementSpeedIndex() override;
    // No fixed gait, row 0 in the field only, accumulators cleared, and the
    // bypass's own application of root motion off.
    void Recycle(bool recycleAll) override;

    // An index at or past the end is logged and takes the last row.
    void SetSelectedAnimatorSpeed(int index);
    // Selects the first row of that type (none: the selection stays), fixes
    // the gait and cross-fades at once to its state.
    void ForceSpeed(ZombieMovementSpeeds speed);

    int CurrentMovementSpeedSelected() const { return m_currentMovementSpeedSelected; }
    int OriginalMovementSpeedIndex() const { return m_originalMovementSpeedIndex; }
    bool UseFixedSpeed() const { return m_useFixedSpeed; }
    ZombieMovementSpeeds FixedSpeed() const { return m_fixedSpeed; }
    const std::vector<ZombieMovementSpeedDefinition>& SpeedDefinitions() const {
        return m_speedDefinitions;
    }
    void SetSpeedDefinitions(std::vector<ZombieMovementSpeedDefinition> definitions);
    const platform::Vector3& AccumulatedDirection() const { return m_accumulatedDirection; }
    float AccumulatedVelocity() const { return m_accumulatedVelocity; }
    // Adds one frame of root motion (world displacement) as the active row
    // takes it.
    void AccumulateRootMotion(const platform::Vector3& deltaPosition);

    // Fields: the base's, "m_speedDefinitions" (rows, at least one),
    // "m_useFixedSpeed", "m_fixedSpeed" (a speed name).
    void Deserialize(platform::JsonReader& reader) override;

private:
    const ZombieMovementSpeedDefinition* ActiveRow() const;

    std::vector<ZombieMovementSpeedDefinition> m_speedDefinitions{ZombieMovementSpeedDefinition{}};
    bool m_useFixedSpeed = false;
    ZombieMovementSpeeds m_fixedSpeed = ZombieMovementSpeeds::Run;
    int m_currentMovementSpeedSelected = 0;
    int m_originalMovementSpeedIndex = 0;
    platform::Vector3 m_accumulatedDirection;
    float m_accumulatedVelocity = 0.0f;
    platform::Ref<RootMotionBypass> m_rootMotionBypass;
};

}  // namespace game
