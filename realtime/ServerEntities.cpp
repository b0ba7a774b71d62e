#include "realtime/ServerEntities.h"

#include <algorithm>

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
    for (const auto& ref : s_entities) {
        ServerEntity* candidate = ref.Get();
        if (candidate != nullptr && candidate->LocalId() == localId) {
            entity = candidate;
            return true;
        }
    }
    return false;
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

bool ServerEntities::Register(ServerEntity* entity) {
    // Entries of destroyed entities are dropped here, so the list stays short.
    std::erase_if(s_entities, [](const platform::Ref<ServerEntity>& ref) { return !ref; });
    for (const auto& ref : s_entities) {
        const ServerEntity* other = ref.Get();
        if (other != entity && other->LocalId() == entity->LocalId())
            return false;
    }
    if (std::find(s_entities.begin(), s_entities.end(), entity) == s_entities.end())
        s_entities.emplace_back(entity);
    return true;
}

void ServerEntities::Unregister(const ServerEntity* entity) {
    std::erase_if(s_entities, [entity](const platform::Ref<ServerEntity>& ref) {
        return !ref || ref.Get() == entity;
    });
}

}  // namespace game
