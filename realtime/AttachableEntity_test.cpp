/*
 * Checks how a placed trap is written to bytes, kept in a record and rebuilt from it. The first
 * fixture registers entities by hand against an in-memory storage and inspects flags, sizes and
 * values; the second loads real templates and lets the level state or a match record create the
 * trap. Both set the storage that ServerEntities uses as a whole, so it has to be in place before
 * an entity registers and is cleared again after each test. The fake placed objects stand in for
 * the trap's own behaviour and record what they were handed.
 */
#include "realtime/AttachableEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "combat/AttachableItem.h"
#include "combat/AttachmentHardpoints.h"
#include "combat/IAttachableObject.h"
#include "core/pools/AssetLoader.h"
#include "flow/LevelConfigData.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "platform/assets/Addressables.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using platform::Vector3;

// A placed object of the test's own: two bytes of its own and a state number.
class FakePlacedObject : public platform::Component, public IAttachableObject {
public:
    bool IsManaged() const override { return managed; }
    void SetIsManaged(bool isManaged) override { managed = isManaged; }
    bool IsWallMounted() const override { return wallMounted; }
    void Init(IDamageDoer* /*damageDoer*/, bool isWallMounted) override {
        wallMounted = isWallMounted;
    }
    // Stats and triggering play no part in these tests, so both calls do nothing.
    void SetStats(ActorStatModule* /*stats*/) override {}
    void Trigger(bool /*isServer*/, bool /*triggeredByDamage*/) override {}
    // The charge is sixteen bits wide, so this adds exactly two bytes to the payload. Deserialize
    // has to read the same width, or whatever is read after it would shift.
    void Serialize(platform::BinaryWriter& writer) override { writer.Write(charge); }
    void Deserialize(platform::BinaryReader& reader) override { charge = reader.ReadUInt16(); }
    int GetServerStateIndex() const override { return state; }
    // Only records the call and leaves the state field alone, so a test can tell what the entity
    // handed over, and whether it came as an update, from what the test set itself.
    void ReadServerStateIndex(int index, bool isUpdate) override {
        readStates.push_back({index, isUpdate});
    }

    bool managed = true;
    bool wallMounted = false;
    uint16_t charge = 0;
    int state = 0;
    std::vector<std::pair<int, bool>> readStates;
    // The plain fake never sets these two; they stay null and 0 unless the derived class below
    // receives Init.
    IDamageDoer* doer = nullptr;
    int inits = 0;
};

// The same, as a template's component, recording whom it was set up for.
class LoadedPlacedObject : public FakePlacedObject {
public:
    void Init(IDamageDoer* damageDoer, bool isWallMounted) override {
        // The base call keeps the wall mounting; the count then shows whether the load set the
        // object up exactly once.
        FakePlacedObject::Init(damageDoer, isWallMounted);
        doer = damageDoer;
        ++inits;
    }
};
// Lets the template text name this component by its type. The plain fake needs no registration
// because tests only add it from code.
REGISTER_COMPONENT(LoadedPlacedObject);

// The item definition that leads from a record's type to something that can be placed: the id
// matches the mine, the category marks it as attachable, and the template is the carried form,
// which in turn names the placed one.
class TrapItemSO : public AttachableItemSO {
public:
    TrapItemSO() {
        m_id = ItemIds::AntipersonnelMine;
        m_category = ItemCategories::Attachable;
        m_itemTemplate = platform::AssetReference("templates/CarriedTrap");
    }
};

// Exposes whom a record names as the granted user.
class ProbeAttachableEntity : public AttachableEntity {
public:
    using AttachableEntity::ServerUserFromRecord;
    using AttachableEntity::WriteBytesForLocal;
};

