/*
 * Settles who may use an interactive world entity by keeping two views of it, the client's state
 * and user and the server's, and comparing them when a step or a record arrives. A local step
 * enters through SetClientInteraction, which sends it to the match; the match's view comes in as
 * an entity record through ReadBytesFromServer and SetServerInteraction. Both paths end in
 * TryToTriggerInteractionResult, which tells the m_results listeners the outcome. Outside an
 * online match the client's view is copied over the server's. Update drops an interaction that
 * times out, and the local read and write methods carry a completed one through the level's saved
 * state.
 */
#include "realtime/InteractiveEntity.h"

#include <charconv>

#include "core/util/KQZ_Extensions.h"
#include "needs/BaseGatherSource.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "realtime/InteractionPacketParameter.h"
#include "realtime/RTPacketManager.h"

namespace game {

REGISTER_COMPONENT(InteractiveEntity);

namespace {

// The one record state that marks a finished interaction, both in the match creation record and in
// the level's saved state.
constexpr int kInteractiveCompletedState =
    static_cast<int>(InteractionStates::InteractionCompleted);

// The granted user as the match writes it: decimal text, empty for nobody,
// 0 for text that is not a number.
int InteractiveServerUserFromText(const std::string& text) {
    if (text.empty())
        return InteractiveEntity::NO_ID;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" gives 12, while "12a" or a number too large for an int
    // gives 0.
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

}  // namespace

InteractiveEntity::InteractiveEntity()
    : m_interactionPacketParameter(std::make_unique<InteractionPacketParameter>()) {
    // The record's base64 field holds the granted user as plain decimal text here, which
    // ServerUserFromRecord parses directly.
    m_skipBase64Decoding = true;
}

// Defined here because destroying the unique_ptr needs the complete InteractionPacketParameter,
// whose header itself includes this class's header.
InteractiveEntity::~InteractiveEntity() = default;

InteractionPacketSO* InteractiveEntity::PacketSO() {
    // A failed lookup is not remembered, so the next call tries again. With no packet asset
    // SetClientInteraction sends nothing but still carries on with its local state.
    if (m_interactionPacketSO == nullptr)
        m_interactionPacketSO =
            RTPacketManager::GetRTPacketOf<InteractionPacketSO>(RTOpCodes::EntityInteraction);
    return m_interactionPacketSO;
}

bool InteractiveEntity::SetClientInteraction(InteractionStates state, ServerEntity* userEntity) {
    if (userEntity == nullptr || !userEntity->IsManagedLocally()) {
        platform::Debug::LogError(platform::Format(
            "The entity {0} must be a LocalEntity to interact with {1}. Interaction will be "
            "discarted",
            userEntity != nullptr ? userEntity->ToString() : std::string("null"), ToString()));
        return false;
    }
    int userId = NO_ID;
    userEntity->TryToGetServerId(userId);
    InteractionPacketParameter& packet = *m_interactionPacketParameter;
    // The parameter is reused, so an entity record or user id from an earlier step must be cleared
    // first.
    packet.Recycle(false);
    int serverId = -1;
    TryToGetServerId(serverId);
    // A start is accepted only from None, and only the user who started may complete or cancel. If
    // user 7 is interacting, a completion by user 9 falls through to the warning: no packet is
    // sent and user 7 keeps the entity.
    if (state == InteractionStates::Interacting && m_clientState == InteractionStates::None) {
        m_clientUser = userId;
        m_clientState = InteractionStates::Interacting;
        if (!IsLinkedWithServer()) {
            // The match can create the entity from the packet itself.
            MatchEntityData record = CreateNewEntityData();
            // Must come before the move below, which empties the record.
            SetServerEntityData(record);
            packet.EntityData = std::move(record);
        }
        packet.UserEntityId = m_clientUser;
    } else if ((state == InteractionStates::InteractionCompleted ||
                state == InteractionStates::InteractionCanceled) &&
               m_clientState == InteractionStates::Interacting && userId == m_clientUser) {
        m_clientState = state;
        packet.UserEntityId = userId;
    } else {
        platform::Debug::LogWarning(platform::Format(
            "Invalid interaction state. Current: {0} New State: {1} Current User: {2} New User: "
            "{3}",
            KQZ_Extensions::NameOf(m_clientState), KQZ_Extensions::NameOf(state), m_clientUser,
            userId));
        // A canceled state can still stand here, for instance after ForceSetInteractionState.
        // Clearing it lets the next start be accepted, though the current step is still refused.
        if (m_clientState == InteractionStates::InteractionCanceled)
            ResetInteractionStates();
        return false;
    }
    packet.EntityId = serverId;
    packet.EntityLocalId = LocalId();
    packet.State = state;
    if (InteractionPacketSO* packetSO = PacketSO())
        packetSO->Send(packet);
    if (TimeOutApplies())
        SetUpdateSleeping(false);
    TryToTriggerInteractionResult(m_clientState, m_clientUser, m_serverState, m_serverUser, false);
    // Cleared only after the packet and the result check have used the canceled state. A completed
    // state is kept instead, so a new start is refused until the states are reset.
    if (m_clientState == InteractionStates::InteractionCanceled)
        ResetInteractionStates();
    return true;
}

void InteractiveEntity::SetServerInteraction(InteractionStates serverState, int serverUser,
                                             bool entityRegistration) {
    m_serverState = serverState;
    m_serverUser = serverUser;
    if (TimeOutApplies())
        SetUpdateSleeping(false);
    TryToTriggerInteractionResult(m_clientState, m_clientUser, m_serverState, m_serverUser,
                                  entityRegistration);
}

InteractiveEntity::InteractionResult InteractiveEntity::MatchInteractionResult(
    InteractionStates clientState, int clientUser, InteractionStates serverState, int serverUser,
    bool entityRegistration, bool& uncontrolled) {
    uncontrolled = false;
    // NO_ID never counts as a match, even with itself. With client user 7 and server user 9 both
    // Interacting, the remote player holds the entity; if the server says InteractionCompleted,
    // the remote player finished it, or had done so before this entity registered.
    if (clientUser != serverUser || clientUser == NO_ID) {
        if (clientState == InteractionStates::Interacting &&
            serverState == InteractionStates::Interacting)
            return InteractionResult::RemotePlayerIsInteracting;
        if (serverState == InteractionStates::InteractionCompleted)
            return entityRegistration ? InteractionResult::InteractionOccurredInThePast
                                      : InteractionResult::RemotePlayerCompletedInteraction;
        return InteractionResult::None;
    }
    // From here on both views name the same user. User 7 completing locally while the server still
    // says Interacting gives LocalPlayerCanInteract; once the server also says
    // InteractionCompleted, the result becomes LocalPlayerCanCompleteInteraction.
    if (clientState == InteractionStates::InteractionCompleted &&
        serverState == InteractionStates::Interacting)
        return InteractionResult::LocalPlayerCanInteract;
    if (clientState == InteractionStates::InteractionCompleted &&
        serverState == InteractionStates::InteractionCompleted)
        return InteractionResult::LocalPlayerCanCompleteInteraction;
    // Both sides Interacting is the normal wait for the user to finish. Other pairs left over,
    // such as a completed client against a server state of None, are reported to the caller for
    // logging.
    uncontrolled = !(clientState == InteractionStates::Interacting &&
                     serverState == InteractionStates::Interacting);
    return InteractionResult::None;
}

void InteractiveEntity::TryToTriggerInteractionResult(InteractionStates clientState, int clientUser,
                                                      InteractionStates serverState, int serverUser,
                                                      bool entityRegistration) {
    InteractionResult result = InteractionResult::None;
    if (!NakamaSessionManager::IsOnlineMatch()) {
        // The device decides alone.
        m_serverState = clientState;
        m_serverUser = clientUser;
        if (!IsLinkedWithServer())
            RegisterInServer("", true);
        if (clientState == InteractionStates::InteractionCompleted)
            result = InteractionResult::LocalPlayerCanCompleteInteraction;
    } else {
        bool uncontrolled = false;
        result = MatchInteractionResult(clientState, clientUser, serverState, serverUser,
                                        entityRegistration, uncontrolled);
        if (uncontrolled)
            platform::Debug::LogWarning(platform::Format(
                "Non controlled case entity interaction clientState {0} clientUser {1} "
                "serverState {2} serverUser {3}",
                KQZ_Extensions::NameOf(clientState), clientUser,
                KQZ_Extensions::NameOf(serverState), serverUser));
    }
    // Listeners receive the users passed in, which for a restored entity are NO_ID rather than the
    // member values.
    if (result != InteractionResult::None)
        m_results.Invoke(result, clientUser, serverUser);
}

void InteractiveEntity::ForceSetInteractionState(InteractionStates state) {
    m_clientState = state;
    m_serverState = state;
}

void InteractiveEntity::ResetInteractionStates() {
    m_clientState = InteractionStates::None;
    m_serverState = InteractionStates::None;
    m_clientUser = NO_ID;
    m_serverUser = NO_ID;
}

void InteractiveEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& /*delta*/,
                                            ServerEntityModificationTypes modificationType,
                                            platform::BinaryWriter& /*writer*/) {
    // Other modification types, and an interaction not completed here, leave the record's state as
    // it came.
    if (modificationType == ServerEntityModificationTypes::MatchCreation &&
        m_clientState == InteractionStates::InteractionCompleted)
        record.state = kInteractiveCompletedState;
}

int InteractiveEntity::ServerUserFromRecord(const MatchEntityData& record) const {
    return InteractiveServerUserFromText(record.base64);
}

bool InteractiveEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                            platform::BinaryReader* /*reader*/) {
    const int serverUser = ServerUserFromRecord(record);
    // A negative state carries no interaction, so both views stay as they are and the read still
    // succeeds.
    if (record.state < 0)
        return true;
    // A first record counts as registration, so a completion by another user found in it is
    // reported as past; the same state in a later update is reported as just completed.
    SetServerInteraction(static_cast<InteractionStates>(record.state), serverUser, !isUpdate);
    return true;
}

