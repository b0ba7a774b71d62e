/*
 * Keeps one foreground sequence per actor and falls back to a default one when it ends. Local
 * requests pass the priority test in CanChangeToSequence and then meet in ChangeStateOfClass,
 * which ends the held sequence, plays the new record through the SequencePlayer and stores the
 * instance in m_runningSequence. That reference outlives the play: a held sequence in mode None is
 * the cue on which Update replays the default. Received bytes enter at ReadSequenceState, are
 * checked there and join the same path through TryToSyncSequenceWithServer, without the priority
 * test. Initialize has to run first, because it fills the player and entity references.
 */
#include "actors/sequences/ActorStateSwitcher.h"

#include <cstdint>
#include <string>

#include "actors/sequences/SequencePlayer.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(ActorStateSwitcher);

// Defined here, where SequencePlayer and ServerEntity are complete types; the header only
// forward-declares them.
ActorStateSwitcher::ActorStateSwitcher() = default;
ActorStateSwitcher::~ActorStateSwitcher() = default;

// The flag blocks only the automatic restart in Update. Direct requests, including the first play
// made by SetDefaultState, still go through while it is set.
void ActorStateSwitcher::Deserialize(platform::JsonReader& reader) {
    reader.Optional("paused", m_paused);
}

void ActorStateSwitcher::Initialize(platform::GameObject* owner) {
    m_sequencePlayer = GetComponent<SequencePlayer>();
    // Unlike the player, a missing entity is no error: such an actor plays its sequences without
    // locks or sends.
    m_serverEntity = GetComponent<ServerEntity>();
    if (SequencePlayer* player = Player()) {
        player->SetOwner(owner);
    } else {
        platform::Debug::LogError("[ERROR] ActorStateSwitcher in: " + gameObject()->name() +
                                  " has no SequencePlayer on its object");
    }
}

// False both for an actor without an entity and for one that another device manages.
bool ActorStateSwitcher::IsEntityManagedLocally() const {
    const ServerEntity* entity = m_serverEntity.Get();
    return entity != nullptr && entity->IsManagedLocally();
}

// Only answers; nothing is started or ended here. The out parameter is set on success alone, so
// after a refusal the caller holds null.
bool ActorStateSwitcher::CanChangeToSequence(SequenceTypes sequenceType, bool ignorePriority,
                                             BaseSequence*& sequence) {
    sequence = nullptr;
    SequencePlayer* player = Player();
    if (player == nullptr) {
        platform::Debug::LogError("[ERROR] ActorStateSwitcher in: " + gameObject()->name() +
                                  " has no SequencePlayer; call Initialize first");
        return false;
    }
    auto [found, instance] = player->GetSequence(sequenceType);
    if (!found) {
        platform::Debug::LogError(
            platform::Format("Sequence of type {0} can't be found in the SequencePlayer: {1}",
                             sequenceType, player->ToString()));
        return false;
    }
    const BaseSequence* held = RunningSequence();
    // Only a strictly higher held priority refuses, so equals replace each other: against a
    // running Priority5 sequence a Priority5 request passes and a Priority4 request fails. A held
    // sequence in mode Background or None does not block.
    if (!ignorePriority && held != nullptr &&
        held->RunningMode() == SequenceRunningModes::Running &&
        held->SequencePriority() > instance->SequencePriority())
        return false;
    sequence = instance;
    return true;
}

bool ActorStateSwitcher::TryToChangeStateOfClass(std::shared_ptr<SequenceParam> newSequenceParam,
                                                 const std::type_info& recordClass,
                                                 bool runInBackground,
                                                 BaseSequence*& playingSequence) {
    playingSequence = nullptr;
    if (newSequenceParam == nullptr) {
        platform::Debug::LogError("[ERROR] A sequence change needs a parameter record in: " +
                                  gameObject()->name());
        return false;
    }
    // The background flag doubles as ignorePriority. From here on playingSequence names the
    // accepted instance even if the play below fails, so callers must go by the return value to
    // know whether it runs.
    if (!CanChangeToSequence(newSequenceParam->SequenceType(), runInBackground, playingSequence))
        return false;
    // The -1 switches off the step move in ChangeStateOfClass, which acts on 0 or more.
    return ChangeStateOfClass(std::move(newSequenceParam), recordClass, runInBackground,
                              SequenceEndModes::Overriden, -1);
}

