// The registry of the networked entities present on this device, by local id,
// and the level store their saved records come from.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // The registered entities in registration order (the live list).
    static const std::vector<platform::Ref<ServerEntity>>& GetAllEntities();
    static int GetEntitiesCount() { return static_cast<int>(s_slots.size()); }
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
    // False when another live entity holds the entity's local id. Both run
    // in constant time (amortised): the list keeps the slot of a removed
    // entity empty until enough of them gathered to close the gaps.
    static bool Register(ServerEntity* entity);
    static void Unregister(const ServerEntity* entity);
    // Moves a registered entity's index entry to its new local id; false,
    // with nothing changed, when another entity holds that id.
    static bool ChangeLocalId(ServerEntity* entity, const std::string& oldLocalId);
    // Registered, and its object still exists.
    static bool IsLive(const ServerEntity* entity);
    static long SlotOf(const ServerEntity* entity);
    // Forgets an entity whose object was destroyed without leaving.
    static void DropStale(const ServerEntity* entity);
    // Drops the empty slots and renumbers the others.
    static void Compact();

    struct LocalIdHash {
        using is_transparent = void;
        size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    // Registration order; empty slots stand for unregistered entities.
    static inline std::vector<platform::Ref<ServerEntity>> s_entities;
    // Slot of each registered entity in s_entities.
    static inline std::unordered_map<const ServerEntity*, size_t> s_slots;
    static inline std::unordered_map<std::string, ServerEntity*, LocalIdHash, std::equal_to<>>
        s_byLocalId;
    static inline size_t s_emptySlots = 0;
    static inline ILocalEntityStorage* s_localEntityStorage = nullptr;
    static inline int s_idGenerationIndex = INITIAL_SERVER_ID;
};

}  // namespace game
