// The network identity of an actor or world object in a realtime match: which
// device authors it, the id the server gave it, and the record it sends to the
// match whenever it changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/Component.h"

namespace game {

enum class ServerEntityModificationTypes : int32_t {
    MatchCreation = 0,
    Register = 1,
    Modification = 2,
};

// One change of an entity on its way to the match.
struct EntityModification {
    int ServerId = -1;
    ServerEntityModificationTypes ModificationType = ServerEntityModificationTypes::Modification;
    int SourceId = -1;            // the peer the change came from; -1 for this device
    std::vector<uint8_t> Record;  // the entity kind's record (WriteBytesForServer)
};

class ServerEntity : public platform::Component {
public:
    // True on the device that authors this entity.
    bool IsManagedLocally() const { return m_isManagedLocally; }
    void SetIsManagedLocally(bool isManagedLocally) { m_isManagedLocally = isManagedLocally; }

    // The id the match assigned when the entity registered; -1 before.
    void SetServerId(int serverId) { m_serverId = serverId; }
    bool TryToGetServerId(int& serverId) const {
        serverId = m_serverId;
        return m_serverId != -1;
    }
    bool IsLinkedWithServer() const { return m_serverId != -1; }

    // While a lock is set ModifyEntity sends nothing. The lock belongs to one
    // object: another object's lock is refused (error log) and the first stays.
    // A lock whose owner no longer exists counts as no lock.
    void LockEntityModificationsSend(platform::Object* modificationsLock);
    // Clears the lock when `modificationsLock` holds it; otherwise an error log
    // and the lock stays.
    void UnlockEntityModificationsSend(platform::Object* modificationsLock);

    // On a locally managed entity with a server id and no send lock, writes the
    // entity's record and raises ModificationSent with it. Locked: a log line
    // and nothing sent. Not managed locally: an error log.
    void ModifyEntity(ServerEntityModificationTypes modificationType, int sourceId);

    // Every modification that ModifyEntity sends; the match's connection
    // passes it on to the peers.
    platform::Event<const EntityModification&> ModificationSent;

    // Reads a record received from the match. False when the record is
    // malformed: what follows the failure is not applied.
    virtual bool ReadBytesFromServer(bool isUpdate, platform::BinaryReader& reader);

protected:
    // The entity kind's record; the base kind has no fields of its own.
    virtual void WriteBytesForServer(ServerEntityModificationTypes modificationType,
                                     platform::BinaryWriter& writer);

private:
    const std::string& EntityName() const;

    platform::Ref<platform::Object> m_modificationsLock;
    int m_serverId = -1;
    bool m_isManagedLocally = false;
};

}  // namespace game