// A storage keyed by local id, with its map left public so that tests can read and alter records
// directly.
class AttachableMapStorage : public ILocalEntityStorage {
public:
    // A second record with the same local id replaces the first one whole; nothing is merged.
    void CreateOrUpdateEntity(const MatchEntityData& entity) override {
        records[entity.localId] = entity;
    }
    // On a miss the caller's entity is left as it was, so only the return value tells whether it
    // was filled.
    bool GetEntity(std::string_view localId, MatchEntityData& entity) const override {
        const auto it = records.find(std::string(localId));
        if (it == records.end())
            return false;
        entity = it->second;
        return true;
    }
    // Removing an id that was never stored does nothing.
    void RemoveEntity(std::string_view localId) override { records.erase(std::string(localId)); }
    std::map<std::string, MatchEntityData> records;
};

class AttachableEntityTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ServerEntities::SetLocalEntityStorage(&storage);
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        // The storage is a member of the fixture and dies with it, so the shared pointer to it
        // must not outlive the test.
        ServerEntities::SetLocalEntityStorage(nullptr);
        EngineTest::TearDown();
    }
    // Builds a registered trap; pass a pointer to give it a placed object too. Without one the
    // payload holds nothing but the placement, which the size check in the position test relies
    // on.
    static AttachableEntity* MakeAttachable(const std::string& localId,
                                            FakePlacedObject** placed = nullptr) {
        platform::GameObject* object = platform::GameObject::Create("Trap");
        // The probe type is created here although the plain base is returned, because the owner
        // test casts the result back down to it.
        auto* entity = object->AddComponent<ProbeAttachableEntity>();
        entity->SetRegisterInClientOnStart(false);
        // Must come before the registration: registering already hands a stored record's bytes and
        // state to the placed object, as the reload test shows.
        if (placed != nullptr)
            *placed = object->AddComponent<FakePlacedObject>();
        entity->RegisterInClient(localId);
        return entity;
    }
    static std::vector<uint8_t> Written(AttachableEntity* entity) {
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        entity->WriteBytes(writer);
        return bytes;
    }

    AttachableMapStorage storage;
};

