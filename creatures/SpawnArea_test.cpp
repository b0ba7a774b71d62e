// Spawn areas and the seeded choice of a level's spawn points: placed points
// and area rolls drawn from one stream, free-space rules for new points, the
// level's limits and the area modifiers.
#include "creatures/SpawnPointsArea.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "creatures/AreaSpawnPointModifier.h"
#include "creatures/LootSpawnPoint.h"
#include "creatures/NPCSpawnPoint.h"
#include "creatures/OutlineSpline.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "creatures/SpawnTestSupport.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "world_map/MissionConfig.h"
#include "world_map/WorldMapConnection.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Vector3;

// A square outline (as cubic segments) with its centre at c and half side h.
std::vector<Vector3> Square(Vector3 c, float h) {
    const std::vector<Vector3> corners = {
        {c.x - h, 0, c.z - h}, {c.x + h, 0, c.z - h}, {c.x + h, 0, c.z + h}, {c.x - h, 0, c.z + h}};
    std::vector<Vector3> points;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 a = corners[i];
        const Vector3 b = corners[(i + 1) % corners.size()];
        points.push_back(a);
        points.push_back(a + (b - a) * (1.0f / 3.0f));
        points.push_back(a + (b - a) * (2.0f / 3.0f));
    }
    points.push_back(corners.front());
    return points;
}

template <class T>
void Read(T& target, const std::string& json) {
    const nlohmann::json node = nlohmann::json::parse(json);
    platform::ContentErrors errors;
    platform::JsonReader reader(node, "test", "", errors);
    target.Deserialize(reader);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

using Choice = std::tuple<std::string, float, float, std::string>;

class SpawnAreaTest : public testing::SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpSpawning({
            {"Walker", "ZombieMale0", "CommonZombies", &m_walker},
            {"Runner", "ZombieMale1", "CommonZombies", &m_runner},
            {"Log", "Wood1Log", "Resources", &m_logItem},
            {"Nothing", "Nothing", "None", &m_nothing},
        }));
        m_levelData.SetRandomSeed(7);
        Frames(1);
    }

    NPCSpawnPoint* Placed(GameObject* parent, Vector3 at, const SpawnItemSO* item) {
        GameObject* object = GameObject::Create("Placed " + std::to_string(m_placedCount++));
        object->transform()->SetParent(parent->transform(), true);
        object->transform()->SetPosition(at);
        auto* point = object->AddComponent<NPCSpawnPoint>();
        point->SetType(EntityType::SpawnPoint);
        point->SetItemToSpawn(item);
        return point;
    }

    SpawnPointsArea* Area(GameObject* parent, const std::string& name, Vector3 centre, float half,
                          int minQuantity, int maxQuantity, std::vector<ItemWeightData> items) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform(), true);
        auto* outline = object->AddComponent<OutlineSpline>();
        EXPECT_TRUE(outline->SetPoints(Square(centre, half)));
        outline->SetLoop(true);
        auto* area = object->AddComponent<SpawnPointsArea>();
        area->SetAreaName(name);
        area->SetQuantity(minQuantity, maxQuantity);
        area->SpawnItems() = SerializableSpawnItems(std::move(items));
        return area;
    }

    // A level of 6 placed points and one area of 3 to 5 rolls.
    GameObject* BuildLevel(LevelConfigAsset& config) {
        GameObject* level = GameObject::Create("LevelObject");
        for (int i = 0; i < 6; ++i)
            Placed(level, {-20.0f + 3.0f * static_cast<float>(i), 0, -20},
                   i % 2 ? m_walker : m_runner);
        Area(level, "Yard", {10, 0, 10}, 8, 3, 6,
             {ItemWeightData(m_walker, 1.0f), ItemWeightData(m_runner, 2.0f)});
        config = LevelConfigAsset();
        SetAreas(config, {"Yard"});
        return level;
    }

    static void SetAreas(LevelConfigAsset& config, const std::vector<std::string>& names) {
        std::string json = R"({"m_levelAreas": [)";
        for (size_t i = 0; i < names.size(); ++i)
            json += (i ? "," : "") + std::string(R"({"m_areaName": ")") + names[i] + "\"}";
        json += "]}";
        Read(config, json);
    }

    std::vector<BaseSpawnPoint*> Choose(LevelConfigAsset& config, GameObject* level) {
        GameObject* generatorObject = GameObject::Create("Generator");
        auto* generator = generatorObject->AddComponent<RandomSpawnPointGenerator>();
        return generator->SetupAndCreateLevelSpawnPoints(&m_mission, &config, &m_levelData,
                                                         {level});
    }

    static std::vector<Choice> Describe(const std::vector<BaseSpawnPoint*>& points) {
        std::vector<Choice> out;
        for (BaseSpawnPoint* point : points) {
            const Vector3 p = point->transform()->position();
            out.emplace_back(point->gameObject()->name(), p.x, p.z,
                             point->ItemToSpawn() ? point->ItemToSpawn()->name() : "");
        }
        return out;
    }

    std::vector<Choice> RunOnce(int levelSeed) {
        m_levelData.SetRandomSeed(levelSeed);
        LevelConfigAsset config;
        GameObject* level = BuildLevel(config);
        const std::vector<Choice> choice = Describe(Choose(config, level));
        GameObject::DestroyImmediate(level);
        return choice;
    }

    LevelConfigData m_levelData;
    int m_placedCount = 0;
    const SpawnItemSO* m_walker = nullptr;
    const SpawnItemSO* m_runner = nullptr;
    const SpawnItemSO* m_logItem = nullptr;
    const SpawnItemSO* m_nothing = nullptr;
};

