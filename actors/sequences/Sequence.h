// The base of every concrete behaviour: a sequence typed by its parameter
// record that owns an ordered list of steps and runs one step at a time. It
// keeps what the rest of the system reads (the running step, the step that
// ended last and how, a step-changed event) and the three-byte step state
// that a realtime match sends so remote copies of the actor follow the steps.
//
// Sequence state block (the type byte is written by the entity code, the
// rest by Serialize):
//   0  u8  the running sequence's type; 0 for none, and then nothing follows
//   1  i8  StepIndex (-1 when no step runs)
//   2  i8  OldStepIndex
//   3  u8  OldStepEndMode
//   4  ... the concrete sequence's own parameter fields
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "actors/sequences/BaseSequence.h"
#include "core/errors/IRecyclable.h"
#include "platform/core/Event.h"

namespace game {

class StepSequence;

// The part of every step that does not depend on the parameter record. Steps
// are fields of their concrete sequence, made with it and reused for every
// play; the sequence outlives them.
class SequenceStepBase {
public:
    SequenceStepBase() = default;
    virtual ~SequenceStepBase() = default;
    SequenceStepBase(const SequenceStepBase&) = delete;
    SequenceStepBase& operator=(const SequenceStepBase&) = delete;

    // The display name; the step's class name when none was set before it
    // was registered.
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Position in the sequence; -1 until registered.
    int Index() const { return m_index; }
    bool IsRunning() const { return m_isRunning; }
    SequenceEndModes LastEndMode() const { return m_lastEndMode; }
    platform::GameObject* Owner() const { return m_owner.Get(); }

    // "{0}, Index: {1}, IsRunning: {2}"
    virtual std::string ToString() const;
    // A step registers once: a second registration is logged and ignored.
    virtual void StepRegistered(StepSequence* sequence, int index, bool showLogs);
    // Concrete steps look up the actor's components here and make their
    // actions once.
    virtual void SetOwner(platform::GameObject* owner, StepSequence* sequence);
    // Concrete steps add their work after the base.
    virtual void Start();
    // Tells the sequence (StepEnded); it does not test whether the step ran.
    virtual void End(SequenceEndModes endMode);
    virtual void Update() {}

protected:
    StepSequence* m_sequence = nullptr;  // the owning sequence, set at registration
    std::string m_name;
    int m_index = -1;
    bool m_showLogs = false;
    float m_startTime = 0.0f;
    bool m_isRunning = false;
    SequenceEndModes m_lastEndMode = SequenceEndModes::None;
    platform::Ref<platform::GameObject> m_owner;
};

// The part of Sequence<T> that does not depend on the parameter record.
class StepSequence : public BaseSequence, public IRecyclable {
public:
    // A received step change that the concrete sequence cannot apply yet:
    // the arguments of a SyncStep call kept for later.
    struct PendingSyncStep {
        int NewStep = -1;
        SequenceEndModes EndModeOfCurrentRunningStep = SequenceEndModes::None;
        int OldStep = -1;
        SequenceEndModes OldStepEndMode = SequenceEndModes::None;
    };

    // Raised with the new step index, or -1 when no step runs any more
    // (reported at the next per-frame update). Ending the whole sequence
    // drops every subscriber and raises nothing.
    platform::Event<int> StepChanged;

    SequenceStepBase* CurrentStep() const { return m_currentStep; }
    // The last play ended with any mode but Success.
    bool LastTimePlayedWasCancelled() const { return m_lastTimePlayedWasCancelled; }
    bool ShowLogs() const { return m_showLogs; }

    // StepIndex -1, no current step, no record, no pending sync, play id -1.
    // The steps and the readiness registry stay.
    void Recycle(bool recycleAll) override;

    // Creation hook: StepIndex -1, the object deactivated, then RegisterSteps.
    void Awake() override;
    // While playing: the current step's Update, then the pending report that
    // no step runs.
    void Update() override;

    // The step after the current index, not cancelling one that still runs.
    virtual void StartNextStep();
    // The step at its index, cancelling the running one as Overriden.
    virtual void StartStep(SequenceStepBase& sequenceStep, bool cancelRunningStep);
    // Refused with an error log for an index out of range; when cancelling
    // the running step ends the whole sequence, nothing starts.
    virtual void StartStep(int stepIndex, bool cancelRunningStep,
                           SequenceEndModes endModeOfRunningStep);
    // Ignored unless `step` is the current step. Concrete sequences call the
    // base first, then start the next step or end the whole sequence.
    virtual void StepEnded(SequenceStepBase* step, SequenceEndModes endMode);
    // The concrete sequence registers its steps here, in order.
    virtual void RegisterSteps() = 0;

