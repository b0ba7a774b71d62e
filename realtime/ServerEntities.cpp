#include "realtime/ServerEntities.h"

#include <algorithm>

#include "realtime/ServerEntity.h"

namespace game {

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

void ServerEntities::ResetAll() {
    s_entities.clear();
    s_localEntityStorage = nullptr;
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
