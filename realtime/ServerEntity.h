// The network identity of an actor or world object in a realtime match: which
// device authors it, the id the server gave it, and the record it sends to the
// match whenever it changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/IRecyclable.h"
#include "core/timing/Timer.h"
#include "platform/core/Event.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/Component.h"
#include "realtime/ILocalEntityStorage.h"
#include "realtime/MatchEntityData.h"
#include "realtime/MatchEntityDelta.h"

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

class ServerEntity : public platform::Component, public IRecyclable {
public:
    // Seconds an outstanding request waits beyond the retry period before it
    // is sent again.
    static constexpr float REQUEST_TIME_OUT = 5.0f;
    static constexpr float TRY_TO_REGISTER_PERIOD = 1.0f;
    // Bytes of one payload write; a larger one is refused.
    static constexpr size_t BUFFER_SIZE = 512;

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
    // entity's record, raises ModificationSent with it and queues the delta
    // (target: the server id; for a Modification the record as its Base64
    // payload, for a Register the record goes into the server record) with
    // the session, which sends it with its next tick in a match. Locked: a
    // log line and nothing sent. Not managed locally: an error log. A record
    // larger than BUFFER_SIZE: an error log and nothing sent.
    void ModifyEntity(ServerEntityModificationTypes modificationType, int sourceId);

    // Every modification that ModifyEntity sends; the match's connection
    // passes it on to the peers.
    platform::Event<const EntityModification&> ModificationSent;