bool ActorStateSwitcher::GenericChangeState(const std::shared_ptr<SequenceParam>& sequenceParam,
                                            SequenceEndModes runningSequenceEndMode,
                                            int stepIndex) {
    if (sequenceParam == nullptr) {
        platform::Debug::LogError("[ERROR] A sequence change needs a parameter record in: " +
                                  gameObject()->name());
        return false;
    }
    // The typeid of the dereferenced record gives its run-time class, where the templates in the
    // header pass the static T. The null check has to come first because this expression
    // dereferences the pointer.
    return ChangeStateOfClass(sequenceParam, typeid(*sequenceParam), false, runningSequenceEndMode,
                              stepIndex);
}

// The order is the point: end the held sequence, lock the entity, play, move to the received step,
// store the new sequence, unlock, send once. Priorities are not looked at here, so callers that
// care ask CanChangeToSequence first. An exit added after the lock must release it, as the two
// existing ones do.
bool ActorStateSwitcher::ChangeStateOfClass(std::shared_ptr<SequenceParam> sequenceParam,
                                            const std::type_info& recordClass, bool runInBackground,
                                            SequenceEndModes runningSequenceEndMode,
                                            int stepIndex) {
    SequencePlayer* player = Player();
    if (player == nullptr || sequenceParam == nullptr) {
        platform::Debug::LogError("[ERROR] ActorStateSwitcher in: " + gameObject()->name() +
                                  " can't change state without a SequencePlayer and a record");
        return false;
    }
    // The ended sequence stays held until another one plays: should the new
    // play fail, the next frame still finds the held sequence ended and
    // restarts the default, so the actor is never left without behaviour.
    if (!runInBackground) {
        BaseSequence* held = RunningSequence();
        if (held != nullptr && held->RunningMode() == SequenceRunningModes::Running)
            held->End(runningSequenceEndMode);
    }
    ServerEntity* entity = m_serverEntity.Get();
    // Read once, so that the same answer decides the lock and the unlock on both exits and the two
    // stay paired.
    const bool managedLocally = entity != nullptr && entity->IsManagedLocally();
    // A step that starts during the play can itself ask for a modification of the entity. The lock
    // holds such sends back, and the finished change goes out as one update at the end.
    if (managedLocally)
        entity->LockEntityModificationsSend(gameObject());

    BaseSequence* newSequence = nullptr;
    ErrorRegistry& errors =
        player->PlaySequenceOfClass(sequenceParam, recordClass, newSequence, -1);
    // Either sign counts as a failed play. m_runningSequence is not touched on this exit and still
    // points at the sequence ended above.
    if (errors.HasErrors() || newSequence == nullptr) {
        if (managedLocally)
            entity->UnlockEntityModificationsSend(gameObject());
        platform::Debug::LogError(errors.ToString());
        return false;
    }

    // A fresh play begins at its first step, so a received later step needs a move. With step 2
    // received and the new sequence at step 0, step 0 ends with runningSequenceEndMode, and 0 with
    // Overriden are recorded as the old step.
    if (entity != nullptr && !entity->IsManagedLocally() && stepIndex >= 0 &&
        newSequence->HaveToSyncSequence(sequenceParam.get(), stepIndex) ==
            BaseSequence::SequenceSyncReason::DifferentStepIndex) {
        platform::Debug::Log(ToString(sequenceParam->SequenceType()) + " SYNC STEP " +
                             std::to_string(stepIndex) + " " + sequenceParam->ToString());
        newSequence->SyncStep(stepIndex, runningSequenceEndMode, newSequence->GetCurrentStepIndex(),
                              SequenceEndModes::Overriden);
    }

    if (runInBackground) {
        // A sequence that ended inside its own Play is already free again.
        if (newSequence->RunningMode() == SequenceRunningModes::Running)
            newSequence->SetRunningMode(SequenceRunningModes::Background);
    } else {
        // Reached by foreground plays only: a background play leaves the held sequence, and with
        // it the current type and the default restart, as they were.
        m_runningSequence = newSequence;
        // The new held sequence may already have ended inside its play.
        SetUpdateSleeping(false);
        // Handlers are dropped when a sequence ends, so one added after that end would miss the
        // cleanup and stay attached.
        if (newSequence->RunningMode() != SequenceRunningModes::None) {
            // The handler outlives neither the switcher nor the play: the
            // sequence drops it when it ends.
            platform::Ref<ActorStateSwitcher> self(this);
            // The switcher is passed as the handler's owner; Recycle uses the same owner with a
            // null handler to detach it.
            newSequence->NotifyWhenStepChanged(
                this,
                [self](int newStepIndex) {
                    if (ActorStateSwitcher* switcher = self.Get())
                        switcher->StepHasChanged(newStepIndex);
                },
                true);
        }
    }

    if (managedLocally) {
        // Unlocking comes before the modification, which would otherwise be held back like those
        // raised during the play.
        entity->UnlockEntityModificationsSend(gameObject());
        entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    }
    return true;
}

