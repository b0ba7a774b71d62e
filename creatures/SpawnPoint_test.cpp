#include "creatures/BaseSpawnPoint.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <string>
#include <vector>

#include "creatures/CreaturePlayTesting.h"
#include "creatures/SpawnItemPackSO.h"
#include "creatures/SpawnPointsArea.h"
#include "creatures/SpawnTestSupport.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "player/Survivor.h"
#include "realtime/MatchEntityData.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Vector3;

Vector3 CellCentre(int i, int j) {
    return {-26.0f + 2.0f * static_cast<float>(i), 0.0f, -26.0f + 2.0f * static_cast<float>(j)};
}

// A kind that does what every kind does on a trigger: nothing when used up
// or in use or with nobody near; else it adopts the networked object under
// its local id or creates one.
class TestSpawnPoint : public BaseSpawnPoint {
public:
    void SpawnPointTriggered(const Survivors& nearSurvivors, LevelConfigData* levelData) override {
        triggers.push_back(nearSurvivors.size());
        if (IsConsumed(levelData) || InUse() || nearSurvivors.empty())
            return;
        if (GameObject* networked = FindNetworkedObject()) {
            made = networked;
            ++adopted;
            return;
        }
        made = GameObject::Create(GetLocalId());
        ++created;
    }
    bool IsConsumed(LevelConfigData* levelData) override {
        MatchEntityData record;
        return GetSavedEntityData(levelData, record) && record.health <= 0.0f;
    }
    bool InUse() const override { return made && made->activeInHierarchy(); }
    bool IsCompatibleWithItem(const GameItemSO*) const override { return true; }
    void DisableSpawnPoint() override {
        ++disabled;
        BaseSpawnPoint::DisableSpawnPoint();
        if (made)
            made->SetActive(false);
    }

    std::vector<size_t> triggers;
    platform::Ref<GameObject> made;
    int created = 0;
    int adopted = 0;
    int disabled = 0;
};

class SpawnPointTest : public testing::SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpSpawning({
            {"Wood1Log", "Wood1Log", "Resources", &m_log},
            {"Horde", "HordeZombieMale0", "SpecialZombies", &m_horde},
            {"Walker", "ZombieMale0", "CommonZombies", &m_walker},
            {"Runner", "ZombieMale1", "CommonZombies", &m_runner},
        }));
        m_level.SetRandomSeed(20);
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        SpawnTest::TearDown();
    }

    TestSpawnPoint* MakePoint(Vector3 at, const GameItemSO* item, const char* name = "Point") {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        object->transform()->SetPosition(at);
        auto* point = object->AddComponent<TestSpawnPoint>();
        point->SetType(EntityType::SpawnPoint);
        point->SetItemToSpawn(item);
        object->SetActive(true);
        Frames(1);
        return point;
    }

    // A survivor whose near zone covers the cells within 8 of its own.
    GridEntity* MakeSurvivor(Vector3 at, const char* name = "Survivor") {
        return testing::CreateNearZoneSurvivor(*m_grid, at, name);
    }

    void MoveTo(GridEntity* entity, Vector3 at) {
        entity->transform()->SetPosition(at);
        entity->CheckGridPosition();
        Frames(1);
    }

    void Init(BaseSpawnPoint* point, int index) {
        point->Initialize(index, &m_mission, nullptr, &m_level);
    }

    LevelConfigData m_level;
    const SpawnItemSO* m_log = nullptr;
    const SpawnItemSO* m_horde = nullptr;
    const SpawnItemSO* m_walker = nullptr;
    const SpawnItemSO* m_runner = nullptr;
};

TEST_F(SpawnPointTest, IdentityComesFromTheItemAndTheIndex) {
    const struct {
        const SpawnItemSO* item;
        int index;
        int fixedSeed;
        const char* localId;
        int seed;
        const char* name;
    } cases[] = {
        {m_log, 12, 100, "WL12", 132, "Wood1Log WL12 Index: 12 Seed: 132"},
        {m_horde, 3, 100, "HZM3", 123, "Horde HZM3 Index: 3 Seed: 123"},
        // The seed wraps as a 32-bit integer.
        {m_horde, 1, INT_MAX - 20, "HZM1", INT_MIN, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localId);
        TestSpawnPoint* point = MakePoint(CellCentre(40, 40), c.item);
        EXPECT_EQ(point->GetLocalId(), "");
        m_mission.m_fixedSeed = c.fixedSeed;
        Init(point, c.index);
        ASSERT_TRUE(point->IsInitialized());
        EXPECT_EQ(point->GetLocalId(), c.localId);
        EXPECT_EQ(point->SpawnPointSeed(), c.seed);
        EXPECT_EQ(point->Index(), c.index);
        if (c.name != nullptr) {
            EXPECT_EQ(point->gameObject()->name(), c.name);
        }
    }

    // The area's name joins the object's name.
    auto* area = platform::GameObject::Create("Area")->AddComponent<SpawnPointsArea>();
    area->SetAreaName("North");
    TestSpawnPoint* inArea = MakePoint(CellCentre(40, 40), m_log);
    inArea->SetArea(area);
    m_mission.m_fixedSeed = 0;
    Init(inArea, 2);
    EXPECT_EQ(inArea->gameObject()->name(), "Wood1Log North  WL2 Index: 2 Seed: 22");
}

