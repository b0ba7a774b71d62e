/*
 * Takes an entity from its entry in the local registry, through loading its saved record, to a
 * server id that comes either from the match or from a local generator. Both server paths,
 * registration and data request, register in the client first and stop if that fails. Update
 * drives whatever has to wait (the deferred start and the retries) and puts itself to sleep once
 * nothing does. Outgoing changes and level saves run the subclass's writer over one shared buffer
 * and travel as Base64, while incoming records are merged into the known record before the
 * subclass's reader sees them.
 */
#include "realtime/ServerEntity.h"

#include <span>

#include "flow/GameInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "realtime/ServerEntities.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_COMPONENT(ServerEntity);

const std::string& ServerEntity::EntityName() const {
    return gameObject() != nullptr ? gameObject()->name() : name();
}

// Locks do not nest: the owner may lock again without effect, and one unlock then releases it. A
// null lock is ignored without a log.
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
    // The null test matters when both sides are null: unlocking with null while no lock is set
    // must not count as a match, so it ends in the error log.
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

// Checks authority, then the server id, then the lock, and only then touches the delta, so a
// rejected call leaves the delta of the last modification readable through EntityDelta.
void ServerEntity::ModifyEntity(ServerEntityModificationTypes modificationType, int sourceId) {
    if (!m_isManagedLocally) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] {0} can't be modified because it isn't locally managed: {1}= {2}",
            EntityName(), "IsManagedLocally", m_isManagedLocally));
        return;
    }
    // An unbound entity drops the change silently. Nothing is queued for later; the payload
    // written at registration is built from whatever state the writer finds then.
    if (m_serverId == -1)
        return;
    if (m_modificationsLock) {
        platform::Debug::Log("MODIFY ENTITY: " + EntityName() + " LOCKED");
        return;
    }
    // The delta is reused, so it must be emptied and readdressed before SerializeEntity, whose
    // writer adds this change's fields to it.
    m_entityDelta.Reset();
    m_entityDelta.Init(sourceId, m_serverId);
    if (!SerializeEntity(m_serverEntityData, m_entityDelta, modificationType))
        return;
    EntityModification modification;
    modification.ServerId = m_serverId;
    modification.ModificationType = modificationType;
    modification.SourceId = sourceId;
    // SerializeEntity leaves the raw bytes in the buffer. The event gets its own copy of them, not
    // the Base64 text, so the next write cannot alter a record that a handler keeps.
    modification.Record = m_buffer;
    ModificationSent.Invoke(modification);
    // Without a session the event above has still been raised; only the queued delta is left out.
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->ModifyMatchEntity(m_entityDelta);
    if (m_debugLogs) {
        platform::Debug::Log(
            platform::Format("[ServerEntity] Modify Entity {0} Modification:{1} {2} "
                             "Delta: {3}",
                             EntityName(), static_cast<int>(modificationType),
                             m_serverEntityData.ToString(), m_entityDelta.ToString()));
    }
}

// The limit applies to the raw bytes, before encoding. A payload of 512 bytes passes and becomes
// 684 Base64 characters (171 groups of 3 bytes, 4 characters each), while 513 bytes are refused.
bool ServerEntity::PayloadFits() const {
    if (m_buffer.size() <= BUFFER_SIZE)
        return true;
    platform::Debug::LogError(platform::Format(
        "[ERROR] The buffer size {0} bytes for the packet {1} is to small. Current size packet "
        "size: {2}",
        BUFFER_SIZE, EntityName(), m_buffer.size()));
    return false;
}

