/*
 * Keeps two sets in step: the objects registered on this device, and the pending records of match
 * entities that have no object yet. A record from the session is applied by server id, else bound
 * by local id, else stored as pending and used to create an object, which takes the record over
 * through TakePendingEntity. RecycleEntity goes the other way and turns a linked entity back into
 * a pending record. All state is static: s_slots and s_byLocalId index s_entities, and two
 * multimaps index the pending list, so a list and its indexes must change together.
 */
#include "realtime/ServerEntities.h"

#include <algorithm>

#include "creatures/NpcInitBootstrap.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "flow/SceneInitBootstrap.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "realtime/AttachableEntity.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_RUN_STATE_RESET(ServerEntities::ResetAll);

void ServerEntities::SetLocalEntityStorage(ILocalEntityStorage* storage) {
    s_localEntityStorage = storage;
    if (storage == nullptr)
        return;
    MatchEntityData saved;
    // This walks the list without compacting it, so slots of unregistered entities show up as null
    // and are passed over.
    for (const auto& ref : s_entities) {
        ServerEntity* entity = ref.Get();
        if (entity != nullptr && storage->GetEntity(entity->LocalId(), saved))
            entity->LoadLocalEntityState(saved);
    }
}

bool ServerEntities::GetEntityByLocalId(std::string_view localId, ServerEntity*& entity) {
    entity = nullptr;
    if (localId.empty()) {
        platform::Debug::LogError("[ERROR] localId can't be null or empty");
        return false;
    }
    const auto it = s_byLocalId.find(localId);
    if (it == s_byLocalId.end())
        return false;
    // The index holds raw pointers, so the pointer is checked against its slot before it is handed
    // out.
    if (!IsLive(it->second)) {
        // The slot is logged before DropStale, which erases it.
        platform::Debug::LogError(platform::Format(
            "[ERROR] Null entity found in ServerEntities at position: {0}. You should properly "
            "remove entities using {1}",
            SlotOf(it->second), "RecycleEntity"));
        DropStale(it->second);
        return false;
    }
    entity = it->second;
    return true;
}

// Closing the gaps first hides the slots of unregistered entities, but an object destroyed without
// unregistering can still show up as null. The result refers to the live list, so registering an
// entity while walking it can move the elements.
const std::vector<platform::Ref<ServerEntity>>& ServerEntities::GetAllEntities() {
    if (s_emptySlots > 0)
        Compact();
    return s_entities;
}

// Walks the whole list, because server ids have no index here, unlike local ids and pending
// records.
bool ServerEntities::GetEntityByServerId(int serverId, ServerEntity*& entity) {
    entity = nullptr;
    if (serverId == -1)
        return false;
    for (const auto& ref : s_entities) {
        ServerEntity* candidate = ref.Get();
        int id = -1;
        if (candidate != nullptr && candidate->TryToGetServerId(id) && id == serverId) {
            entity = candidate;
            return true;
        }
    }
    return false;
}

// s_session is kept, so ListenToSession does not subscribe a second time to the same session.
// s_pendingOrder also runs on, as only the relative order of its values counts.
void ServerEntities::ResetAll() {
    s_entities.clear();
    s_slots.clear();
    s_byLocalId.clear();
    s_emptySlots = 0;
    ClearPendingEntities();
    s_localEntityStorage = nullptr;
    s_idGenerationIndex = INITIAL_SERVER_ID;
}

std::vector<MatchEntityData> ServerEntities::PrepareEntitiesForMatchCreation() {
    std::vector<MatchEntityData> records;
    // A copy: an entity that registers again may not leave the list, but the
    // slots it walks must stay where they are.
    const std::vector<platform::Ref<ServerEntity>> entities = GetAllEntities();
    for (const auto& ref : entities) {
        ServerEntity* entity = ref.Get();
        MatchEntityData record;
        if (entity == nullptr || !entity->PrepareEntityForMatchCreation(record))
            continue;
        platform::Debug::Log("SERVER ENTITY ADDED IN MATCH CREATION: " + record.ToString());
        records.push_back(std::move(record));
    }
    // Records left here carry server ids of the earlier match, and an object registering later
    // would be bound to them.
    ClearPendingEntities();
    return records;
}