void InteractiveEntity::WriteBytesForLocal(MatchEntityData& record,
                                           platform::BinaryWriter& /*writer*/) {
    // Read before the record is replaced by the copy below, so a state already set by the caller
    // wins. Otherwise both views must be completed: a client completion the server still shows as
    // Interacting is saved with the default state.
    int state = record.state;
    if (state == MatchEntityData::DEFAULT_STATE)
        state = m_clientState == InteractionStates::InteractionCompleted &&
                        m_serverState == InteractionStates::InteractionCompleted
                    ? kInteractiveCompletedState
                    : MatchEntityData::DEFAULT_STATE;
    MatchEntityData copy = ServerEntityData();
    copy.localId = LocalId();
    // A record the match never sent carries no kind: the level state keeps
    // records only with theirs.
    if (copy.type == ItemIds::None)
        copy.type = Type();
    copy.state = state;
    record = std::move(copy);
}

bool InteractiveEntity::ReadBytesFromLocal(const MatchEntityData& record,
                                           platform::BinaryReader* /*reader*/) {
    if (record.state != kInteractiveCompletedState)
        return true;
    // A gather source takes the consumed state itself, so the result listeners are not called for
    // it.
    if (auto* gatherSource = GetComponent<BaseGatherSource>()) {
        gatherSource->SetAsConsumed(true);
        return true;
    }
    // Without listeners nothing could show the completed state, so the object is switched off.
    // Listeners therefore have to be attached before the saved record is read.
    if (m_results.Empty()) {
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] You are instantiating a interactive entity that is already consumed. {0}. "
            "It will be disabled",
            record.ToString()));
        if (gameObject() != nullptr)
            gameObject()->SetActive(false);
        return true;
    }
    // With no user on either side, an online match reports InteractionOccurredInThePast, while
    // offline the result is LocalPlayerCanCompleteInteraction.
    TryToTriggerInteractionResult(InteractionStates::InteractionCompleted, NO_ID,
                                  InteractionStates::InteractionCompleted, NO_ID, true);
    return true;
}

