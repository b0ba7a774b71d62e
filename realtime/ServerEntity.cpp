#include "realtime/ServerEntity.h"

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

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

void ServerEntity::WriteBytesForServer(ServerEntityModificationTypes /*modificationType*/,
                                       platform::BinaryWriter& /*writer*/) {}

}  // namespace game