void ServerEntities::SetupEntitiesWhenJoinedToMatch(bool onlyPlayers) {
    // A copy: creating an object may bind it and take its record off the list.
    const std::vector<PendingEntity> pending(s_pendingEntities.begin(), s_pendingEntities.end());
    // The last argument lets the creation go ahead while JoiningMatch() is still true.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        InstantiateNewEntityIfNeeded(it->m_matchEntityData, onlyPlayers, true);
}

// The ids and the type are set first and the record is merged over them, so they stand wherever
// the record holds a default value.
ServerEntities::PendingEntity::PendingEntity(std::string localId, int serverId, ItemIds type,
                                             const MatchEntityData& record)
    : m_localId(std::move(localId)), m_serverId(serverId) {
    m_matchEntityData.localId = m_localId;
    m_matchEntityData.id = serverId;
    m_matchEntityData.type = type;
    m_matchEntityData.CopyFromIgnoringDefaultFields(record);
}

std::string ServerEntities::PendingEntity::ToString() const {
    return platform::Format("PendingEntity: {0}: {1}", "m_matchEntityData",
                            m_matchEntityData.ToString());
}

namespace {

// The earliest entry of a range of the pending indexes.
template <class Range>
ServerEntities::PendingEntity* FirstPendingInOrder(Range range) {
    // An unordered multimap does not promise insertion order among equal keys, so m_order decides:
    // of two entries numbered 7 and 4 under one id, number 4 is returned. An empty range gives
    // null.
    ServerEntities::PendingEntity* first = nullptr;
    for (auto it = range.first; it != range.second; ++it) {
        ServerEntities::PendingEntity& pending = *it->second;
        if (first == nullptr || pending.m_order < first->m_order)
            first = &pending;
    }
    return first;
}

}  // namespace

ServerEntities::PendingEntity* ServerEntities::GetPendingEntityByLocalId(std::string_view localId) {
    return FirstPendingInOrder(s_pendingByLocalId.equal_range(localId));
}

ServerEntities::PendingEntity* ServerEntities::GetPendingEntityByServerId(int serverId) {
    return FirstPendingInOrder(s_pendingByServerId.equal_range(serverId));
}

// The index keys are read from the stored entry, because pending has been moved from. Iterators of
// a std::list stay valid while other entries come and go, which is what lets both indexes hold
// them.
void ServerEntities::AddPendingEntity(PendingEntity pending) {
    pending.m_order = s_pendingOrder++;
    const auto it = s_pendingEntities.insert(s_pendingEntities.end(), std::move(pending));
    s_pendingByLocalId.emplace(it->m_localId, it);
    s_pendingByServerId.emplace(it->m_serverId, it);
}

void ServerEntities::ClearPendingEntities() {
    s_pendingEntities.clear();
    s_pendingByLocalId.clear();
    s_pendingByServerId.clear();
}

// The pointer leads into the pending list and is valid only until that entry is removed. The
// lookup by local id copies the record instead.
const MatchEntityData* ServerEntities::GetPendingEntityDataByServerId(int serverId) {
    const PendingEntity* pending = GetPendingEntityByServerId(serverId);
    return pending != nullptr ? &pending->m_matchEntityData : nullptr;
}

bool ServerEntities::GetPendingEntityDataByLocalId(std::string_view localId,
                                                   MatchEntityData& record) {
    const PendingEntity* pending = localId.empty() ? nullptr : GetPendingEntityByLocalId(localId);
    if (pending == nullptr || !pending->IsValid())
        return false;
    record = pending->m_matchEntityData;
    return true;
}

// The entry is found by its address, because several entries may share an id; passing a copy of an
// entry removes nothing. Both index lookups rely on m_localId and m_serverId being the same as
// when the entry was added, and UpdateData keeps to that by changing only m_matchEntityData.
void ServerEntities::RemovePendingEntity(const PendingEntity* pending) {
    if (pending == nullptr)
        return;
    PendingList::iterator entry = s_pendingEntities.end();
    const auto byLocalId = s_pendingByLocalId.equal_range(pending->m_localId);
    for (auto it = byLocalId.first; it != byLocalId.second; ++it) {
        if (&*it->second == pending) {
            entry = it->second;
            s_pendingByLocalId.erase(it);
            break;
        }
    }
    if (entry == s_pendingEntities.end())
        return;
    const auto byServerId = s_pendingByServerId.equal_range(pending->m_serverId);
    for (auto it = byServerId.first; it != byServerId.second; ++it) {
        if (it->second == entry) {
            s_pendingByServerId.erase(it);
            break;
        }
    }
    // This comes last: pending points into this entry, and its server id was still needed for the
    // second index.
    s_pendingEntities.erase(entry);
}

