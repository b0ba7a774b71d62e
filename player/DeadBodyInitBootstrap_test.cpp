/*
 * Runs a dead body through its life in a small engine scene: a simulated death fills the player's
 * record, a body is created from that record, and its position, loot, worn pieces and log lines
 * are checked. The fixture supplies the managers, a floor, an item database and one player. Die
 * writes the record and Create reads it, so Die has to come first. Looting goes through the body's
 * own loot inventory, and its effect is read back from the player's record, which is the state
 * both sides share.
 */
#include "player/DeadBodyInitBootstrap.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/grid/GridManager.h"
#include "core/pools/AssetLoader.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/SpawnItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySerialization.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionUser.h"
#include "needs/LootableInventory.h"
#include "platform/assets/Addressables.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "save/SerializableActorData.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Vector3;
using Contents = std::map<ItemIds, int>;

// The template below names these layers as bit masks: layer 0 becomes 1 << 0 = 1 for the floor and
// layer 8 becomes 1 << 8 = 256 for obstacles. A change here needs the matching mask in
// kBodyTemplate, or the floor ray and the obstacle test look at the wrong layer.
constexpr int kFloorLayer = 0;
constexpr int kObstacleLayer = 8;

// CreateDeadBody finds its object template through this item, so the path passed in decides which
// body, or which failure, a test gets.
class BodyItem : public SpawnItemSO {
public:
    explicit BodyItem(const char* itemTemplate) {
        m_id = ItemIds::DeadBodyMale;
        m_itemTemplate = platform::AssetReference(itemTemplate);
    }
};

class Helmet : public InventoryItemSO {
public:
    Helmet() {
        m_id = ItemIds::Tier1Helmet;
        m_slotType = InventorySlotType::Head;
        m_maxStackPerSlot = 1;
    }
};

class Apple : public ConsumableSO {
public:
    Apple() {
        m_id = ItemIds::Apple;
        m_slotType = InventorySlotType::UsableItem;
        m_maxStackPerSlot = 10;
    }
};

// LootableInventory and EquipmentHelper are the components the bootstrap requires; the optional
// model builder is left out, so a body from this template counts as built without a mesh.
constexpr const char* kBodyTemplate = R"({ "name": "DeadBody", "components": [
    { "type": "GridEntity" }, { "type": "ServerEntity" }, { "type": "LootableInventory" },
    { "type": "EquipmentHelper" }, { "type": "GenericContextualActionSource" },
    { "type": "DeadBodyInitBootstrap", "m_floorLayerMask": 1, "m_obstaclesLayerMask": 256 } ] })";

// Adds up quantities per item id, so slot order, empty slots and the split into stacks do not
// affect a comparison: two slots with 3 apples each give one entry of 6.
Contents ContentsOf(const Inventory& inventory) {
    Contents contents;
    for (const auto& slot : inventory.GetSlots()) {
        if (!slot->IsEmpty())
            contents[slot->InventoryItem()->Id()] += slot->Quantity();
    }
    return contents;
}

// The record holds item lists, not inventories. Loading the list into a temporary inventory lets
// record and body be compared in the same form.
Contents ContentsOf(const ItemListPtr& items) {
    Inventory inventory;
    InventoryFromData(items.get(), inventory);
    return ContentsOf(inventory);
}

// What the creation reported.
struct Outcome {
    // A count rather than a flag, so that a second report during the wait shows as 2 instead of
    // passing unnoticed.
    int calls = 0;
    bool success = false;
    // Not owned, and null when the creation fails. The pointer dangles once the body is destroyed,
    // so a test that waits for that has to hold a Ref instead.
    DeadBodyInitBootstrap* body = nullptr;
};

class DeadBodyTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Addressables and ServerEntities are reset through static calls and are not tied to the
        // fixture object. Clearing them here and again in TearDown keeps one test's state out of
        // the next.
        platform::Addressables::Reset();
        ServerEntities::ResetAll();
        WriteFile("templates/DeadBody.json", kBodyTemplate);
        // Its model builder has no clothes to build from.
        std::string dressed = kBodyTemplate;
        // The searched text must match kBodyTemplate to the space: if it is not found, find
        // returns npos and insert throws std::out_of_range, which would fail the set-up of every
        // test in the fixture.
        dressed.insert(dressed.find("{ \"type\": \"GridEntity\" }"),
                       "{ \"type\": \"InstantiatePlayerHelper\" }, ");
        WriteFile("templates/DressedBody.json", dressed);
        WriteFile("templates/Empty.json", R"({ "name": "Empty", "components": [] })");
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<AssetLoader>();
        managers->AddComponent<GridManager>();
        managers->AddComponent<ContextualActionManager>();
        m_database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        // The database is given addresses, so the definitions are fixture members that stay alive
        // for the whole test.
        m_database->SetItems({&m_bodyItem, &m_helmet, &m_apple});
        m_database->Init();
        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(kFloorLayer);
        floor->AddComponent<platform::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        // The box is 1 m high and centred on its transform, so at y = -0.5 its top lies at exactly
        // 0, the height the tests expect of a placed body.
        floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        // The id "player-1" is handed on to the body by Create and decides later who may loot it.
        m_player->SetupPlayer(true, 0, "Ana", "player-1", 4, 0.0f, Teams::None);
        Frames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ServerEntities::ResetAll();
        platform::Addressables::Reset();
    }

    // The record of a death at `position`: a helmet worn, two apple stacks
    // carried.
    void Die(const Vector3& position, std::string missionId = "M_1") {
        Inventory equipment(InventoryTypes::Equipment, 2, "", 0);
        equipment.GetSlot(0)->SetSlotType(InventorySlotType::Head);
        equipment.GetSlot(0)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(&m_helmet, 1, Rarity::None, 1.0f));
        Inventory bag(InventoryTypes::Bag, 2, "", 0);
        // One stack could hold all six apples, but they are split into two slots of 3. Looting one
        // stack must therefore leave 3 in the record; matching by item alone could remove both or
        // neither.
        for (int i = 0; i < 2; ++i)
            bag.GetSlot(i)->SetInventoryItemData(
                std::make_shared<InventoryItemData>(&m_apple, 3, Rarity::None, 1.0f));
        Record().GenerateFromPlayer(&equipment, &bag, position, std::move(missionId));
    }
    PlayerDeadBodyData& Record() { return m_player->PlayerDeadBodyData(); }

    // Creates the body from the record, as the scene loading does, and waits
    // for the report.
    std::shared_ptr<Outcome> Create() {
        // Starts with no slots; loading the record's list fills it. Ownership then moves to the
        // body, whereas the loot below is only lent for the call and copied, so that one can stay
        // a local.
        auto equipment = std::make_unique<Inventory>(InventoryTypes::Equipment, 0, "", 0);
        InventoryFromData(Record().Equipment().get(), *equipment);
        // The slot exists only if loading the list made one, hence the check.
        if (InventorySlot* head = equipment->GetSlot(0))
            head->SetSlotType(InventorySlotType::Head);
        Inventory items(InventoryTypes::Chest, 0, "", 0);
        InventoryFromData(Record().RecoveryItems().get(), items);
        // Shared with the callback, so a report arriving after the wait has run out still writes
        // to a live object.
        auto outcome = std::make_shared<Outcome>();
        DeadBodyInitBootstrap::CreateDeadBody(
            std::move(equipment), items, m_player->PlayerId(), Record().Position(),
            [outcome](bool success, InitBootstrap* bootstrap) {
                ++outcome->calls;
                outcome->success = success;
                outcome->body = dynamic_cast<DeadBodyInitBootstrap*>(bootstrap);
            });
        // Waits at most 200 steps of 0.02 s, which is 4 s of engine time. The callback may already
        // have run inside CreateDeadBody, so the condition tests the count and does not wait for a
        // new event.
        platform::Engine::RunUntil([&] { return outcome->calls > 0; }, 200, 0.02f);
        return outcome;
    }
    // The EXPECT checks record a failure without stopping the test, so the returned body can still
    // be null.
    std::shared_ptr<Outcome> CreatePlaced() {
        auto outcome = Create();
        EXPECT_TRUE(outcome->success);
        EXPECT_NE(outcome->body, nullptr);
        return outcome;
    }

    // Takes `quantity` from the first loot slot holding that item.
    static void Take(DeadBodyInitBootstrap& body, ItemIds id, int quantity) {
        int index = -1;
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the index -1
        // from being used for the deletion.
        ASSERT_TRUE(body.RecoveryItems()->GetItemIndex(id, index));
        body.RecoveryItems()->DeleteQuantityFromIndex(index, quantity);
    }

    GameObject* Obstacle(const Vector3& position) {
        GameObject* crate = GameObject::Create("Crate");
        // Without this layer the crate would fall outside the template's obstacle mask and the
        // placement test would ignore it.
        crate->SetLayer(kObstacleLayer);
        crate->AddComponent<platform::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        crate->transform()->SetPosition(position);
        return crate;
    }
    GameObject* SafeSpawnPoint(const Vector3& position) {
        GameObject* point = GameObject::Create("Safe");
        point->SetTag(DeadBodyInitBootstrap::SAFE_SPAWN_POINT_TAG);
        point->transform()->SetPosition(position);
        return point;
    }

    BodyItem m_bodyItem{"templates/DeadBody"};
    Helmet m_helmet;
    Apple m_apple;
    ItemDatabase* m_database = nullptr;
    SurvivorPlayer* m_player = nullptr;
};

