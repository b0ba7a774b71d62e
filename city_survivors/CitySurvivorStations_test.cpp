// City survivors on the city's construction grid: the shipped city survivor
// walks to its station over the grid graph, round the walls the city has
// then, and the bench work places of a city building are marked while the
// bench's crafting task runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "city/CityData.h"
#include "city/CityManager.h"
#include "city/CityTestSupport.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/SurvivorNPCBrain.h"
#include "items/tasks/TaskData.h"
#include "needs/VitalCharger.h"
#include "needs/VitalChargerManager.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesNPCController.h"
#include "platform/math/Random.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/RichAI.h"
#include "platform/physics/Rigidbody.h"
#include "player/SurvivorPlayFixture.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using namespace city_test;
using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

// The player's survivor stands out of the way, east of everything.
const Vector3 kParked(30.5f, 0.0f, 2.5f);
// Where the city survivor starts, south of the fence.
const Vector3 kStart(5.5f, 0.0f, 4.5f);
// The fence stands on the upper sides of row 8: the line z = 9.
constexpr float kFenceLine = 9.0f;

// The city scene's pieces that matter here: the ground, the managers, the
// grid graph the city manager lays over its grid, the city survivor and a
// food table in front of the workshop. The brains move only with a
// navigation mesh in the scene; the city's has nothing walkable (no floor on
// its layer), so every path comes from the grid graph.
constexpr const char* kObjects = R"(
  { "name": "Ground", "layer": 0, "position": [16, -0.5, 16],
    "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "name": "SceneManagers", "components": [
    { "type": "DamageManager" },
    { "type": "ContextualActionManager" },
    { "type": "SoundManager", "m_useHearingSystem": true },
    { "type": "HearingController" },
    { "type": "VisualController", "m_rayCastLayerMask": 1 },
    { "type": "VitalChargerManager" } ] },
  { "name": "Navigation", "components": [
    { "type": "NavigationMesh", "walkableLayers": ["Water"] } ] },
  { "name": "Paths", "components": [ { "type": "GridGraph" } ] },
  { "name": "City", "components": [ { "type": "CityManager" } ] },
  { "template": "CitySurvivor", "layer": 8, "position": [5.5, 0, 4.5] },
  { "name": "Food Table", "position": [5.5, 0, 11.5], "components": [
    { "type": "VitalCharger", "m_vitalType": "Hungry", "m_actionTime": 2,
      "m_additionalAnimationTime": 0.5, "m_vitalIncreaseAfterUse": 50 } ] },)";

class CitySurvivorPathsTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        ServerEntities::ResetAll();
        testing::CopyShippedCreatureContent(Root());
        WriteFile("templates/Survivor Player.json", testing::SeenSurvivorTemplate());
        WriteFile("scenes/Level.json", R"({ "objects": [)" + std::string(kObjects) +
                                           testing::LevelTailWithSurvivorOnItsLayer());
    }
    void TearDown() override {
        m_defs.reset();
        ServerEntities::ResetAll();
        SurvivorPlayTest::TearDown();
    }

    // The level with the player's city shown: the workshop north of a fence
    // on row 8 from x = 2 to 12, open at both ends.
    void PlayCity() {
        platform::Random::InitState(24);
        Play();
        if (HasFatalFailure())
            return;
        body->SetPosition(kParked);
        survivor->transform()->SetPosition(kParked);
        m_defs = std::make_unique<CityDefinitions>();
        m_city = CityManager::Instance();
        ASSERT_NE(m_city, nullptr);
        ASSERT_NE(platform::GridGraph::Active(), nullptr);
        player->CityData().m_buildingData.clear();
        player->CityData().m_cityItemsData.clear();
        m_city->SetCityData(&player->CityData());
        ASSERT_EQ(m_city->PlaceBuilding(*m_defs->workshop, 4, 12, false), PlacementResult::Ok);
        for (int x = 2; x <= 12; ++x)
            PlaceWall(x);
        m_npc = GameObject::Find("CitySurvivor");
        ASSERT_NE(m_npc, nullptr);
        m_station = GameObject::Find("Food Table")->GetComponent<VitalCharger>();
        ASSERT_NE(m_station, nullptr);
        auto* vitals = m_npc->GetComponent<VitalStatesNPCController>();
        ASSERT_NE(vitals, nullptr);
        for (const auto& need : vitals->GetAllVitalStates())
            vitals->RefillValueToVitalState(need->VitalStateType(), 1.0f);
        m_hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
        ASSERT_NE(m_hunger, nullptr);
    }
    void PlaceWall(int x) {
        ASSERT_EQ(m_city->PlaceCityItem(*m_defs->wall, x, 8, Directions::Up, nullptr),
                  PlacementResult::Ok)
            << x;
    }
    // Runs until the survivor holds the station and stands at it, noting
    // the x of every crossing of the fence line.
    void WalkToTheStation(std::vector<float>& crossings) {
        Vector3 last = m_npc->transform()->position();
        const bool arrived = platform::Engine::RunUntil(
            [&] {
                const Vector3 now = m_npc->transform()->position();
                if ((last.z - kFenceLine) * (now.z - kFenceLine) < 0.0f) {
                    const float t = (kFenceLine - last.z) / (now.z - last.z);
                    crossings.push_back(last.x + (now.x - last.x) * t);
                }
                last = now;
                return m_station->Locked() && Flat(now, m_station->transform()->position()) < 0.5f;
            },
            static_cast<int>(90.0f / kFrame), kFrame);
        ASSERT_TRUE(arrived) << "stopped at " << m_npc->transform()->position().x << ", "
                             << m_npc->transform()->position().z;
    }
    static float Flat(const Vector3& a, const Vector3& b) {
        return Vector3::Distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
    }

    std::unique_ptr<CityDefinitions> m_defs;
    CityManager* m_city = nullptr;
    GameObject* m_npc = nullptr;
    VitalCharger* m_station = nullptr;
    VitalState* m_hunger = nullptr;
};

TEST_F(CitySurvivorPathsTest, AHungrySurvivorWalksRoundTheFenceAndTakesTheNewWayOnceItCloses) {
    PlayCity();
    ASSERT_FALSE(HasFatalFailure());
    m_hunger->SetValue(10.0f);

    // The short way round is the west end of the fence.
    std::vector<float> crossings;
    WalkToTheStation(crossings);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(crossings.empty()) << "it went north of the fence";
    for (float x : crossings)
        EXPECT_TRUE(x < 2.0f || x > 13.0f) << "crossed the fence line through a wall at x " << x;
    EXPECT_LT(crossings.front(), 2.0f) << "round the west end";
    EXPECT_EQ(m_station->WhoLockedMe(), m_npc->GetComponent<SurvivorNPCBrain>());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !m_station->Locked(); },
                                           static_cast<int>(5.0f / kFrame), kFrame))
        << "the meal never ended";

    // The west end is walled up; back at the start and hungry again, the
    // survivor's next path runs round the east end.
    PlaceWall(0);
    PlaceWall(1);
    m_npc->GetComponent<platform::RichAI>()->Teleport(kStart);
    if (auto* npcBody = m_npc->GetComponent<platform::Rigidbody>())
        npcBody->SetPosition(kStart);
    m_npc->transform()->SetPosition(kStart);
    m_hunger->SetValue(10.0f);
    crossings.clear();
    WalkToTheStation(crossings);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(crossings.empty());
    for (float x : crossings)
        EXPECT_GT(x, 13.0f) << "only the east end is open";
}