// Merges into a pending record that has the entity's server id, or failing that its local id, so
// that no second record is added for it. Without such a record, only an entity linked with the
// server leaves one behind.
void ServerEntities::RecycleEntity(const ServerEntity* entity) {
    Unregister(entity);
    PendingEntity* pending =
        entity->m_serverId != -1 ? GetPendingEntityByServerId(entity->m_serverId) : nullptr;
    if (pending == nullptr && !entity->m_localId.empty())
        pending = GetPendingEntityByLocalId(entity->m_localId);
    if (pending != nullptr) {
        pending->UpdateData(entity->m_serverEntityData);
        return;
    }
    if (entity->IsLinkedWithServer())
        AddPendingEntity(PendingEntity(entity->m_localId, entity->m_serverId, entity->m_type,
                                       entity->m_serverEntityData));
}

void ServerEntities::TakePendingEntity(ServerEntity* entity) {
    if (entity->m_localId.empty())
        return;
    PendingEntity* found = GetPendingEntityByLocalId(entity->m_localId);
    if (found == nullptr)
        return;
    // Copied, because removing the entry destroys what found points to.
    const PendingEntity pending = *found;
    // Removed even when the entity skips pending data, so the record cannot be bound to a later
    // object with this local id.
    RemovePendingEntity(found);
    const bool usePendingEntityDataIfExist = !entity->SkipPendingEntityData();
    platform::Debug::Log(platform::Format(
        "[ServerEntities] Pending entity found with localId: {0}, now it will be bound with the "
        "server entity {1} usePendingEntityDataIfExist: {2}",
        pending.m_localId, pending.m_matchEntityData.ToString(), usePendingEntityDataIfExist));
    if (!usePendingEntityDataIfExist)
        return;
    entity->BindWithServer(pending.m_serverId, pending.m_matchEntityData);
    if (entity->IsManagedLocally())
        entity->ModifyEntity(ServerEntityModificationTypes::Register, -1);
}

// Example: a record with id 12 and local id "door" looks for a registered entity with server id
// 12, then for one with local id "door". If there is neither, it is merged into the pending entry
// of "door" or stored as a new one. A later record with id 12 and no local id gets "door" from
// that pending entry and then takes the same path.
void ServerEntities::EntityModificationReceivedFromServer(const MatchEntityData& received) {
    ServerEntity* entity = nullptr;
    if (received.id >= 0 && GetEntityByServerId(received.id, entity)) {
        entity->DeserializeEntity(received, true);
        return;
    }
    MatchEntityData record = received;
    if (record.localId.empty()) {
        PendingEntity* pending = GetPendingEntityByServerId(record.id);
        if (pending == nullptr) {
            platform::Debug::LogError(platform::Format(
                "Entity: {0} received from server but we don't have enough info to create it.",
                record.ToString()));
            return;
        }
        // Merging before copying back completes a partial record with the fields stored earlier,
        // including the local id needed below.
        pending->UpdateData(record);
        record = pending->m_matchEntityData;
        if (record.localId.empty()) {
            // Known by its server id only: nothing on this device can bind it.
            InstantiateNewEntityIfNeeded(record, false, false);
            return;
        }
    }
    if (GetEntityByLocalId(record.localId, entity)) {
        entity->BindWithServer(record.id, record);
        return;
    }
    if (PendingEntity* pending = GetPendingEntityByLocalId(record.localId)) {
        pending->UpdateData(record);
    } else {
        platform::Debug::Log(platform::Format(
            "[ServerEntities] Entity from server isn't registered as locally entity in this client "
            "yet. Stored as pending entity {0}",
            record.ToString()));
        AddPendingEntity(PendingEntity(record.localId, record.id, record.type, record));
    }
    // Runs after the record is stored, so an object that registers during its creation already
    // finds it pending.
    InstantiateNewEntityIfNeeded(record, false, false);
}