// The writer runs before the size check, so on false the record and delta may already hold fields
// it set. Only the Base64 payload is sure to be left as it was.
bool ServerEntity::SerializeEntity(MatchEntityData& record, MatchEntityDelta& delta,
                                   ServerEntityModificationTypes modificationType) {
    // Cleared, not freed: the buffer keeps its capacity from one write to the next.
    m_buffer.clear();
    platform::BinaryWriter writer(m_buffer);
    WriteBytesForServer(record, delta, modificationType, writer);
    if (!PayloadFits())
        return false;
    std::string payload = platform::Base64::Encode(std::span<const uint8_t>(m_buffer));
    // Only a Modification sends its payload through the delta. Register and MatchCreation describe
    // the whole entity, so theirs goes into the record, and their callers here pass a delta they
    // throw away.
    if (modificationType == ServerEntityModificationTypes::Modification)
        delta.SetBase64(std::move(payload));
    else
        record.base64 = std::move(payload);
    return true;
}

bool ServerEntity::PrepareEntityForMatchCreation(MatchEntityData& record) {
    if (!IsLinkedWithServer())
        return false;
    record = m_serverEntityData;
    // What the level saved of the entity (a death, a position) goes with it.
    record.CopyFromIgnoringDefaultFields(m_localEntityData);
    // Set after the merge, because the local record may carry its own identity fields and would
    // otherwise replace these.
    record.id = m_serverId;
    record.localId = m_localId;
    record.type = m_type;
    MatchEntityDelta throwAway;
    // An oversized payload does not stop the hand-over: the record still goes out with its plain
    // fields, and without the old payload copied from the server record.
    if (!SerializeEntity(record, throwAway, ServerEntityModificationTypes::MatchCreation))
        record.base64.clear();
    // Unbinding has to come before the new registration, since TryToRegisterInServer stops at once
    // for an entity that still has a server id.
    m_serverId = -1;
    m_serverEntityData = MatchEntityData{};
    m_serverEntityData.localId = m_localId;
    m_serverEntityData.type = m_type;
    // The connection may still count as outside a match at this point. With the flag clear, the
    // attempt below waits instead of binding to a generated id; an attempt made outside a match
    // sets it again.
    m_volatilAllowFakeRegister = false;
    if (m_isManagedLocally)
        TryToRegisterInServer(false);
    return true;
}

// With nothing to read, the base reports success; false would make DeserializeEntity log an error
// for each record.
bool ServerEntity::ReadBytesFromServer(const MatchEntityData& /*record*/, bool /*isUpdate*/,
                                       platform::BinaryReader* /*reader*/) {
    return true;
}

// True here also keeps the saved record: on false LoadLocalEntityData would replace it with a
// fresh one.
bool ServerEntity::ReadBytesFromLocal(const MatchEntityData& /*record*/,
                                      platform::BinaryReader* /*reader*/) {
    return true;
}

// Meant for the time before registration. Once registered, AdoptLocalId moves the registry entry
// to a new id, and RegisterInClient recycles the entity and starts anew.
void ServerEntity::SetLocalId(std::string_view localId) {
    if (localId.empty() || localId == m_localId)
        return;
    if (m_registeredInClient) {
        platform::Debug::LogError("[ERROR] You are changing the local id from: " + m_localId +
                                  " to: " + std::string(localId) + " of the entity " + ToString() +
                                  " that is already registered. You have to change the local id "
                                  "before the entity registers in the server.");
        if (gameObject() != nullptr)
            gameObject()->SetActive(false);
        return;
    }
    m_localId = localId;
}

