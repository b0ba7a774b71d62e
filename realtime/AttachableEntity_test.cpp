#include "realtime/AttachableEntity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "combat/AttachmentHardpoints.h"
#include "combat/IAttachableObject.h"
#include "platform/io/BinaryStream.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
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
    void SetStats(ActorStatModule* /*stats*/) override {}
    void Trigger(bool /*isServer*/, bool /*triggeredByDamage*/) override {}
    void Serialize(platform::BinaryWriter& writer) override { writer.Write(charge); }
    void Deserialize(platform::BinaryReader& reader) override { charge = reader.ReadUInt16(); }
    int GetServerStateIndex() const override { return state; }
    void ReadServerStateIndex(int index, bool isUpdate) override {
        readStates.push_back({index, isUpdate});
    }

    bool managed = true;
    bool wallMounted = false;
    uint16_t charge = 0;
    int state = 0;
    std::vector<std::pair<int, bool>> readStates;
};

// Exposes whom a record names as the granted user.
class ProbeAttachableEntity : public AttachableEntity {
public:
    using AttachableEntity::ServerUserFromRecord;
    using AttachableEntity::WriteBytesForLocal;
};

class AttachableMapStorage : public ILocalEntityStorage {
public:
    void CreateOrUpdateEntity(const MatchEntityData& entity) override {
        records[entity.localId] = entity;
    }
    bool GetEntity(std::string_view localId, MatchEntityData& entity) const override {
        const auto it = records.find(std::string(localId));
        if (it == records.end())
            return false;
        entity = it->second;
        return true;
    }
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
        ServerEntities::SetLocalEntityStorage(nullptr);
        EngineTest::TearDown();
    }
    static AttachableEntity* MakeAttachable(const std::string& localId,
                                            FakePlacedObject** placed = nullptr) {
        platform::GameObject* object = platform::GameObject::Create("Trap");
        auto* entity = object->AddComponent<ProbeAttachableEntity>();
        entity->SetRegisterInClientOnStart(false);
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
        AttachableEntity* placed = MakeAttachable("player-1:tr" + std::to_string(index++));
        placed->transform()->SetPosition(c.position);
        placed->transform()->SetEulerAngles(c.angles);
        const std::vector<uint8_t> bytes = Written(placed);
        ASSERT_FALSE(bytes.empty());
        const uint8_t flags = bytes[0];
        EXPECT_EQ((flags & AttachableEntity::FLAG_COMPACT_POSITION) != 0, c.compact);
        EXPECT_EQ((flags & AttachableEntity::FLAG_FULL_ROTATION) != 0, c.fullRotation);
        EXPECT_EQ(flags & AttachableEntity::FLAG_PARENT, 0);
        EXPECT_EQ(bytes.size(), 1u + 2u + (c.fullRotation ? 4u : 0u) + (c.compact ? 6u : 12u));

        AttachableEntity* copy = MakeAttachable("player-1:copy" + std::to_string(index));
        platform::BinaryReader reader(bytes);
        ASSERT_TRUE(copy->ReadBytes(&reader));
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
        const Vector3 angles = placed->transform()->eulerAngles();
        EXPECT_NEAR(copy->Rotation().y, angles.y, 0.01f);
        if (c.fullRotation) {
            EXPECT_NEAR(copy->Rotation().x, angles.x, 0.01f);
            EXPECT_NEAR(copy->Rotation().z, angles.z, 0.01f);
        } else {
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
    for (int i = 0; i < 4; ++i) {
        platform::GameObject* point = platform::GameObject::Create("Point");
        point->transform()->SetParent(barricade->transform(), false);
        points.push_back(point->transform());
    }
    barricade->AddComponent<AttachmentHardpoints>()->SetHardpoints(points);

    FakePlacedObject* object = nullptr;
    AttachableEntity* placed = MakeAttachable("player-1:tr9", &object);
    object->wallMounted = true;
    object->charge = 0xBEEF;
    placed->transform()->SetParent(points[3], false);
    const std::vector<uint8_t> bytes = Written(placed);
    ASSERT_GE(bytes.size(), 1u);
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
    platform::BinaryReader shortReader(cut);
    EXPECT_FALSE(copy->ReadBytes(&shortReader));
}

// The owner is the registered entity named before the one colon; the user a
// record grants is that owner, not anything read from the placement bytes.
TEST_F(AttachableEntityTest, OwnerComesFromTheLocalId) {
    auto* owner = platform::GameObject::Create("Survivor")->AddComponent<ServerEntity>();
    owner->SetRegisterInClientOnStart(false);
    owner->RegisterInClient("player-1");
    owner->SetServerId(21);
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
        EXPECT_EQ(probe->ServerUserFromRecord(record), c.found ? 21 : InteractiveEntity::NO_ID);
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
    ASSERT_EQ(storage.records.count("player-1:tr4"), 1u);
    MatchEntityData saved = storage.records["player-1:tr4"];
    EXPECT_EQ(saved.state, 4);
    EXPECT_FALSE(saved.base64.empty());

    saved.localId = "player-1:tr5";
    storage.CreateOrUpdateEntity(saved);
    FakePlacedObject* reloaded = nullptr;
    AttachableEntity* copy = MakeAttachable("player-1:tr5", &reloaded);
    EXPECT_EQ(reloaded->charge, 77);
    EXPECT_EQ(reloaded->readStates, (std::vector<std::pair<int, bool>>{{4, false}}));
    EXPECT_NEAR(copy->SpawnPos().z, 7.0f, 0.002f);
}

}  // namespace
}  // namespace game