TEST_F(SpawnPointTest, InitializeRefusesWithALogLineAndKeepsThePointAsItWas) {
    TestSpawnPoint* point = MakePoint(CellCentre(40, 40), m_log);
    Init(point, 4);
    LogCapture log;
    m_level.SetRandomSeed(999);
    Init(point, 7);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Spawn point: Wood1Log WL4 Index: 4 "
                             "Seed: 124 can't be initialized twice."));
    EXPECT_EQ(point->Index(), 4);
    EXPECT_EQ(point->SpawnPointSeed(), 124);
    EXPECT_EQ(point->GetLocalId(), "WL4");

    TestSpawnPoint* noItem = MakePoint(CellCentre(40, 40), nullptr, "Empty");
    Init(noItem, 1);
    EXPECT_FALSE(noItem->IsInitialized());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] Item to spawn isn't set in Spawn Point: Empty. Can't be "
                             "initialized. You should call SetupItemToSpawn before initializing "
                             "the spawn points."));

    TestSpawnPoint* noArea = MakePoint(CellCentre(40, 40), m_log, "Lost");
    nlohmann::json node = {{"m_useAreaData", true}};
    platform::ContentErrors errors;
    platform::JsonReader reader(node, "point", "", errors);
    noArea->Deserialize(reader);
    ASSERT_TRUE(reader.Finish());
    Init(noArea, 1);
    EXPECT_FALSE(noArea->IsInitialized());
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] The spawn point: Lost has UseAreaData to true, but it "
                             "doesn't belongs to an area. This isn't supported, toggle off "
                             "UseAreaData."));
    EXPECT_EQ(noArea->GetLocalId(), "");
}

TEST_F(SpawnPointTest, FirstSurvivorNearCreatesOnceAndLeavingKeepsTheObject) {
    TestSpawnPoint* point = MakePoint(CellCentre(20, 10), m_horde);
    Init(point, 3);
    point->CheckTriggerWithPlayer();
    EXPECT_EQ(point->created, 0);

    GridEntity* first = MakeSurvivor(CellCentre(2, 10), "Ann");
    GridEntity* second = MakeSurvivor(CellCentre(2, 10), "Bob");
    MoveTo(first, CellCentre(12, 10));
    EXPECT_EQ(point->created, 1);
    ASSERT_TRUE(point->made);
    EXPECT_EQ(point->made->name(), "HZM3");
    MoveTo(second, CellCentre(13, 10));
    // Ann moving within the zone changes nothing.
    MoveTo(first, CellCentre(14, 10));
    EXPECT_EQ(point->triggers, (std::vector<size_t>{0, 1, 2}));

    // An exit that leaves Bob near triggers with him alone; leaving never
    // removes what was created, and coming back does not create again.
    MoveTo(first, CellCentre(2, 10));
    MoveTo(second, CellCentre(2, 10));
    EXPECT_EQ(point->triggers, (std::vector<size_t>{0, 1, 2, 1, 0}));
    EXPECT_TRUE(point->made);
    MoveTo(first, CellCentre(12, 10));
    EXPECT_EQ(point->created, 1);

    // Once its object was recycled, the next survivor near makes it anew.
    point->made->SetActive(false);
    MoveTo(second, CellCentre(12, 10));
    EXPECT_EQ(point->created, 2);
}

TEST_F(SpawnPointTest, SurvivorNearBeforeInitializeIsRecordedAndSpawnedByTheCheck) {
    MakeSurvivor(CellCentre(12, 10), "Ann");
    LogCapture log;
    TestSpawnPoint* point = MakePoint(CellCentre(20, 10), m_horde);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Player Ann entered in the spawn point: "
                             "Point Parent:  but the spawn point isn't "
                             "initialized."));
    EXPECT_EQ(point->NearSurvivors().size(), 1u);
    Init(point, 3);
    EXPECT_EQ(point->created, 0);
    point->CheckTriggerWithPlayer();
    EXPECT_EQ(point->created, 1);
}

