#include "realtime/ServerEntity.h"

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/ServerEntities.h"

namespace game {

REGISTER_COMPONENT(ServerEntity);

const std::string& ServerEntity::EntityName() const {
    return gameObject() != nullptr ? gameObject()->name() : name();
}

void ServerEntity::LockEntityModificationsSend(platform::Object* modificationsLock) {
    if (modificationsLock == nullptr)
        return;
    platform::Object* current = m_modificationsLock.Get();
    if (current != nullptr && current != modificationsLock) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't LOCK entity modifications in: {0} because there is a lock: {1}. The new "
            "lock: {2} will be discarted",
            EntityName(), current->name(), modificationsLock->name()));
        return;
    }
    m_modificationsLock = modificationsLock;
}

void ServerEntity::UnlockEntityModificationsSend(platform::Object* modificationsLock) {
    platform::Object* current = m_modificationsLock.Get();
    if (current != nullptr && current == modificationsLock) {
        m_modificationsLock.Reset();
        return;
    }
    platform::Debug::LogError(platform::Format(
        "[ERROR] Can't UNLOCK entity modifications in: {0} because there is a lock: {1}. The new "
        "lock: {2} will be discarted",
        EntityName(), current != nullptr ? current->name() : std::string("Null Lock"),
        modificationsLock != nullptr ? modificationsLock->name() : std::string("Null Lock")));
}

void ServerEntity::ModifyEntity(ServerEntityModificationTypes modificationType, int sourceId) {
    if (!m_isManagedLocally) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] {0} can't be modified because it isn't locally managed: {1}= {2}",
            EntityName(), "IsManagedLocally", m_isManagedLocally));
        return;
    }
    if (m_serverId == -1)
        return;
    if (m_modificationsLock) {
        platform::Debug::Log("MODIFY ENTITY: " + EntityName() + " LOCKED");
        return;
    }
    EntityModification modification;
    modification.ServerId = m_serverId;
    modification.ModificationType = modificationType;
    modification.SourceId = sourceId;
    platform::BinaryWriter writer(modification.Record);
    WriteBytesForServer(modificationType, writer);
    ModificationSent.Invoke(modification);
}

bool ServerEntity::ReadBytesFromServer(bool /*isUpdate*/, platform::BinaryReader& /*reader*/) {
    return true;
}

void ServerEntity::SetLocalId(std::string_view localId) {
    if (localId.empty() || localId == m_localId)
        return;
    if (m_registeredInClient) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't change the local id of {0} from {1} to {2} because it is already "
            "registered in the client. It will be disabled",
            EntityName(), m_localId, localId));
        if (gameObject() != nullptr)
            gameObject()->SetActive(false);
        return;
    }
    m_localId = localId;
}

bool ServerEntity::RegisterInClient(std::string_view localId) {
    if (m_registeredInClient) {
        if (localId.empty() || localId == m_localId)
            return true;
        platform::Debug::LogError(platform::Format(
            "[ERROR] Entity {0} is registered in the client as {1}. It is registered again as {2}",
            EntityName(), m_localId, localId));
        Recycle(false);
    }
    if (!localId.empty())
        m_localId = localId;
    if (m_localId.empty() || !ServerEntities::Register(this)) {
        if (!m_localId.empty()) {
            platform::Debug::LogError("[ERROR] Duplicated server entity. New entity [" +
                                      EntityName() + "] with local id [" + m_localId +
                                      "]. Each entity should have a different local id.");
        }
        platform::Debug::LogError(platform::Format(
            "[ERROR] Entity failed to be registered in the client: {0}. It will be disabled",
            EntityName()));
        if (gameObject() != nullptr)
            gameObject()->SetActive(false);
        return false;
    }
    m_registeredInClient = true;
    LoadLocalEntityData();
    return true;
}

void ServerEntity::LoadLocalEntityData() {
    m_localEntityData = MatchEntityData{};
    m_localEntityData.localId = m_localId;
    m_localEntityData.type = m_type;
    const ILocalEntityStorage* storage = ServerEntities::LocalEntityStorage();
    MatchEntityData saved;
    if (storage == nullptr || m_localId.empty() || !storage->GetEntity(m_localId, saved))
        return;
    if (saved.type != m_type && !m_allowLoadEntityDataWithDifferentType)
        return;
    m_localEntityData = saved;
    m_localEntityData.localId = m_localId;
}

void ServerEntity::SaveLocalEntityState(ILocalEntityStorage* entityStorage) {
    if (!m_canBeSavedLocally)
        return;
    if (entityStorage == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't save locally the entity {0} because {1} is null.",
                             EntityName(), "entityStorage"));
        return;
    }
    m_localEntityData.localId = m_localId;
    entityStorage->CreateOrUpdateEntity(m_localEntityData);
}

void ServerEntity::Recycle(bool /*recycleAll*/) {
    ServerEntities::Unregister(this);
    m_registeredInClient = false;
    m_localId.clear();
    m_localEntityData = MatchEntityData{};
    m_serverId = -1;
}

void ServerEntity::OnDestroy() {
    ServerEntities::Unregister(this);
}

void ServerEntity::WriteBytesForServer(ServerEntityModificationTypes /*modificationType*/,
                                       platform::BinaryWriter& /*writer*/) {}

void ServerEntity::RegisterInServer(std::string_view /*localId*/, bool force) {
    if (IsLinkedWithServer() && !force)
        platform::Debug::LogWarning("[WARNING] Entity already registered in server: " +
                                    EntityName());
}

}  // namespace game