// Calling it again with an empty or unchanged id just returns true, which lets the server paths
// call it before every attempt.
bool ServerEntity::RegisterInClient(std::string_view localId) {
    if (m_registeredInClient) {
        if (localId.empty() || localId == m_localId)
            return true;
        platform::Debug::LogError(
            "[ERROR] The entity is already registered but the local id has "
            "changed. Current iD: " +
            m_localId + " New Id: " + std::string(localId) +
            ". Old entity will be removed and new one registered.");
        // Recycling also drops the server id, any pending request and the send lock, and puts type
        // and authority back to their values from Awake. A type set later through SetType has to
        // be set again.
        Recycle(false);
    }
    if (!localId.empty())
        m_localId = localId;
    // The empty test comes first, so an entity without an id never reaches the registry.
    if (m_localId.empty() || !ServerEntities::Register(this)) {
        ServerEntity* existing = nullptr;
        if (m_localId.empty()) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] The entity {0} can't have a null or empty localId", ToString()));
        } else if (ServerEntities::GetEntityByLocalId(m_localId, existing) && existing != nullptr) {
            platform::Debug::LogError("[ERROR] Duplicated server entity. New entity [" +
                                      EntityName() + " LocalId: " + m_localId +
                                      "] Existing Entity: [" + existing->EntityName() +
                                      " LocalId: " + existing->LocalId() +
                                      "]. Each entity should have a different local id.");
        }
        platform::Debug::LogError(platform::Format(
            "[ERROR] Entity failed to be registered in the client: {0}. It will be disabled",
            EntityName()));
        if (gameObject() != nullptr)
            gameObject()->SetActive(false);
        return false;
    }
    // The order counts: the flag is set before the hooks run, OnRegisteredInClient finds the local
    // record loaded, and the pending match record comes last because taking it can bind the entity
    // at once.
    m_registeredInClient = true;
    LoadLocalEntityData();
    OnRegisteredInClient();
    ServerEntities::TakePendingEntity(this);
    return true;
}

// A missing store, an empty local id and an id the store does not know all lead to the same
// result, a fresh record.
void ServerEntity::LoadLocalEntityData() {
    const ILocalEntityStorage* storage = ServerEntities::LocalEntityStorage();
    MatchEntityData saved;
    if (storage == nullptr || m_localId.empty() || !storage->GetEntity(m_localId, saved)) {
        NewLocalEntity();
        return;
    }
    // A record that cannot be read leaves a fresh one; the stored record
    // stays in the level state until the entity saves over it.
    if (!LoadLocalEntityState(saved))
        NewLocalEntity();
}

// An empty local id is only logged; the record is reset all the same.
void ServerEntity::NewLocalEntity() {
    if (m_localId.empty()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] You ar creating a new entity but the LocalId is null or empty: {0} {1}",
            EntityName(), game::ToString(m_type)));
    }
    m_localEntityData = MatchEntityData{};
    m_localEntityData.localId = m_localId;
    m_localEntityData.type = m_type;
}

// The saved record is taken over before its payload is read. On false it therefore stays in place,
// and replacing it is left to the caller, as LoadLocalEntityData does.
bool ServerEntity::LoadLocalEntityState(const MatchEntityData& saved) {
    if (saved.type != m_type && !m_allowLoadEntityDataWithDifferentType) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The type from the saved entity data: {0} doesn't match with type: {1} in "
            "entity: {2}. We won't apply the saved data",
            saved.ToString(), game::ToString(m_type), EntityName()));
        // The local record of this entity's own type stays (a fresh one for
        // an entity that had none), so what happens to the object later (a
        // kill, a looting) is still saved over the other record.
        if (m_localEntityData.localId != m_localId || m_localEntityData.type != m_type)
            NewLocalEntity();
        // Returning true tells LoadLocalEntityData that the local record is settled, so it does
        // not create another one.
        return true;
    }
    m_localEntityData = saved;
    // The entity's own id wins over the one in the saved record, so later saves go under the id it
    // is registered with.
    m_localEntityData.localId = m_localId;
    // The reader is called even without a payload, since a kind may restore itself from the plain
    // record fields alone.
    if (saved.base64.empty())
        return ReadLocalPayload(nullptr,
                                "[ERROR] Error reading data: {0} in entity: {1} Exception: {2}");
    std::vector<uint8_t> payload;
    if (!platform::Base64::Decode(saved.base64, payload)) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Error reading data: @{0} in entity: {1} Exception: {2}",
                             saved.ToString(), EntityName(), "the payload is not Base64"));
        return false;
    }
    platform::BinaryReader reader(payload);
    return ReadLocalPayload(&reader,
                            "[ERROR] Error reading data: @{0} in entity: {1} Exception: {2}");
}