TEST_F(SpawnPointTest, LiveNetworkedObjectIsAdoptedAndUsedUpStateIsRead) {
    GameObject* networked = GameObject::Create("Remote zombie");
    ASSERT_TRUE(networked->AddComponent<ServerEntity>()->RegisterInClient("HZM3"));
    TestSpawnPoint* adopting = MakePoint(CellCentre(20, 10), m_horde);
    Init(adopting, 3);

    MatchEntityData killed;
    killed.localId = "WL5";
    killed.type = ItemIds::Wood1Log;
    killed.health = 0.0f;
    m_level.CreateOrUpdateEntity(killed);
    TestSpawnPoint* consumed = MakePoint(CellCentre(20, 10), m_log);
    Init(consumed, 5);
    TestSpawnPoint* fresh = MakePoint(CellCentre(20, 10), m_log);
    Init(fresh, 6);

    MakeSurvivor(CellCentre(12, 10));
    EXPECT_EQ(adopting->adopted, 1);
    EXPECT_EQ(adopting->created, 0);
    EXPECT_EQ(adopting->made.Get(), networked);
    EXPECT_TRUE(consumed->IsConsumed(&m_level));
    EXPECT_EQ(consumed->created, 0);
    EXPECT_FALSE(fresh->IsConsumed(&m_level));
    EXPECT_EQ(fresh->created, 1);
}

TEST_F(SpawnPointTest, SeededPointsRepeatTheirYawAndItemChoice) {
    const SpawnItemPackSO zombies({SpawnItemPackSO::SpawnItemWeightedData(m_walker),
                                   SpawnItemPackSO::SpawnItemWeightedData(m_runner)});
    struct Run {
        float yaw;
        float next;
        std::vector<const GameItemSO*> items;
    };
    auto run = [&](int seed) {
        Run result;
        TestSpawnPoint* point = MakePoint(CellCentre(40, 40), m_horde);
        point->transform()->SetRotation(platform::Quaternion::Euler(10.0f, 0.0f, 0.0f));
        point->SetRandomRotation(true);
        Init(point, 3);
        const platform::Quaternion rotation = point->GetRotation();
        result.yaw = rotation.eulerAngles().y;
        EXPECT_NEAR(rotation.eulerAngles().x, 10.0f, 1e-3f);
        result.next = platform::Random::value();

        platform::Random::InitState(seed);
        for (int i = 0; i < 4; ++i) {
            TestSpawnPoint* chooser = MakePoint(CellCentre(40, 40), nullptr);
            chooser->SpawnItems() = SerializableSpawnItems(
                {ItemWeightData(&zombies, 1.0f), ItemWeightData(m_horde, 1.0f, 1.0f)});
            EXPECT_TRUE(chooser->SelectItemToSpawn(platform::Random::value(), {}, {}));
            result.items.push_back(chooser->ItemToSpawn());
        }
        return result;
    };
    const Run a = run(7);
    const Run b = run(7);
    EXPECT_FLOAT_EQ(a.yaw, b.yaw);
    EXPECT_GE(a.yaw, 0.0f);
    EXPECT_LE(a.yaw, 360.0f);
    EXPECT_EQ(a.items, b.items);

    // The stream goes on from the point's seed.
    platform::Random::InitState(123);
    platform::Random::Range(0.0f, 360.0f);
    EXPECT_FLOAT_EQ(a.next, platform::Random::value());

    TestSpawnPoint* still = MakePoint(CellCentre(40, 40), m_horde);
    still->transform()->SetRotation(platform::Quaternion::Euler(0.0f, 45.0f, 0.0f));
    Init(still, 3);
    EXPECT_NEAR(still->GetRotation().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(SpawnPointTest, ItemChoiceKeepsASetItemAndDisablesAnExhaustedPoint) {
    TestSpawnPoint* chosen = MakePoint(CellCentre(40, 40), m_log);
    EXPECT_TRUE(chosen->SelectItemToSpawn(0.5f, {}, {}));
    EXPECT_EQ(chosen->ItemToSpawn(), m_log);

    TestSpawnPoint* exhausted = MakePoint(CellCentre(40, 40), nullptr);
    const SpawnItemPackSO zombies({SpawnItemPackSO::SpawnItemWeightedData(m_walker)});
    exhausted->SpawnItems() = SerializableSpawnItems({ItemWeightData(&zombies, 1.0f)});
    const std::vector<LevelConfigAsset::CategoryLimit> limits = {
        LevelConfigAsset::CategoryLimit(ItemCategories::CommonZombies, true, 1, 1)};
    EXPECT_FALSE(exhausted->SelectItemToSpawn(0.5f, limits, {}));
    EXPECT_EQ(exhausted->disabled, 1);
    EXPECT_FALSE(exhausted->gameObject()->activeSelf());
}

TEST_F(SpawnPointTest, DeactivatingAPointInUseRecyclesItsObjectExceptWhileQuitting) {
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quitting" : "playing");
        TestSpawnPoint* point = MakePoint(CellCentre(20, 10), m_horde);
        Init(point, 3);
        GridEntity* survivor = MakeSurvivor(CellCentre(12, 10));
        ASSERT_TRUE(point->InUse());
        if (quitting)
            point->OnApplicationQuit();
        point->gameObject()->SetActive(false);
        EXPECT_EQ(point->disabled, quitting ? 0 : 1);
        EXPECT_EQ(point->InUse(), quitting);
        GameObject::Destroy(survivor->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace game