TEST_F(DeadBodyTest, ABodyLiesOnTheFloorWithTheRecordsItemsForTheDeadPlayerOnly) {
    // The record keeps whole horizontal metres, as the save does.
    Die({12.7f, 3.25f, -8.9f});
    // Writing the record and reading it back applies the rounding of the save, so the body is
    // created from the same position a reloaded game would give.
    PlayerDeadBodyData saved;
    {
        platform::BinaryWriter writer;
        Record().Serialize(writer);
        const std::vector<uint8_t> bytes = writer.TakeData();
        platform::BinaryReader reader(bytes);
        saved.Deserialize(reader, 15, 15);
    }
    Record().Override(saved);
    LogCapture log;
    const auto outcome = CreatePlaced();
    DeadBodyInitBootstrap& body = *outcome->body;
    // Like the shipped body, this one has no model builder: it is its own
    // model, which is no error.
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "InstantiatePlayerHelper"));

    const Vector3 at = body.transform()->position();
    EXPECT_FLOAT_EQ(at.x, 12.0f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f) << "snapped onto the floor";
    // The fraction is cut off towards zero: -8.9 becomes -8, where rounding down would give -9.
    // The x value, 12.7 to 12, cannot tell the two apart.
    EXPECT_FLOAT_EQ(at.z, -8.0f);
    EXPECT_EQ(ContentsOf(*body.RecoveryItems()),
              (Contents{{ItemIds::Tier1Helmet, 1}, {ItemIds::Apple, 6}}));
    EXPECT_FALSE(body.RecoveryItems()->AcceptItems());
    EXPECT_EQ(body.RecoveryItems()->InventoryType(), InventoryTypes::Chest);
    EXPECT_EQ(ContentsOf(*body.Equipment()), (Contents{{ItemIds::Tier1Helmet, 1}}));

    auto* lootable = body.GetComponent<LootableInventory>();
    // Compares addresses: the body must expose the component's own inventory, since looting a
    // separate copy would never reach the body's change handler.
    ASSERT_EQ(body.RecoveryItems(), &lootable->m_inventory);
    auto* owner = GameObject::Create("Owner")->AddComponent<ContextualActionUser>();
    owner->Initialize(std::string("player-1"));
    auto* stranger = GameObject::Create("Stranger")->AddComponent<ContextualActionUser>();
    stranger->Initialize(std::string("player-2"));
    EXPECT_TRUE(lootable->CanBeInteracted(owner));
    EXPECT_FALSE(lootable->CanBeInteracted(stranger));
    EXPECT_TRUE(lootable->CanBeInteracted(nullptr))
        << "asked without a user (the loot panel), the body is lootable; every interaction names "
           "its user";
}

