// The survivor's behaviour that carries out one contextual action: it checks
// that the source named by the record exists and can be used, hooks the
// survivor (aiming locked, contextual sampling off, damage watched, the
// shared interaction claimed), walks or turns it to the source when needed,
// then runs the one step of the source's type and ends with it.
//
// State block after the generic bytes:
//   4  string  LocalId: UTF-8 byte count as a 7-bit encoded integer, the bytes
//   .  u16     ToolItemId (little-endian)
//   .  u8      ContextualActionType
//   .  bool    whether the step has started its exit; present only when the
//              step index names a step with an exit phase
#pragma once

#include <array>
#include <memory>
#include <string>

#include "actors/sequences/Sequence.h"
#include "core/timing/Timer.h"
#include "needs/BedStep.h"
#include "needs/BenchStep.h"
#include "needs/ContextualActionSequenceParam.h"
#include "needs/GatherAnimStep.h"
#include "needs/GatherWithToolStep.h"
#include "needs/GoToContextualActionSourceStep.h"
#include "needs/IStepWithExitAnimation.h"
#include "needs/LootingStep.h"
#include "needs/PickupStep.h"
#include "needs/PushButtonStep.h"
#include "needs/RepairKeyLockStep.h"
#include "needs/SneakAttackContextualStep.h"
#include "platform/math/Vector3.h"
#include "realtime/InteractiveEntity.h"

namespace platform {
class Transform;
}

namespace game {

class BaseMovementController;
class BasicDamageTarget;
class ContextualActionSource;
class ContextualActionUser;
class Damage;
class GatherSourceWithHealth;
class PickupSource;
class RepairableKeyLock;
class ToolItemSO;
class InputController;
class ServerEntity;
class Survivor;

class ContextualActionSequence : public Sequence<ContextualActionSequenceParam> {
public:
    static constexpr float MOV_AXIS_SQR_THRESHOLD = 0.5f;
    static constexpr int FRAMES_PRESSING_INPUT = 5;
    static constexpr float MIN_ANGLE_TO_ROTATE = 20.0f;
    static constexpr float DUMMY_ACTION_TIME = 0.1f;
    // The tutorial body: its walk hides the joystick and input never cancels.
    static constexpr const char* TUTORIAL_ENTITY_ID = "DeadSurvivorFTUE";

    // Step indices of the state stream.
    static constexpr int GO_TO_STEP = 0;
    static constexpr int LOOTING_STEP = 1;
    static constexpr int GATHER_WITH_TOOL_STEP = 2;
    static constexpr int GATHER_ANIM_STEP = 3;
    static constexpr int PICKUP_STEP = 4;
    static constexpr int BENCH_STEP = 5;
    static constexpr int REPAIR_KEY_LOCK_STEP = 6;
    static constexpr int SNEAK_ATTACK_STEP = 7;
    static constexpr int BED_STEP = 8;
    static constexpr int PUSH_BUTTON_STEP = 9;

    // The start check's errors (codes 5 and 6 are each shared by two).
    static const ErrorEntry ENTITY_DOESNT_EXIST;
    static const ErrorEntry INVALID_LOOT_ACTION;
    static const ErrorEntry INVALID_GATHER_ACTION;
    static const ErrorEntry NO_TOOL_ERROR;
    static const ErrorEntry INVALID_PICKUP_ACTION;
    static const ErrorEntry CONTEXTUAL_NO_ACTIVE_ERROR;
    static const ErrorEntry INVALID_BENCH_SOURCE;
    static const ErrorEntry INVALID_REPAIR_KEY_LOCK_SOURCE;
    static const ErrorEntry INVALID_SNEAK_ATTACK_TARGET_SOURCE;
    static const ErrorEntry NO_SOURCE_FOUND;
    static const ErrorEntry NO_BUILDING_FOUND;

    struct InteractPlacement {
        bool HasToMove = false;
        platform::Vector3 Position;
        bool HasToRotate = false;
        // From the survivor to the source on the ground plane, not normalised.
        platform::Vector3 Direction;
    };

    ContextualActionSequence();
    ~ContextualActionSequence() override;

