// The networked entity of a world object that one user at a time completes
// (a gather source, a pick-up, a button): it decides, also across the devices
// of a match, who interacts and who completed it, and keeps a completion in
// the level's saved state.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "platform/core/Event.h"
#include "realtime/ServerEntity.h"

namespace game {

enum class InteractionStates : int32_t {
    None = 0,
    Interacting = 1,
    InteractionCompleted = 2,
    InteractionCanceled = 3,
};

class InteractionPacketSO;
class InteractionPacketParameter;

class InteractiveEntity : public ServerEntity {
public:
    enum class InteractionResult : int32_t {
        None = 0,
        LocalPlayerCanInteract = 1,
        RemotePlayerCompletedInteraction = 2,
        RemotePlayerIsInteracting = 3,
        InteractionOccurredInThePast = 4,
        LocalPlayerCanCompleteInteraction = 5,
    };

    // No user.
    static constexpr int NO_ID = -1;
    // Seconds a request waits for the match's answer before it is dropped.
    static constexpr float INTERACTION_TIME_OUT = 10.0f;

    InteractiveEntity();
    ~InteractiveEntity() override;

    // The result, the client user's server id and the server user's server id.
    using ResultEvent = platform::Event<InteractionResult, int, int>;

    // Free: neither this device nor the match knows of an interaction.
    bool CanInteract() const {
        return m_clientState == InteractionStates::None && m_serverState == InteractionStates::None;
    }
    InteractionStates ClientState() const { return m_clientState; }
    InteractionStates ServerState() const { return m_serverState; }
    int ClientUser() const { return m_clientUser; }
    int ServerUser() const { return m_serverUser; }

    // False when that pair already listens.
    template <class T>
    bool AddInteractionResultCallback(T* listener, void (T::*method)(InteractionResult, int, int)) {
        return m_results.Subscribe(listener, method);
    }
    template <class T>
    bool RemoveInteractionResultCallback(T* listener,
                                         void (T::*method)(InteractionResult, int, int)) {
        return m_results.Unsubscribe(listener, method);
    }

    // This device's user (a locally managed entity) starts, completes or
    // cancels its request: Interacting only from None, completing or
    // cancelling only from Interacting and by the same user. An accepted step
    // goes to the match as an interaction packet (an unbound entity sends its
    // whole registration record with its first step) and is evaluated at
    // once; outside a match the device decides, so a completion gives
    // LocalPlayerCanCompleteInteraction. A cancelled request leaves both
    // states None. False, with a log line, for a refused step.
    bool SetClientInteraction(InteractionStates state, ServerEntity* userEntity);
    // The match's decision: stored, then evaluated against this device's
    // request. `entityRegistration` marks a decision that describes the past
    // (the record the entity bound with).
    void SetServerInteraction(InteractionStates serverState, int serverUser,
                              bool entityRegistration);
    // Evaluates a pair of requests and decisions and hands the result, when
    // there is one, to every callback.
    void TryToTriggerInteractionResult(InteractionStates clientState, int clientUser,
                                       InteractionStates serverState, int serverUser,
                                       bool entityRegistration);
    // The match's row for a pair of requests and decisions; `uncontrolled`
    // is set for a pair of the same user no row expects.
    static InteractionResult MatchInteractionResult(InteractionStates clientState, int clientUser,
                                                    InteractionStates serverState, int serverUser,
                                                    bool entityRegistration, bool& uncontrolled);
    // Both states become `state`, the users unchanged, nothing reported (an
    // opened shortcut gate the player's record already holds).
    void ForceSetInteractionState(InteractionStates state);
    // Both states None, both users NO_ID.
    void ResetInteractionStates();

    // The record's state is the match's decision and its Base64 field the
    // granted user's server id as decimal text (empty: nobody). A state
    // below 0 changes nothing.
    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;
    // A saved state of 2 (used up): a gather source is consumed as from a
    // save; an object nobody listens to is deactivated; otherwise the past
    // completion is reported.
    bool ReadBytesFromLocal(const MatchEntityData& record, platform::BinaryReader* reader) override;
    // The time-out of an unanswered request, after the base entity's work.
    void Update() override;
    void Recycle(bool recycleAll) override;

    // The parameter of the last step sent, for what inspects the traffic.
    const InteractionPacketParameter& LastPacket() const { return *m_interactionPacketParameter; }
    // The packet asset steps are sent through; the packet manager's op code 4
    // asset when none is set.
    void SetInteractionPacketSO(InteractionPacketSO* packet) { m_interactionPacketSO = packet; }

protected:
    // The granted user's server id a record carries: its Base64 field as
    // decimal text; NO_ID when empty, 0 when it is not a number.
    virtual int ServerUserFromRecord(const MatchEntityData& record) const;
    // MatchCreation of a request this device completed: the record's state 2.
    // No bytes: the steps travel in the interaction packet.
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;
    // The saved state stays when set; else 2 when both states are completed,
    // -1 otherwise. The local record becomes the server record under this
    // local id with that state. No bytes.
    void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) override;

private:
    InteractionPacketSO* PacketSO();
    // A request of this device differs from a decision that is not final.
    // Without a request of its own (another device interacting, however
    // long) there is nothing to wait for.
    bool TimeOutApplies() const {
        return m_clientState != InteractionStates::None && m_clientState != m_serverState &&
               m_serverState != InteractionStates::InteractionCompleted;
    }

    InteractionPacketSO* m_interactionPacketSO = nullptr;
    ResultEvent m_results;
    InteractionStates m_clientState = InteractionStates::None;
    InteractionStates m_serverState = InteractionStates::None;
    int m_clientUser = NO_ID;
    int m_serverUser = NO_ID;
    std::unique_ptr<InteractionPacketParameter> m_interactionPacketParameter;
    Timer m_timer{INTERACTION_TIME_OUT};
    bool m_timerRunning = false;
};

inline constexpr std::pair<std::string_view, InteractionStates> kInteractionStatesNames[] = {
    {"None", InteractionStates::None},
    {"Interacting", InteractionStates::Interacting},
    {"InteractionCompleted", InteractionStates::InteractionCompleted},
    {"InteractionCanceled", InteractionStates::InteractionCanceled},
};

constexpr std::span<const std::pair<std::string_view, InteractionStates>> EnumNames(
    InteractionStates) {
    return kInteractionStatesNames;
}

}  // namespace game