// Where a trap stands, written and read back: the compact form inside the
// box (strict bounds), full floats outside it, the angles about x and z only
// when either is more than 0.1 degrees.
TEST_F(AttachableEntityTest, TrapPositionsInFullAndCompactForm) {
    // Each row gives a pose and the two flags expected for it. At x = -10 the point lies on the
    // bound itself, which counts as outside, so full floats are used; y = 19.9 is still inside,
    // while y = 25 is not.
    const struct {
        const char* name;
        Vector3 position;
        Vector3 angles;
        bool compact;
        bool fullRotation;
    } cases[] = {
        {"far along z", {50.0f, 5.0f, 150.0f}, {0.0f, 90.0f, 0.0f}, false, false},
        {"above the box", {10.0f, 25.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, false, false},
        {"just inside the top", {10.0f, 19.9f, 10.0f}, {0.0f, 0.0f, 0.0f}, true, false},
        {"on the lower bound", {-10.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, false, false},
        {"a slight tilt", {20.0f, 1.0f, 20.0f}, {0.05f, 45.0f, 0.0f}, true, false},
        {"a tilt about x", {20.0f, 1.0f, 20.0f}, {0.2f, 45.0f, 0.0f}, true, true},
        {"a tilt just below 360 about z", {20.0f, 1.0f, 20.0f}, {0.0f, 45.0f, -0.05f}, true, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter goes up here, so the first pair is tr0 and copy1. The names have to differ
        // because both entities stay registered at once.
        AttachableEntity* placed = MakeAttachable("player-1:tr" + std::to_string(index++));
        placed->transform()->SetPosition(c.position);
        placed->transform()->SetEulerAngles(c.angles);
        const std::vector<uint8_t> bytes = Written(placed);
        ASSERT_FALSE(bytes.empty());
        const uint8_t flags = bytes[0];
        EXPECT_EQ((flags & AttachableEntity::FLAG_COMPACT_POSITION) != 0, c.compact);
        EXPECT_EQ((flags & AttachableEntity::FLAG_FULL_ROTATION) != 0, c.fullRotation);
        EXPECT_EQ(flags & AttachableEntity::FLAG_PARENT, 0);
        // One byte of flags, two for the angle about y, four more for the other two angles, then
        // three numbers of two or four bytes. A tilted trap inside the box takes 1 + 2 + 4 + 6 =
        // 13 bytes, an upright one outside it 1 + 2 + 12 = 15.
        EXPECT_EQ(bytes.size(), 1u + 2u + (c.fullRotation ? 4u : 0u) + (c.compact ? 6u : 12u));

        AttachableEntity* copy = MakeAttachable("player-1:copy" + std::to_string(index));
        platform::BinaryReader reader(bytes);
        ASSERT_TRUE(copy->ReadBytes(&reader));
        // Nothing may be left over, since the placed object's bytes would come next and be read
        // from the wrong place.
        EXPECT_EQ(reader.Remaining(), 0u);
        // One step of the compact form: about 0.0017 along x and z, 0.0005 in
        // height; full floats come back exact.
        const float step = c.compact ? 1.0f / 65535.0f : 0.0f;
        EXPECT_NEAR(copy->SpawnPos().x, c.position.x,
                    step * (AttachableEntity::MAX_X - AttachableEntity::MIN_X));
        EXPECT_NEAR(copy->SpawnPos().y, c.position.y,
                    step * (AttachableEntity::MAX_Y - AttachableEntity::MIN_Y));
        EXPECT_NEAR(copy->SpawnPos().z, c.position.z,
                    step * (AttachableEntity::MAX_Z - AttachableEntity::MIN_Z));
        // Read back from the transform and not taken from the row: the row with -0.05 about z
        // stands for an angle just below 360, which is also why it counts as more than 0.1
        // degrees.
        const Vector3 angles = placed->transform()->eulerAngles();
        EXPECT_NEAR(copy->Rotation().y, angles.y, 0.01f);
        if (c.fullRotation) {
            EXPECT_NEAR(copy->Rotation().x, angles.x, 0.01f);
            EXPECT_NEAR(copy->Rotation().z, angles.z, 0.01f);
        } else {
            // Small tilts are dropped and not rounded: 0.05 about x comes back as exactly 0.
            EXPECT_EQ(copy->Rotation().x, 0.0f);
            EXPECT_EQ(copy->Rotation().z, 0.0f);
        }
        EXPECT_EQ(copy->OwnerId(), "player-1");
        EXPECT_TRUE(copy->ParentId().empty());
    }
}

// On a hardpoint of another entity the payload names the parent and the
// hardpoint instead of a place; the placed object's bytes follow either way.
TEST_F(AttachableEntityTest, HardpointPlacementNamesTheParent) {
    platform::GameObject* barricade = platform::GameObject::Create("Barricade");
    auto* barricadeEntity = barricade->AddComponent<ServerEntity>();
    barricadeEntity->SetRegisterInClientOnStart(false);
    barricadeEntity->RegisterInClient("barricade-7");
    std::vector<platform::Transform*> points;
    // Four points make 3 the last valid index, the one the trap is hung on below.
    for (int i = 0; i < 4; ++i) {
        platform::GameObject* point = platform::GameObject::Create("Point");
        point->transform()->SetParent(barricade->transform(), false);
        points.push_back(point->transform());
    }
    barricade->AddComponent<AttachmentHardpoints>()->SetHardpoints(points);

    FakePlacedObject* object = nullptr;
    AttachableEntity* placed = MakeAttachable("player-1:tr9", &object);
    // The wall flag in the payload comes from the placed object, so it is set there before
    // writing.
    object->wallMounted = true;
    object->charge = 0xBEEF;
    placed->transform()->SetParent(points[3], false);
    const std::vector<uint8_t> bytes = Written(placed);
    ASSERT_GE(bytes.size(), 1u);
    // The low bits of the first byte carry the hardpoint index beside the flags, so here they must
    // read 3 with both flags set.
    EXPECT_EQ(bytes[0] & (AttachableEntity::FLAG_WALL_MOUNTED | AttachableEntity::FLAG_PARENT |
                          AttachableEntity::HARDPOINT_MASK),
              AttachableEntity::FLAG_WALL_MOUNTED | AttachableEntity::FLAG_PARENT | 3);

    FakePlacedObject* copiedObject = nullptr;
    AttachableEntity* copy = MakeAttachable("player-1:tr10", &copiedObject);
    platform::BinaryReader reader(bytes);
    ASSERT_TRUE(copy->ReadBytes(&reader));
    EXPECT_EQ(copy->ParentId(), "barricade-7");
    EXPECT_EQ(copy->HardpointIndex(), 3);
    EXPECT_TRUE(copy->IsWallMounted());
    EXPECT_EQ(copiedObject->charge, 0xBEEF);

    // A payload cut short is refused.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 3);
    // Three bytes are too few for the parent's name and the charge, so the read has to report
    // failure and not return a half-filled placement.
    platform::BinaryReader shortReader(cut);
    EXPECT_FALSE(copy->ReadBytes(&shortReader));
}

// The owner is the registered entity named before the one colon; the user a
// record grants is that owner, not anything read from the placement bytes.
TEST_F(AttachableEntityTest, OwnerComesFromTheLocalId) {
    auto* owner = platform::GameObject::Create("Survivor")->AddComponent<ServerEntity>();
    owner->SetRegisterInClientOnStart(false);
    owner->RegisterInClient("player-1");
    // The owner's server id is what a record grants when it names no user itself.
    owner->SetServerId(21);
    // Only a local id with a single colon and a registered entity before it has an owner. No
    // colon, two colons, or a player who isn't registered all give none.
    const struct {
        const char* localId;
        bool found;
    } cases[] = {
        {"player-1:tr3", true},
        {"player-1", false},
        {"player-1:tr3:x", false},
        {"player-2:tr3", false},
    };
    auto* probe = static_cast<ProbeAttachableEntity*>(MakeAttachable("player-1:tr1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localId);
        MatchEntityData record;
        record.localId = c.localId;
        record.base64 = "gAAAAA==";  // placement bytes, not a user id
        EXPECT_EQ(AttachableEntity::FindAttachableOwner(record) != nullptr, c.found);
        // With no user in the record the owner's id 21 is the answer, or NO_ID when there is no
        // owner.
        EXPECT_EQ(probe->ServerUserFromRecord(record), c.found ? 21 : InteractiveEntity::NO_ID);
        // The user the match names is the one who interacts, owner or not.
        record.user = 34;
        // A named user wins in each row, even in those without an owner.
        EXPECT_EQ(probe->ServerUserFromRecord(record), 34);
    }
}

// The level state keeps the placed object's state number and its bytes; a
// reload hands both back, the state as not an update.
TEST_F(AttachableEntityTest, LevelStateKeepsStateAndBytes) {
    FakePlacedObject* object = nullptr;
    AttachableEntity* placed = MakeAttachable("player-1:tr4", &object);
    placed->transform()->SetPosition(Vector3(3.0f, 0.5f, 7.0f));
    object->charge = 77;
    object->state = 4;
    placed->SaveLocalEntityState(&storage);
    // Checked first because the lookup below would quietly add an empty record for a missing key.
    ASSERT_EQ(storage.records.count("player-1:tr4"), 1u);
    MatchEntityData saved = storage.records["player-1:tr4"];
    EXPECT_EQ(saved.state, 4);
    EXPECT_FALSE(saved.base64.empty());

    // The record is stored under a new local id, since tr4 is still registered. It has to be in
    // the storage before the second trap registers, because that is when it is looked up.
    saved.localId = "player-1:tr5";
    storage.CreateOrUpdateEntity(saved);
    FakePlacedObject* reloaded = nullptr;
    AttachableEntity* copy = MakeAttachable("player-1:tr5", &reloaded);
    EXPECT_EQ(reloaded->charge, 77);
    EXPECT_EQ(reloaded->readStates, (std::vector<std::pair<int, bool>>{{4, false}}));
    // The spot lies inside the box, so the compact form allows a deviation of one step, about
    // 0.0017.
    EXPECT_NEAR(copy->SpawnPos().z, 7.0f, 0.002f);
}

// The level state of an earlier visit: the local player's traps come back
// where they stood, with their own bytes, unless spent or ownerless.
class AttachableLevelLoadTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The templates form a chain: the item points to the carried trap, whose m_placedObject
        // names the placed one, which carries the entity and the recording object.
        WriteFile("templates/CarriedTrap.json",
                  R"({ "name": "CarriedTrap", "components": [
                      { "type": "AttachableItem", "m_placedObject": "PlacedTrap" } ] })");
        WriteFile("templates/PlacedTrap.json",
                  R"({ "name": "PlacedTrap", "components": [
                      { "type": "AttachableEntity", "m_type": "AntipersonnelMine" },
                      { "type": "LoadedPlacedObject" } ] })");
        platform::GameObject* managers = platform::GameObject::Create("SceneManagers");
        managers->AddComponent<AssetLoader>();
        auto* database = managers->AddComponent<ItemDatabase>();
        database->SetItems({&trapItem});
        database->Init();
        level = platform::GameObject::Create("Level")->AddComponent<LevelInitBootstrap>();
        // The level's own data serves as the storage, so what SaveTrap writes is what the level
        // load later reads.
        ServerEntities::SetLocalEntityStorage(level->LevelData());

        platform::GameObject* body = platform::GameObject::Create("Survivor");
        survivor = body->AddComponent<Survivor>();
        auto* ownerEntity = body->GetComponent<ServerEntity>();
        if (ownerEntity == nullptr)
            ownerEntity = body->AddComponent<ServerEntity>();
        ownerEntity->SetRegisterInClientOnStart(false);
        // The part before the colon in a trap's local id has to match this name for the survivor
        // to be found as its owner.
        ownerEntity->RegisterInClient("player-1");
        auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Ana", "player-1", 1, 0.0f, Teams::TeamA);
        player->SetSurvivor(survivor);
    }
    void TearDown() override {
        platform::Addressables::Reset();
        ServerEntities::ResetAll();
        ServerEntities::SetLocalEntityStorage(nullptr);
        EngineTest::TearDown();
    }
    // Saves a trap the way a placement does, then takes it away as leaving
    // the level would.
    void SaveTrap(const std::string& localId, const Vector3& at, int state, uint16_t charge) {
        platform::GameObject* object = platform::GameObject::Create("Saved trap");
        auto* entity = object->AddComponent<AttachableEntity>();
        entity->SetRegisterInClientOnStart(false);
        entity->SetType(ItemIds::AntipersonnelMine);
        // The loaded object inherits this class's byte format, so bytes written by the plain fake
        // can be read by the template's component.
        auto* placed = object->AddComponent<FakePlacedObject>();
        placed->charge = charge;
        placed->state = state;
        entity->RegisterInClient(localId);
        object->transform()->SetPosition(at);
        object->transform()->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
        entity->SaveLocalEntityState(level->LevelData());
        // Destroyed at once so that the local id is free again; otherwise a later lookup would
        // find this object and not a reloaded one.
        platform::Object::DestroyImmediate(object);
    }
    // Gives null both for an unknown local id and for an entity that isn't attachable, so tests
    // can use it for waiting as well as for checking absence.
    static AttachableEntity* Placed(const std::string& localId) {
        ServerEntity* entity = nullptr;
        if (!ServerEntities::GetEntityByLocalId(localId, entity))
            return nullptr;
        return dynamic_cast<AttachableEntity*>(entity);
    }

    TrapItemSO trapItem;
    LevelInitBootstrap* level = nullptr;
    Survivor* survivor = nullptr;
};

