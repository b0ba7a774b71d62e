/*
 * Checks how the entity registry registers, binds, updates and releases entities when the device
 * is in no match, with an in-memory map as the level's store. Tests build entities through the
 * fixture, register them on the client or for the server, and feed in records with
 * FakeEntityModification as if a match had sent them. A record updates an entity already bound to
 * its id, binds a registered one with its local id, or waits in the pending list until such an
 * entity registers. The registry is reached through static calls and so outlives a single test,
 * which is why the fixture resets it before and after each one. Ids expected below, such as 1 and
 * 2, count from that reset.
 */
#include "realtime/ServerEntities.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

// Stands in for a level's saved state. The map is public so a test can look at what was saved
// without going through the registry.
class MapStorage : public ILocalEntityStorage {
public:
    // The record's own local id is the key, so a second save under the same id replaces the whole
    // earlier record instead of merging with it.
    void CreateOrUpdateEntity(const MatchEntityData& entity) override {
        records[entity.localId] = entity;
    }
    // On a miss the caller's record is left as it was, so the return value has to be checked
    // before the record is used.
    bool GetEntity(std::string_view localId, MatchEntityData& entity) const override {
        // The map's default ordering compares std::string keys, so the view has to be copied into
        // a string before the lookup.
        const auto it = records.find(std::string(localId));
        if (it == records.end())
            return false;
        entity = it->second;
        return true;
    }
    // Erasing an id that isn't stored does nothing.
    void RemoveEntity(std::string_view localId) override { records.erase(std::string(localId)); }

    std::map<std::string, MatchEntityData> records;
};

// Holds the store and the helpers shared by the tests. The store is a member of the fixture, so it
// still exists while TearDown runs.
class ServerEntitiesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Reset first, then attach: the store meets an empty registry, and entities made later
        // look up their records in it as they register.
        ServerEntities::ResetAll();
        ServerEntities::SetLocalEntityStorage(&storage);
    }
    // The registry is cleared after the engine's own teardown, so it still holds its entries while
    // that runs, and the next test starts its local ids from 1 again.
    void TearDown() override {
        EngineTest::TearDown();
        ServerEntities::ResetAll();
    }
    // Returns an entity that is set up but not registered. The local id must be given at this
    // stage, because a registered entity refuses a new one; an empty id is accepted here and fails
    // at registration.
    static ServerEntity* Make(const std::string& name, const std::string& localId,
                              ItemIds type = ItemIds::None) {
        auto* entity = platform::GameObject::Create(name)->AddComponent<ServerEntity>();
        entity->SetType(type);
        entity->SetLocalId(localId);
        return entity;
    }
    // Writes straight into the map, so it works even while the store is detached from the
    // registry. Fields other than these three keep their defaults.
    void Store(const std::string& localId, int state, ItemIds type = ItemIds::None) {
        MatchEntityData record;
        record.localId = localId;
        record.state = state;
        record.type = type;
        storage.CreateOrUpdateEntity(record);
    }

    MapStorage storage;
};

// The saved record is matched by local id and then by type. "c3" is saved as Rope with state 2, so
// a Cloth entity of that id keeps the default state unless it allows another type, and then it
// gets 2.
TEST_F(ServerEntitiesTest, RegisteringLoadsTheSavedRecordOfItsLocalIdAndKind) {
    Store("c1", 1);
    Store("c3", 2, ItemIds::Rope);
    const struct {
        const char* localId;
        ItemIds type;
        bool allowOtherType;
        int state;
    } cases[] = {
        {"c1", ItemIds::None, false, 1},
        {"c2", ItemIds::None, false, MatchEntityData::DEFAULT_STATE},   // nothing saved
        {"c3", ItemIds::Cloth, false, MatchEntityData::DEFAULT_STATE},  // another kind's record
        {"c3", ItemIds::Cloth, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localId);
        ServerEntity* entity = Make("Chest", c.localId, c.type);
        if (c.allowOtherType)
            entity->AllowLoadEntityDataWithDifferentType();
        ASSERT_TRUE(entity->RegisterInClient(""));
        EXPECT_EQ(entity->LocalEntityData().state, c.state);
        EXPECT_EQ(entity->LocalEntityData().localId, c.localId);
        ServerEntity* found = nullptr;
        EXPECT_TRUE(ServerEntities::GetEntityByLocalId(c.localId, found));
        EXPECT_EQ(found, entity);
        // "c3" appears in two rows, so the entity has to be gone at once; otherwise the next row's
        // registration would fail as a duplicate.
        platform::Object::DestroyImmediate(entity->gameObject());
    }
}