bool ServerEntity::ReadLocalPayload(platform::BinaryReader* reader, const char* errorFormat) {
    if (ReadBytesFromLocal(m_localEntityData, reader))
        return true;
    platform::Debug::LogError(platform::Format(errorFormat, m_localEntityData.ToString(),
                                               EntityName(), "the entity's reader refused it"));
    return false;
}

// Shares the buffer with the match writes, so WriteBytesForLocal must not trigger another payload
// write of this entity while it runs.
void ServerEntity::SaveLocalEntityState(ILocalEntityStorage* entityStorage) {
    if (entityStorage == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't save locally the entity {0} because {1} is null.",
                             EntityName(), "entityStorage"));
        return;
    }
    if (!m_canBeSavedLocally)
        return;
    m_buffer.clear();
    platform::BinaryWriter writer(m_buffer);
    WriteBytesForLocal(m_localEntityData, writer);
    if (!PayloadFits())
        return;
    // Set only after the size check: an oversized payload leaves both the previous Base64 text and
    // the stored record as they were.
    m_localEntityData.base64 = platform::Base64::Encode(std::span<const uint8_t>(m_buffer));
    m_localEntityData.localId = m_localId;
    entityStorage->CreateOrUpdateEntity(m_localEntityData);
}

// The fields are set before saving, and WriteBytesForLocal then runs on the same record, so a
// subclass that writes health or position there has the last word. If local saving is switched
// off, the record is still marked dead but not stored.
void ServerEntity::SaveLocalDeath(ILocalEntityStorage* entityStorage) {
    const platform::Vector3 position = transform()->position();
    m_localEntityData.health = 0.0f;
    m_localEntityData.x = position.x;
    m_localEntityData.y = position.y;
    m_localEntityData.z = position.z;
    m_localEntityData.th = transform()->rotation().eulerAngles().y;
    SaveLocalEntityState(entityStorage);
}

void ServerEntity::Recycle(bool /*recycleAll*/) {
    // Must come first, while the entity still has the ids it was registered with; they are cleared
    // right below.
    ServerEntities::RecycleEntity(this);
    m_registeredInClient = false;
    m_localId.clear();
    m_serverId = -1;
    m_serverEntityData = MatchEntityData{};
    m_tryingToRegisterInServer = false;
    m_registerRequestSent = false;
    m_tryToRegisterTimer.Rewind(false);
    m_tryingToGetDataFromServer = false;
    m_getDataRequestSent = false;
    m_tryToGetDataTimer.Rewind(false);
    // Undoes changes made through SetIsManagedLocally and SetType, so a pooled object does not
    // carry its last user's role into the next one.
    m_isManagedLocally = m_originalIsLocallyManaged;
    m_type = m_originalType;
    m_entityDelta.Reset();
    m_canBeSavedLocally = true;
    m_modificationsLock.Reset();
    m_skipPendingEntityData = false;
    // Cancels a deferred start that is still waiting. The next OnEnable schedules a new one.
    m_fakeStartFrame = -1;
}

// Type and authority as they stand now become what Recycle restores, so lasting values have to be
// set before this runs.
void ServerEntity::Awake() {
    m_devStopReceivingModificationsFromServer = false;
    m_originalType = m_type;
    m_originalIsLocallyManaged = m_isManagedLocally;
    // Payloads within the limit then fit without a new allocation, because clearing the buffer
    // keeps its capacity.
    m_buffer.reserve(BUFFER_SIZE);
}

// Update may have put itself to sleep earlier, so it is woken here; otherwise the deferred start
// would never run.
void ServerEntity::OnEnable() {
    m_fakeStartFrame = platform::Time::frameCount();
    SetUpdateSleeping(false);
}

void ServerEntity::OnDisable() {
    m_fakeStartFrame = -1;
}

