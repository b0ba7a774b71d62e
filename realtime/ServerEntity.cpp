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
    if (modification.Record.size() > BUFFER_SIZE) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The buffer size {0} bytes for the packet {1} is to small. Current size packet "
            "size: {2}",
            BUFFER_SIZE, EntityName(), modification.Record.size()));
        return;
    }
    m_entityDelta.Init(sourceId, m_serverId);
    std::string payload = platform::Base64::Encode(std::span<const uint8_t>(modification.Record));
    if (modificationType == ServerEntityModificationTypes::Modification)
        m_entityDelta.SetBase64(std::move(payload));
    else
        m_serverEntityData.base64 = std::move(payload);
    ModificationSent.Invoke(modification);
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->ModifyMatchEntity(m_entityDelta);
}

bool ServerEntity::PrepareEntityForMatchCreation(MatchEntityData& record) {
    if (!IsLinkedWithServer())
        return false;
    record = m_serverEntityData;
    // What the level saved of the entity (a death, a position) goes with it.
    record.CopyFromIgnoringDefaultFields(m_localEntityData);
    record.id = m_serverId;
    record.localId = m_localId;
    record.type = m_type;
    std::vector<uint8_t> payload;
    platform::BinaryWriter writer(payload);
    WriteBytesForServer(ServerEntityModificationTypes::MatchCreation, writer);
    record.base64 = platform::Base64::Encode(std::span<const uint8_t>(payload));
    m_serverId = -1;
    m_serverEntityData = MatchEntityData{};
    m_serverEntityData.localId = m_localId;
    m_serverEntityData.type = m_type;
    m_volatilAllowFakeRegister = false;
    if (m_isManagedLocally)
        TryToRegisterInServer(false);
    return true;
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
    OnRegisteredInClient();
    ServerEntities::TakePendingEntity(this);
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
    if (saved.type != m_type && !m_allowLoadEntityDataWithDifferentType) {
        // The fresh record of this entity's own type stays, so what happens
        // to the object later (a kill, a looting) is still saved over the
        // other record.
        platform::Debug::LogError(platform::Format(
            "[ERROR] The type from the saved entity data: {0} doesn't match with type: {1} in "
            "entity: {2}. We won't apply the saved data",
            saved.ToString(), game::ToString(m_type), EntityName()));
        return;
    }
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
    ServerEntities::RecycleEntity(this);
    m_registeredInClient = false;
    m_localId.clear();
    m_localEntityData = MatchEntityData{};
    m_serverId = -1;
    m_serverEntityData = MatchEntityData{};
    m_tryingToRegisterInServer = false;
    m_registerRequestSent = false;
    m_tryToRegisterTimer.Rewind(false);
    m_tryingToGetDataFromServer = false;
    m_getDataRequestSent = false;
    m_tryToGetDataTimer.Rewind(false);
    m_entityDelta.Reset();
    m_modificationsLock.Reset();
    m_skipPendingEntityData = false;
}

void ServerEntity::OnDestroy() {
    ServerEntities::Unregister(this);
}

void ServerEntity::Deserialize(platform::JsonReader& reader) {
    std::string type;
    if (!reader.Optional("m_type", type) || type.empty())
        return;
    if (const std::optional<ItemIds> parsed = ParseItemIds(type))
        m_type = *parsed;
    else
        reader.Error("m_type", "unknown item id: " + type);
}

void ServerEntity::WriteBytesForServer(ServerEntityModificationTypes /*modificationType*/,
                                       platform::BinaryWriter& /*writer*/) {}

namespace {

// Outside a realtime match: no session, or a socket at most connected.
bool IsOutsideRealtimeMatch() {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    return session == nullptr || session->GetRTState() <= RTState::SocketConnected;
}

bool StartUpFinished() {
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

bool ServerEntity::AdoptLocalId(std::string_view localId) {
    if (localId.empty() || localId == m_localId)
        return true;
    std::string oldLocalId = std::move(m_localId);
    m_localId = localId;
    if (!m_registeredInClient || ServerEntities::ChangeLocalId(this, oldLocalId))
        return true;
    platform::Debug::LogError("[ERROR] Entity " + EntityName() + " can't take the local id " +
                              m_localId + " because another registered entity holds it. It keeps " +
                              oldLocalId + ".");
    m_localId = std::move(oldLocalId);
    return false;
}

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
        m_volatilAllowFakeRegister = true;
    }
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
    std::vector<uint8_t> payload;
    platform::BinaryWriter writer(payload);
    WriteBytesForServer(ServerEntityModificationTypes::Register, writer);
    record.base64 = platform::Base64::Encode(std::span<const uint8_t>(payload));
    m_serverEntityData = record;
    BindWithServer(record.id, record);
}

MatchEntityData ServerEntity::CreateNewEntityData() {
    MatchEntityData record;
    record.id = m_serverId;
    record.localId = m_localId;
    record.type = m_type;
    std::vector<uint8_t> payload;
    platform::BinaryWriter writer(payload);
    WriteBytesForServer(ServerEntityModificationTypes::Register, writer);
    record.base64 = platform::Base64::Encode(std::span<const uint8_t>(payload));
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
    m_tryToRegisterTimer.Rewind(false);
    m_tryingToRegisterInServer = false;
    m_registerRequestSent = false;
    m_serverId = serverId;
    OnBoundWithServer(record);
    DeserializeEntity(record, false);
}

void ServerEntity::DeserializeEntity(const MatchEntityData& record, bool isUpdate) {
    m_getDataRequestSent = false;
    m_tryingToGetDataFromServer = false;
    m_tryToGetDataTimer.Rewind(false);
    m_serverEntityData.CopyFromIgnoringDefaultFields(record);
    std::vector<uint8_t> payload;
    if (record.base64.empty() || !platform::Base64::Decode(record.base64, payload) ||
        payload.empty())
        return;
    platform::BinaryReader reader(payload);
    if (!ReadBytesFromServer(isUpdate, reader)) {
        platform::Debug::LogError(platform::Format("[ERROR] Error reading data: {0} Exception: {1}",
                                                   record.ToString(),
                                                   "the entity's reader refused the payload"));
    }
}

void ServerEntity::Update() {
    if (m_tryingToRegisterInServer) {
        m_tryToRegisterTimer.Update(platform::Time::unscaledDeltaTime());
        if (!m_tryToRegisterTimer.HasFinished())
            return;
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
    if (session != nullptr && NakamaSessionManager::IsReady() &&
        session->GetRTState() == RTState::InMatch) {
        m_getDataRequestSent = true;
        session->RequestMatchEntityData(m_serverId, m_localId);
    }
}

std::string ServerEntity::ToString() const {
    return platform::Format("{0}, LocalId: {1}, ServerId: {2}", EntityName(), m_localId,
                            m_serverId);
}

}  // namespace game
