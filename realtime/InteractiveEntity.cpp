#include "realtime/InteractiveEntity.h"

#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(InteractiveEntity);

namespace {

constexpr int kCompletedRecordState = static_cast<int>(InteractionStates::InteractionCompleted);

bool IsKnownState(uint8_t value) {
    return value <= static_cast<uint8_t>(InteractionStates::InteractionCanceled);
}

int ServerIdOf(const ServerEntity* entity) {
    int id = -1;
    if (entity != nullptr)
        entity->TryToGetServerId(id);
    return id;
}

}  // namespace

void InteractiveEntity::Report(InteractionResult result) {
    m_results.Invoke(result, m_clientUserId, m_serverUserId);
}

void InteractiveEntity::SetClientInteraction(InteractionStates state, ServerEntity* userEntity) {
    if (m_serverState == InteractionStates::InteractionCompleted) {
        Report(InteractionResult::InteractionOccurredInThePast);
        return;
    }
    const int userId = ServerIdOf(userEntity);
    switch (state) {
        case InteractionStates::None:
        case InteractionStates::InteractionCanceled:
            m_clientState = InteractionStates::None;
            m_serverState = InteractionStates::None;
            m_clientUserId = -1;
            m_serverUserId = -1;
            Report(InteractionResult::None);
            break;
        case InteractionStates::Interacting:
            m_clientState = InteractionStates::Interacting;
            m_serverState = InteractionStates::Interacting;
            m_clientUserId = userId;
            m_serverUserId = userId;
            Report(InteractionResult::LocalPlayerCanInteract);
            break;
        case InteractionStates::InteractionCompleted:
            m_clientState = InteractionStates::InteractionCompleted;
            m_serverState = InteractionStates::InteractionCompleted;
            m_clientUserId = userId;
            m_serverUserId = userId;
            LocalEntityData().state = kCompletedRecordState;
            Report(InteractionResult::LocalPlayerCanCompleteInteraction);
            break;
    }
    if (IsManagedLocally() && IsLinkedWithServer())
        ModifyEntity(ServerEntityModificationTypes::Modification, -1);
}

void InteractiveEntity::ApplyServerInteraction(InteractionStates state, int userServerId) {
    if (m_serverState == InteractionStates::InteractionCompleted)
        return;
    switch (state) {
        case InteractionStates::None:
        case InteractionStates::InteractionCanceled:
            m_serverState = InteractionStates::None;
            m_serverUserId = -1;
            Report(InteractionResult::None);
            break;
        case InteractionStates::Interacting:
            m_serverState = InteractionStates::Interacting;
            m_serverUserId = userServerId;
            Report(userServerId == m_clientUserId ? InteractionResult::LocalPlayerCanInteract
                                                  : InteractionResult::RemotePlayerIsInteracting);
            break;
        case InteractionStates::InteractionCompleted:
            m_serverState = InteractionStates::InteractionCompleted;
            m_serverUserId = userServerId;
            LocalEntityData().state = kCompletedRecordState;
            Report(userServerId == m_clientUserId && m_clientUserId != -1
                       ? InteractionResult::LocalPlayerCanCompleteInteraction
                       : InteractionResult::RemotePlayerCompletedInteraction);
            break;
    }
}

void InteractiveEntity::ForceInteractionCompleted() {
    m_clientState = InteractionStates::InteractionCompleted;
    m_serverState = InteractionStates::InteractionCompleted;
    LocalEntityData().state = kCompletedRecordState;
}

void InteractiveEntity::OnRegisteredInClient() {
    if (LocalEntityData().state != kCompletedRecordState)
        return;
    m_clientState = InteractionStates::InteractionCompleted;
    m_serverState = InteractionStates::InteractionCompleted;
    Report(InteractionResult::InteractionOccurredInThePast);
}

void InteractiveEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                            ServerEntityModificationTypes modificationType,
                                            platform::BinaryWriter& writer) {
    ServerEntity::WriteBytesForServer(record, delta, modificationType, writer);
    writer.Write(static_cast<uint8_t>(m_clientState));
    writer.Write(static_cast<int32_t>(m_clientUserId));
}

bool InteractiveEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                            platform::BinaryReader* payload) {
    if (!ServerEntity::ReadBytesFromServer(record, isUpdate, payload))
        return false;
    if (payload == nullptr || payload->Remaining() == 0)
        return true;
    platform::BinaryReader& reader = *payload;
    const uint8_t state = reader.ReadByte();
    const int32_t userId = reader.ReadInt32();
    if (!reader.Ok() || !IsKnownState(state)) {
        platform::Debug::LogError("[ERROR] Malformed interaction record for " + ToString());
        return false;
    }
    const auto interaction = static_cast<InteractionStates>(state);
    // The device's own registration echo carries nothing new.
    if (!isUpdate && interaction != InteractionStates::InteractionCompleted)
        return true;
    if (!isUpdate) {
        if (m_serverState == InteractionStates::InteractionCompleted)
            return true;
        m_serverState = InteractionStates::InteractionCompleted;
        m_serverUserId = userId;
        Report(InteractionResult::InteractionOccurredInThePast);
        return true;
    }
    ApplyServerInteraction(interaction, userId);
    return true;
}

void InteractiveEntity::Recycle(bool recycleAll) {
    ServerEntity::Recycle(recycleAll);
    m_clientState = InteractionStates::None;
    m_serverState = InteractionStates::None;
    m_clientUserId = -1;
    m_serverUserId = -1;
}

}  // namespace game