TEST_F(AttachableLevelLoadTest, SavedTrapsComeBackWhereTheyStood) {
    // Three saved traps, of which one should return: state 0 with a known owner. State 4 counts as
    // spent, and player-9 has no entity here.
    SaveTrap("player-1:tr1", Vector3(12.0f, 0.5f, 30.0f), 0, 321);
    SaveTrap("player-1:tr2", Vector3(14.0f, 0.5f, 30.0f), 4, 1);  // set off
    SaveTrap("player-9:tr3", Vector3(16.0f, 0.5f, 30.0f), 0, 1);  // nobody here owns it
    ASSERT_EQ(ServerEntities::GetEntitiesCount(), 1) << "only the owner is registered";

    // Capturing starts before the load, or the message about the ownerless trap would be missed.
    platform::LogCapture log;
    AttachableEntity::LoadAllFromLevelData();
    // The trap doesn't have to exist when the load call returns, so frames are run until its local
    // id is registered.
    ASSERT_TRUE(
        platform::Engine::RunUntil([] { return Placed("player-1:tr1") != nullptr; }, 20, 0.02f));
    platform::Engine::RunFrame(0.02f);

    AttachableEntity* trap = Placed("player-1:tr1");
    EXPECT_EQ(trap->OwnerId(), "player-1");
    EXPECT_NEAR(trap->transform()->position().x, 12.0f, 0.002f);
    EXPECT_NEAR(trap->transform()->position().z, 30.0f, 0.002f);
    EXPECT_NEAR(trap->transform()->eulerAngles().y, 90.0f, 0.01f);
    auto* object = trap->GetComponent<LoadedPlacedObject>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->charge, 321);
    EXPECT_EQ(object->inits, 1);
    // The survivor is converted to the interface first, so that both sides compare as the same
    // pointer type.
    EXPECT_EQ(object->doer, static_cast<IDamageDoer*>(survivor));
    EXPECT_EQ(Placed("player-1:tr2"), nullptr);
    EXPECT_EQ(Placed("player-9:tr3"), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Unable to find an owner for this attachable"));
}