void ServerEntity::FakeStart() {
    // An entity its owner has not named yet waits for the owner: registering
    // without an id would only fail and switch the object off.
    if (m_registerInClientOnStart && !m_localId.empty() && !RegisterInClient(std::string_view()))
        return;
    // The second test covers the unnamed entity, which skipped the step above and is not
    // registered yet. Its owner has to start the server registration itself.
    if (m_registerInServerOnStart && m_registeredInClient)
        TryToRegisterInServer(false);
}

void ServerEntity::OnDestroy() {
    ServerEntities::Unregister(this);
}

// A missing or empty type keeps the current one. An unknown name is reported through the reader
// and keeps it as well.
void ServerEntity::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_localId", m_localId);
    reader.Optional("m_registerInClientOnStart", m_registerInClientOnStart);
    reader.Optional("m_registerInServerOnStart", m_registerInServerOnStart);
    reader.Optional("m_debugLogs", m_debugLogs);
    std::string type;
    if (!reader.Optional("m_type", type) || type.empty())
        return;
    if (const std::optional<ItemIds> parsed = ParseItemIds(type))
        m_type = *parsed;
    else
        reader.Error("m_type", "unknown item id: " + type);
}

// An empty buffer passes the size check, so a kind without its own writer still registers, with
// just its id, local id and type.
void ServerEntity::WriteBytesForServer(MatchEntityData& /*record*/, MatchEntityDelta& /*delta*/,
                                       ServerEntityModificationTypes /*modificationType*/,
                                       platform::BinaryWriter& /*writer*/) {}

void ServerEntity::WriteBytesForLocal(MatchEntityData& /*record*/,
                                      platform::BinaryWriter& /*writer*/) {}

namespace {

// Outside a realtime match: no session, or a socket at most connected.
bool IsOutsideRealtimeMatch() {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    // Relies on the order of RTState: each state up to and including SocketConnected counts as
    // outside a match.
    return session == nullptr || session->GetRTState() <= RTState::SocketConnected;
}

bool StartUpFinished() {
    // A missing bootstrap counts as not finished, so entities wait and retry instead of sending
    // too early.
    const GameInitBootstrap* init = GameInitBootstrap::Instance();
    return init != nullptr && init->HasFinished();
}

}  // namespace

void ServerEntity::RegisterInServer(std::string_view localId, bool force) {
    if (IsLinkedWithServer()) {
        platform::Debug::LogWarning("[WARNING] Entity " + ToString() +
                                    " is already registered in the server. Can't be registered "
                                    "twice.");
        return;
    }
    // Registration and data request exclude each other while waiting; RequestDataFromServer holds
    // the matching check.
    if (m_tryingToGetDataFromServer) {
        platform::Debug::LogError("[ERROR] Entity " + ToString() +
                                  " is already trying to get data from the server. Can't be "
                                  "registered");
        return;
    }
    if (!AdoptLocalId(localId))
        return;
    TryToRegisterInServer(force);
}

// Changes the id without recycling, so the server id, the records and the registration survive. An
// empty or unchanged id succeeds with nothing to do.
bool ServerEntity::AdoptLocalId(std::string_view localId) {
    if (localId.empty() || localId == m_localId)
        return true;
    std::string oldLocalId = std::move(m_localId);
    m_localId = localId;
    // The entity already shows its new id when the registry is asked to move the entry, and the
    // old id is passed beside it to find that entry. An unregistered entity has no entry to move.
    if (!m_registeredInClient || ServerEntities::ChangeLocalId(this, oldLocalId))
        return true;
    platform::Debug::LogError("[ERROR] Entity " + EntityName() + " can't take the local id " +
                              m_localId + " because another registered entity holds it. It keeps " +
                              oldLocalId + ".");
    m_localId = std::move(oldLocalId);
    return false;
}

