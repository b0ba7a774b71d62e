// The behaviour every damage target with a state switcher plays when it is
// killed. A target that cannot be revived dies at once through its death
// controller. A survivor with a living squad mate is downed instead: its one
// step lays it on the ground, counts 60 s of server time down from the moment
// of death, offers the mates a revive on its body and, when the time runs out
// or the player gives up, plays the final death.
//
// State block after the common three bytes (49 bytes, little-endian):
//   Int32 target id, bool can be revived, UInt64 death time (milliseconds
//   since the save epoch; 0 reads as now), UInt16 damage received (truncated,
//   low 16 bits), Single random death number, UInt16 receiver total life,
//   3 x Single attack position, u8 amputation option, 3 x Single attack
//   direction, u8 source death types, u8 death hit preset, bool execution.
#pragma once

#include <memory>
#include <string>

#include "actors/sequences/Sequence.h"
#include "combat/DeathController.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"

namespace game {

class AnimationNotifier;
class AnimatorHelper;
class GenericContextualActionSource;
class PlayerDamageTarget;
class Survivor;

class DeathSequenceParam : public SequenceParam {
public:
    // The death time starts as the device's UTC now.
    explicit DeathSequenceParam(SequenceTypes sequenceType = SequenceTypes::Death);

    // Downed instead of dead.
    bool CanBeRevived() const { return m_canBeRevived; }
    void SetCanBeRevived(bool canBeRevived) { m_canBeRevived = canBeRevived; }
    const game::DeathOptions& DeathOptions() const { return m_deathOptions; }
    void SetDeathOptions(const game::DeathOptions& options) { m_deathOptions = options; }
    // The networked id of the dying target; -1 for none.
    int32_t TargetID() const { return m_targetID; }
    void SetTargetID(int32_t targetID) { m_targetID = targetID; }
    // The moment of death in server time; the countdown runs from it.
    const platform::DateTime& DeathTime() const { return m_deathTime; }
    void SetDeathTime(const platform::DateTime& deathTime) { m_deathTime = deathTime; }

    // "<base>, m_deathOptions: <options>, m_targetID: <id>"
    std::string ToString() const override;
    // Not revivable, options zero, id -1, the minimum date.
    void Recycle(bool recycleAll) override;
    // The base comparison, a death record, and the comparison below with the
    // death time included.
    bool IsEqualTo(const SequenceParam* sequenceParam) const override;
    bool IsEqualTo(const DeathSequenceParam& other, bool ignoreDeathTime) const;

private:
    bool m_canBeRevived = false;
    game::DeathOptions m_deathOptions;
    int32_t m_targetID = -1;
    platform::DateTime m_deathTime;
};

class DyingStep : public SequenceStep<DeathSequenceParam> {
public:
    static constexpr float DEATH_TIMER = 60.0f;
    static constexpr const char* DYING_ANIM = "Dying Idle";
    static constexpr const char* FINAL_DEATH_ANIM = "Dying to Die";
    static constexpr float CROSS_FADE_TIME = 0.3f;
    static constexpr float SECONDS_BEFORE_DYING_POPUP = 2.0f;

    // 1 while no countdown has run.
    float TimeLeftNormalized() const { return m_timeLeftNormalized; }
    void SetTimeLeftNormalized(float value) { m_timeLeftNormalized = value; }
    // The popup was opened by this step and is still open.
    bool DyingWindowOpened() const { return m_dyingWindowOpened; }

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Takes the revive action, starts the dying routine, and marks the
    // target Dying with its flashing icon.
    void Start() override;
    // The countdown: only while the game UI exists, from the server clock.
    void Update() override;
    // For every mode: ragdoll unlocked, routine stopped, popup closed when
    // this step opened it, revive action off, countdown back to 1.
    void End(SequenceEndModes endMode) override;

    // Time ran out or the player gave up: "Dying to Die", the kill cue, and
    // the step ends with Success.
    void DieNow();
    // Enables and registers the revive action for everybody but the downed
    // survivor; without one, logs and goes on (nobody can revive).
    void InitContextualAction();
    void StopContextualAction();

private:
    platform::Routine DyingRoutine();
    bool DyingRoutineRunning() const;
    void StopDyingRoutine();
    PlayerDamageTarget* DamageTarget() const;

    platform::Ref<DeathController> m_deathController;
    platform::Ref<Survivor> m_survivor;
    platform::Coroutine m_dyingCoroutine;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<GenericContextualActionSource> m_reviveContextualAction;
    platform::Ref<AnimationNotifier> m_animationNotifier;
    bool m_dyingWindowOpened = false;
    bool m_contextualFloatingIconSetup = false;
    float m_timeLeftNormalized = 1.0f;
};

class DeathSequence : public Sequence<DeathSequenceParam> {
public:
    static constexpr int DYING_STEP = 0;
    // Bytes of the block after the common header.
    static constexpr int STATE_FIELDS_SIZE = 49;

    void RegisterSteps() override { RegisterStep(m_dyingStep); }
    // The owner's death controller (required, logged when missing) and its
    // survivor when it has one.
    void SetOwner(platform::GameObject* owner) override;
    // Refuses a revivable death for an owner that is not a survivor (error 0).
    ErrorRegistry& CanBePlayed(const std::shared_ptr<DeathSequenceParam>& sequenceParam) override;
    // Revivable: the dying step. Otherwise the controller's death and the
    // final death at once; the sequence then stays running until replaced.
    void Play(int sequencePlayId, std::shared_ptr<DeathSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;

    // The grid icon off, and for a survivor its player's final death.
    void FinalDeath();
    // The dying step's time left while it runs in the foreground, else 1.
    float GetNormalizedDyingTime() const;
    // Nothing unless the dying step runs.
    void DieNow();

    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // A received record that differs only in its death time corrects the
    // running countdown in place instead of restarting the step.
    SequenceSyncReason HaveToSyncSequence(const SequenceParam* newParams,
                                          int newStepIndex) const override;

    DyingStep& GetDyingStep() { return m_dyingStep; }
    const DyingStep& GetDyingStep() const { return m_dyingStep; }

private:
    DyingStep m_dyingStep;
    platform::Ref<DeathController> m_deathController;
    platform::Ref<Survivor> m_survivor;
};

}  // namespace game