// A level's store attached after its entities registered hands the known
// ones their records; detaching it takes nothing from any entity.
TEST_F(ServerEntitiesTest, AttachingAStoreLoadsTheRecordsItKnowsAndDetachingKeepsThem) {
    // Detached first, so both entities register with no saved record to load.
    ServerEntities::SetLocalEntityStorage(nullptr);
    ServerEntity* known = Make("Known", "c1");
    ServerEntity* unknown = Make("Unknown", "c2");
    ASSERT_TRUE(known->RegisterInClient(""));
    ASSERT_TRUE(unknown->RegisterInClient(""));
    // A value set by hand, to show that attaching a store without a record for this entity does
    // not reset it to the default state.
    unknown->LocalEntityData().state = 5;
    Store("c1", 1);
    ServerEntities::SetLocalEntityStorage(&storage);
    EXPECT_EQ(known->LocalEntityData().state, 1);
    EXPECT_EQ(unknown->LocalEntityData().state, 5) << "the store has no record of it";
    ServerEntities::SetLocalEntityStorage(nullptr);
    EXPECT_EQ(known->LocalEntityData().state, 1);
    EXPECT_EQ(unknown->LocalEntityData().state, 5);
}

// Both failures have the same outcome: registration returns false, an error is logged and the
// object is switched off. The entity that already held the id is left registered.
TEST_F(ServerEntitiesTest, ADuplicateOrMissingLocalIdFailsAndSwitchesTheObjectOff) {
    ServerEntity* first = Make("First", "c1");
    ASSERT_TRUE(first->RegisterInClient(""));
    ServerEntity* second = Make("Second", "c1");
    ServerEntity* unnamed = Make("Unnamed", "");
    // Opened after the valid registration and before the failing ones, so the expected errors land
    // in this capture.
    LogCapture log;
    EXPECT_FALSE(second->RegisterInClient(""));
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Duplicated server entity. New entity [Second LocalId: c1] "
                             "Existing Entity: [First LocalId: c1]. Each entity should have a "
                             "different local id."));
    EXPECT_FALSE(unnamed->RegisterInClient(""));
    EXPECT_FALSE(unnamed->gameObject()->activeSelf());
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "[ERROR] The entity Unnamed, LocalId: , ServerId: -1 can't have a null "
                     "or empty localId"));
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Entity failed to be registered in the client: Unnamed. It will be disabled"));

    // Once the first goes, its id is free again.
    platform::Object::DestroyImmediate(first->gameObject());
    // The earlier refusal leaves no mark: the same entity registers with the id it was given at
    // the start, though the test hasn't switched its object back on.
    EXPECT_TRUE(second->RegisterInClient(""));
}