TEST_F(SpawnAreaTest, OneSeedGivesOnePlacementAndTheRandomStateIsKept) {
    platform::Random::InitState(4242);
    const auto before = platform::Random::state();
    m_placedCount = 0;
    const std::vector<Choice> first = RunOnce(7);
    EXPECT_EQ(platform::Random::state(), before);
    m_placedCount = 0;
    const std::vector<Choice> again = RunOnce(7);
    m_placedCount = 0;
    const std::vector<Choice> other = RunOnce(8);

    // Every placed point and the area's 3 to 5 rolls.
    ASSERT_GE(first.size(), 6u + 3u);
    ASSERT_LE(first.size(), 6u + 5u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    int areaPoints = 0;
    for (const auto& [name, x, z, item] : first) {
        if (name.rfind("Spawn Point - ", 0) != 0)
            continue;
        ++areaPoints;
        EXPECT_TRUE(item == "Walker" || item == "Runner") << item;
        EXPECT_LE(std::abs(x - 10.0f), 9.0f);
        EXPECT_LE(std::abs(z - 10.0f), 9.0f);
    }
    EXPECT_GE(areaPoints, 3);
}

TEST_F(SpawnAreaTest, RollsComeFromTheAreaRangeWithTheMaximumExcluded) {
    GameObject* level = GameObject::Create("LevelObject");
    const struct {
        int min, max;
        std::set<int> allowed;
    } cases[] = {{3, 3, {3}}, {2, 5, {2, 3, 4}}, {0, 1, {0}}};
    for (const auto& c : cases) {
        SpawnPointsArea* area =
            Area(level, "A", {0, 0, 0}, 4, c.min, c.max, {ItemWeightData(m_walker, 1.0f)});
        std::set<int> seen;
        for (int seed = 0; seed < 40; ++seed) {
            std::vector<BaseSpawnPoint*> guaranteed;
            const int rolls = area->InitializeArea(seed, guaranteed);
            EXPECT_TRUE(c.allowed.contains(rolls)) << c.min << "-" << c.max << ": " << rolls;
            seen.insert(rolls);
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(SpawnAreaTest, LevelsWithoutAreasOrWithoutPlacedPointsDrawFromWhatTheyHave) {
    // No area: every placed point, none twice.
    GameObject* level = GameObject::Create("LevelObject");
    for (int i = 0; i < 5; ++i)
        Placed(level, {-20.0f + 3.0f * static_cast<float>(i), 0, -20}, m_walker);
    LevelConfigAsset config;
    std::vector<BaseSpawnPoint*> chosen = Choose(config, level);
    EXPECT_EQ(chosen.size(), 5u);
    EXPECT_EQ(std::set<BaseSpawnPoint*>(chosen.begin(), chosen.end()).size(), 5u);

    // Only an area: its rolls, all new points.
    GameObject* areaLevel = GameObject::Create("AreaLevel");
    Area(areaLevel, "Field", {10, 0, 10}, 8, 4, 4, {ItemWeightData(m_walker, 1.0f)});
    LevelConfigAsset areaConfig;
    SetAreas(areaConfig, {"Field"});
    chosen = Choose(areaConfig, areaLevel);
    ASSERT_EQ(chosen.size(), 4u);
    for (BaseSpawnPoint* point : chosen) {
        EXPECT_NE(dynamic_cast<NPCSpawnPoint*>(point), nullptr);
        EXPECT_EQ(point->Area()->AreaName(), "Field");
        EXPECT_TRUE(point->RandomRotation());
    }

    // An area the configuration names but the level lacks is logged and skipped.
    LogCapture log;
    SetAreas(areaConfig, {"Missing"});
    EXPECT_TRUE(Choose(areaConfig, areaLevel).empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Null area in level config: "));
}

TEST_F(SpawnAreaTest, NothingUsesARollAndSpawnsNothing) {
    // Without an outline the area can only use its placed candidates.
    GameObject* level = GameObject::Create("LevelObject");
    GameObject* areaObject = GameObject::Create("Empty");
    areaObject->transform()->SetParent(level->transform(), true);
    auto* area = areaObject->AddComponent<SpawnPointsArea>();
    area->SetAreaName("Empty");
    area->SetQuantity(2, 2);
    area->SpawnItems() = SerializableSpawnItems({ItemWeightData(m_nothing, 1.0f)});
    std::vector<NPCSpawnPoint*> candidates;
    for (int i = 0; i < 3; ++i) {
        candidates.push_back(Placed(areaObject, {2.0f * static_cast<float>(i), 0, 0}, nullptr));
        Read(*candidates.back(), R"({"m_useAreaData": true})");
    }
    LevelConfigAsset config;
    SetAreas(config, {"Empty"});
    EXPECT_TRUE(Choose(config, level).empty());
    EXPECT_EQ(area->DoneRolls(), 2);
    // Two rolls used up on Nothing, the third candidate disabled once the
    // area had no rolls left: none of them spawns.
    for (NPCSpawnPoint* point : candidates)
        EXPECT_FALSE(point->gameObject()->activeSelf());
}

TEST_F(SpawnAreaTest, ManualCandidatesAreUsedOrDroppedAsTheirItemsAllow) {
    GameObject* level = GameObject::Create("LevelObject");
    SpawnPointsArea* area = Area(level, "Camp", {0, 0, 0}, 8, 1, 1, {});
    // Already holds an item: dropped from the candidates, neither used nor disabled.
    NPCSpawnPoint* taken = Placed(area->gameObject(), {1, 0, 1}, m_walker);
    std::vector<BaseSpawnPoint*> guaranteed;
    area->InitializeArea(1, guaranteed);
    EXPECT_EQ(area->RandomManuallyPlacedSpawnPoint(0.3f, {}, {}), nullptr);
    EXPECT_TRUE(taken->gameObject()->activeSelf());
    EXPECT_FALSE(area->CanSpawnUsingManuallyPlacedSpawnPoint());

    // Area data with an item the point cannot spawn: a warning, dropped, not disabled.
    SpawnPointsArea* mixed =
        Area(level, "Mixed", {0, 0, 0}, 8, 1, 1, {ItemWeightData(m_logItem, 1.0f)});
    NPCSpawnPoint* npc = Placed(mixed->gameObject(), {2, 0, 2}, nullptr);
    Read(*npc, R"({"m_useAreaData": true})");
    mixed->InitializeArea(1, guaranteed);
    LogCapture log;
    EXPECT_EQ(mixed->RandomManuallyPlacedSpawnPoint(0.3f, {}, {}), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "isn't compatible with the randomly selected"));
    EXPECT_TRUE(npc->gameObject()->activeSelf());
    EXPECT_EQ(npc->ItemToSpawn(), nullptr);
}

TEST_F(SpawnAreaTest, HostileCreaturesKeepAwayFromExitsAndGatherSourcesNeedNot) {
    GameObject* managers = GameObject::Create("Connections");
    auto* connections = managers->AddComponent<SceneConnectionManager>();
    GameObject* exit = GameObject::Create("Exit");
    auto* connection = exit->AddComponent<WorldMapConnection>();
    GameObject* safe = GameObject::Create("Safe");
    safe->transform()->SetPosition({0, 0, 0});
    connection->SetSafePoint(safe->transform());
    connections->AddConnection(connection);
    Frames(1);

    GameObject* level = GameObject::Create("LevelObject");
    SpawnPointsArea* area =
        Area(level, "Gate", {0, 0, 0}, 7, 1, 1, {ItemWeightData(m_walker, 1.0f)});
    std::vector<BaseSpawnPoint*> guaranteed;
    area->InitializeArea(1, guaranteed);
    platform::Random::InitState(3);
    bool gatherNear = false;
    for (int i = 0; i < 30; ++i) {
        Vector3 p;
        if (area->SearchFreeSpaceInArea(~0, ItemCategories::CommonZombies, p)) {
            EXPECT_GE(std::hypot(p.x, p.z), SpawnPointsArea::SCENE_CONNECTION_AVOID_RADIUS);
        }
        if (area->SearchFreeSpaceInArea(~0, ItemCategories::Resources, p) &&
            std::hypot(p.x, p.z) < SpawnPointsArea::SCENE_CONNECTION_AVOID_RADIUS)
            gatherNear = true;
    }
    EXPECT_TRUE(gatherNear);

    // Without an outline the area gives up at once.
    auto* bare = GameObject::Create("Bare")->AddComponent<SpawnPointsArea>();
    LogCapture log;
    Vector3 p;
    EXPECT_FALSE(bare->SearchFreeSpaceInArea(~0, ItemCategories::Resources, p));
    EXPECT_TRUE(bare->NoFreeSpace());
    EXPECT_TRUE(log.Contains(LogType::Error, "doesn't have a spline"));
}

TEST_F(SpawnAreaTest, AReachedCategoryLimitIsAvoidedAndDisablesPointsThatOnlyHadIt) {
    GameObject* level = GameObject::Create("LevelObject");
    for (int i = 0; i < 4; ++i)
        Placed(level, {-20.0f + 3.0f * static_cast<float>(i), 0, -20}, nullptr)->SpawnItems() =
            SerializableSpawnItems({ItemWeightData(m_walker, 1.0f)});
    LevelConfigAsset config;
    Read(config, R"({"m_categoriesLimits": [{"m_category": "CommonZombies",
        "m_applyLimit": true, "m_maxQuantity": 2}]})");
    const std::vector<BaseSpawnPoint*> chosen = Choose(config, level);
    EXPECT_EQ(chosen.size(), 2u);
    int disabled = 0;
    for (NPCSpawnPoint* point : level->GetComponentsInChildren<NPCSpawnPoint>(true))
        disabled += point->gameObject()->activeSelf() ? 0 : 1;
    EXPECT_EQ(disabled, 2);
    EXPECT_EQ(config.CategoriesLimits()[0].Count(), 2);
}

TEST_F(SpawnAreaTest, ModifiersOfAnAreaAdjustItsPointsOnePerId) {
    // The modifiers are there when the area wakes, as in a level template.
    GameObject* areaObject = GameObject::Create("Store");
    auto* loot = areaObject->AddComponent<LootSpawnPointAreaModifier>();
    auto* npcModifier = areaObject->AddComponent<NpcAreaSpawnPointModifier>();
    npcModifier->NpcSpawnPointOptionsRecord().SetWander(0.75f);
    GameObject* child = GameObject::Create("Second");
    child->transform()->SetParent(areaObject->transform(), true);
    child->AddComponent<LootSpawnPointAreaModifier>();
    LogCapture log;
    auto* area = areaObject->AddComponent<SpawnPointsArea>();

    auto makeLoot = [&](Vector3 at) {
        GameObject* object = GameObject::Create("Crate point");
        object->transform()->SetParent(area->transform(), true);
        object->transform()->SetPosition(at);
        auto* point = object->AddComponent<LootSpawnPoint>();
        point->SetType(EntityType::SpawnPoint);
        return point;
    };
    LootSpawnPoint* a = makeLoot({1, 0, 1});
    LootSpawnPoint* b = makeLoot({3, 0, 3});
    NPCSpawnPoint* npc = Placed(area->gameObject(), {5, 0, 5}, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] YOu can't have two modifiers of the same type: "
                             "LootSpawnPointAreaModifier in the area: Store"));
    for (BaseSpawnPoint* point : std::vector<BaseSpawnPoint*>{a, b, npc})
        area->CustomSpawnPointSetup(point);
    EXPECT_EQ(a->Options().SharedLootOptions(), loot->LootOptions().SharedLootOptions());
    EXPECT_EQ(b->Options().SharedLootOptions(), loot->LootOptions().SharedLootOptions());
    EXPECT_FLOAT_EQ(npc->Options().Wander(), 0.75f);
    EXPECT_EQ(npc->Options().SharedAdaptableLevel(),
              npcModifier->NpcSpawnPointOptionsRecord().SharedAdaptableLevel());
    EXPECT_FALSE(loot->CanModifySpawnPoint(nullptr));
    EXPECT_FALSE(loot->CanModifySpawnPoint(npc));
}