    int GetStepsCount() const override { return static_cast<int>(m_steps.size()); }
    int GetCurrentStepIndex() const override { return m_stepIndex; }
    // Null, with an error log, for an index outside the list.
    SequenceStepBase* GetStepAtIndex(int stepIndex) const;

    std::string ToString() const override;
    void SetOwner(platform::GameObject* owner) override;
    // Ends the running step with the same mode, recycles the sequence, drops
    // the step-changed subscribers, records the play's outcome and length,
    // then the base End. Nothing when idle: the record of the last play stays.
    void End(SequenceEndModes endMode) override;

    // Bytes 1 to 3 of the block; concrete sequences call this first, then
    // write their parameter fields.
    void Serialize(platform::BinaryWriter& writer) const override;
    // Reads bytes 1 to 3; concrete sequences call this first, then read their
    // fields into a new record. A reader that ran out is left failed.
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    SequenceSyncReason HaveToSyncSequence(const SequenceParam* newParams,
                                          int newStepIndex) const override;
    void SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep, int oldStep,
                  SequenceEndModes oldStepEndMode) override;
    void NotifyWhenStepChanged(const void* listener, std::function<void(int)> handler,
                               bool flag) override;

    using BaseSequence::Deserialize;
    // The template's settings, and "showLogs".
    void Deserialize(platform::JsonReader& reader) override;

    // A step index must fit the block's signed byte.
    static constexpr int MAX_STEPS = 128;

protected:
    // The base of every CanBePlayed: the readiness registry, cleared.
    ErrorRegistry& ClearReadiness();
    // The base of every Play; it starts no step.
    void BeginPlay(int sequencePlayId, std::shared_ptr<SequenceParam> sequenceParam,
                   SequencePlayer* sequencePlayer);

    std::optional<PendingSyncStep> m_pendingSyncStep;
    bool m_showLogs = false;
    std::shared_ptr<SequenceParam> m_params;

private:
    template <class>
    friend class Sequence;
    // Appends the step (refused past MAX_STEPS) and tells it its place.
    void RegisterStep(SequenceStepBase& step);
    std::string ObjectName() const;

    std::vector<SequenceStepBase*> m_steps;  // fields of the concrete sequence
    SequenceStepBase* m_currentStep = nullptr;
    bool m_stepChangedToNoStep = false;
    bool m_lastTimePlayedWasCancelled = false;
};

template <class T>
class SequenceStep;

template <class T>
class Sequence : public StepSequence {
    static_assert(std::is_base_of_v<SequenceParam, T>);

public:
    // The record of the current play; empty while idle.
    std::shared_ptr<T> Params() const { return std::static_pointer_cast<T>(m_params); }

    // Concrete sequences call the base first and add their own checks to the
    // registry it returns.
    virtual ErrorRegistry& CanBePlayed(const std::shared_ptr<T>& /*sequenceParam*/) {
        return ClearReadiness();
    }
    // Concrete sequences call the base, then start their first step, or end
    // themselves with Error when they have none to start.
    virtual void Play(int sequencePlayId, std::shared_ptr<T> sequenceParam,
                      SequencePlayer* sequencePlayer) {
        BeginPlay(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    }

protected:
    void RegisterStep(SequenceStep<T>& step) { StepSequence::RegisterStep(step); }

private:
    const std::type_info& ParamsType() const final { return typeid(T); }
    ErrorRegistry& CanBePlayedWith(const std::shared_ptr<SequenceParam>& sequenceParam) final {
        if (auto typed = std::dynamic_pointer_cast<T>(sequenceParam))
            return CanBePlayed(typed);
        ErrorRegistry& errors = ClearReadiness();
        errors.AddError(-1, "The parameter record is not of the sequence's record class");
        return errors;
    }
    void PlayWith(int sequencePlayId, const std::shared_ptr<SequenceParam>& sequenceParam,
                  SequencePlayer* sequencePlayer) final {
        if (auto typed = std::dynamic_pointer_cast<T>(sequenceParam))
            Play(sequencePlayId, std::move(typed), sequencePlayer);
    }
};

template <class T>
class SequenceStep : public SequenceStepBase {
public:
    // The sequence that registered the step; null before.
    Sequence<T>* GetSequence() const { return static_cast<Sequence<T>*>(m_sequence); }
    // The record of the sequence's current play.
    std::shared_ptr<T> SequenceParam() const {
        return m_sequence != nullptr ? GetSequence()->Params() : nullptr;
    }
};

}  // namespace game