// The registry finds entities by local id, so changing the id of a registered entity is an error:
// the old id stays, the object is switched off and one error is logged.
TEST_F(ServerEntitiesTest, TheLocalIdIsRefusedOnceRegisteredUntilTheEntityIsRecycled) {
    ServerEntity* entity = Make("Bag", "b1");
    ASSERT_TRUE(entity->RegisterInClient(""));
    {
        LogCapture log;
        entity->SetLocalId("b2");
        EXPECT_EQ(entity->LocalId(), "b1");
        EXPECT_FALSE(entity->gameObject()->activeSelf());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
    }
    // Recycling ends the client registration without destroying the object, which is what lets the
    // id be changed afterwards.
    entity->Recycle(false);
    EXPECT_FALSE(entity->RegisteredInClient());
    // The refused change switched the object off, so the test turns it on again before reuse.
    entity->gameObject()->SetActive(true);
    entity->SetLocalId("b2");
    EXPECT_TRUE(entity->RegisterInClient(""));
    ServerEntity* found = nullptr;
    EXPECT_FALSE(ServerEntities::GetEntityByLocalId("b1", found));
    EXPECT_TRUE(ServerEntities::GetEntityByLocalId("b2", found));
}

// Guards the lookups against going stale when entries leave from the middle of the list. All the
// crates with even numbers go, which shifts the position of each one that remains.
TEST_F(ServerEntitiesTest, TheRegistryKeepsOrderAndLookupsAcrossManyRemovals) {
    std::vector<ServerEntity*> entities;
    for (int i = 0; i < 200; ++i) {
        entities.push_back(Make("Crate", "crate-" + std::to_string(i)));
        ASSERT_TRUE(entities.back()->RegisterInClient(""));
        EXPECT_EQ(entities.back()->LocalIndex(), i);
    }
    // Every other one leaves, half of them destroyed, half recycled.
    for (int i = 0; i < 200; i += 2) {
        // Multiples of 4 are destroyed (50) and the other even ones recycled (50), so both ways of
        // leaving are mixed and 100 odd-numbered crates remain.
        if (i % 4 == 0)
            platform::Object::DestroyImmediate(entities[i]->gameObject());
        else
            entities[i]->Recycle(false);
    }
    EXPECT_EQ(ServerEntities::GetEntitiesCount(), 100);
    const auto& all = ServerEntities::GetAllEntities();
    ASSERT_EQ(all.size(), 100u);
    // Position k must hold crate 2k + 1: position 0 holds crate 1, position 5 holds crate 11 and
    // position 99 holds crate 199.
    for (size_t k = 0; k < all.size(); ++k)
        EXPECT_EQ(all[k].Get(), entities[2 * k + 1]) << "registration order is kept";
    ServerEntity* found = nullptr;
    EXPECT_FALSE(ServerEntities::GetEntityByLocalId("crate-10", found));
    EXPECT_TRUE(ServerEntities::GetEntityByLocalId("crate-11", found));
    EXPECT_EQ(found, entities[11]);

    // A recycled entity comes back under its old id, at the end.
    entities[2]->SetLocalId("crate-2");
    // Crate 2 was recycled, not destroyed, so its pointer is still valid; crate 0 could not be
    // used here.
    ASSERT_TRUE(entities[2]->RegisterInClient(""));
    EXPECT_EQ(ServerEntities::GetAllEntities().back().Get(), entities[2]);
    // The index is the number of entries present at the moment of joining. It was 2 the first time
    // and is 100 now, because 100 crates were left.
    EXPECT_EQ(entities[2]->LocalIndex(), 100) << "the count it joined";
    EXPECT_FALSE(Make("Copy", "crate-2")->RegisterInClient("")) << "its id is taken again";
}

