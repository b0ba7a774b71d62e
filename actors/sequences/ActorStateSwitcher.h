// Chooses an actor's one foreground sequence: a request plays only when its
// priority is at least that of the sequence that runs, which then ends as
// overridden; once the foreground sequence has ended, the next frame restarts
// the actor's default sequence. In a realtime match it applies the sequence
// state received for actors another device manages and reports the step
// changes of locally managed actors to their networked entity.
#pragma once

#include <memory>
#include <typeinfo>

#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequenceParam.h"
#include "core/errors/IRecyclable.h"
#include "platform/object/Component.h"
#include "realtime/IEntitySequenceState.h"

namespace game {

class SequencePlayer;
class ServerEntity;

class ActorStateSwitcher : public platform::Component,
                           public IRecyclable,
                           public IEntitySequenceState {
public:
    ActorStateSwitcher();
    ~ActorStateSwitcher() override;

    // Finds the sequence player and the networked entity on this object and
    // hands the player the owner.
    void Initialize(platform::GameObject* owner);

    // The last foreground sequence started; kept after it ends, so that its
    // end restarts the default.
    BaseSequence* RunningSequence() const { return m_runningSequence.Get(); }
    SequencePlayer* Player() const { return m_sequencePlayer.Get(); }

    // False when the actor has no instance of the type (logged), or when
    // priorities count and the held sequence runs in the foreground with a
    // higher priority. `sequence`: the first instance of the type.
    bool CanChangeToSequence(SequenceTypes sequenceType, bool ignorePriority,
                             BaseSequence*& sequence);

    // Accepts the request by the priority rule (a background request skips
    // it) and plays the record, ending the foreground sequence as Overriden.
    // True only when the record is playing. The record plays as a record of
    // class T: one held only as a SequenceParam goes through GenericChangeState.
    template <class T>
    bool TryToChangeState(std::shared_ptr<T> newSequenceParam, bool runInBackground = false) {
        BaseSequence* playingSequence = nullptr;
        return TryToChangeState(std::move(newSequenceParam), runInBackground, playingSequence);
    }
    // `playingSequence`: the instance the priority test looked at.
    template <class T>
    bool TryToChangeState(std::shared_ptr<T> newSequenceParam, bool runInBackground,
                          BaseSequence*& playingSequence) {
        return TryToChangeStateOfClass(std::move(newSequenceParam), typeid(T), runInBackground,
                                       playingSequence);
    }

    // Plays the record, in the foreground (ending the held sequence with
    // `runningSequenceEndMode`) or in the background. On a device that does
    // not manage the actor, a step index of 0 or more then moves the new
    // sequence to that step. True when the record is playing; a failed play
    // is logged with the player's report.
    template <class T>
    bool ChangeState(std::shared_ptr<T> sequenceParam, bool runInBackground,
                     SequenceEndModes runningSequenceEndMode, int stepIndex) {
        return ChangeStateOfClass(std::move(sequenceParam), typeid(T), runInBackground,
                                  runningSequenceEndMode, stepIndex);
    }
    // ChangeState in the foreground for a record whose class is known only at
    // run time.
    bool GenericChangeState(const std::shared_ptr<SequenceParam>& sequenceParam,
                            SequenceEndModes runningSequenceEndMode, int stepIndex);

    // Remembers the record as the default and asks for it at once.
    template <class T>
    bool SetDefaultState(std::shared_ptr<T> defaultSequenceParams) {
        m_defaultSequenceParam = defaultSequenceParams;
        m_defaultSequenceSet = true;
        SetUpdateSleeping(false);
        return TryToChangeState(std::move(defaultSequenceParams), false);
    }

    // Applies a received state: moves the held sequence of the same type to
    // the received step, leaves it when nothing differs, or plays the record
    // as a new sequence. False when the actor has no such sequence, the
    // record is missing or the record could not be played.
    bool TryToSyncSequenceWithServer(SequenceTypes newSequenceType,
                                     const std::shared_ptr<SequenceParam>& sequenceParam,
                                     int stepIndex, int oldStepIndex,
                                     SequenceEndModes oldStepEndMode);
    // Ends the held sequence as Overriden when it is of that type; the
    // default restarts on the next frame.
    bool TryToStopState(SequenceTypes sequenceType);

    // The held sequence's type while it runs in the foreground, else None.
    SequenceTypes GetCurrentStateType() const;
    SequenceTypes GetDefaultStateType() const;
    // True when that sequence (if any) is not in the foreground or does not
    // outrank `newPriority`.
    static bool HasMajorOrEqualPriority(SequencePriorities newPriority,
                                        const BaseSequence* runningSequence);
    // Each step change of the foreground sequence sends the actor's state.
    void StepHasChanged(int newStepIndex);
    // Told by the sequence player when one of its sequences ends: the held
    // one may have ended, and the default then restarts.
    void SequenceHasEnded();

    // Forgets the default and the held sequence; no default restarts until
    // SetDefaultState is called again.
    void Recycle(bool recycleAll) override;

    // The sequence state block of the actor's entity record.
    void WriteSequenceState(platform::BinaryWriter& writer) override;
    bool ReadSequenceState(platform::BinaryReader& reader) override;

    // "paused": no default restart while set.
    void Deserialize(platform::JsonReader& reader) override;
    // Restarts the default once the held foreground sequence has ended.
    // While the held sequence plays (or there is no default to restart) the
    // switcher sleeps out of the Update loop: an ended sequence, a new held
    // one or a new default wakes it.
    void Update() override;

private:
    bool TryToChangeStateOfClass(std::shared_ptr<SequenceParam> newSequenceParam,
                                 const std::type_info& recordClass, bool runInBackground,
                                 BaseSequence*& playingSequence);
    bool ChangeStateOfClass(std::shared_ptr<SequenceParam> sequenceParam,
                            const std::type_info& recordClass, bool runInBackground,
                            SequenceEndModes runningSequenceEndMode, int stepIndex);
    bool IsEntityManagedLocally() const;
    // Whether Update would restart the default now.
    bool DefaultHasToRestart() const;
    void RefuseReceivedState(SequenceTypes sequenceType, const std::string& reason) const;

    platform::Ref<SequencePlayer> m_sequencePlayer;
    std::shared_ptr<SequenceParam> m_defaultSequenceParam;
    platform::Ref<BaseSequence> m_runningSequence;
    bool m_defaultSequenceSet = false;
    bool m_paused = false;
    platform::Ref<ServerEntity> m_serverEntity;
};

}  // namespace game
