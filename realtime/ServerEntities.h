// The registry of the networked entities present on this device, by local id,
// and the level store their saved records come from.
#pragma once

#include <string_view>
#include <vector>

#include "platform/object/Object.h"
#include "realtime/ILocalEntityStorage.h"
#include "realtime/MatchEntityData.h"

namespace game {

class ServerEntity;

class ServerEntities {
public:
    // The first id handed out to entities bound outside a match.
    static constexpr int INITIAL_SERVER_ID = 1;

    ServerEntities() = delete;

    // The level's store, or null outside a level. Not owned: its owner sets
    // null before the store goes away. Every registered entity loads its
    // saved record from the new store.
    static void SetLocalEntityStorage(ILocalEntityStorage* storage);
    static ILocalEntityStorage* LocalEntityStorage() { return s_localEntityStorage; }

    static bool GetEntityByLocalId(std::string_view localId, ServerEntity*& entity);
    // False, with null, for -1 or an id no registered entity holds.
    static bool GetEntityByServerId(int serverId, ServerEntity*& entity);
    static const std::vector<platform::Ref<ServerEntity>>& GetAllEntities() { return s_entities; }
    static int GetEntitiesCount() { return static_cast<int>(s_entities.size()); }
    // The next locally generated server id (1, 2, 3 ... until ResetAll), for
    // entities that bind without a match.
    static int GetNewFakeId() { return s_idGenerationIndex++; }
    // Forgets every entity and the store; locally generated ids start at 1
    // again. Engine::Reset runs it too, for each new run.
    static void ResetAll();

    // The records of the bound entities, in registration order, for a new
    // match.
    static std::vector<MatchEntityData> PrepareEntitiesForMatchCreation();
    // Creates the objects of the records the match sent that have none on
    // this device: players only, or everything.
    static void SetupEntitiesWhenJoinedToMatch(bool onlyPlayers);

private:
    friend class ServerEntity;
    // False when another live entity holds the entity's local id.
    static bool Register(ServerEntity* entity);
    static void Unregister(const ServerEntity* entity);

    static inline std::vector<platform::Ref<ServerEntity>> s_entities;
    static inline ILocalEntityStorage* s_localEntityStorage = nullptr;
    static inline int s_idGenerationIndex = INITIAL_SERVER_ID;
};

}  // namespace game