// A held sequence is required, so with nothing held, as after Recycle, the answer is false even
// when a default is set.
bool ActorStateSwitcher::DefaultHasToRestart() const {
    if (m_paused || !m_defaultSequenceSet || m_defaultSequenceParam == nullptr)
        return false;
    const BaseSequence* held = RunningSequence();
    return held != nullptr && held->RunningMode() == SequenceRunningModes::None;
}

void ActorStateSwitcher::Update() {
    if (DefaultHasToRestart()) {
        BaseSequence* defaultSequence = nullptr;
        // Priority cannot refuse here, since the held sequence has ended. The call still guards
        // against a missing player or a default type the actor has no instance of.
        if (CanChangeToSequence(m_defaultSequenceParam->SequenceType(), false, defaultSequence))
            GenericChangeState(m_defaultSequenceParam, SequenceEndModes::Overriden, -1);
    }
    // A restart that failed leaves the held sequence ended: tried again on
    // the next frame.
    if (!DefaultHasToRestart())
        SetUpdateSleeping(true);
}

// Only wakes Update instead of restarting the default at once. The call does not say which
// sequence ended, so DefaultHasToRestart decides from the mode of the held one.
void ActorStateSwitcher::SequenceHasEnded() {
    SetUpdateSleeping(false);
}

bool ActorStateSwitcher::TryToSyncSequenceWithServer(
    SequenceTypes newSequenceType, const std::shared_ptr<SequenceParam>& sequenceParam,
    int stepIndex, int oldStepIndex, SequenceEndModes oldStepEndMode) {
    BaseSequence* sequence = nullptr;
    // Ignoring priorities lets a received state replace a local sequence that outranks it; what
    // remains of the test is whether the actor has the type at all.
    if (!CanChangeToSequence(newSequenceType, true, sequence))
        return false;
    if (sequenceParam == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Sequence params can't be null for sequence {0}. You have to implement {1} and "
            "{2} methods.",
            newSequenceType, "Serialize", "Deserialize"));
        return false;
    }
    // The type comes from the block's first byte and is set on the record before the comparison
    // and the play make use of it.
    sequenceParam->SetSequenceType(newSequenceType);
    BaseSequence* held = RunningSequence();
    if (held != nullptr && held->SequenceType() == newSequenceType) {
        // Example: step 2 is held and step 3 of the same record arrives, so SyncStep moves the
        // running play. Different parameters leave the switch and are played as a new sequence
        // below.
        switch (held->HaveToSyncSequence(sequenceParam.get(), stepIndex)) {
            case BaseSequence::SequenceSyncReason::DifferentStepIndex:
                held->SyncStep(stepIndex, SequenceEndModes::OnlineSync, oldStepIndex,
                               oldStepEndMode);
                return true;
            case BaseSequence::SequenceSyncReason::NoNeedToSync:
                return true;
            case BaseSequence::SequenceSyncReason::ParamsAreDifferent:
                break;
        }
    }
    return GenericChangeState(sequenceParam, SequenceEndModes::OnlineSync, stepIndex);
}

bool ActorStateSwitcher::TryToStopState(SequenceTypes sequenceType) {
    BaseSequence* held = RunningSequence();
    if (held == nullptr || held->SequenceType() != sequenceType)
        return false;
    // The reference to the ended sequence is kept on purpose of the restart rule: with it cleared,
    // DefaultHasToRestart would be false and the default would not return.
    held->End(SequenceEndModes::Overriden);
    return true;
}

// WriteSequenceState relies on None for an ended or background sequence: that is what makes it
// send the single type byte.
SequenceTypes ActorStateSwitcher::GetCurrentStateType() const {
    const BaseSequence* held = RunningSequence();
    return held != nullptr && held->RunningMode() == SequenceRunningModes::Running
               ? held->SequenceType()
               : SequenceTypes::None;
}

SequenceTypes ActorStateSwitcher::GetDefaultStateType() const {
    return m_defaultSequenceSet && m_defaultSequenceParam != nullptr
               ? m_defaultSequenceParam->SequenceType()
               : SequenceTypes::None;
}

// The rule of CanChangeToSequence seen from the other side: that one refuses when held > new, this
// one accepts when new >= running.
bool ActorStateSwitcher::HasMajorOrEqualPriority(SequencePriorities newPriority,
                                                 const BaseSequence* runningSequence) {
    return runningSequence == nullptr ||
           runningSequence->RunningMode() != SequenceRunningModes::Running ||
           newPriority >= runningSequence->SequencePriority();
}