    // Reads a record received from the match: the reader holds the record's
    // Base64 payload, or is null when the record carries none (or no valid
    // Base64). False when the payload is malformed: what follows the failure
    // is not applied.
    virtual bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                     platform::BinaryReader* reader);
    // Reads the record saved in the level state, the same way.
    virtual bool ReadBytesFromLocal(const MatchEntityData& record, platform::BinaryReader* reader);

    // The kind of object the entity stands for; saved records of another
    // kind are not loaded unless allowed.
    ItemIds Type() const { return m_type; }
    void SetType(ItemIds type) { m_type = type; }
    // Automatic registration one frame after the object is enabled: in the
    // client (on by default), then with the match (off by default). An owner
    // that registers the entity itself at its own time turns the first off.
    void SetRegisterInClientOnStart(bool value) { m_registerInClientOnStart = value; }
    void SetRegisterInServerOnStart(bool value) { m_registerInServerOnStart = value; }
    void AllowLoadEntityDataWithDifferentType() { m_allowLoadEntityDataWithDifferentType = true; }

    const std::string& LocalId() const { return m_localId; }
    // An empty id is ignored. Refused, with an error log and the object
    // deactivated, once the entity is registered under another id.
    void SetLocalId(std::string_view localId);
    // Registers the entity under the local id (the stored one when empty):
    // its saved record is loaded from the level store when the store has one
    // of that id, else it starts as a new entity (state -1). An id that is
    // empty or held by another entity fails: logged, object deactivated.
    // Registering again under another id registers the entity anew.
    bool RegisterInClient(std::string_view localId);
    bool RegisteredInClient() const { return m_registeredInClient; }
    // Gives the entity its server id. Outside a realtime match (no session,
    // or a realtime state of SocketConnected or lower) a locally managed
    // entity binds at once to the registry's next locally generated id; in a
    // match it sends a registration request. An entity that cannot register
    // yet (a match still starting, the game's start-up not finished) retries
    // every second from Update. A bound entity only warns; an entity that is
    // not managed locally is refused unless forced.
    void RegisterInServer(std::string_view localId, bool force);
    bool TryingToRegisterInServer() const { return m_tryingToRegisterInServer; }
    // Asks the match for the entity's record (by server id and local id), for
    // an entity another device registers, such as another player's survivor.
    // Outside a match or before the game's start-up has finished it retries
    // every second; an unanswered request is sent again after 6 s. Refused,
    // with an error log, while the entity retries its registration.
    void RequestDataFromServer(std::string_view localId);
    bool TryingToGetDataFromServer() const { return m_tryingToGetDataFromServer; }
    bool GetDataRequestSent() const { return m_getDataRequestSent; }
    // Adopts the server id and applies the record as the first server record.
    // Refused, with an error log, while already bound.
    void BindWithServer(int serverId, const MatchEntityData& record);
    // The last known match record (the locally made one outside a match).
    const MatchEntityData& ServerEntityData() const { return m_serverEntityData; }
    // The health the server settled on for this entity (a damage or a health
    // override that came back), kept in the known match record.
    void SetServerEntityHealth(float health) { m_serverEntityData.health = health; }
    // The delta of the last modification.
    const MatchEntityDelta& EntityDelta() const { return m_entityDelta; }
    // A bound entity gives its record for a new match (the server record
    // with what its local record holds, and the kind's MatchCreation
    // payload), unbinds and, when managed locally, registers again so that
    // it binds to the new match's id; its next attempt never binds to a
    // locally generated id. False, with nothing changed, when unbound.
    bool PrepareEntityForMatchCreation(MatchEntityData& record);
    // Set on players: on client registration a pending record of the local id
    // is dropped instead of bound (they ask for their record afresh).
    bool SkipPendingEntityData() const { return m_skipPendingEntityData; }
    void SetSkipPendingEntityData(bool skip) { m_skipPendingEntityData = skip; }
    // How many entities the registry held when this one was added.
    int LocalIndex() const { return m_localIndex; }
    void SetLocalIndex(int index) { m_localIndex = index; }

    // Runs the deferred start; retries a pending registration, else a
    // pending data request.
    void Update() override;
    // "{name}, LocalId: {id}, ServerId: {id}"
    std::string ToString() const;

    // Applies a record: its non-default fields replace the known ones and its
    // payload goes to the kind's reader. Ignored while receiving is switched
    // off, unless forced.
    void DeserializeEntity(const MatchEntityData& record, bool isUpdate, bool force = false);
    // Developer switch: records from the match (bindings, updates) are
    // ignored while receiving is off.
    void ToggleDevReceiveModifications(bool receive) {
        m_devStopReceivingModificationsFromServer = !receive;
    }
    // Logs every modification sent and every record applied.
    void SetDebugLogs(bool debugLogs) { m_debugLogs = debugLogs; }

    // The record kept in the level's saved state.
    MatchEntityData& LocalEntityData() { return m_localEntityData; }
    const MatchEntityData& LocalEntityData() const { return m_localEntityData; }
    bool CanBeSavedLocally() const { return m_canBeSavedLocally; }
    void ToggleCanBeSavedLocally(bool canBeSavedLocally) {
        m_canBeSavedLocally = canBeSavedLocally;
    }
    // Stores the local record in the level store, the kind's local payload
    // (WriteBytesForLocal) as its Base64 text; nothing for an entity that may
    // not be saved locally; an error log when the store is missing or the
    // payload is larger than BUFFER_SIZE.
    void SaveLocalEntityState(ILocalEntityStorage* entityStorage);
    // Applies a record of the level state: it becomes the local record and
    // its payload goes to the kind's ReadBytesFromLocal. A record of another
    // type is refused (logged; true, the local record kept) unless allowed.
    // False, logged, when the payload cannot be read.
    bool LoadLocalEntityState(const MatchEntityData& saved);
    // A fresh local record of the local id and type.
    void NewLocalEntity();
    // Marks the local record dead (health 0) where the object lies, with its
    // heading, and stores it as SaveLocalEntityState does.
    void SaveLocalDeath(ILocalEntityStorage* entityStorage);

    // Leaves the registry and forgets the local id and the server record, so
    // a pooled object can be registered under a new id; the type and the
    // authority go back to what the object had when it was created.
    void Recycle(bool recycleAll) override;
    void Awake() override;
    // Runs the deferred start (FakeStart) again, the earlier one stopped.
    void OnEnable() override;
    // Stops a deferred start that has not run yet.
    void OnDisable() override;
    void OnDestroy() override;
    // Optional fields: "m_localId", "m_type" (an item id name, the kind a
    // template's object is saved under), "m_registerInClientOnStart",
    // "m_registerInServerOnStart", "m_debugLogs".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // A record with the server id, local id and type, carrying the kind's
    // registration payload.
    MatchEntityData CreateNewEntityData();
    // Replaces the last known match record (a record made on this device
    // before the match knows of the entity).
    void SetServerEntityData(const MatchEntityData& record) { m_serverEntityData = record; }
    // Set by a kind whose record's Base64 field holds text rather than
    // bytes: its reader then gets no payload and reads the field itself.
    bool m_skipBase64Decoding = false;

    // Called once the entity has its server id, before the record is applied.
    virtual void OnBoundWithServer(const MatchEntityData& /*record*/) {}
    // Called once the entity is registered in the client, its saved record
    // loaded.
    virtual void OnRegisteredInClient() {}
    // The entity kind's payload for the match: fixed record fields (position,
    // health, state) go into the record, changes meant for the other devices
    // into the delta (a Modification's only), bytes into the writer. The base
    // kind writes nothing.
    virtual void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                     ServerEntityModificationTypes modificationType,
                                     platform::BinaryWriter& writer);
    // The kind's payload for the level state: record fields go straight into
    // the local record, bytes into the writer.
    virtual void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer);