// The bench work places of a workshop at 4, 4 (2 × 2): two stand on its
// nodes, one outside it, registered first.
class BenchWorkPlaceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_defs = std::make_unique<CityDefinitions>();
        m_manager = GameObject::Create("Chargers")->AddComponent<VitalChargerManager>();
        m_city = GameObject::Create("City")->AddComponent<CityManager>();
        m_city->SetCityData(&m_cityData);
        ASSERT_EQ(m_city->PlaceBuilding(*m_defs->workshop, 4, 4, false, &m_workshop),
                  PlacementResult::Ok);
        m_outside = Station("Yard seat", Vector3(10.5f, 0, 10.5f));
        m_first = Station("Bench seat", Vector3(4.5f, 0, 4.5f));
        m_second = Station("Second seat", Vector3(5.5f, 0, 5.2f));
        Frames(1);
    }
    void TearDown() override {
        m_defs.reset();
        EngineTest::TearDown();
    }
    static VitalCharger* Station(const std::string& name, const Vector3& at) {
        auto* station = GameObject::Create(name)->AddComponent<VitalCharger>();
        station->SetVitalType(VitalStateTypes::NPCWork);
        station->transform()->SetPosition(at);
        return station;
    }
    void Task(const std::string& bench, TaskStatus status) {
        auto task =
            std::make_shared<TaskData>(ItemIds::None, 1, 10.0, TaskTypes::CraftingBench, bench, 1);
        task->status = status;
        m_manager->CraftingTaskUpdated(task);
    }
    SurvivorNPCBrain* Worker(const std::string& name) {
        return GameObject::Create(name)->AddComponent<SurvivorNPCBrain>();
    }

    std::unique_ptr<CityDefinitions> m_defs;
    CityData m_cityData;
    VitalChargerManager* m_manager = nullptr;
    CityManager* m_city = nullptr;
    BuildingData* m_workshop = nullptr;
    VitalCharger* m_outside = nullptr;
    VitalCharger* m_first = nullptr;
    VitalCharger* m_second = nullptr;
};

TEST_F(BenchWorkPlaceTest, ARunningBenchTaskMarksAWorkPlaceOfItsBuildingUntilItEnds) {
    ASSERT_NE(m_city->Grid().GetBuildingWithBenchUID(m_workshop->CraftingId()), nullptr);
    EXPECT_EQ(m_city->Grid().GetBuildingWithBenchUID("no-such-bench"), nullptr);

    // Taken, then the task ends: the held place is unmarked.
    Task(m_workshop->CraftingId(), TaskStatus::Progress);
    EXPECT_FALSE(m_outside->IsHighlighted()) << "it stands outside the workshop";
    EXPECT_TRUE(m_first->IsHighlighted());
    EXPECT_FALSE(m_second->IsHighlighted());
    SurvivorNPCBrain* worker = Worker("Worker");
    ASSERT_EQ(m_manager->GetFreeHighlightedVitalCharger(worker), m_first);
    Task(m_workshop->CraftingId(), TaskStatus::Completed);
    EXPECT_FALSE(m_first->IsHighlighted());
    EXPECT_TRUE(m_manager->HighlightedVitalChargers().empty());
    m_manager->FreeVitalCharger(worker, true);

    // Nobody came before it was cancelled: the mark goes all the same.
    Task(m_workshop->CraftingId(), TaskStatus::Progress);
    ASSERT_TRUE(m_manager->IsFreeHighlightedVitalChargers());
    Task(m_workshop->CraftingId(), TaskStatus::Cancelled);
    EXPECT_FALSE(m_first->IsHighlighted());
    EXPECT_FALSE(m_manager->IsFreeHighlightedVitalChargers());
    EXPECT_EQ(m_manager->NumberOfFreeHighlightedVitalChargers(), 0);

    // Another bench's task, and a removed building, mark nothing.
    Task("no-such-bench", TaskStatus::Progress);
    const std::string bench = m_workshop->CraftingId();
    m_city->DeleteBuildBuilding(m_defs->workshop.get(), 4, 4);
    m_workshop = nullptr;
    Task(bench, TaskStatus::Progress);
    EXPECT_TRUE(m_manager->HighlightedVitalChargers().empty());
}

}  // namespace
}  // namespace game