void ServerEntities::InstantiateNewEntityIfNeeded(const MatchEntityData& record, bool onlyPlayers,
                                                  bool ignoreJoiningToMatchState) {
    if (SceneInitBootstrap::Instance() == nullptr)
        return;
    // A record refused here is not lost if it is pending: SetupEntitiesWhenJoinedToMatch goes
    // through that list again and ignores this state.
    if (JoinMatchInitBootstrap::JoiningMatch() && !ignoreJoiningToMatchState)
        return;
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr ? database->GetItem(record.type) : nullptr;
    if (item == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Server Entities can't instantiate an item because {0} doesn't exist in the "
            "item database",
            record.ToString()));
        return;
    }
    const ItemCategories category = item->Category();
    // In this mode a record of another category is passed over without an error.
    if (onlyPlayers) {
        if (category == ItemCategories::Player)
            CreatePlayerFromEntityData(record);
        return;
    }
    switch (category) {
        case ItemCategories::CommonZombies:
        case ItemCategories::UncommonZombies:
        case ItemCategories::SpecialZombies:
        case ItemCategories::AggressiveAnimals:
        case ItemCategories::PassiveAnimals:
            // A record that never carried a health stands for a living creature.
            if (!record.DiedInRecord()) {
                // The record gives only a turn about the vertical axis: th = 90 becomes Euler(0,
                // 90, 0).
                NpcInitBootstrap::CreateBasicNpc(
                    item->ItemTemplate(), record.localId,
                    platform::Vector3(record.x, record.y, record.z),
                    platform::Quaternion::Euler(0.0f, record.th, 0.0f), true,
                    [](bool /*success*/, InitBootstrap* /*bootstrap*/) {});
            }
            return;
        case ItemCategories::Resources:
        case ItemCategories::GatherSource:
            // Part of the level: they register themselves.
            return;
        case ItemCategories::Player:
            CreatePlayerFromEntityData(record);
            return;
        case ItemCategories::Attachable:
            // Another device placed it: it comes with its placement.
            if (const auto* attachable = dynamic_cast<const AttachableItemSO*>(item)) {
                AttachableEntity::CreateAttachableFromData(record, attachable);
                return;
            }
            // An item of this category that is not an AttachableItemSO goes on to the error below.
            break;
        default:
            break;
    }
    platform::Debug::LogError(platform::Format(
        "[ERROR] We received an entity from the server and we don't know how to instantiate it. "
        "{0}",
        record.ToString()));
}

// The record's local id doubles as the key of the match's player list. A player marked as
// disconnected ends in a plain log, while a player missing from the list, or a missing game
// controller, is logged as an error.
void ServerEntities::CreatePlayerFromEntityData(const MatchEntityData& record) {
    if (record.localId == PlayerInitBootstrap::GHOST_PLAYER_ID)
        return;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const RTPlayerData* player =
        session != nullptr ? session->GetMatchPlayer(record.localId) : nullptr;
    const MultiplayerGameController* controller = MultiplayerGameController::Instance();
    if (player != nullptr && !player->m_isConnected) {
        // The last records of a device can come after its leave, which took
        // its player out: the survivor is not made again.
        platform::Debug::Log(
            platform::Format("The player {0} has left the match: its survivor is not made from {1}",
                             record.localId, record.ToString()));
        return;
    }
    if (player == nullptr || controller == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Before creating a player with EntityData: {0} the player should exist in the "
            "list in the realtime match.",
            record.ToString()));
        return;
    }
    PlayerInitBootstrap::CreatePlayer(controller->ConfigToPlayer(*player), false,
                                      PlayerInitBootstrap::InitMode::OnlySurvivorInstantiation,
                                      [](bool /*success*/, InitBootstrap* /*bootstrap*/) {});
}

// The address of s_pendingEntities serves as the subscriber key for both events; being static, it
// stays the same for the whole program. A new session object differs from s_session and is
// subscribed in its turn.
void ServerEntities::ListenToSession() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || s_session.Get() == session)
        return;
    s_session = session;
    session->OnEntityData.Subscribe(&s_pendingEntities, [](const MatchEntityData& record) {
        EntityModificationReceivedFromServer(record);
    });
    session->OnEntityRemoved.Subscribe(&s_pendingEntities, [](int serverId) {
        platform::Debug::LogError(platform::Format("Add code to remove entity: {0}", serverId));
    });
}