void ActorStateSwitcher::StepHasChanged(int /*newStepIndex*/) {
    // The new index need not be passed on, because WriteSequenceState takes the state from the
    // held sequence itself.
    if (IsEntityManagedLocally())
        m_serverEntity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
}

// The handler must be detached before m_runningSequence is reset, as that reference is the way to
// the sequence. The sequence itself is not ended here.
void ActorStateSwitcher::Recycle(bool /*recycleAll*/) {
    // A held sequence that still plays must not report to a recycled actor.
    if (BaseSequence* held = RunningSequence())
        held->NotifyWhenStepChanged(this, nullptr, false);
    m_defaultSequenceParam.reset();
    m_defaultSequenceSet = false;
    m_runningSequence.Reset();
}

// One type byte, then the fields the sequence writes itself. A lone 0 tells the receiver to end
// its held sequence.
void ActorStateSwitcher::WriteSequenceState(platform::BinaryWriter& writer) {
    const SequenceTypes type = GetCurrentStateType();
    writer.Write(static_cast<uint8_t>(type));
    if (type == SequenceTypes::None)
        return;
    const BaseSequence* running = RunningSequence();
    if (running->SequenceType() != type) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Running sequence type: {0} doesn't agree with {1} {2} in: {3}",
            running->SequenceType(), "GetCurrentStateType", type, gameObject()->name()));
    }
    running->Serialize(writer);
}

// Only writes the log line; the caller has to return false itself.
void ActorStateSwitcher::RefuseReceivedState(SequenceTypes sequenceType,
                                             const std::string& reason) const {
    platform::Debug::LogError(platform::Format(
        "[ERROR] Received sequence state of {0} in: {1} is malformed: {2}. It is dropped",
        sequenceType, gameObject()->name(), reason));
}

// The fields are checked before TryToSyncSequenceWithServer acts on them, so a refused block does
// not end or move the held sequence.
bool ActorStateSwitcher::ReadSequenceState(platform::BinaryReader& reader) {
    const uint8_t typeByte = reader.ReadByte();
    const auto type = static_cast<SequenceTypes>(typeByte);
    // The reader has to be asked before the byte is used: 0 is the valid type None, so the value
    // alone could not reveal an empty block.
    if (!reader.Ok()) {
        RefuseReceivedState(type, "the block is empty");
        return false;
    }
    if (!IsDefined(type)) {
        RefuseReceivedState(type, "no sequence type has that number");
        return false;
    }
    if (type == SequenceTypes::None) {
        if (BaseSequence* held = RunningSequence())
            held->End(SequenceEndModes::OnlineSync);
        return true;
    }
    SequencePlayer* player = Player();
    if (player == nullptr) {
        RefuseReceivedState(type, "the actor has no SequencePlayer");
        return false;
    }
    // A type the actor lacks is dropped after the player's search log; the
    // rest of the block cannot be read without its sequence.
    auto [found, sequence] = player->GetSequence(type);
    if (!found)
        return false;
    const SequenceState state = sequence->Deserialize(reader);
    const int steps = sequence->GetStepsCount();
    // One check covers all the reads made by Deserialize. It precedes the range checks because the
    // fields of a block that ended early mean nothing.
    if (!reader.Ok()) {
        RefuseReceivedState(type, "the block ends early");
        return false;
    }
    if (!IsDefined(state.OldStepEndMode)) {
        RefuseReceivedState(type, platform::Format("no end mode has the number {0}",
                                                   static_cast<int32_t>(state.OldStepEndMode)));
        return false;
    }
    // With 4 steps, -1 to 3 pass, while 4 and -128 are refused.
    if (state.StepIndex < -1 || state.StepIndex >= steps) {
        RefuseReceivedState(type, platform::Format("step {0} is outside the sequence's {1} steps",
                                                   state.StepIndex, steps));
        return false;
    }
    // Here -1 is an ordinary value: a sequence still on its first step has no old step and sends
    // -1.
    if (state.OldStepIndex < -1 || state.OldStepIndex >= steps) {
        RefuseReceivedState(type,
                            platform::Format("old step {0} is outside the sequence's {1} steps",
                                             state.OldStepIndex, steps));
        return false;
    }
    return TryToSyncSequenceWithServer(type, state.Params, state.StepIndex, state.OldStepIndex,
                                       state.OldStepEndMode);
}

}  // namespace game
