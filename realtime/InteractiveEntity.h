// The networked entity of a world object that one user at a time completes
// (a gather source, a pick-up, a button): it decides, also across the devices
// of a match, who interacts and who completed it, and keeps a completion in
// the level's saved state.
#pragma once

#include <cstdint>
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

    // The result, the client user's server id and the server user's server id.
    using ResultEvent = platform::Event<InteractionResult, int, int>;

    // Free: neither this device nor the match knows of an interaction.
    bool CanInteract() const {
        return m_clientState == InteractionStates::None && m_serverState == InteractionStates::None;
    }
    InteractionStates ClientState() const { return m_clientState; }
    InteractionStates ServerState() const { return m_serverState; }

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

    // This device's user starts, completes or cancels the interaction. Outside
    // a match the device is the authority and answers at once: Interacting →
    // LocalPlayerCanInteract, InteractionCompleted → the completion is kept
    // (state 2 of the local record) and LocalPlayerCanCompleteInteraction,
    // InteractionCanceled → the entity is free again (result None). A
    // completed entity refuses further changes (result InteractionOccurredInThePast).
    void SetClientInteraction(InteractionStates state, ServerEntity* userEntity);

    // A peer's state for this entity (the sync stream): Interacting by
    // another user → RemotePlayerIsInteracting; InteractionCompleted by
    // another user → RemotePlayerCompletedInteraction.
    void ApplyServerInteraction(InteractionStates state, int userServerId);
    // A completion this device already knows of (an opened shortcut gate in
    // the player's record): both states become completed and the level's
    // record keeps state 2, reporting nothing.
    void ForceInteractionCompleted();

    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;
    void Recycle(bool recycleAll) override;

protected:
    // A completion kept in the level's saved state reports
    // InteractionOccurredInThePast.
    void OnRegisteredInClient() override;
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;

private:
    void Report(InteractionResult result);

    ResultEvent m_results;
    InteractionStates m_clientState = InteractionStates::None;
    InteractionStates m_serverState = InteractionStates::None;
    int m_clientUserId = -1;
    int m_serverUserId = -1;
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
