// The type-independent base of every behaviour of an actor: a component on an
// object of its own, made from a template that fixes its type, priority and
// whether it may play in the background, active only while it plays.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

#include "actors/sequences/SequenceParam.h"
#include "actors/sequences/SequenceTypes.h"
#include "core/errors/ErrorRegistry.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class SequencePlayer;

// What a sequence reads out of a received state block; the generic part
// leaves the record empty, concrete sequences fill it with a new record.
struct SequenceState {
    std::shared_ptr<SequenceParam> Params;
    int StepIndex = -1;
    int OldStepIndex = -1;
    SequenceEndModes OldStepEndMode = SequenceEndModes::None;
};

class BaseSequence : public platform::Component {
public:
    enum class SequenceSyncReason : int32_t {
        NoNeedToSync = 0,
        ParamsAreDifferent = 1,
        DifferentStepIndex = 2,
    };
    static constexpr int INITIAL_STEP_INDEX = -1;

    BaseSequence() = default;
    ~BaseSequence() override = default;

    SequenceTypes SequenceType() const { return m_sequenceType; }
    SequencePriorities SequencePriority() const { return m_sequencePriority; }
    bool CanRunInBackground() const { return m_canRunInBackground; }

    SequenceRunningModes RunningMode() const { return m_runningMode; }
    // Background to Running and None to Background are refused with an error
    // log and leave the mode as it was; every other change is taken.
    void SetRunningMode(SequenceRunningModes runningMode);

    int SequencePlayId() const { return m_sequencePlayId; }
    int StepIndex() const { return m_stepIndex; }
    int OldStepIndex() const { return m_oldStepIndex; }
    SequenceEndModes OldStepEndMode() const { return m_oldStepEndMode; }
    // The actor whose behaviour this is; empty until SetOwner.
    platform::GameObject* Owner() const { return m_owner.Get(); }
    // Length of the last finished play.
    float RunningTimeInSeconds() const { return m_runningTimeInSeconds; }
    // When the current play began; the lowest float before the first play.
    float TimeWhenPlayed() const { return m_timeWhenPlayed; }
    // The player that last played it; empty before, or once it is destroyed.
    SequencePlayer* Player() const;

    virtual std::string ToString() const;
    virtual void SetOwner(platform::GameObject* owner);
    // Nothing when idle. Otherwise the mode becomes None, the player is told
    // and the sequence's object is deactivated.
    virtual void End(SequenceEndModes endMode);

    // The state block of the running sequence (bytes 1 on), see Sequence<T>.
    virtual void Serialize(platform::BinaryWriter& writer) const = 0;
    // Reads a block written by Serialize; changes nothing in the sequence.
    virtual SequenceState Deserialize(platform::BinaryReader& reader) const = 0;
    virtual SequenceSyncReason HaveToSyncSequence(const SequenceParam* newParams,
                                                  int newStepIndex) const = 0;
    virtual int GetCurrentStepIndex() const = 0;
    virtual int GetStepsCount() const = 0;
    virtual void SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep, int oldStep,
                          SequenceEndModes oldStepEndMode) = 0;
    // Adds the handler under `listener` when `flag` is true, removes the
    // listener's handler when false. A listener has at most one handler.
    virtual void NotifyWhenStepChanged(const void* listener, std::function<void(int)> handler,
                                       bool flag) = 0;

    // The template's settings: "sequenceType" (required), "sequencePriority"
    // and "canRunInBackground".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The owner's name, or "None" without one.
    std::string OwnerName() const;

    SequenceTypes m_sequenceType = SequenceTypes::None;
    SequencePriorities m_sequencePriority = SequencePriorities::None;
    bool m_canRunInBackground = false;
    platform::Ref<SequencePlayer> m_player;
    ErrorRegistry m_isReadyErrors;
    int m_sequencePlayId = -1;
    int m_stepIndex = INITIAL_STEP_INDEX;
    int m_oldStepIndex = -1;
    SequenceEndModes m_oldStepEndMode = SequenceEndModes::None;
    platform::Ref<platform::GameObject> m_owner;
    float m_runningTimeInSeconds = 0.0f;
    float m_timeWhenPlayed = std::numeric_limits<float>::lowest();

private:
    // The player plays an instance through these, for a record whose class
    // it knows only at run time; Sequence<T> implements them.
    friend class SequencePlayer;
    // The class of the parameter records this sequence plays.
    virtual const std::type_info& ParamsType() const = 0;
    virtual ErrorRegistry& CanBePlayedWith(const std::shared_ptr<SequenceParam>& sequenceParam) = 0;
    virtual void PlayWith(int sequencePlayId, const std::shared_ptr<SequenceParam>& sequenceParam,
                          SequencePlayer* sequencePlayer) = 0;

    SequenceRunningModes m_runningMode = SequenceRunningModes::None;
};

}  // namespace game
