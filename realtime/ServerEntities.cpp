#include "realtime/ServerEntities.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_RUN_STATE_RESET(ServerEntities::ResetAll);

void ServerEntities::SetLocalEntityStorage(ILocalEntityStorage* storage) {
    s_localEntityStorage = storage;
    for (const auto& ref : s_entities) {
        if (ServerEntity* entity = ref.Get())
            entity->LoadLocalEntityData();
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
    if (!IsLive(it->second)) {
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

const std::vector<platform::Ref<ServerEntity>>& ServerEntities::GetAllEntities() {
    if (s_emptySlots > 0)
        Compact();
    return s_entities;
}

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

void ServerEntities::ResetAll() {
    s_entities.clear();
    s_slots.clear();
    s_byLocalId.clear();
    s_emptySlots = 0;
    s_localEntityStorage = nullptr;
    s_idGenerationIndex = INITIAL_SERVER_ID;
}

std::vector<MatchEntityData> ServerEntities::PrepareEntitiesForMatchCreation() {
    std::vector<MatchEntityData> records;
    for (const auto& ref : s_entities) {
        const ServerEntity* entity = ref.Get();
        int serverId = -1;
        if (entity == nullptr || !entity->TryToGetServerId(serverId))
            continue;
        MatchEntityData record = entity->LocalEntityData();
        record.id = serverId;
        record.localId = entity->LocalId();
        record.type = entity->Type();
        platform::Debug::Log("SERVER ENTITY ADDED IN MATCH CREATION: " + record.ToString());
        records.push_back(std::move(record));
    }
    return records;
}

void ServerEntities::SetupEntitiesWhenJoinedToMatch(bool /*onlyPlayers*/) {
    // TODO: keep the records the match sends for entities without an object
    // here (pending) and create their objects (players: their survivor;
    // otherwise creatures and attachables by their item definition). Until
    // then a joining device builds only the level's own entities.
}

bool ServerEntities::IsLive(const ServerEntity* entity) {
    const auto slot = s_slots.find(entity);
    return slot != s_slots.end() && s_entities[slot->second].Get() == entity;
}

long ServerEntities::SlotOf(const ServerEntity* entity) {
    const auto slot = s_slots.find(entity);
    return slot != s_slots.end() ? static_cast<long>(slot->second) : -1L;
}

void ServerEntities::DropStale(const ServerEntity* entity) {
    std::erase_if(s_byLocalId, [entity](const auto& entry) { return entry.second == entity; });
    if (s_slots.erase(entity) > 0)
        ++s_emptySlots;
}

bool ServerEntities::Register(ServerEntity* entity) {
    if (IsLive(entity))
        return true;
    auto [it, added] = s_byLocalId.try_emplace(entity->LocalId(), entity);
    if (!added && it->second != entity) {
        if (IsLive(it->second))
            return false;
        // A destroyed object that never left: its id is free.
        DropStale(it->second);
        it = s_byLocalId.try_emplace(entity->LocalId(), entity).first;
    }
    s_slots.emplace(entity, s_entities.size());
    s_entities.emplace_back(entity);
    return true;
}

void ServerEntities::Unregister(const ServerEntity* entity) {
    const auto slot = s_slots.find(entity);
    if (slot == s_slots.end())
        return;
    s_entities[slot->second].Reset();
    s_slots.erase(slot);
    const auto byId = s_byLocalId.find(entity->LocalId());
    if (byId != s_byLocalId.end() && byId->second == entity)
        s_byLocalId.erase(byId);
    ++s_emptySlots;
    if (s_emptySlots > 32 && s_emptySlots > s_slots.size())
        Compact();
}

bool ServerEntities::ChangeLocalId(ServerEntity* entity, const std::string& oldLocalId) {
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
    if (old != s_byLocalId.end() && old->second == entity && oldLocalId != entity->LocalId())
        s_byLocalId.erase(old);
    return true;
}

void ServerEntities::Compact() {
    std::erase_if(s_entities, [](const platform::Ref<ServerEntity>& ref) { return !ref; });
    s_slots.clear();
    for (size_t i = 0; i < s_entities.size(); ++i)
        s_slots.emplace(s_entities[i].Get(), i);
    s_emptySlots = 0;
}

}  // namespace game