// A trap another device placed arrives as the match's record of an
// attachable item: it is made here and stands where the record says.
TEST_F(AttachableLevelLoadTest, TrapPlacedOnAnotherDeviceAppearsFromItsRecord) {
    // Kept apart from the level's data, so the trap can only reach this device through the record
    // handed over below.
    AttachableMapStorage elsewhere;
    platform::GameObject* object = platform::GameObject::Create("Trap on the other device");
    auto* entity = object->AddComponent<AttachableEntity>();
    entity->SetRegisterInClientOnStart(false);
    entity->SetType(ItemIds::AntipersonnelMine);
    object->AddComponent<FakePlacedObject>()->charge = 99;
    entity->RegisterInClient("player-1:tr7");
    object->transform()->SetPosition(Vector3(40.0f, 1.0f, 60.0f));
    entity->SaveLocalEntityState(&elsewhere);
    // The local id must be unknown here when the record arrives, or the wait below would end on
    // this object.
    platform::Object::DestroyImmediate(object);
    ASSERT_EQ(elsewhere.records.count("player-1:tr7"), 1u);
    MatchEntityData record = elsewhere.records["player-1:tr7"];
    // Gives the record the id a match would assign; the trap made from it has to take it over as
    // its server id.
    record.id = 55;

    ServerEntities::EntityModificationReceivedFromServer(record);
    ASSERT_TRUE(
        platform::Engine::RunUntil([] { return Placed("player-1:tr7") != nullptr; }, 20, 0.02f));
    AttachableEntity* trap = Placed("player-1:tr7");
    EXPECT_NEAR(trap->transform()->position().x, 40.0f, 0.002f);
    EXPECT_NEAR(trap->transform()->position().z, 60.0f, 0.002f);
    EXPECT_EQ(trap->GetComponent<LoadedPlacedObject>()->charge, 99);
    int serverId = -1;
    EXPECT_TRUE(trap->TryToGetServerId(serverId));
    EXPECT_EQ(serverId, 55);
}

}  // namespace
}  // namespace game
