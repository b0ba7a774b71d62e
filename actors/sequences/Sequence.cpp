/*
 * Runs a sequence as an ordered list of registered steps, of which one at most is current. Awake
 * registers the steps, BeginPlay sets up a play without starting a step, and StartStep makes a
 * step current and reports its index through StepChanged. A step that ends calls back into
 * StepEnded, which clears the current step and leaves a flag that Update later turns into a report
 * of -1, unless another step has started meanwhile. End closes the current step, resets the play's
 * state and hands over to BaseSequence::End. Serialize, HaveToSyncSequence and SyncStep carry the
 * step position between copies of a sequence.
 */
#include "actors/sequences/Sequence.h"

#include "actors/sequences/ClassName.h"
#include "actors/sequences/SequencePlayer.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/time/Time.h"

namespace game {

// --- SequenceStepBase -------------------------------------------------------

std::string SequenceStepBase::ToString() const {
    return platform::Format("{0}, Index: {1}, IsRunning: {2}", m_name, m_index, m_isRunning);
}

void SequenceStepBase::StepRegistered(StepSequence* sequence, int index, bool showLogs) {
    // An index of -1 marks a step that has not been registered; a step keeps its first sequence
    // and index.
    if (m_index != -1) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Step {0} of sequence: {1} already registered. Can't register it again",
            ClassNameOf(*this),
            sequence != nullptr && sequence->gameObject() != nullptr
                ? sequence->gameObject()->name()
                : std::string()));
        return;
    }
    m_sequence = sequence;
    m_index = index;
    m_showLogs = showLogs;
    if (m_name.empty())
        m_name = ClassNameOf(*this);
}

void SequenceStepBase::SetOwner(platform::GameObject* owner, StepSequence* /*sequence*/) {
    m_owner = owner;
}

void SequenceStepBase::Start() {
    m_isRunning = true;
    m_startTime = platform::Time::time();
    if (m_showLogs) {
        const platform::GameObject* owner = Owner();
        platform::Debug::Log(platform::Format(
            "<color='#05308E'>++++++ [{0}] {1} {2}:{3} </color>",
            owner != nullptr ? owner->name() : std::string("None"),
            m_sequence != nullptr ? m_sequence->SequenceType() : SequenceTypes::None, m_index,
            m_name));
    }
}

void SequenceStepBase::End(SequenceEndModes endMode) {
    if (m_showLogs) {
        const platform::GameObject* owner = Owner();
        platform::Debug::Log(platform::Format(
            "<color='#3d000f'>----- [{0}] {1} End: {2}:{3} Cancelled?: {4} Running Time: {5} "
            "</color>",
            owner != nullptr ? owner->name() : std::string("None"),
            m_sequence != nullptr ? m_sequence->SequenceType() : SequenceTypes::None, m_index,
            m_name, endMode, platform::Time::time() - m_startTime));
    }
    // The step is marked as stopped before the sequence hears of it, so code reached from
    // StepEnded already sees IsRunning as false and can start another step.
    m_isRunning = false;
    m_lastEndMode = endMode;
    if (m_sequence != nullptr)
        m_sequence->StepEnded(this, endMode);
}

// --- StepSequence -----------------------------------------------------------

std::string StepSequence::ObjectName() const {
    return gameObject() != nullptr ? gameObject()->name() : name();
}

// Clears what belongs to one play. The registered steps, the owner, the player and the old step's
// index and end mode are kept.
void StepSequence::Recycle(bool /*recycleAll*/) {
    m_stepIndex = INITIAL_STEP_INDEX;
    m_currentStep = nullptr;
    m_params.reset();
    m_pendingSyncStep.reset();
    m_sequencePlayId = -1;
}

void StepSequence::Awake() {
    m_stepIndex = INITIAL_STEP_INDEX;
    // The object stays inactive until BeginPlay activates it.
    gameObject()->SetActive(false);
    RegisterSteps();
}

void StepSequence::Update() {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // The step runs before the flag is tested, so a step that ends in its own Update is reported
    // as -1 in the same call. If it starts a successor there, StartStep clears the flag and
    // listeners see only the new index.
    if (m_currentStep != nullptr && m_currentStep->IsRunning())
        m_currentStep->Update();
    if (m_stepChangedToNoStep) {
        // Cleared before the handlers run, so a flag set again by one of them is kept for the next
        // Update.
        m_stepChangedToNoStep = false;
        StepChanged.Invoke(-1);
    }
}