// RegisterInServer can rename an entity that is already registered on the client. The lookup entry
// has to move with the name, or the old id would stay taken and the new one would find nothing.
TEST_F(ServerEntitiesTest, ALocalIdGivenAtServerRegistrationMovesTheRegistryEntry) {
    ServerEntity* a = Make("A", "a");
    ServerEntity* b = Make("B", "b");
    ASSERT_TRUE(a->RegisterInClient(""));
    ASSERT_TRUE(b->RegisterInClient(""));
    a->SetIsManagedLocally(true);
    a->RegisterInServer("a2", false);
    ServerEntity* found = nullptr;
    EXPECT_FALSE(ServerEntities::GetEntityByLocalId("a", found));
    ASSERT_TRUE(ServerEntities::GetEntityByLocalId("a2", found));
    EXPECT_EQ(found, a);
    EXPECT_TRUE(a->IsLinkedWithServer());
    ASSERT_TRUE(Make("A again", "a")->RegisterInClient("")) << "the old id is free";

    // Another entity's id is refused: both keep theirs and b stays unbound.
    LogCapture log;
    b->SetIsManagedLocally(true);
    // The rename is checked before binding: since "a2" belongs to another entity, the whole server
    // registration stops, not just the renaming.
    b->RegisterInServer("a2", false);
    EXPECT_EQ(b->LocalId(), "b");
    EXPECT_FALSE(b->IsLinkedWithServer());
    EXPECT_TRUE(log.Contains(LogType::Error, "can't take the local id a2"));
    ASSERT_TRUE(ServerEntities::GetEntityByLocalId("a2", found));
    EXPECT_EQ(found, a);
    ASSERT_TRUE(ServerEntities::GetEntityByLocalId("b", found));
    EXPECT_EQ(found, b);
}

// Builds a record as a match would send it. An empty local id means the receiver has only the
// server id to go by, and type None leaves a type already known in a pending record unchanged.
MatchEntityData Received(int id, const std::string& localId, int state = -1,
                         ItemIds type = ItemIds::None) {
    MatchEntityData record;
    record.id = id;
    record.localId = localId;
    record.state = state;
    record.type = type;
    return record;
}

// Takes one record through each outcome in turn. The steps share the registry, so the checks that
// the pending list is empty also show that earlier steps left nothing behind.
TEST_F(ServerEntitiesTest, ARecordFromTheMatchUpdatesBindsOrWaitsPending) {
    ServerEntity* bound = Make("Door", "door");
    bound->SetIsManagedLocally(true);
    bound->RegisterInServer("", false);  // offline: local id 1
    ServerEntity* unbound = Make("Chest", "chest");
    ASSERT_TRUE(unbound->RegisterInClient(""));

    // An update of a bound entity, by its server id.
    ServerEntities::FakeEntityModification(Received(1, "", 4));
    EXPECT_EQ(bound->ServerEntityData().state, 4);
    // A registered entity of that local id binds to the record's id.
    ServerEntities::FakeEntityModification(Received(40, "chest", 2));
    int id = -1;
    ASSERT_TRUE(unbound->TryToGetServerId(id));
    EXPECT_EQ(id, 40);
    EXPECT_EQ(unbound->ServerEntityData().state, 2);
    EXPECT_TRUE(ServerEntities::PendingEntities().empty());

    // No local id and no pending record: dropped with an error.
    {
        LogCapture log;
        ServerEntities::FakeEntityModification(Received(77, ""));
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "received from server but we don't have enough "
                                 "info to create it."));
        EXPECT_TRUE(ServerEntities::PendingEntities().empty());
    }
    // An entity this device lacks is kept pending; later records without a
    // local id merge into it by server id.
    ServerEntities::FakeEntityModification(Received(50, "bag", 1, ItemIds::Cloth));
    // Merges into the record pending under id 50: the state goes from 1 to 3, while the local id
    // "bag" and the type Cloth from the first record remain, and no second entry appears.
    ServerEntities::FakeEntityModification(Received(50, "", 3));
    ASSERT_EQ(ServerEntities::PendingEntities().size(), 1u);
    MatchEntityData pending;
    ASSERT_TRUE(ServerEntities::GetPendingEntityDataByLocalId("bag", pending));
    EXPECT_EQ(pending.state, 3);
    EXPECT_EQ(pending.type, ItemIds::Cloth);

    // Its object registers: it binds to the pending record and, as the
    // authority, refreshes its own record as a Register write.
    ServerEntity* bag = Make("Bag", "bag", ItemIds::Cloth);
    bag->SetIsManagedLocally(true);
    std::vector<EntityModification> sent;
    // Subscribed before registering, because the write is sent during RegisterInClient itself.
    bag->ModificationSent.Subscribe(&sent,
                                    [&sent](const EntityModification& m) { sent.push_back(m); });
    ASSERT_TRUE(bag->RegisterInClient(""));
    ASSERT_TRUE(bag->TryToGetServerId(id));
    EXPECT_EQ(id, 50);
    EXPECT_EQ(bag->ServerEntityData().state, 3);
    EXPECT_TRUE(ServerEntities::PendingEntities().empty());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ModificationType, ServerEntityModificationTypes::Register);
    EXPECT_FALSE(bag->EntityDelta().SetBase64()) << "a Register write stays in the record";

    // A player skips the pending record: it stays unbound and the record goes.
    ServerEntities::FakeEntityModification(Received(60, "player-2"));
    ServerEntity* player = Make("Player", "player-2");
    player->SetSkipPendingEntityData(true);
    ASSERT_TRUE(player->RegisterInClient(""));
    EXPECT_FALSE(player->IsLinkedWithServer());
    EXPECT_TRUE(ServerEntities::PendingEntities().empty());
}