TEST_F(DeadBodyTest, LootingUndressesTheBodyAndKeepsTheRecordInStep) {
    Die({5.0f, 0.0f, 5.0f});
    const auto outcome = CreatePlaced();
    DeadBodyInitBootstrap& body = *outcome->body;

    Take(body, ItemIds::Apple, 3);  // one of two identical stacks
    EXPECT_EQ(ContentsOf(Record().RecoveryItems()),
              (Contents{{ItemIds::Tier1Helmet, 1}, {ItemIds::Apple, 3}}));
    EXPECT_EQ(ContentsOf(*body.Equipment()), (Contents{{ItemIds::Tier1Helmet, 1}}));

    Take(body, ItemIds::Tier1Helmet, 1);
    EXPECT_TRUE(body.Equipment()->IsEmpty()) << "the helmet leaves the body's model at once";
    EXPECT_TRUE(ContentsOf(Record().Equipment()).empty()) << "and the record's equipment";
    EXPECT_EQ(ContentsOf(Record().RecoveryItems()), (Contents{{ItemIds::Apple, 3}}));
    // The death was recorded as "M_1", so this also shows that the record's own mission query
    // ignores case. The helmet is gone, but three apples keep the record alive.
    EXPECT_TRUE(Record().ThereIsDeadBodyInMission("m_1"));
    EXPECT_FALSE(body.IsEmpty());
}

TEST_F(DeadBodyTest, TheEmptiedBodyClearsTheRecordAndGoesWithinASecond) {
    Die({5.0f, 0.0f, 5.0f});
    const auto outcome = CreatePlaced();
    // A Ref turns false once its object is destroyed, which the final wait relies on; the raw
    // pointer in the outcome would dangle.
    platform::Ref<DeadBodyInitBootstrap> body = outcome->body;

    Frames(100);
    ASSERT_TRUE(body) << "a body with items stays";
    Take(*body, ItemIds::Apple, 3);
    Take(*body, ItemIds::Apple, 3);
    Take(*body, ItemIds::Tier1Helmet, 1);
    EXPECT_TRUE(body->IsEmpty());
    EXPECT_FALSE(Record().ThereIsDeadBody());
    EXPECT_TRUE(Record().MissionId().empty());
    // 60 steps of 0.02 s make 1.2 s, just over the 1 s between two recycle checks, so one check is
    // sure to fall within the wait.
    EXPECT_TRUE(platform::Engine::RunUntil([&] { return !body; }, 60, 0.02f))
        << "no player is near: the body goes at the next check";
}

