// The registry of the networked entities present on this device, by local id,
// and the level store their saved records come from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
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
    // The last known record of an entity the match knows and no registered
    // object on this device stands for (yet).
    struct PendingEntity {
        PendingEntity(std::string localId, int serverId, ItemIds type,
                      const MatchEntityData& record);
        // Only a pending entity with a local id can be bound to an object.
        bool IsValid() const { return !m_localId.empty(); }
        // Merges a newer record (its non-default fields).
        void UpdateData(const MatchEntityData& record) {
            m_matchEntityData.CopyFromIgnoringDefaultFields(record);
        }
        std::string ToString() const;

        std::string m_localId;
        int m_serverId = -1;
        MatchEntityData m_matchEntityData;
        // Position in the list, for "first in list order" among equal ids.
        uint64_t m_order = 0;
    };
    // In the order the records arrived; entries stay where they are until
    // removed.
    using PendingList = std::list<PendingEntity>;

    // The first id handed out to entities bound outside a match.
    static constexpr int INITIAL_SERVER_ID = 1;

    ServerEntities() = delete;

    // The level's store, or null outside a level. Not owned: its owner sets
    // null before the store goes away. Every registered entity whose local id
    // the new store knows loads its saved record from it; the others keep
    // their local records.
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

    // The match-creation records of the bound entities, in registration
    // order, for a new match; each entity unbinds (and its authority registers
    // again, to bind to the new match's id). The pending records are dropped.
    static std::vector<MatchEntityData> PrepareEntitiesForMatchCreation();
    // Creates the objects of the pending records (last to first): players
    // only, or everything. The records stay pending until their objects
    // register.
    static void SetupEntitiesWhenJoinedToMatch(bool onlyPlayers);

    // A record from the match: applied to the registered entity of its server
    // id, else it binds the registered entity of its local id, else it is kept
    // pending and the object it describes is created when needed.
    static void EntityModificationReceivedFromServer(const MatchEntityData& record);
    // The same, for records made on this device.
    static void FakeEntityModification(const MatchEntityData& record) {
        EntityModificationReceivedFromServer(record);
    }
    // Creates the object a record describes: a creature (living ones only)
    // through the creature bootstrap, or another player's survivor. Nothing
    // outside a scene or while a match is being joined, unless
    // ignoreJoiningToMatchState.
    static void InstantiateNewEntityIfNeeded(const MatchEntityData& record, bool onlyPlayers,
                                             bool ignoreJoiningToMatchState);
    // The survivor of the match's player named by the record's local id.
    static void CreatePlayerFromEntityData(const MatchEntityData& record);
    // Takes the records the session receives from the match (its OnEntityData
    // and OnEntityRemoved) for as long as that session lives. A scene's
    // bootstrap connects it when the scene starts, and an entity that
    // registers does too. Nothing without a session; connecting twice to
    // one session changes nothing.
    static void ListenToSession();

    static const PendingList& PendingEntities() { return s_pendingEntities; }
    // First match in list order, or null. Both are indexed: constant time.
    static PendingEntity* GetPendingEntityByLocalId(std::string_view localId);
    static PendingEntity* GetPendingEntityByServerId(int serverId);
    static const MatchEntityData* GetPendingEntityDataByServerId(int serverId);
    // Found only for a pending entity with a local id.
    static bool GetPendingEntityDataByLocalId(std::string_view localId, MatchEntityData& record);
    static void RemovePendingEntity(const PendingEntity* pending);

private:
    friend class ServerEntity;
    // False when another live entity holds the entity's local id. Both run
    // in constant time (amortised): the list keeps the slot of a removed
    // entity empty until enough of them gathered to close the gaps.
    static bool Register(ServerEntity* entity);
    static void Unregister(const ServerEntity* entity);
    // Unregisters it and keeps its server record pending, so the object that
    // comes back with the same local id binds again to it.
    static void RecycleEntity(const ServerEntity* entity);
    // Binds a newly registered entity to the pending record of its local id
    // (or drops that record when the entity skips pending records).
    static void TakePendingEntity(ServerEntity* entity);
    // Moves a registered entity's index entry to its new local id; false,
    // with nothing changed, when another entity holds that id.
    static bool ChangeLocalId(ServerEntity* entity, const std::string& oldLocalId);
    // Registered, and its object still exists.
    static bool IsLive(const ServerEntity* entity);
    static long SlotOf(const ServerEntity* entity);
    // Forgets an entity whose object was destroyed without leaving.
    static void DropStale(const ServerEntity* entity);
    static void AddPendingEntity(PendingEntity pending);
    static void ClearPendingEntities();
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
    static inline PendingList s_pendingEntities;
    static inline std::unordered_multimap<std::string, PendingList::iterator, LocalIdHash,
                                          std::equal_to<>>
        s_pendingByLocalId;
    static inline std::unordered_multimap<int, PendingList::iterator> s_pendingByServerId;
    static inline uint64_t s_pendingOrder = 0;
    // The session whose events the registry listens to.
    static inline platform::Ref<platform::Object> s_session;
    static inline ILocalEntityStorage* s_localEntityStorage = nullptr;
    static inline int s_idGenerationIndex = INITIAL_SERVER_ID;
};

}  // namespace game