// Covers pooled objects: a bound entity's last record must survive recycling, so that the next
// object with that local id takes over the same server id and state instead of starting afresh.
TEST_F(ServerEntitiesTest, ARecycledBoundEntityLeavesItsRecordPendingForItsNextObject) {
    ServerEntity* zombie = Make("Zombie", "spawn-1");
    zombie->SetIsManagedLocally(true);
    zombie->RegisterInServer("", false);
    // Gives the bound record a state of 5, which can be recognised when it comes back from the
    // pending list.
    ServerEntities::FakeEntityModification(Received(1, "", 5));
    ServerEntity* never = Make("Crate", "crate");
    ASSERT_TRUE(never->RegisterInClient(""));

    zombie->Recycle(false);
    never->Recycle(false);
    ASSERT_EQ(ServerEntities::PendingEntities().size(), 1u) << "an unbound entity leaves nothing";
    EXPECT_EQ(ServerEntities::PendingEntities().front().m_serverId, 1);

    zombie->SetLocalId("spawn-1");
    // Client registration runs first inside this call and finds the pending record, so the entity
    // gets id 1 back and not the next free local id, 2.
    zombie->RegisterInServer("", false);
    int id = -1;
    ASSERT_TRUE(zombie->TryToGetServerId(id));
    EXPECT_EQ(id, 1) << "the pooled object binds again to its last record";
    EXPECT_FALSE(zombie->TryingToRegisterInServer()) << "bound at client registration: no retries";
    EXPECT_EQ(zombie->ServerEntityData().state, 5);
    EXPECT_TRUE(ServerEntities::PendingEntities().empty());
}

// Preparing a match hands out the records of bound entities and then clears the bindings, since
// the match will give its own ids. Entities that were never bound are not in the result, and
// pending records are dropped.
TEST_F(ServerEntitiesTest, PreparingAMatchUnbindsTheEntitiesAndTheyBindAgainLater) {
    ServerEntity* door = Make("Door", "door", ItemIds::Cloth);
    door->SetIsManagedLocally(true);
    door->RegisterInServer("", false);
    ServerEntity* remote = Make("Remote", "remote");
    ASSERT_TRUE(remote->RegisterInClient(""));
    ServerEntities::FakeEntityModification(Received(9, "remote"));  // bound, not managed here
    ServerEntity* chest = Make("Chest", "chest");
    ASSERT_TRUE(chest->RegisterInClient(""));  // never bound
    ServerEntities::FakeEntityModification(Received(30, "elsewhere"));
    // Set on the local record only, to show that the prepared record combines local state with the
    // server's id.
    door->LocalEntityData().health = 0.0f;

    const std::vector<MatchEntityData> records = ServerEntities::PrepareEntitiesForMatchCreation();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, 1);
    EXPECT_EQ(records[0].localId, "door");
    EXPECT_EQ(records[0].type, ItemIds::Cloth);
    EXPECT_EQ(records[0].health, 0.0f) << "what the level saved goes with it";
    EXPECT_EQ(records[1].id, 9);
    EXPECT_TRUE(ServerEntities::PendingEntities().empty());
    EXPECT_FALSE(door->IsLinkedWithServer());
    EXPECT_FALSE(remote->IsLinkedWithServer());
    EXPECT_TRUE(door->TryingToRegisterInServer()) << "the authority registers again";
    EXPECT_FALSE(remote->TryingToRegisterInServer());
    EXPECT_EQ(door->ServerEntityData().localId, "door");
    // Unbinding resets the server id to -1 but keeps the local id, which the next registration
    // needs.
    EXPECT_EQ(door->ServerEntityData().id, -1);

    // The match creation failed and the device stays offline: the next
    // attempt may bind to a local id again.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return door->IsLinkedWithServer(); }, 200, 0.1f));
    int id = -1;
    ASSERT_TRUE(door->TryToGetServerId(id));
    // The local counter goes on from where it was: the door had 1 and now gets 2. Ids 9 and 30
    // came in with received records and don't advance it.
    EXPECT_EQ(id, 2);
}