void InteractiveEntity::Update() {
    ServerEntity::Update();
    if (TimeOutApplies()) {
        // The base entity may have gone to sleep; the time-out keeps it awake.
        SetUpdateSleeping(false);
        m_timerRunning = true;
        if (m_timer.Update(platform::Time::deltaTime())) {
            platform::Debug::LogError(platform::Format(
                "Entity {0} timeout. This only should happen with packet loss. clientState: {1} "
                "clientUser: {2} serverState: {3} serverUser: {4}",
                gameObject() != nullptr ? gameObject()->name() : std::string(),
                KQZ_Extensions::NameOf(m_clientState), m_clientUser,
                KQZ_Extensions::NameOf(m_serverState), m_serverUser));
            // Back to None with no user, so a step whose answer never came does not block later
            // starts.
            ResetInteractionStates();
            m_timer.Rewind(false);
        }
    } else if (m_timerRunning) {
        // Rewound once when the time-out stops applying, so the next wait gets its full time
        // instead of what this one left over.
        m_timer.Rewind(false);
        m_timerRunning = false;
    }
}

void InteractiveEntity::Recycle(bool recycleAll) {
    ServerEntity::Recycle(recycleAll);
    // A reused entity must not inherit the former user, states or partly run timer.
    ResetInteractionStates();
    m_timer.Rewind(false);
    m_timerRunning = false;
}

}  // namespace game