private:
    friend class ServerEntities;
    const std::string& EntityName() const;
    // The local record from the level store, or a new one.
    void LoadLocalEntityData();
    // The kind's local reader over the local record; false, logged with the
    // format's message, when it refuses the payload.
    bool ReadLocalPayload(platform::BinaryReader* reader, const char* errorFormat);
    // A non-empty, different id replaces the local id; a registered entity
    // moves its registry entry with it. False, with an error log and the id
    // kept, when another registered entity holds the new id.
    bool AdoptLocalId(std::string_view localId);
    // One registration attempt, also the retry step.
    void TryToRegisterInServer(bool force);
    // Binds to a locally generated id, for a device outside a match.
    void FakeServerRegister();
    // One data request, also the retry step.
    void TryToGetDataFromServer();
    void SendRegisterRequest();
    // Runs the kind's server writer over the reused buffer: the Base64 of the
    // bytes becomes a Modification's delta payload, else the record's
    // payload. False, logged, when the bytes exceed BUFFER_SIZE.
    bool SerializeEntity(MatchEntityData& record, MatchEntityDelta& delta,
                         ServerEntityModificationTypes modificationType);
    // One frame after enabling (from Update): the automatic registrations.
    void FakeStart();
    // The reused buffer of every payload write; false, logged, when the
    // payload outgrew BUFFER_SIZE.
    bool PayloadFits() const;

    platform::Ref<platform::Object> m_modificationsLock;
    ItemIds m_type = ItemIds::None;
    // What Recycle restores: the values the object had when created.
    ItemIds m_originalType = ItemIds::None;
    bool m_originalIsLocallyManaged = false;
    bool m_registerInClientOnStart = true;
    bool m_registerInServerOnStart = false;
    bool m_devStopReceivingModificationsFromServer = false;
    bool m_debugLogs = false;
    // The frame the object was last enabled in, while the deferred start
    // waits for a later one; -1 when none waits. A frame count rather than a
    // routine: a scene enables thousands of entities at once.
    int m_fakeStartFrame = -1;
    std::vector<uint8_t> m_buffer;
    std::string m_localId;
    MatchEntityData m_localEntityData;
    bool m_registeredInClient = false;
    bool m_canBeSavedLocally = true;
    bool m_allowLoadEntityDataWithDifferentType = false;
    int m_serverId = -1;
    bool m_isManagedLocally = false;
    MatchEntityData m_serverEntityData;
    Timer m_tryToRegisterTimer{TRY_TO_REGISTER_PERIOD};
    bool m_tryingToRegisterInServer = false;
    bool m_registerRequestSent = false;
    // Clear for exactly one registration attempt after the entity was handed
    // to a new match, so it waits for the match's id instead of a local one.
    bool m_volatilAllowFakeRegister = true;
    bool m_skipPendingEntityData = false;
    int m_localIndex = 0;
    Timer m_tryToGetDataTimer{TRY_TO_REGISTER_PERIOD};
    bool m_tryingToGetDataFromServer = false;
    bool m_getDataRequestSent = false;
    MatchEntityDelta m_entityDelta;
};

}  // namespace game