// Looks the pointer up and compares it without following it, so it can be asked about an object
// that no longer exists.
bool ServerEntities::IsLive(const ServerEntity* entity) {
    const auto slot = s_slots.find(entity);
    return slot != s_slots.end() && s_entities[slot->second].Get() == entity;
}

long ServerEntities::SlotOf(const ServerEntity* entity) {
    const auto slot = s_slots.find(entity);
    return slot != s_slots.end() ? static_cast<long>(slot->second) : -1L;
}

// Searches the index by pointer, because the id cannot be read from a destroyed object. Compact
// may already have removed the slot, so the counter rises only when one was erased here.
void ServerEntities::DropStale(const ServerEntity* entity) {
    std::erase_if(s_byLocalId, [entity](const auto& entry) { return entry.second == entity; });
    if (s_slots.erase(entity) > 0)
        ++s_emptySlots;
}

// Registering a live entity again succeeds and changes nothing. The local id is claimed before the
// list is touched, so a refusal leaves the list and the slots as they were.
bool ServerEntities::Register(ServerEntity* entity) {
    if (IsLive(entity))
        return true;
    ListenToSession();
    auto [it, added] = s_byLocalId.try_emplace(entity->LocalId(), entity);
    if (!added && it->second != entity) {
        if (IsLive(it->second))
            return false;
        // A destroyed object that never left: its id is free.
        DropStale(it->second);
        // DropStale erased the entry that the iterator pointed to, so the id has to be inserted
        // anew.
        it = s_byLocalId.try_emplace(entity->LocalId(), entity).first;
    }
    // The local index counts the registered entities, while the slot is a position in the list
    // with its gaps. With five slots of which two are empty, the entity gets local index 3 and
    // slot 5.
    entity->SetLocalIndex(static_cast<int>(s_slots.size()));
    s_slots.emplace(entity, s_entities.size());
    s_entities.emplace_back(entity);
    return true;
}

// Empties the slot instead of erasing it, so the slot numbers of the other entities stay right.
void ServerEntities::Unregister(const ServerEntity* entity) {
    const auto slot = s_slots.find(entity);
    if (slot == s_slots.end())
        return;
    s_entities[slot->second].Reset();
    s_slots.erase(slot);
    const auto byId = s_byLocalId.find(entity->LocalId());
    // The id may be indexed for another entity, whose entry must stay.
    if (byId != s_byLocalId.end() && byId->second == entity)
        s_byLocalId.erase(byId);
    ++s_emptySlots;
    // Waiting until the gaps outnumber the entities spreads the cost of compacting over many
    // removals. With 10 entities left it happens at the 33rd empty slot, with 100 left at the
    // 101st.
    if (s_emptySlots > 32 && s_emptySlots > s_slots.size())
        Compact();
}

// The entity must already carry its new id, since LocalId() is read as the new key. The new entry
// is made before the old one goes, so on a refusal the entity can still be found under its old id.
bool ServerEntities::ChangeLocalId(ServerEntity* entity, const std::string& oldLocalId) {
    // An unregistered entity has no index entry to move; Register will use the id it has by then.
    if (!s_slots.contains(entity))
        return true;
    const auto [it, added] = s_byLocalId.try_emplace(entity->LocalId(), entity);
    if (!added && it->second != entity) {
        if (IsLive(it->second))
            return false;
        DropStale(it->second);
        s_byLocalId.try_emplace(entity->LocalId(), entity);
    }
    const auto old = s_byLocalId.find(oldLocalId);
    // The old entry is erased only if it still belongs to this entity and the id really changed;
    // otherwise an unchanged id would lose its only entry.
    if (old != s_byLocalId.end() && old->second == entity && oldLocalId != entity->LocalId())
        s_byLocalId.erase(old);
    return true;
}

// Keeps the registration order but shifts positions, so the slots are rebuilt from scratch.
// Objects destroyed without unregistering lose their slots here too; their s_byLocalId entries
// stay until a lookup or a new claim on the id finds them not live and drops them.
void ServerEntities::Compact() {
    std::erase_if(s_entities, [](const platform::Ref<ServerEntity>& ref) { return !ref; });
    s_slots.clear();
    for (size_t i = 0; i < s_entities.size(); ++i)
        s_slots.emplace(s_entities[i].Get(), i);
    s_emptySlots = 0;
}

}  // namespace game