// Each attempt, first or repeated, goes through the same steps: client registration, a check for
// an existing binding, authority, then a generated id outside a match, or waiting or sending.
void ServerEntity::TryToRegisterInServer(bool force) {
    if (!RegisterInClient(std::string_view()))
        return;
    // Client registration bound it to the record the match sent before.
    if (IsLinkedWithServer()) {
        m_tryingToRegisterInServer = false;
        return;
    }
    if (!m_isManagedLocally && !force) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The Entity {0} can't be registered because it isn't locally managed: {1}={2}",
            ToString(), "m_isManagedLocally", false));
        m_tryingToRegisterInServer = false;
        return;
    }
    if (IsOutsideRealtimeMatch()) {
        if (!IsLinkedWithServer() && m_volatilAllowFakeRegister) {
            FakeServerRegister();
            return;
        }
        // Reached when a generated id was not allowed this time. The attempt goes on to wait for
        // the match, and a later one may use a generated id again.
        m_volatilAllowFakeRegister = true;
    }
    // Restarted on every attempt, so the next retry waits a full period.
    m_tryToRegisterTimer.Rewind(true);
    if (!NakamaSessionManager::IsOnlineMatch() || !StartUpFinished()) {
        m_tryingToRegisterInServer = true;
        SetUpdateSleeping(false);
    } else if (!IsLinkedWithServer()) {
        SendRegisterRequest();
    }
}

void ServerEntity::FakeServerRegister() {
    MatchEntityData record;
    record.id = ServerEntities::GetNewFakeId();
    record.localId = m_localId;
    record.type = m_type;
    MatchEntityDelta throwAway;
    if (!SerializeEntity(record, throwAway, ServerEntityModificationTypes::Register))
        record.base64.clear();
    // The whole record is assigned first because the merge in DeserializeEntity skips default
    // fields and would let values of an earlier record show through.
    m_serverEntityData = record;
    BindWithServer(record.id, record);
}

MatchEntityData ServerEntity::CreateNewEntityData() {
    MatchEntityData record;
    record.id = m_serverId;
    record.localId = m_localId;
    record.type = m_type;
    MatchEntityDelta throwAway;
    if (!SerializeEntity(record, throwAway, ServerEntityModificationTypes::Register))
        record.base64.clear();
    return record;
}

void ServerEntity::SendRegisterRequest() {
    if (m_localId.empty()) {
        platform::Debug::LogError("[ERROR] The entity " + EntityName() +
                                  " can't be registered because m_localId is null.");
        return;
    }
    if (m_serverId >= 0) {
        platform::Debug::LogError("[ERROR] The entity " + ToString() +
                                  " already has a server id assigned. Can be registered twice");
        return;
    }
    // The record is kept in the member before sending, because the session receives a pointer to
    // it and not a temporary.
    m_serverEntityData = CreateNewEntityData();
    m_registerRequestSent = true;
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->RegisterMatchEntity(&m_serverEntityData);
}

void ServerEntity::BindWithServer(int serverId, const MatchEntityData& record) {
    if (IsLinkedWithServer()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Entity is already registered and has an id: {0}. Recycle "
                             "the entity first if you want to reuse it.",
                             m_serverId));
        return;
    }
    // With receiving switched off the entity stays unbound and its retry flags stay set, so a
    // waiting registration goes on trying.
    if (m_devStopReceivingModificationsFromServer)
        return;
    m_tryToRegisterTimer.Rewind(false);
    m_tryingToRegisterInServer = false;
    m_registerRequestSent = false;
    // The id is in place before the hook, so OnBoundWithServer can already use it, but the known
    // record does not hold the incoming fields until DeserializeEntity has run.
    m_serverId = serverId;
    OnBoundWithServer(record);
    DeserializeEntity(record, false);
}