    // Movement, input, contextual user, survivor and damage target of the
    // owner.
    void SetOwner(platform::GameObject* owner) override;
    // Finds the entity by the record's local id and the last source of the
    // record's type on it or its children, asks the source's target on the
    // driving device, then checks what the type needs and hands it to its
    // step. Errors of the table are logged.
    ErrorRegistry& CanBePlayed(
        const std::shared_ptr<ContextualActionSequenceParam>& param) override;
    void Play(int sequencePlayId, std::shared_ptr<ContextualActionSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    void Update() override;
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    // Releases everything the play took and forgets what the start check
    // found. Nothing when idle.
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override;

    // Starts the step of the source's type.
    void StartContextualActionSequence();
    // Where the survivor stands and faces to use the source from `player`.
    static InteractPlacement GetInteractPositionAndRotation(const ContextualActionSource& source,
                                                            const platform::Transform& player);

    void Serialize(platform::BinaryWriter& writer) const override;
    // A short block, or a type byte that names no type, leaves the reader
    // failed and the record empty.
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // Peers replay neither the walk to the source nor the hand-over to the
    // sneak-attack sequence.
    SequenceSyncReason HaveToSyncSequence(const SequenceParam* newParams,
                                          int newStepIndex) const override;

    void BasicDamageTargetOnDamageApplied(BasicDamageTarget& target, const Damage& damage,
                                          bool isDead);
    void OnInteractiveEntityResult(InteractiveEntity::InteractionResult result, int clientUser,
                                   int serverUser);

    ContextualActionSource* Source() const { return m_contextualActionSource.Get(); }
    ServerEntity* Entity() const { return m_serverEntity.Get(); }
    GatherSourceWithHealth* GatherSource() const;
    const ToolItemSO* ToolItem() const { return m_toolItem; }
    InteractiveEntity* Interactive() const { return m_interactiveEntity.Get(); }
    bool IsDummyContextualAction() const { return m_isDummyContextualAction; }
    int FramesPressingInput() const { return m_framesPressingInput; }
    BedStep& GetBedStep() { return m_bedStep; }
    BenchStep& GetBenchStep() { return m_benchStep; }
    SneakAttackContextualStep& GetSneakAttackStep() { return m_sneakAttackStep; }
    GoToContextualActionSourceStep& GetGoToStep() { return m_goToStep; }
    LootingStep& GetLootingStep() { return m_lootingStep; }
    // The scripted tutorial interaction: neither movement nor attacks
    // cancel it.
    bool IsTutorialSource() const;

private:
    // This device drives the survivor.
    bool IsDriving() const;
    void StartWalkTo(const InteractPlacement& placement);
    void ClearFound();

    GoToContextualActionSourceStep m_goToStep;
    LootingStep m_lootingStep;
    GatherWithToolStep m_gatherWithToolStep;
    GatherAnimStep m_gatherAnimStep;
    PickupStep m_pickupStep;
    BenchStep m_benchStep;
    RepairKeyLockStep m_repairKeyLockStep;
    SneakAttackContextualStep m_sneakAttackStep;
    BedStep m_bedStep;
    PushButtonStep m_pushButtonStep;

    Timer m_endTimerForDummyContextualActions{DUMMY_ACTION_TIME};
    int m_framesPressingInput = 0;
    platform::Ref<ContextualActionSource> m_contextualActionSource;
    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<InteractiveEntity> m_interactiveEntity;
    platform::Ref<GatherSourceWithHealth> m_gatherSourceWithHealth;
    platform::Ref<PickupSource> m_pickupSource;
    const ToolItemSO* m_toolItem = nullptr;
    bool m_isDummyContextualAction = false;
    bool m_aimLocked = false;
    bool m_damageSubscribed = false;
    bool m_resultsSubscribed = false;
    bool m_ending = false;
    platform::Ref<BaseMovementController> m_movementController;
    platform::Ref<InputController> m_inputController;
    platform::Ref<ContextualActionUser> m_contextualActionUser;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<BasicDamageTarget> m_basicDamageTarget;
};

}  // namespace game