// The obstacle check looks at "Default", where the walls are: over ground on
// "Terrain" an area finds room on the ground on both sides of a wall that
// crosses it, never within the check's reach of the wall. Ground on
// "Default" itself touches every check's sphere, so the area finds none.
TEST_F(SpawnAreaTest, AnAreaOverTerrainGroundFindsRoomAwayFromItsWall) {
    constexpr int kTerrain = 15;
    ASSERT_TRUE(platform::LayerMask::SetLayerName(kTerrain, "Terrain"));
    const int floorMask = platform::LayerMask::GetMask("Default", "Terrain");
    struct Case {
        const char* what;
        int groundLayer;
        bool findsRoom;
    };
    for (const Case& c :
         {Case{"ground on Terrain", kTerrain, true}, Case{"ground on Default", 0, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* level = GameObject::Create("LevelObject");
        auto box = [level](const char* name, Vector3 at, Vector3 size, int layer) {
            GameObject* object = GameObject::Create(name);
            object->transform()->SetParent(level->transform(), true);
            object->transform()->SetPosition(at);
            object->SetLayer(layer);
            object->AddComponent<platform::BoxCollider>()->SetSize(size);
        };
        box("Ground", {0, -0.5f, 0}, {40, 1, 40}, c.groundLayer);
        box("Wall", {0, 1.5f, 0}, {0.4f, 3, 20}, 0);
        SpawnPointsArea* area =
            Area(level, "Yard", {0, 0, 0}, 6, 3, 3, {ItemWeightData(m_logItem, 1.0f)});
        Frames(1);
        std::vector<BaseSpawnPoint*> guaranteed;
        area->InitializeArea(1, guaranteed);
        platform::Random::InitState(5);

        LogCapture log;
        bool west = false;
        bool east = false;
        for (int i = 0; i < 20; ++i) {
            Vector3 p;
            const bool found = area->SearchFreeSpaceInArea(floorMask, ItemCategories::Resources, p);
            EXPECT_EQ(found, c.findsRoom);
            if (!found)
                break;
            EXPECT_NEAR(p.y, 0.0f, 1e-3f) << "on the ground, not on the wall";
            // The wall's faces are 0.2 from its middle line.
            EXPECT_GE(std::fabs(p.x) - 0.2f, SpawnPointsArea::OBSTACLE_CHECK_RADIUS - 1e-3f);
            west = west || p.x < 0.0f;
            east = east || p.x > 0.0f;
        }
        EXPECT_EQ(area->NoFreeSpace(), !c.findsRoom);
        EXPECT_EQ(log.Contains(LogType::Warning, "[WARNING] Max attempts: 150"), !c.findsRoom);
        if (c.findsRoom) {
            EXPECT_TRUE(west && east) << "room on both sides of the wall";
        }
        GameObject::DestroyImmediate(level);
        Frames(1);
    }
    platform::LayerMask::SetLayerName(kTerrain, "");
}

}  // namespace
}  // namespace game