void ServerEntity::DeserializeEntity(const MatchEntityData& record, bool isUpdate, bool force) {
    if (m_devStopReceivingModificationsFromServer && !force)
        return;
    // Whatever record arrives settles an open data request, even if the reader refuses its payload
    // below.
    m_getDataRequestSent = false;
    m_tryingToGetDataFromServer = false;
    m_tryToGetDataTimer.Rewind(false);
    // Default fields count as not sent, so a field cannot be set back to its default this way. The
    // merge comes before the reader and stays even when the reader fails.
    m_serverEntityData.CopyFromIgnoringDefaultFields(record);
    // A payload that is not valid Base64 reaches the kind as no payload.
    std::vector<uint8_t> payload;
    // Kinds that keep text in the field get a null reader here and take the text from the record
    // themselves.
    const bool hasPayload = !m_skipBase64Decoding && SerializationExt::IsBase64(record.base64) &&
                            platform::Base64::Decode(record.base64, payload);
    platform::BinaryReader reader(payload);
    const bool read = ReadBytesFromServer(record, isUpdate, hasPayload ? &reader : nullptr);
    if (!read) {
        platform::Debug::LogError(platform::Format("[ERROR] Error reading data: {0} Exception: {1}",
                                                   record.ToString(),
                                                   "the entity's reader refused the payload"));
    }
    if (m_debugLogs) {
        platform::Debug::Log(platform::Format("[ServerEntity] Deserialize {0} IsUpdate:{1} {2}",
                                              EntityName(), isUpdate, record.ToString()));
    }
}

void ServerEntity::Update() {
    // An object enabled in frame 100 is skipped in frame 100 and started in frame 101 or later,
    // which gives its owner time to set the local id.
    if (m_fakeStartFrame >= 0) {
        if (platform::Time::frameCount() <= m_fakeStartFrame)
            return;
        // Cleared before the call, so the start runs once per enabling.
        m_fakeStartFrame = -1;
        FakeStart();
    }
    if (m_tryingToRegisterInServer) {
        m_tryToRegisterTimer.Update(platform::Time::unscaledDeltaTime());
        if (!m_tryToRegisterTimer.HasFinished())
            return;
        // Without a sent request the retry comes after the 1 s period. With one it waits until the
        // excess passes 5 s, so about 6 s after the last attempt. Unscaled time keeps this going
        // while the game is paused.
        if (m_registerRequestSent && m_tryToRegisterTimer.GetTimeExcess() <= REQUEST_TIME_OUT)
            return;
        TryToRegisterInServer(false);
        return;
    }
    if (m_tryingToGetDataFromServer) {
        m_tryToGetDataTimer.Update(platform::Time::unscaledDeltaTime());
        if (!m_tryToGetDataTimer.HasFinished())
            return;
        if (m_getDataRequestSent && m_tryToGetDataTimer.GetTimeExcess() <= REQUEST_TIME_OUT)
            return;
        TryToGetDataFromServer();
        return;
    }
    // Woken again by the next registration or data request.
    SetUpdateSleeping(true);
}

void ServerEntity::RequestDataFromServer(std::string_view localId) {
    if (!AdoptLocalId(localId))
        return;
    // Checked after the id is adopted, so a refused request can still have changed the local id.
    if (m_tryingToRegisterInServer) {
        platform::Debug::LogError("[ERROR] Entity " + ToString() +
                                  " is already trying to register in the server. Can't request "
                                  "data while that happens.");
        return;
    }
    TryToGetDataFromServer();
}

void ServerEntity::TryToGetDataFromServer() {
    if (!RegisterInClient(std::string_view()))
        return;
    m_tryToGetDataTimer.Rewind(true);
    if (!NakamaSessionManager::IsOnlineMatch() || !StartUpFinished()) {
        m_tryingToGetDataFromServer = true;
        SetUpdateSleeping(false);
        return;
    }
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    // Being in an online match is not enough; the realtime state must be InMatch as well.
    // Otherwise nothing is sent and the request is not marked as sent.
    if (session != nullptr && NakamaSessionManager::IsReady() &&
        session->GetRTState() == RTState::InMatch) {
        m_getDataRequestSent = true;
        // An entity that is not bound yet passes -1 as server id, which leaves the local id to
        // identify it.
        session->RequestMatchEntityData(m_serverId, m_localId);
    }
}

std::string ServerEntity::ToString() const {
    return platform::Format("{0}, LocalId: {1}, ServerId: {2}", EntityName(), m_localId,
                            m_serverId);
}

}  // namespace game
