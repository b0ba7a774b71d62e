#include "world_map/WorldMapController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "world_map/MissionConfig.h"
#include "world_map/WorldMapSO.h"

namespace game {
namespace {

using Pair = std::pair<int, int>;

std::vector<Pair> Pairs(const std::vector<ConnectionData>& connections) {
    std::vector<Pair> out;
    for (const ConnectionData& c : connections)
        out.emplace_back(c.Connection1(), c.Connection2());
    return out;
}

class WorldMapControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Nodes 0..7: a chain 0-1-...-6, a shortcut 3-6, and node 7 off node 2.
        for (int node = 0; node <= 7; ++node)
            m_map.m_nodes.push_back({node, nullptr});
        for (Pair c : {Pair{0, 1}, Pair{1, 2}, Pair{2, 3}, Pair{3, 4}, Pair{4, 5}, Pair{5, 6},
                       Pair{3, 6}, Pair{2, 7}})
            m_map.m_connections.push_back(
                {ConnectionData(static_cast<uint16_t>(c.first), static_cast<uint16_t>(c.second)),
                 c == Pair{0, 1}});
        controller = platform::GameObject::Create("World Map")->AddComponent<WorldMapController>();
        controller->SetWorldMap(&m_map);
    }

    WorldMapSO m_map;
    WorldMapController* controller = nullptr;
};

TEST_F(WorldMapControllerTest, UnlockingFromNodeSixAddsTheChainTowardNodeZeroMarkedNew) {
    auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
    UserMissionConnectionData& record = player->UserMissionConnectionData();
    controller->AddStartConnections(record);
    ASSERT_EQ(Pairs(record.ConnectionsId()), (std::vector<Pair>{{0, 1}}));
    EXPECT_FALSE(record.ConnectionsId()[0].IsNew()) << "a start connection is not news";

    ASSERT_EQ(WorldMapController::Instance(), controller);
    std::vector<ConnectionData> list;
    WorldMapController::Instance()->UnlockPath(6, list);

    const std::vector<Pair> chain{{5, 6}, {4, 5}, {3, 4}, {2, 3}, {1, 2}, {0, 1}};
    EXPECT_EQ(Pairs(list), chain) << "one step to the highest lower neighbour at a time";
    const std::vector<ConnectionData>& held = record.ConnectionsId();
    ASSERT_EQ(held.size(), 6u) << "no duplicate of 0-1, no shortcut, no side branch";
    for (const ConnectionData& c : held) {
        const bool start = c.Connection1() == 0 && c.Connection2() == 1;
        EXPECT_EQ(c.IsNew(), !start) << c.Connection1() << "-" << c.Connection2();
    }
    EXPECT_FALSE(record.GetConnectionsMissionUnlocked(7));
}

TEST_F(WorldMapControllerTest, TheWalkStopsWhereNoLowerNodeJoinsAndStepsByOneWithoutALayout) {
    struct Case {
        const char* what;
        bool withLayout;
        uint16_t from;
        std::vector<Pair> expected;
    };
    const Case cases[] = {
        {"side branch", true, 7, {{2, 7}, {1, 2}, {0, 1}}},
        {"node zero", true, 0, {}},
        {"a node the layout lacks", true, 40, {}},
        {"no layout", false, 3, {{2, 3}, {1, 2}, {0, 1}}},
    };
    for (const Case& c : cases) {
        controller->SetWorldMap(c.withLayout ? &m_map : nullptr);
        UserMissionConnectionData record;
        std::vector<ConnectionData> list;
        controller->UnlockPath(c.from, list, record);
        EXPECT_EQ(Pairs(list), c.expected) << c.what;
        EXPECT_EQ(Pairs(record.ConnectionsId()), c.expected) << c.what;
    }
}

TEST_F(WorldMapControllerTest, AMissionIsReachableOnceAnUnlockedConnectionTouchesItsNode) {
    MissionConfig mission;
    mission.m_missionId = "Mission2";
    mission.m_worldMapNodeIndex = 2;
    UserMissionConnectionData record;
    record.AddConnection(ConnectionData(0, 1), false);
    EXPECT_FALSE(WorldMapController::IsMissionReachable(mission, record));
    record.AddConnection(ConnectionData(2, 1), true);
    EXPECT_TRUE(WorldMapController::IsMissionReachable(mission, record));
    mission.m_missionId.clear();
    EXPECT_FALSE(WorldMapController::IsMissionReachable(mission, record)) << "no mission";
}

}  // namespace
}  // namespace game