TEST_F(DeadBodyTest, APlacementThatFailsFallsBackToTheSafeSpawnPoint) {
    struct Case {
        const char* name;
        Vector3 death;
        bool obstacle;
        bool safePoint;
        Vector3 expected;
        LogType logType;
        const char* log;
    };
    // The safe point is created 2 m up but expected at height 0, so the fallback has to end on the
    // floor as well. With no safe point the body stays at the place of death, and the creation
    // still counts as a success.
    const Case cases[] = {
        {"outside the grid",
         {-100.0f, 0.0f, 0.0f},
         false,
         true,
         {3.0f, 0.0f, 4.0f},
         LogType::Warning,
         "can't be placed outside the grid"},
        {"on an obstacle",
         {10.0f, 0.0f, 10.0f},
         true,
         true,
         {3.0f, 0.0f, 4.0f},
         LogType::Warning,
         "because it hits a physic object: Crate."},
        {"no safe point",
         {10.0f, 0.0f, 10.0f},
         true,
         false,
         {10.0f, 0.0f, 10.0f},
         LogType::Error,
         "There isn't a gameObject with the tag: DeadBodySafeSpawnPoint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* crate = c.obstacle ? Obstacle(c.death) : nullptr;
        platform::GameObject* point = c.safePoint ? SafeSpawnPoint({3.0f, 2.0f, 4.0f}) : nullptr;
        Frames(1);
        LogCapture log;
        Die(c.death);
        const auto outcome = CreatePlaced();
        ASSERT_NE(outcome->body, nullptr);
        const Vector3 at = outcome->body->transform()->position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
        EXPECT_TRUE(log.Contains(c.logType, c.log));
        // All cases share one scene. A safe point left over from the second case would be found in
        // the third, which needs a scene without one.
        platform::Object::DestroyImmediate(outcome->body->gameObject());
        if (crate != nullptr)
            platform::Object::DestroyImmediate(crate);
        if (point != nullptr)
            platform::Object::DestroyImmediate(point);
    }
}

TEST_F(DeadBodyTest, ABodyThatCannotBeMadeIsReportedOnceWithItsReason) {
    struct Case {
        const char* name;
        const char* itemTemplate;  // null: no DeadBodyMale item
        bool withItems;
        const char* log;
    };
    const Case cases[] = {
        {"no body item", nullptr, true, "[ERROR] Item DeadBodyMale not found in the ItemDatabase"},
        {"no items", "templates/DeadBody", false,
         "with no items. The operation will be cancelled."},
        {"no body template", "", true, "[ERROR] Can't load and instantiate dead body prefab"},
        {"not a body", "templates/Empty", true,
         "[ERROR] Can't load and instantiate dead body prefab: templates/Empty"},
        {"a model that cannot be built", "templates/DressedBody", true,
         "[ERROR] Error creating player body parts and combining it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyItem item(c.itemTemplate != nullptr ? c.itemTemplate : "");
        if (c.itemTemplate != nullptr)
            m_database->SetItems({&item, &m_helmet, &m_apple});
        else
            m_database->SetItems({&m_helmet, &m_apple});
        m_database->Init();
        Die({5.0f, 0.0f, 5.0f});
        // Clearing the record after the death leaves nothing to loot, while the item and its
        // template remain valid, so the missing items are the only cause of failure.
        if (!c.withItems)
            Record().ClearDeadBody();
        LogCapture log;
        const auto outcome = Create();
        // Each cause must end in a single report of failure, whether it is found before a body
        // exists or, as with the model builder, during the body's initialisation.
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->success);
        EXPECT_TRUE(log.Contains(LogType::Error, c.log));
    }
}

TEST_F(DeadBodyTest, TheSceneLoadingPlacesOnlyTheBodyOfItsOwnMission) {
    MissionConfig mission;
    mission.m_missionId = "M_1";
    Die({5.0f, 0.0f, 5.0f}, "m_1");
    EXPECT_FALSE(DeadBodyInitBootstrap::LiesInActiveScene(Record())) << "no level, no city";
    auto* level = GameObject::Create("Level")->AddComponent<LevelInitBootstrap>();
    level->SetupContext(&mission, nullptr, false, true);
    // The two comparisons differ on purpose in this check: the record's query accepts "m_1" for
    // "M_1", while LiesInActiveScene does not.
    EXPECT_TRUE(Record().ThereIsDeadBodyInMission("M_1"));
    EXPECT_FALSE(DeadBodyInitBootstrap::LiesInActiveScene(Record()))
        << "the scene loading compares the ids exactly";
    Record().SetMissionId("M_1");
    EXPECT_TRUE(DeadBodyInitBootstrap::LiesInActiveScene(Record()));
    // The level of M_1 is still running here, so only the move to the city can turn the answer
    // from true to false.
    Record().RecoverInCity();
    EXPECT_FALSE(DeadBodyInitBootstrap::LiesInActiveScene(Record()))
        << "a body waiting in the city is not in a level";
}

}  // namespace
}  // namespace game