void StepSequence::RegisterStep(SequenceStepBase& step) {
    if (m_steps.size() >= static_cast<size_t>(MAX_STEPS)) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Step {0} of sequence: {1} can't be registered: a sequence holds at most {2} "
            "steps",
            ClassNameOf(step), ObjectName(), MAX_STEPS));
        return;
    }
    // Only the pointer is stored, so the step must outlive its use here. Indexes follow the order
    // of registration: the first step gets 0, the third gets 2.
    m_steps.push_back(&step);
    step.StepRegistered(this, static_cast<int>(m_steps.size()) - 1, m_showLogs);
}

void StepSequence::SetOwner(platform::GameObject* owner) {
    BaseSequence::SetOwner(owner);
    // Reaches only steps registered so far; RegisterStep passes on no owner.
    for (SequenceStepBase* step : m_steps)
        step->SetOwner(owner, this);
}

ErrorRegistry& StepSequence::ClearReadiness() {
    m_isReadyErrors.Recycle(false);
    return m_isReadyErrors;
}

void StepSequence::BeginPlay(int sequencePlayId, std::shared_ptr<SequenceParam> sequenceParam,
                             SequencePlayer* sequencePlayer) {
    m_sequencePlayId = sequencePlayId;
    m_params = std::move(sequenceParam);
    m_player = sequencePlayer;
    SetRunningMode(SequenceRunningModes::Running);
    gameObject()->SetActive(true);
    m_lastTimePlayedWasCancelled = false;
    // Without this reset, Serialize would send the last step of the previous play as the old step
    // of this one.
    m_oldStepIndex = -1;
    m_oldStepEndMode = SequenceEndModes::None;
    m_timeWhenPlayed = platform::Time::time();
}

void StepSequence::StartNextStep() {
    // With no step started m_stepIndex is -1, so this starts step 0; with step 1 current it asks
    // for step 2. StepEnded puts the index back to -1, after which counting begins at 0 again.
    // Past the last step StartStep logs an error and changes nothing.
    StartStep(m_stepIndex + 1, false, SequenceEndModes::Overriden);
}

void StepSequence::StartStep(SequenceStepBase& sequenceStep, bool cancelRunningStep) {
    StartStep(sequenceStep.Index(), cancelRunningStep, SequenceEndModes::Overriden);
}

void StepSequence::StartStep(int stepIndex, bool cancelRunningStep,
                             SequenceEndModes endModeOfRunningStep) {
    if (stepIndex < 0) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] StepIndex cthran't be negative. Don't forget to RegisterStep in the Sequence "
            "before using it in: {0} Owner: {1}",
            SequenceType(), OwnerName()));
        return;
    }
    if (m_steps.empty())
        return;
    if (stepIndex >= GetStepsCount()) {
        platform::Debug::LogError(
            platform::Format("Out of range StepIndex: {0} in Sequence: {1} Max Step Counts: {2}",
                             stepIndex, ObjectName(), GetStepsCount()));
        return;
    }
    SequenceStepBase* next = m_steps[static_cast<size_t>(stepIndex)];
    if (cancelRunningStep && m_currentStep != nullptr && m_currentStep->IsRunning()) {
        SequenceStepBase* cancelled = m_currentStep;
        // This runs StepEnded, which resets m_stepIndex to -1 and raises the no-step flag. The
        // flag is lowered again below, so going from step 1 to step 2 is reported as 2 alone.
        cancelled->End(endModeOfRunningStep);
        if (RunningMode() == SequenceRunningModes::None) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Canceling the current step {0} to start a new one: {1} ended the whole "
                "sequence: {2}. This shouldn't happen. You should provide more context in order to "
                "end a sequence when an step ends.",
                cancelled->ToString(), next->ToString(), ObjectName()));
            return;
        }
    }
    // Remembered because a step may also be started while the mode is None; without it, that case
    // would look like a sequence ended by the step's Start.
    const bool wasPlaying = RunningMode() != SequenceRunningModes::None;
    m_currentStep = next;
    next->Start();
    // A step may end inside its own Start. Its index is still reported, unless
    // its end already started another step (which reported its own index) or
    // ended the whole sequence; either way this index is stale.
    if ((wasPlaying && RunningMode() == SequenceRunningModes::None) ||
        (m_currentStep != nullptr && m_currentStep != next))
        return;
    // Set only after Start, so during Start m_stepIndex still holds the earlier value. It is set
    // before the handlers run, so they read the new index from StepIndex().
    m_stepIndex = stepIndex;
    m_stepChangedToNoStep = false;
    StepChanged.Invoke(stepIndex);
}

void StepSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // An end from a step that is no longer current must not clear its successor.
    if (step == nullptr || step != m_currentStep)
        return;
    // SyncStep writes the received old step before it cancels the running one. Ending that one
    // with OnlineSync keeps the received values; any other mode replaces them with the local step.
    if (endMode != SequenceEndModes::OnlineSync) {
        m_oldStepIndex = m_stepIndex;
        m_oldStepEndMode = endMode;
    }
    m_currentStep = nullptr;
    m_stepIndex = INITIAL_STEP_INDEX;
    m_stepChangedToNoStep = true;
}

SequenceStepBase* StepSequence::GetStepAtIndex(int stepIndex) const {
    if (stepIndex < 0 || stepIndex >= GetStepsCount()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] stepIndex: {0} is out of range, max: {1}", stepIndex, GetStepsCount() - 1));
        return nullptr;
    }
    return m_steps[static_cast<size_t>(stepIndex)];
}

std::string StepSequence::ToString() const {
    if (m_currentStep != nullptr) {
        return platform::Format(
            "{0} IsRunning: {1} CurrentStep: {2} SequencePlayId: {3} Executer: {4}", ObjectName(),
            RunningMode(), m_currentStep->ToString(), m_sequencePlayId, OwnerName());
    }
    return platform::Format(
        "{0} IsRunning: {1} CurrentStep: Null SequencePlayId: {2} Executer: {3}", ObjectName(),
        RunningMode(), m_sequencePlayId, OwnerName());
}

void StepSequence::End(SequenceEndModes endMode) {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // The step ends while the mode and the parameters are still in place, since Recycle drops the
    // parameters.
    if (m_currentStep != nullptr && m_currentStep->IsRunning())
        m_currentStep->End(endMode);
    Recycle(false);
    // Subscriptions last for one play: listeners get no -1 for this end and must subscribe again
    // for the next play.
    StepChanged.Clear();
    m_lastTimePlayedWasCancelled = endMode != SequenceEndModes::Success;
    m_runningTimeInSeconds = platform::Time::time() - m_timeWhenPlayed;
    // The step's end above may have raised this flag; left set, it would report -1 in the next
    // play.
    m_stepChangedToNoStep = false;
    BaseSequence::End(endMode);
}

void StepSequence::Serialize(platform::BinaryWriter& writer) const {
    // Three bytes in a fixed order that Deserialize must match. The indexes are signed bytes so
    // that -1 survives, which also limits them to 127.
    writer.Write(static_cast<int8_t>(m_stepIndex));
    writer.Write(static_cast<int8_t>(m_oldStepIndex));
    writer.Write(static_cast<uint8_t>(m_oldStepEndMode));
}

SequenceState StepSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state;
    state.StepIndex = reader.ReadSByte();
    state.OldStepIndex = reader.ReadSByte();
    state.OldStepEndMode = static_cast<SequenceEndModes>(reader.ReadByte());
    return state;
}

BaseSequence::SequenceSyncReason StepSequence::HaveToSyncSequence(const SequenceParam* newParams,
                                                                  int newStepIndex) const {
    // Parameters are compared first, because equal step indexes mean nothing between plays with
    // different parameters. A missing record on either side counts as different.
    if (m_params == nullptr || newParams == nullptr || !newParams->IsEqualTo(m_params.get()))
        return SequenceSyncReason::ParamsAreDifferent;
    // A negative received index never interrupts the local step: with step 1 running, -1 and 1
    // need no sync, while 2 does.
    if (newStepIndex == m_stepIndex || newStepIndex < 0)
        return SequenceSyncReason::NoNeedToSync;
    return SequenceSyncReason::DifferentStepIndex;
}

void StepSequence::SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep, int oldStep,
                            SequenceEndModes oldStepEndMode) {
    m_oldStepIndex = oldStep;
    m_oldStepEndMode = oldStepEndMode;
    StartStep(newStep, true, endModeOfCurrentRunningStep);
}

void StepSequence::NotifyWhenStepChanged(const void* listener, std::function<void(int)> handler,
                                         bool flag) {
    if (flag) {
        StepChanged.Subscribe(listener, std::move(handler));
    } else {
        StepChanged.Unsubscribe(listener);
    }
}

void StepSequence::Deserialize(platform::JsonReader& reader) {
    BaseSequence::Deserialize(reader);
    // RegisterStep copies this setting into each step, so a value read after registration does not
    // reach the steps.
    reader.Optional("showLogs", m_showLogs);
}

}  // namespace game