// Asking for data is the path for an entity whose record comes from another device. It gives the
// entity its local id and registers it on the client, then leaves it unbound until a record
// arrives.
TEST_F(ServerEntitiesTest, ADataRequestOutsideAMatchWaitsUntilARecordArrives) {
    ServerEntity* survivor = Make("Survivor", "");
    survivor->RequestDataFromServer("player-2");
    EXPECT_EQ(survivor->LocalId(), "player-2");
    EXPECT_TRUE(survivor->RegisteredInClient());
    EXPECT_TRUE(survivor->TryingToGetDataFromServer());
    {
        LogCapture log;
        survivor->SetIsManagedLocally(true);
        // Refused even though the entity is now managed here: registering while a data request is
        // open would give it a local id of its own instead of the awaited record's.
        survivor->RegisterInServer("", false);
        EXPECT_FALSE(survivor->IsLinkedWithServer());
        EXPECT_TRUE(log.Contains(LogType::Error, "is already trying to get data from the server"));
    }
    // Retrying outside a match keeps it waiting.
    platform::Engine::RunUntil([] { return false; }, 30, 0.1f);
    EXPECT_TRUE(survivor->TryingToGetDataFromServer());
    // The record is matched by local id; binding to it also ends the waiting request.
    ServerEntities::FakeEntityModification(Received(12, "player-2", 1));
    int id = -1;
    ASSERT_TRUE(survivor->TryToGetServerId(id));
    EXPECT_EQ(id, 12);
    EXPECT_FALSE(survivor->TryingToGetDataFromServer());
}

// An entity writes its local record to the store it is handed, under its local id. One that may
// not be saved locally is skipped and leaves no entry.
TEST_F(ServerEntitiesTest, SavingStoresTheLocalRecordUnlessTheEntityMayNotBeSavedLocally) {
    ServerEntity* chest = Make("Chest", "c1");
    ASSERT_TRUE(chest->RegisterInClient(""));
    chest->LocalEntityData().state = 1;
    chest->SaveLocalEntityState(&storage);
    ASSERT_TRUE(storage.records.contains("c1"));
    EXPECT_EQ(storage.records["c1"].state, 1);

    ServerEntity* body = Make("Body", "z1");
    ASSERT_TRUE(body->RegisterInClient(""));
    body->ToggleCanBeSavedLocally(false);
    body->SaveLocalEntityState(&storage);
    EXPECT_FALSE(storage.records.contains("z1"));

    LogCapture log;
    // A null store is reported as an error and nothing is saved; the store attached to the
    // registry is not used in its place.
    chest->SaveLocalEntityState(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Can't save locally the entity Chest because entityStorage is "
                             "null."));
}

}  // namespace
}  // namespace game
